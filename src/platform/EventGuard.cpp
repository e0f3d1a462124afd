#include "platform/EventGuard.h"

#include "platform/MessageBoxes.h"

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const PlatformError& error) {
        ShowDefaultErrorBox(error.Message());
    }
}
