/*
 * The returned thread runs fontconfig's initialisation once; destroying it joins.
 */
#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

std::jthread ReadFontConfigurationInBackground() {
    return std::jthread([] { FcInit(); });
}
