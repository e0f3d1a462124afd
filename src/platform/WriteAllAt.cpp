/*
 * Writes a byte array at an offset with pwrite, repeating partial writes and those interrupted by
 * a signal.
 */
#include "platform/WriteAllAt.h"

#include <cerrno>
#include <unistd.h>

bool WriteAllAt(int fd, const QByteArray& bytes, qint64 offset) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written,
                                   static_cast<size_t>(bytes.size() - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure, so the loop cannot spin without progress.
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}
