#pragma once

#include "platform/PlatformErrors.h"

// A failed command of the media player. Its message is the player's error text; the code is
// the player's error code for it.
class MediaPlayerError : public PlatformError {
public:
    MediaPlayerError(int code, const QString& message)
        : PlatformError(message)
        , m_code(code) {}
    int Code() const { return m_code; }

private:
    int m_code;
};
