#pragma once

#include <QFont>
#include <QSize>

class QApplication;
class QWidget;

// The program's font: a plain sans of 11 pixels, the size every control is laid out for.
QFont DesignFont();

// Style, palette, font and icon shared by all windows of the program.
void ApplyAppLook(QApplication& app);

// Fixes a window's client size (a window manager then offers no maximise button either) and
// centres it on its screen's free area, so that the dialogs centred on the screen lie over it.
void PlaceCentredOnScreen(QWidget* window, QSize clientSize);

// Centres a window on its screen.
void CentreOnScreen(QWidget* window);
