#include "platform/OutsideFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

OutsideFileOpen OpenOutsideFile(const QString& path, OutsideFileLinks links) {
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO does not wait for a writer; the type check below
    // then refuses it.
    const int noFollow = links == OutsideFileLinks::Refuse ? O_NOFOLLOW : 0;
    FileDescriptor file(
        ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow));
    if (!file.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {FileDescriptor(-1), OutsideFileFailure::Missing};
        return {FileDescriptor(-1),
                errno == ELOOP ? OutsideFileFailure::NotRegular : OutsideFileFailure::Unreadable};
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return {FileDescriptor(-1), OutsideFileFailure::Unreadable};
    if (!S_ISREG(status.st_mode))
        return {FileDescriptor(-1), OutsideFileFailure::NotRegular};
    return {std::move(file), OutsideFileFailure::None};
}

OutsideFileRead ReadOpenFile(int fd, qint64 maxBytes) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return {QByteArray(), OutsideFileFailure::Unreadable};
    // The reported size is only a hint: a file may grow meanwhile, and some report 0. One byte
    // past the limit tells a file that is too large.
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::clamp<qint64>(status.st_size, 0, maxBytes) + 1));
    char buffer[65536];
    while (bytes.size() <= maxBytes) {
        const qint64 wanted = std::min<qint64>(sizeof buffer, maxBytes + 1 - bytes.size());
        const ssize_t got = ::read(fd, buffer, static_cast<size_t>(wanted));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {QByteArray(), OutsideFileFailure::Unreadable};
        if (got == 0)
            return {bytes, OutsideFileFailure::None};
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    return {QByteArray(), OutsideFileFailure::TooLarge};
}

OutsideFileRead ReadOutsideFile(const QString& path, qint64 maxBytes) {
    const OutsideFileOpen opened = OpenOutsideFile(path);
    if (!opened.Ok())
        return {QByteArray(), opened.failure};
    return ReadOpenFile(opened.file.Get(), maxBytes);
}
