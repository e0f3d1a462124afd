#include "scores/TopList.h"

#include "platform/FileSave.h"
#include "platform/ListOrder.h"
#include "platform/OutsideFile.h"
#include "platform/PlatformErrors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <optional>
#include <thread>

namespace {

// The characters of the bytes 0x80..0x9F. The five bytes that Windows-1252 leaves undefined
// stand for the control characters of the same number, so every byte survives a load and save.
constexpr std::array<char16_t, 32> kHighBytes{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

constexpr char kUnknownCharacter = '?';

constexpr std::chrono::milliseconds kLockRetry{10};
// A save in place under way while the list is read makes the reader read it again; even a
// list of many megabytes is written in well under this many tries.
constexpr int kReadAttempts = 200;
constexpr std::chrono::milliseconds kRereadPause{10};

bool IsHighByte(char16_t code) {
    return code >= 0x80 && code < 0xA0;
}

QChar CharacterOfByte(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return IsHighByte(code) ? QChar(kHighBytes[code - 0x80]) : QChar(code);
}

char ByteOfCharacter(QChar character) {
    const char16_t code = character.unicode();
    if (code < 0x100 && !IsHighByte(code))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return kUnknownCharacter;
}

// A character outside the Basic Multilingual Plane takes two UTF-16 units but is one
// character, written as one "?".
bool IsSurrogatePairAt(const QString& text, qsizetype i) {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate();
}

QString DecodeLine(QByteArrayView bytes) {
    QString line(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        line[i] = CharacterOfByte(bytes[i]);
    return line;
}

// Writes `line` and its CR LF from `out` on; gives the position after them.
char* EncodeLine(const QString& line, char* out) {
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (IsSurrogatePairAt(line, i)) {
            *out++ = kUnknownCharacter;
            ++i;
        } else {
            *out++ = ByteOfCharacter(line[i]);
        }
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// The bytes up to the first NUL, which ends the text.
QByteArrayView TextBeforeNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    return QByteArrayView(bytes).first(nul < 0 ? bytes.size() : nul);
}

bool IsLineBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

// Where the next line begins after the break at `end`: CR LF, a lone CR or a lone LF.
qsizetype AfterLineBreak(QByteArrayView text, qsizetype end) {
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return end;
}

// Calls `take` with the bytes of each line of a file's bytes, cut as DecodeTopList says.
template <class Take> void ForEachLine(const QByteArray& bytes, Take take) {
    const QByteArrayView text = TextBeforeNul(bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !IsLineBreak(text[end]))
            ++end;
        take(text.sliced(start, end - start));
        start = AfterLineBreak(text, end);
    }
}

qsizetype LineCount(const QByteArray& bytes) {
    qsizetype count = 0;
    ForEachLine(bytes, [&](QByteArrayView) { ++count; });
    return count;
}

// The lines of the file at `path`, or why there are none.
struct TopListRead {
    QStringList lines;
    OutsideFileFailure failure = OutsideFileFailure::None;
};

// What tells that a file was changed while it was read: a save in place rewrites the file
// under the same name and inode, and always changes its length or its change time.
bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The lines of the open file `fd`, if it did not change while it was read.
std::optional<TopListRead> ReadTopListOnce(int fd) {
    struct stat before {};
    struct stat after {};
    if (::fstat(fd, &before) != 0)
        return TopListRead{{}, OutsideFileFailure::Unreadable};
    const OutsideFileRead file = ReadOpenFile(fd, kMaxTopListBytes);
    if (::fstat(fd, &after) != 0)
        return TopListRead{{}, OutsideFileFailure::Unreadable};
    if (!SameVersion(before, after))
        return std::nullopt;
    if (!file.Ok())
        return TopListRead{{}, file.failure};
    // What follows a NUL, such as the start of a save in place that was cut off, is no part
    // of the list.
    const QByteArray content = SavedContent(file.bytes);
    // Counted before the lines are made: a file of line breaks alone would make 24 bytes of
    // list for each byte of file.
    if (LineCount(content) > kMaxTopListEntries)
        return TopListRead{{}, OutsideFileFailure::TooLarge};
    return TopListRead{DecodeTopList(content), OutsideFileFailure::None};
}

// The lines of the open file `fd`. Readers take no lock: a save that replaces the file leaves
// the open one as it was, and one that writes in place is seen by the change of the file's
// version and read again, as it keeps the whole new list in its journal until it is done.
TopListRead ReadTopList(int fd) {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        if (std::optional<TopListRead> read = ReadTopListOnce(fd))
            return *read;
        std::this_thread::sleep_for(kRereadPause);
    }
    return {{}, OutsideFileFailure::Unreadable};
}

bool IsFileOrMissing(const QString& file) {
    struct stat status {};
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(status.st_mode);
}

// Opens the file that `path` stands for, following only the links FollowTrustedLinks trusts.
OutsideFileOpen OpenTopList(const QString& path) {
    const QString file = FollowTrustedLinks(path);
    if (file.isEmpty())
        return {FileDescriptor(-1), OutsideFileFailure::NotRegular};
    return OpenOutsideFile(file, OutsideFileLinks::Refuse);
}

// The first `count` characters of `text`, a surrogate pair counting as one: each character
// takes one byte in the file.
QString LeftCharacters(const QString& text, qsizetype count) {
    qsizetype end = 0;
    for (qsizetype n = 0; n < count && end < text.size(); ++n)
        end += IsSurrogatePairAt(text, end) ? 2 : 1;
    return text.left(end);
}

QString PadToFour(const QString& number) {
    return number.rightJustified(4, u'0');
}

[[noreturn]] void ThrowNotAWholeNumber(QStringView text) {
    throw ConversionError(
        QCoreApplication::translate("TopList", "'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void ThrowCannotOpen(const QString& path) {
    throw FileOpenError(QCoreApplication::translate("TopList", "Cannot open file %1").arg(path));
}

bool IsDecimalDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

} // namespace

QStringList DecodeTopList(const QByteArray& bytes) {
    QStringList lines;
    ForEachLine(bytes, [&](QByteArrayView line) {
        if (line.size() <= kMaxEntryBytes)
            lines.append(DecodeLine(line));
    });
    return lines;
}

QByteArray EncodeTopList(const QStringList& lines) {
    // One byte for each UTF-16 unit at most, as a surrogate pair becomes one "?".
    qsizetype most = 0;
    for (const QString& line : lines)
        most += line.size() + 2;
    QByteArray bytes(most, Qt::Uninitialized);
    char* out = bytes.data();
    for (const QString& line : lines)
        out = EncodeLine(line, out);
    bytes.truncate(out - bytes.data());
    return bytes;
}

QStringList LoadTopList(const QString& path) {
    const OutsideFileOpen file = OpenTopList(path);
    if (!file.Ok())
        ThrowCannotOpen(path);
    const TopListRead read = ReadTopList(file.file.Get());
    if (read.failure != OutsideFileFailure::None)
        ThrowCannotOpen(path);
    return read.lines;
}

TopListSave TryAddTopListEntry(const QString& path, const QString& line) {
    const QString file = FollowTrustedLinks(path);
    if (file.isEmpty())
        return {TopListSaveOutcome::CannotCreate, {}};
    // Nothing that is no list gets a lock file beside it: a trusted link may lead anywhere.
    if (!IsFileOrMissing(file))
        return {TopListSaveOutcome::CannotOpen, {}};
    // Saves of all running copies take turns.
    const WritersLock lock(file);
    if (lock.State() == LockState::Busy)
        return {TopListSaveOutcome::Busy, {}};
    if (lock.State() != LockState::Held)
        return {TopListSaveOutcome::CannotCreate, {}};
    // A file that cannot be read is never written over, as its entries would be lost.
    const OutsideFileOpen old = OpenOutsideFile(file, OutsideFileLinks::Refuse);
    TopListRead now;
    if (old.Ok())
        now = ReadTopList(old.file.Get());
    else
        now.failure = old.failure;
    if (now.failure != OutsideFileFailure::None && now.failure != OutsideFileFailure::Missing)
        return {TopListSaveOutcome::CannotOpen, {}};
    QStringList& lines = now.lines;
    SortInListOrder(lines);
    lines.insert(SortedInsertIndex(lines, line), line);
    const QByteArray bytes = EncodeTopList(lines);
    // Nor is a file written that could not be read back.
    if (lines.size() > kMaxTopListEntries || bytes.size() > kMaxTopListBytes)
        return {TopListSaveOutcome::CannotCreate, {}};
    RemoveSaveLeftovers(file);
    if (!SaveFileWhole(file, bytes, kMaxTopListBytes))
        return {TopListSaveOutcome::CannotCreate, {}};
    return {TopListSaveOutcome::Saved, lines};
}

TopListSave AddTopListEntry(const QString& path, const QString& line,
                            std::chrono::milliseconds wait, const std::atomic<bool>* stop) {
    const QDeadlineTimer deadline(wait);
    for (;;) {
        if (stop && *stop)
            return {TopListSaveOutcome::Busy, {}};
        TopListSave save = TryAddTopListEntry(path, line);
        if (save.outcome != TopListSaveOutcome::Busy)
            return save;
        // Held by another program for longer than a save takes.
        if (deadline.hasExpired())
            return {TopListSaveOutcome::CannotCreate, {}};
        std::this_thread::sleep_for(kLockRetry);
    }
}

QStringList SavedLinesOrThrow(const TopListSave& save, const QString& path) {
    switch (save.outcome) {
    case TopListSaveOutcome::Saved:
        return save.lines;
    case TopListSaveOutcome::CannotOpen:
        ThrowCannotOpen(path);
    case TopListSaveOutcome::Busy:
    case TopListSaveOutcome::CannotCreate:
        break;
    }
    throw FileCreateError(
        QCoreApplication::translate("TopList", "Cannot create file %1").arg(path));
}

QString EntryLine(const QString& points, const QString& grade, const QString& name) {
    return PadToFour(points) + QStringLiteral("   ") + PadToFour(grade) + QStringLiteral("     ") +
           name;
}

QString CleanPlayerName(const QString& typed) {
    QString name = typed;
    name.remove(u'\r').remove(u'\n').remove(QChar(u'\0'));
    return LeftCharacters(name, kMaxNameLength);
}

int ReadWholeNumber(QStringView text) {
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        ++i;
    if (i == text.size())
        ThrowNotAWholeNumber(text);
    // The magnitude is checked after each digit, so it never grows past 2^31.
    const qint64 limit = negative ? qint64{1} << 31 : (qint64{1} << 31) - 1;
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDecimalDigit(text[i]))
            ThrowNotAWholeNumber(text);
        magnitude = magnitude * 10 + (text[i].unicode() - u'0');
        if (magnitude > limit)
            ThrowNotAWholeNumber(text);
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

bool AdmitsResult(const QStringList& entries, int clockCount) {
    // While the list holds fewer than two entries, every result enters.
    if (entries.size() < 2)
        return true;
    for (const QString& entry : entries) {
        const qsizetype blank = entry.indexOf(u' ');
        if (blank < 0)
            continue;
        if (ReadWholeNumber(QStringView(entry).first(blank)) > clockCount)
            return true;
    }
    return false;
}
