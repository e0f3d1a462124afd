#include "platform/WritersLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

LockState TryLockExclusive(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockState::Held;
        if (errno == EWOULDBLOCK)
            return LockState::Busy;
        if (errno != EINTR)
            return LockState::Failed;
    }
}

constexpr int kLockOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Makes the lock file `lock` of `file`: the file's writers may open it, nobody else. Gives
// the lock file open, or -1 when another program made it meanwhile or it cannot be made.
int CreateWritersLock(const QByteArray& lock, const QString& file) {
    struct stat list {};
    const bool listThere = ::stat(QFile::encodeName(file).constData(), &list) == 0;
    const FileDescriptor made(
        ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | kLockOpenFlags, 0600));
    if (!made.IsOpen())
        return -1;
    // The group may lock it where the group may write the list, as the family does.
    if (listThere && (list.st_mode & S_IWGRP) &&
        (::fchown(made.Get(), static_cast<uid_t>(-1), list.st_gid) != 0 ||
         ::fchmod(made.Get(), 0660) != 0)) {
        ::unlink(lock.constData());
        return -1;
    }
    return ::dup(made.Get());
}

// The open lock file of `file`, made when it is missing and the folder allows it; else the
// file itself, where the folder forbids new files.
int OpenWritersLock(const QString& file) {
    const QFileInfo info(file);
    const QByteArray lock =
        QFile::encodeName(info.absoluteDir().filePath(WritersLockName(info.fileName())));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(lock.constData(), kLockOpenFlags);
        if (fd >= 0) {
            struct stat status {};
            if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
                return fd;
            ::close(fd);
            return -1;
        }
        if (errno != ENOENT)
            return -1;
        const int made = CreateWritersLock(lock, file);
        if (made >= 0)
            return made;
        if (errno == EACCES || errno == EROFS || errno == EPERM)
            return ::open(QFile::encodeName(file).constData(), kLockOpenFlags);
    }
    return -1;
}

} // namespace

QString WritersLockName(const QString& fileName) {
    return u'.' + fileName + QStringLiteral(".lock");
}

WritersLock::WritersLock(const QString& file)
    : m_fd(OpenWritersLock(file)) {
    m_state = m_fd.IsOpen() ? TryLockExclusive(m_fd.Get()) : LockState::Failed;
}
