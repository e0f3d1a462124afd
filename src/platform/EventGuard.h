#pragma once

#include "platform/PlatformErrors.h"

#include <QObject>

#include <functional>

// Runs one event handler. A PlatformError that escapes it ends the event there and is shown
// in the default error box; the program goes on with the next event.
void RunGuarded(const std::function<void()>& handler);

// RunGuarded for a step of a flow that goes on afterwards: `then` runs once the handler has
// returned, or once the player has closed the box of what it threw, a box without a loop of its
// own (unless `context` has gone by then).
void RunGuardedThen(QObject* context, const std::function<void()>& handler,
                    std::function<void()> then);

// Connects `signal` to a handler that takes no arguments and runs through RunGuarded. Every
// event of the program's windows reaches its handler this way, so no error crosses Qt's own
// frames.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context,
                                       Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)] { RunGuarded(handler); });
}
