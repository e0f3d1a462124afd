/*
 * Runs event handlers so that a PlatformError they throw shows in the default error box;
 * RunGuardedThen runs `then` afterwards, or once that box closes.
 */
#include "platform/EventGuard.h"

#include "platform/MessageBoxes.h"

#include <utility>

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const PlatformError& error) {
        ShowDefaultErrorBox(error.Message());
    }
}

void RunGuardedThen(QObject* context, const std::function<void()>& handler,
                    std::function<void()> then) {
    try {
        handler();
    } catch (const PlatformError& error) {
        OpenDefaultErrorBox(context, error.Message(), std::move(then));
        // The box is handed `then`, so returning here keeps it from running twice.
        return;
    }
    then();
}
