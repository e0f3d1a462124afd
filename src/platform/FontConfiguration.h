#pragma once

#include <thread>

// Reads the font configuration on a thread of its own: fontconfig's dozens of XML files and its
// font caches, the largest single piece of work before the first window can show, which the
// first use of a font would otherwise do on the main thread. Started before the application
// object, it is done while the main thread connects to the display. Join it before the first
// font is used: fontconfig would read the configuration a second time alongside.
std::jthread ReadFontConfigurationInBackground();
