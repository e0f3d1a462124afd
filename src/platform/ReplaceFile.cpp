#include "platform/ReplaceFile.h"

#include "platform/FileDescriptor.h"
#include "platform/WriteAllAt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTemporarySuffixLength = 6;
constexpr char kTemporaryCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QString kTemporaryMark = QStringLiteral(".kavoli-");

QString TemporaryPrefix(const QString& fileName) {
    return u'.' + fileName + kTemporaryMark;
}

QByteArray TemporaryName(const QString& path, const QString& suffix) {
    const QFileInfo file(path);
    return QFile::encodeName(
        file.absoluteDir().filePath(TemporaryPrefix(file.fileName()) + suffix));
}

QString RandomSuffix() {
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        suffix += QLatin1Char(kTemporaryCharacters[QRandomGenerator::global()->bounded(
            static_cast<int>(sizeof kTemporaryCharacters - 1))]);
    return suffix;
}

// This account's suffix: its user number in the temporary characters, so the names of two
// accounts never meet.
QString AccountSuffix() {
    constexpr quint64 kBase = sizeof kTemporaryCharacters - 1;
    quint64 number = ::geteuid();
    QString suffix;
    for (int i = 0; i < kTemporarySuffixLength; ++i) {
        suffix.prepend(QLatin1Char(kTemporaryCharacters[number % kBase]));
        number /= kBase;
    }
    return suffix;
}

constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;

int CreateRandomTemporary(const QString& path, QByteArray& temporary, mode_t mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(path, RandomSuffix());
        const int fd = ::open(temporary.constData(), kNewFileFlags, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Removes this account's save temporary `name` where a killed save left it: the save that
// asks holds the writers' lock, so no other save of this account's uses it.
void RemoveOwnLeftover(const QByteArray& name) {
    struct stat status {};
    if (::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == ::geteuid())
        ::unlink(name.constData());
}

// Creates this account's temporary file of the save of `path`, with the permissions a new file
// gets from the user's umask, and sets `temporary` to its name.
int CreateSaveTemporary(const QString& path, QByteArray& temporary) {
    temporary = TemporaryName(path, AccountSuffix());
    const int fd = ::open(temporary.constData(), kNewFileFlags, 0666);
    if (fd >= 0 || errno != EEXIST)
        return fd;
    RemoveOwnLeftover(temporary);
    const int again = ::open(temporary.constData(), kNewFileFlags, 0666);
    // Something else took the name: a name of chance, never in the way.
    return again >= 0 || errno != EEXIST ? again : CreateRandomTemporary(path, temporary, 0666);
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
    const FileDescriptor folder(
        ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

} // namespace

int CreateTemporaryBeside(const QString& path, QByteArray& temporary) {
    return CreateRandomTemporary(path, temporary, 0600);
}

QString SaveTemporaryName(const QString& fileName) {
    return TemporaryPrefix(fileName) + AccountSuffix();
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, const struct stat* old,
                 const std::function<bool()>& stillAsRead) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary;
    bool replaced = false;
    {
        const FileDescriptor file(CreateSaveTemporary(path, temporary));
        if (!file.IsOpen())
            return false;
        replaced = WriteAllAt(file.Get(), bytes, 0) &&
                   (!old || KeepOwnerAndMode(file.Get(), *old)) && ::fsync(file.Get()) == 0 &&
                   (!stillAsRead || stillAsRead()) &&
                   ::rename(temporary.constData(), name.constData()) == 0;
    }
    if (!replaced) {
        const int error = errno;
        ::unlink(temporary.constData());
        errno = error;
        return false;
    }
    SyncFolder(path);
    return true;
}
