#include "platform/WriteInPlace.h"

#include "platform/FileDescriptor.h"
#include "platform/WriteAllAt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// Behind the new content of a write in place: its length, its checksum and this mark, last.
constexpr qsizetype kLengthBytes = 8;
constexpr qsizetype kChecksumBytes = 32;
constexpr char kJournalMark[] = "\0kavoli-in-place";
constexpr qsizetype kMarkBytes = sizeof kJournalMark - 1;
constexpr qsizetype kTrailerBytes = kLengthBytes + kChecksumBytes + kMarkBytes;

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

} // namespace

// The new content goes behind the old, after a NUL that ends the old text for every reader,
// followed by its length, checksum and mark; then it is copied over the old and the file cut.
// The space for all of it is reserved first, so that a full disk fails the save before
// anything is written.
bool WriteInPlace(const QString& path, const QByteArray& bytes, const struct stat& old,
                  qint64 mostFileBytes) {
    const FileDescriptor file(::open(QFile::encodeName(path).constData(),
                                     O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW));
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

QByteArray SavedContent(const QByteArray& fileBytes) {
    return JournalOf(fileBytes).value_or(fileBytes);
}
