#include "platform/ReplaceFile.h"

#include "platform/FileDescriptor.h"
#include "platform/WriteAllAt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kTemporarySuffixLength = 6;
constexpr char kTemporaryCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QString kTemporaryMark = QStringLiteral(".kavoli-");

bool IsAsciiLetterOrDigit(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

QString TemporaryPrefix(const QString& fileName) {
    return u'.' + fileName + kTemporaryMark;
}

QByteArray TemporaryName(const QString& path) {
    const QFileInfo file(path);
    QString name = TemporaryPrefix(file.fileName());
    for (int i = 0; i < kTemporarySuffixLength; ++i)
        name += QLatin1Char(kTemporaryCharacters[QRandomGenerator::global()->bounded(
            static_cast<int>(sizeof kTemporaryCharacters - 1))]);
    return QFile::encodeName(file.absoluteDir().filePath(name));
}

// Creates a new temporary file beside `path`, with the permissions a new file gets from the
// user's umask, and sets `temporary` to its name.
int CreateTemporary(const QString& path, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryName(path);
        const int fd = ::open(temporary.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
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

bool ReplaceFile(const QString& path, const QByteArray& bytes, const struct stat* old) {
    const QByteArray name = QFile::encodeName(path);
    QByteArray temporary;
    bool replaced = false;
    {
        const FileDescriptor file(CreateTemporary(path, temporary));
        if (!file.IsOpen())
            return false;
        replaced = WriteAllAt(file.Get(), bytes, 0) &&
                   (!old || KeepOwnerAndMode(file.Get(), *old)) && ::fsync(file.Get()) == 0 &&
                   ::rename(temporary.constData(), name.constData()) == 0;
    }
    if (!replaced) {
        ::unlink(temporary.constData());
        return false;
    }
    SyncFolder(path);
    return true;
}

bool IsSaveTemporaryName(const QString& entryName, const QString& fileName) {
    const QString prefix = TemporaryPrefix(fileName);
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
