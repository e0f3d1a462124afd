#include "platform/OutsideFile.h"

#include "platform/FileDescriptor.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

OutsideFileRead Failed(OutsideFileFailure failure) {
    return {QByteArray(), failure};
}

} // namespace

OutsideFileRead ReadOutsideFile(const QString& path, qint64 maxBytes) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type check below
    // then refuses it.
    const FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0)
        return Failed(errno == ENOENT || errno == ENOTDIR ? OutsideFileFailure::Missing
                                                          : OutsideFileFailure::Unreadable);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return Failed(OutsideFileFailure::Unreadable);
    if (!S_ISREG(status.st_mode))
        return Failed(OutsideFileFailure::NotRegular);

    // The reported size is only a hint: a file may grow meanwhile, and some report 0. One byte
    // past the limit tells a file that is too large.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::clamp<qint64>(status.st_size, 0, maxBytes) + 1));
    char buffer[65536];
    while (bytes.size() <= maxBytes) {
        const qint64 wanted = std::min<qint64>(sizeof buffer, maxBytes + 1 - bytes.size());
        const ssize_t got = ::read(file.Get(), buffer, static_cast<size_t>(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Failed(OutsideFileFailure::Unreadable);
        if (got == 0)
            return {bytes, OutsideFileFailure::None};
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    return Failed(OutsideFileFailure::TooLarge);
}
