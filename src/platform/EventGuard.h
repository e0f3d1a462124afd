#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <stdexcept>

// An error of the file and number services that no handler deals with itself. It ends the
// event in progress and is shown in the default error box.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

// A text that is no whole number where one is needed.
class ConversionError : public PlatformError {
    using PlatformError::PlatformError;
};

// A file that exists but cannot be read.
class FileOpenError : public PlatformError {
    using PlatformError::PlatformError;
};

// A file that cannot be written.
class FileCreateError : public PlatformError {
    using PlatformError::PlatformError;
};

// Runs one event handler. A PlatformError that escapes it ends the event there and is shown
// in the default error box; the program goes on with the next event.
void RunGuarded(const std::function<void()>& handler);

// Connects `signal` to a handler that takes no arguments and runs through RunGuarded. Every
// event of the program's windows reaches its handler this way, so no error crosses Qt's own
// frames.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, QObject* context,
                                       Handler handler) {
    return QObject::connect(sender, signal, context,
                            [handler = std::move(handler)] { RunGuarded(handler); });
}
