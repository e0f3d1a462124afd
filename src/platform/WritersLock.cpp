#include "platform/WritersLock.h"

#include "platform/FolderWriters.h"
#include "platform/ReplaceFile.h"
#include "platform/WriteAllAt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kLockOpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// flock's answer: held, busy, or why not, in errno.
std::optional<LockState> TryLockExclusive(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockState::Held;
        if (errno == EWOULDBLOCK)
            return LockState::Busy;
        if (errno != EINTR)
            return std::nullopt;
    }
}

// The group and permissions that let every account that may write `file` open its lock.
struct LockAccess {
    mode_t mode = 0600;
    gid_t group = static_cast<gid_t>(-1); // unchanged
};

LockAccess AccessFor(const QString& file) {
    const FolderWriters writers = WritersOfFolder(QFileInfo(file).absolutePath());
    if (writers.kind == FolderWriters::Everybody)
        return {0666};
    if (writers.kind == FolderWriters::Group)
        return {0660, writers.group};
    // A folder of one account's, with a list that others may write in place.
    struct stat list {};
    if (::stat(QFile::encodeName(file).constData(), &list) != 0)
        return {};
    if (list.st_mode & S_IWOTH)
        return {0666};
    if (list.st_mode & S_IWGRP)
        return {0660, list.st_gid};
    return {};
}

// Gives the open lock file `fd` the group and permissions of `access`: the group where this
// account may (it belongs to it), the permissions always. Gives whether they were set.
bool Grant(int fd, const LockAccess& access) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return false;
    if (access.group != static_cast<gid_t>(-1) && status.st_gid != access.group) {
        [[maybe_unused]] const int regrouped = ::fchown(fd, static_cast<uid_t>(-1), access.group);
    }
    return (status.st_mode & 07777) == access.mode || ::fchmod(fd, access.mode) == 0;
}

// Makes the file `name`, readied by `ready` before anybody can open it: it is made unnamed (or
// under a temporary name), readied, and only then linked in. Gives it open, or -1 when it is
// there already (EEXIST) or cannot be made.
int LinkNewFile(const QByteArray& name, const std::function<bool(int fd)>& ready) {
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
    FileDescriptor made(::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644));
    if (made.IsOpen()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(made.Get());
        if (!ready(made.Get()) || ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                                           AT_SYMLINK_FOLLOW) != 0)
            return -1;
        return ::dup(made.Get());
    }
    // A file system without unnamed files.
    QByteArray temporary;
    const FileDescriptor named(CreateTemporaryBeside(QFile::decodeName(name), temporary));
    if (!named.IsOpen())
        return -1;
    const bool linked = ready(named.Get()) && ::link(temporary.constData(), name.constData()) == 0;
    const int error = errno;
    ::unlink(temporary.constData());
    errno = error;
    return linked ? ::dup(named.Get()) : -1;
}

// Makes the lock file `lock` of `file` with its permissions from its first moment. Gives it
// open, or -1 when another program made it meanwhile (EEXIST) or it cannot be made.
int CreateWritersLock(const QByteArray& lock, const QString& file) {
    const LockAccess access = AccessFor(file);
    return LinkNewFile(lock, [&access](int fd) { return Grant(fd, access); });
}

// A lock that its owner, this account, made with less than the others need gets it now.
void WidenOwnLock(int fd, const QString& file) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && status.st_uid == ::geteuid())
        Grant(fd, AccessFor(file));
}

bool IsRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// The open lock file of `file`, made when it is missing and the folder allows it; else the
// file itself, where the folder forbids new files. -1 with errno when neither can be opened.
int OpenWritersLock(const QString& file) {
    const QFileInfo info(file);
    const QByteArray lock =
        QFile::encodeName(info.absoluteDir().filePath(WritersLockName(info.fileName())));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(lock.constData(), kLockOpenFlags);
        if (fd >= 0) {
            if (IsRegularFile(fd)) {
                WidenOwnLock(fd, file);
                return fd;
            }
            ::close(fd);
            errno = EINVAL;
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

QByteArray ThisComputer() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QByteArray(name);
}

// What a lock made by an exclusive create holds: the computer and the process that made it.
QByteArray HolderText() {
    return ThisComputer() + ' ' + QByteArray::number(::getpid()) + '\n';
}

// The process that made the lock made by an exclusive create at `held`, where it can be read.
std::optional<std::pair<QByteArray, pid_t>> HolderOf(const QByteArray& held) {
    const FileDescriptor file(
        ::open(held.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    char text[300] = {};
    const ssize_t got = file.IsOpen() ? ::pread(file.Get(), text, sizeof text - 1, 0) : -1;
    const QList<QByteArray> parts =
        QByteArray(text, std::max<ssize_t>(got, 0)).trimmed().split(' ');
    bool isNumber = false;
    const pid_t pid = parts.size() == 2 ? parts[1].toInt(&isNumber) : 0;
    if (!isNumber || pid <= 0)
        return std::nullopt;
    return std::pair{parts[0], pid};
}

// Whether the lock made by an exclusive create at `held`, as `status` says it is, was left
// behind by a program that is gone: one of this computer that no longer runs, or one that has
// held it too long to be saving.
bool IsLeftBehind(const QByteArray& held, const struct stat& status) {
    if (std::time(nullptr) - status.st_mtim.tv_sec > kHeldLockSeconds)
        return true;
    const auto holder = HolderOf(held);
    return holder && holder->first == ThisComputer() && ::kill(holder->second, 0) != 0 &&
           errno == ESRCH;
}

enum class LeftBehind { No, Removed, Kept };

// Removes the lock made by an exclusive create at `held` where it was left behind; Kept where
// it was, but this account may not remove it (another account's, in a folder with the sticky
// bit).
LeftBehind RemoveLeftBehind(const QByteArray& held) {
    struct stat before {};
    struct stat now {};
    if (::lstat(held.constData(), &before) != 0 || !S_ISREG(before.st_mode) ||
        !IsLeftBehind(held, before) || ::lstat(held.constData(), &now) != 0 ||
        now.st_ino != before.st_ino || now.st_dev != before.st_dev)
        return LeftBehind::No;
    if (::unlink(held.constData()) == 0 || errno == ENOENT)
        return LeftBehind::Removed;
    return errno == EPERM || errno == EACCES ? LeftBehind::Kept : LeftBehind::No;
}

} // namespace

QString WritersLockName(const QString& fileName) {
    return u'.' + fileName + QStringLiteral(".lock");
}

QString HeldLockName(const QString& fileName) {
    return WritersLockName(fileName) + QStringLiteral(".held");
}

bool IsLockRefusal(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

WritersLock::WritersLock(const QString& file)
    : m_fd(OpenWritersLock(file)) {
    if (m_fd.IsOpen()) {
        if (const std::optional<LockState> state = TryLockExclusive(m_fd.Get())) {
            // A member who cannot open this lock takes turns by the other one: a save under
            // flock takes that too, so that the two never save at once.
            m_state = *state == LockState::Held && TakeHeldLock(file) == LockState::Busy
                          ? LockState::Busy
                          : *state;
            return;
        }
        if (!IsLockRefusal(errno))
            return;
    } else if (errno != EACCES && errno != EPERM) {
        return;
    }
    // No flock to be had.
    m_state = TakeHeldLock(file);
}

LockState WritersLock::TakeHeldLock(const QString& file) {
    const QFileInfo info(file);
    const QByteArray held =
        QFile::encodeName(info.absoluteDir().filePath(HeldLockName(info.fileName())));
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Its holder is in it from its first moment: one without is taken for left behind
        // only once it is too old to be anybody's.
        const FileDescriptor made(LinkNewFile(held, [](int fd) {
            return WriteAllAt(fd, HolderText(), 0) && ::fchmod(fd, 0644) == 0;
        }));
        if (made.IsOpen()) {
            ::fstat(made.Get(), &m_heldStatus);
            m_heldFile = held;
            return LockState::Held;
        }
        if (errno != EEXIST) {
            // A folder that forbids new files has only saves in place, which see each other
            // by the file's version.
            return errno == EACCES || errno == EROFS || errno == EPERM ? LockState::Held
                                                                       : LockState::Failed;
        }
        // One that nobody holds any more and that stays: the saves see each other by the
        // list's version alone.
        if (RemoveLeftBehind(held) == LeftBehind::Kept)
            return LockState::Held;
    }
    return LockState::Busy;
}

WritersLock::~WritersLock() {
    if (m_heldFile.isEmpty())
        return;
    struct stat now {};
    if (::lstat(m_heldFile.constData(), &now) == 0 && now.st_ino == m_heldStatus.st_ino &&
        now.st_dev == m_heldStatus.st_dev)
        ::unlink(m_heldFile.constData());
}
