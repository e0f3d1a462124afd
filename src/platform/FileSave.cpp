#include "platform/FileSave.h"

#include "platform/FileDescriptor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMostLinks = 40;

constexpr int kTemporarySuffixLength = 6;
constexpr char kTemporaryCharacters[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
const QString kTemporaryMark = QStringLiteral(".kavoli-");

// Behind the new content of a write in place: its length, its checksum and this mark, last.
constexpr qsizetype kLengthBytes = 8;
constexpr qsizetype kChecksumBytes = 32;
constexpr char kJournalMark[] = "\0kavoli-in-place";
constexpr qsizetype kMarkBytes = sizeof kJournalMark - 1;
constexpr qsizetype kTrailerBytes = kLengthBytes + kChecksumBytes + kMarkBytes;

QByteArray Name(const QString& path) {
    return QFile::encodeName(path);
}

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
    return Name(file.absoluteDir().filePath(name));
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

bool WriteAllAt(int fd, const QByteArray& bytes, qint64 offset) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written,
                                   static_cast<size_t>(bytes.size() - written), offset + written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// The whole file, or nothing when it cannot be read. Its reader has checked its size.
std::optional<QByteArray> ReadAll(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(status.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return bytes;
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
        ::open(Name(QFileInfo(path).absolutePath()), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen())
        ::fsync(folder.Get());
}

// The atomic replace: after a crash at any moment the file is the old or the new one.
bool Replace(const QString& path, const QByteArray& bytes, const struct stat* old) {
    const QByteArray name = Name(path);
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

QByteArray Checksum(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The new content and what follows it at the end of a file being written in place.
QByteArray JournalTrailer(const QByteArray& content) {
    QByteArray trailer(kLengthBytes, Qt::Uninitialized);
    qToLittleEndian<quint64>(static_cast<quint64>(content.size()), trailer.data());
    return trailer + Checksum(content) + QByteArray(kJournalMark, kMarkBytes);
}

// The new content that a write in place left at the end of `fileBytes`, if it is there whole.
std::optional<QByteArray> JournalOf(const QByteArray& fileBytes) {
    if (fileBytes.size() < kTrailerBytes ||
        !fileBytes.endsWith(QByteArrayView(kJournalMark, kMarkBytes)))
        return std::nullopt;
    const qsizetype trailerStart = fileBytes.size() - kTrailerBytes;
    const quint64 length = qFromLittleEndian<quint64>(fileBytes.constData() + trailerStart);
    if (length > static_cast<quint64>(trailerStart))
        return std::nullopt;
    const QByteArray content = fileBytes.sliced(trailerStart - static_cast<qsizetype>(length),
                                                static_cast<qsizetype>(length));
    if (fileBytes.sliced(trailerStart + kLengthBytes, kChecksumBytes) != Checksum(content))
        return std::nullopt;
    return content;
}

// Copies `bytes` over the start of the file and cuts it there. Safe only while the file's end
// holds `bytes` as its journal: until the cut, the journal tells what the file means.
bool CopyOverAndCut(int fd, const QByteArray& bytes) {
    return WriteAllAt(fd, bytes, 0) && ::fdatasync(fd) == 0 && ::ftruncate(fd, bytes.size()) == 0 &&
           ::fsync(fd) == 0;
}

// Where a new file may not be made: the new content goes behind the old, after a NUL that ends
// the old text for every reader, followed by its length, checksum and mark; then it is copied
// over the old and the file cut. The space for all of it is reserved first, so that a full
// disk fails the save before anything is written.
bool WriteInPlace(const QString& path, const QByteArray& bytes, const struct stat& old,
                  qint64 mostFileBytes) {
    const FileDescriptor file(
        ::open(Name(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
    struct stat opened {};
    if (!file.IsOpen() || ::fstat(file.Get(), &opened) != 0 || opened.st_dev != old.st_dev ||
        opened.st_ino != old.st_ino)
        return false;
    const std::optional<QByteArray> before = ReadAll(file.Get());
    if (!before)
        return false;
    // A save cut off before is finished first, so that the end of the file never holds two.
    QByteArray oldBytes = *before;
    if (const std::optional<QByteArray> cutOff = JournalOf(oldBytes)) {
        if (!CopyOverAndCut(file.Get(), *cutOff))
            return false;
        oldBytes = *cutOff;
    }
    // What follows a NUL is no part of the list, such as a journal cut off before its end.
    const qsizetype nul = oldBytes.indexOf('\0');
    if (nul >= 0) {
        oldBytes.truncate(nul);
        if (::ftruncate(file.Get(), nul) != 0)
            return false;
    }
    const qint64 journalAt = std::max<qint64>(oldBytes.size() + 1, bytes.size());
    const QByteArray trailer = JournalTrailer(bytes);
    const qint64 end = journalAt + bytes.size() + trailer.size();
    if (end > mostFileBytes)
        return false;
    // The trailer's mark is written last and made durable before the old text is touched.
    if (::posix_fallocate(file.Get(), 0, end) != 0 || !WriteAllAt(file.Get(), bytes, journalAt) ||
        ::fdatasync(file.Get()) != 0 ||
        !WriteAllAt(file.Get(), trailer, journalAt + bytes.size()) ||
        ::fdatasync(file.Get()) != 0) {
        // Shrinking takes no space, so the old file comes back whole.
        [[maybe_unused]] const int cut = ::ftruncate(file.Get(), oldBytes.size());
        return false;
    }
    return CopyOverAndCut(file.Get(), bytes);
}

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
    const bool listThere = ::stat(Name(file).constData(), &list) == 0;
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
    const QByteArray lock = Name(info.absoluteDir().filePath(WritersLockName(info.fileName())));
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
            return ::open(Name(file).constData(), kLockOpenFlags);
    }
    return -1;
}

} // namespace

QString FollowTrustedLinks(const QString& path) {
    QString current = path;
    for (int link = 0; link <= kMostLinks; ++link) {
        struct stat entry {};
        if (::lstat(Name(current).constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
            return current;
        const QFileInfo info(current);
        struct stat folder {};
        if (::stat(Name(info.absolutePath()).constData(), &folder) != 0 ||
            (entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid))
            return {};
        current = info.symLinkTarget();
    }
    return {};
}

QString WritersLockName(const QString& fileName) {
    return u'.' + fileName + QStringLiteral(".lock");
}

WritersLock::WritersLock(const QString& file)
    : m_fd(OpenWritersLock(file)) {
    m_state = m_fd.IsOpen() ? TryLockExclusive(m_fd.Get()) : LockState::Failed;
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
        const QByteArray name = Name(folder.filePath(entry));
        struct stat status {};
        if (::lstat(name.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == ::geteuid())
            ::unlink(name.constData());
    }
}

QByteArray SavedContent(const QByteArray& fileBytes) {
    return JournalOf(fileBytes).value_or(fileBytes);
}

bool SaveFileWhole(const QString& path, const QByteArray& bytes, qint64 mostFileBytes) {
    const QByteArray name = Name(path);
    struct stat old {};
    if (::lstat(name.constData(), &old) != 0)
        return errno == ENOENT && Replace(path, bytes, nullptr);
    // A file this user may not write stays as it is, though the folder would let it be replaced.
    if (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    return Replace(path, bytes, &old) || WriteInPlace(path, bytes, old, mostFileBytes);
}
