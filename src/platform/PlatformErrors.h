#pragma once

#include <QString>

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
