#include "platform/FileSave.h"

#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMostLinks = 40;

// A save of Top.lst takes milliseconds; a holder that keeps the lock longer has stopped.
constexpr std::chrono::seconds kLockWait{5};
constexpr std::chrono::milliseconds kLockRetry{10};

constexpr int kTemporarySuffixLength = 6;
constexpr char kTemporaryCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAsciiLetterOrDigit(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

QByteArray TemporaryName(const QByteArray& name) {
    QByteArray temporary = name + '.';
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        temporary += kTemporaryCharacters[QRandomGenerator::global()->bounded(
            static_cast<int>(sizeof kTemporaryCharacters - 1))];
    return temporary;
}

// Creates a new temporary file beside `name`, with the permissions a new file gets from the
// user's umask, and sets `temporary` to its name.
int CreateTemporary(const QByteArray& name, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(name);
        const int fd = ::open(temporary.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Gives the new file the old one's group and permission bits, and its owner where this user
// may (root). Permissions come last: a change of owner clears the set-id bits.
bool KeepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// Makes the rename itself durable.
void SyncFolder(const QString& path) {
    const FileDescriptor folder(::open(QFile::encodeName(QFileInfo(path).absolutePath()),
                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

// The atomic replace: after a crash at any moment the file is the old or the new one.
bool Replace(const QString& path, const QByteArray& bytes, const struct stat* old) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary;
    bool replaced = false;
    {
        const FileDescriptor file(CreateTemporary(name, temporary));
        if (!file.IsOpen())
            return false;
        replaced = WriteAll(file.Get(), bytes) && (!old || KeepOwnerAndMode(file.Get(), *old)) &&
                   ::fsync(file.Get()) == 0 &&
                   ::rename(temporary.constData(), name.constData()) == 0;
    }
    if (!replaced) {
        ::unlink(temporary.constData());
        return false;
    }
    SyncFolder(path);
    return true;
}

// Not atomic: a crash while writing leaves a mixed file. Only where Replace cannot be done.
bool WriteInPlace(const QString& path, const QByteArray& bytes, const struct stat& old) {
    const FileDescriptor file(
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat opened {};
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || opened.st_dev != old.st_dev ||
        opened.st_ino != old.st_ino)
        return false;
    // With its space reserved, a full disk fails the save before the old text is touched.
    if (!bytes.isEmpty() && ::posix_fallocate(file.Get(), 0, bytes.size()) != 0)
        return false;
    return WriteAll(file.Get(), bytes) && ::ftruncate(file.Get(), bytes.size()) == 0 &&
           ::fsync(file.Get()) == 0;
}

} // namespace

QString FollowLinks(const QString& path) {
    QString current = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return {};
}

FolderLock::FolderLock(const QString& folder)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(m_fd);
            m_fd = -1;
        } else {
            std::this_thread::sleep_for(kLockRetry);
        }
    }
}

FolderLock::~FolderLock() {
    if (m_fd >= 0)
        ::close(m_fd); // which releases the lock
}

bool IsSaveTemporaryName(const QString& entryName, const QString& fileName) {
    const QString prefix = fileName + u'.';
    if (entryName.size() != prefix.size() + kTemporarySuffixLength || !entryName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < entryName.size(); ++i) {
        if (!IsAsciiLetterOrDigit(entryName[i]))
            return false;
    }
    return true;
}

void RemoveSaveLeftovers(const QString& path) {
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QStringList entries =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : entries) {
        if (!IsSaveTemporaryName(entry, file.fileName()))
            continue;
        const QByteArray name = QFile::encodeName(folder.filePath(entry));
        struct stat status {};
        if (::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlink(name.constData());
    }
}

bool SaveFileWhole(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat old {};
    if (::stat(name.constData(), &old) != 0)
        return errno == ENOENT && Replace(path, bytes, nullptr);
    // A file this user may not write stays as it is, though the folder would let it be replaced.
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    return Replace(path, bytes, &old) || WriteInPlace(path, bytes, old);
}
