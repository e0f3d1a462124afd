#include "scores/TopList.h"

#include "platform/FileSave.h"
#include "platform/OutsideFile.h"
#include "platform/PlatformErrors.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kLockRetry{10};
// A save in place under way while the list is read makes the reader read it again; even a
// list of many megabytes is written in well under this many tries.
constexpr int kReadAttempts = 200;
constexpr std::chrono::milliseconds kRereadPause{10};

// The lines of the file at `path`, or why there are none.
struct TopListRead {
    TopListLines lines;
    OutsideFileFailure failure = OutsideFileFailure::None;
};

// What of `content` is the list: all of it up to the first NUL.
QByteArrayView ListPart(const QByteArray& content) {
    const qsizetype nul = content.indexOf('\0');
    return nul < 0 ? QByteArrayView(content) : QByteArrayView(content).first(nul);
}

// The lines of the open file `fd`, if it did not change while it was read.
std::optional<TopListRead> ReadTopListOnce(int fd) {
    const std::optional<FileVersion> before = VersionOf(fd);
    const OutsideFileRead file = ReadOpenFile(fd, kMaxTopListFileBytes);
    const std::optional<FileVersion> after = VersionOf(fd);
    if (!before || !after)
        return TopListRead{{}, OutsideFileFailure::Unreadable};
    // A save in place changed it meanwhile.
    if (*before != *after)
        return std::nullopt;
    if (!file.Ok())
        return TopListRead{{}, file.failure};
    // What follows a NUL, such as the start of a save in place that was cut off, is no part
    // of the list.
    const QByteArray content = SavedContent(file.bytes);
    if (ListPart(content).size() > kMaxTopListBytes)
        return TopListRead{{}, OutsideFileFailure::TooLarge};
    // Counted before the lines are made: a file of line breaks alone would make 8 bytes of
    // list for each byte of file.
    if (TopListLineCount(content) > kMaxTopListEntries)
        return TopListRead{{}, OutsideFileFailure::TooLarge};
    TopListLines lines(content);
    lines.SetReadFrom(*after);
    return TopListRead{std::move(lines), OutsideFileFailure::None};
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

// The lines of the open file `fd`: `lastRead`, where that is what a read of this very version
// of the file gave, else as read now.
TopListRead ReadTopListAgain(int fd, const TopListLines& lastRead) {
    if (lastRead.ReadFrom() && VersionOf(fd) == lastRead.ReadFrom())
        return {lastRead, OutsideFileFailure::None};
    return ReadTopList(fd);
}

// The version of the file at `file`, or nothing where there is none.
std::optional<FileVersion> VersionAt(const QString& file) {
    struct stat status {};
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0)
        return std::nullopt;
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim,
                       status.st_ctim};
}

TopListProblem ProblemOf(int error) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return TopListProblem::ReadOnly;
    case ENOSPC:
    case EDQUOT:
        return TopListProblem::NoSpace;
    case EFBIG:
        return TopListProblem::TooLarge;
    default:
        return TopListProblem::Other;
    }
}

TopListProblem ProblemOf(OutsideFileFailure failure) {
    switch (failure) {
    case OutsideFileFailure::NotRegular:
        return TopListProblem::NotPlainFile;
    case OutsideFileFailure::TooLarge:
        return TopListProblem::TooLarge;
    case OutsideFileFailure::None:
    case OutsideFileFailure::Missing:
    case OutsideFileFailure::Unreadable:
        break;
    }
    return TopListProblem::Unreadable;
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

TopListLines LoadTopList(const QString& path) {
    const OutsideFileOpen file = OpenTopList(path);
    if (!file.Ok())
        ThrowCannotOpen(path);
    const TopListRead read = ReadTopList(file.file.Get());
    if (read.failure != OutsideFileFailure::None)
        ThrowCannotOpen(path);
    return read.lines;
}

TopListSave TryAddTopListEntry(const QString& path, const QString& line,
                               const TopListLines& lastRead) {
    const QString file = FollowTrustedLinks(path);
    if (file.isEmpty())
        return {TopListSaveOutcome::CannotCreate, {}, TopListProblem::NotPlainFile};
    // Nothing that is no list gets a lock file beside it: a trusted link may lead anywhere.
    if (!IsFileOrMissing(file))
        return {TopListSaveOutcome::CannotOpen, {}, TopListProblem::NotPlainFile};
    // Saves of all running copies take turns.
    const WritersLock lock(file);
    if (lock.State() == LockState::Busy)
        return {TopListSaveOutcome::Busy, {}, TopListProblem::Busy};
    if (lock.State() != LockState::Held)
        return {TopListSaveOutcome::CannotCreate, {}, ProblemOf(errno)};
    // A file that cannot be read is never written over, as its entries would be lost.
    const OutsideFileOpen old = OpenOutsideFile(file, OutsideFileLinks::Refuse);
    TopListRead now;
    if (old.Ok())
        now = ReadTopListAgain(old.file.Get(), lastRead);
    else
        now.failure = old.failure;
    if (now.failure != OutsideFileFailure::None && now.failure != OutsideFileFailure::Missing)
        return {TopListSaveOutcome::CannotOpen, {}, ProblemOf(now.failure)};
    now.lines.SortInListOrder();
    const QByteArray bytes = now.lines.FileBytesWith(line);
    // Nor is a file written that could not be read back.
    if (now.lines.size() + 1 > kMaxTopListEntries || bytes.size() > kMaxTopListBytes)
        return {TopListSaveOutcome::CannotCreate, {}, TopListProblem::TooLarge};
    // A save beside one that does not share this lock (an account that cannot open the lock
    // file) gives way where the file changed since it was read, and tries again.
    const std::optional<FileVersion> readFrom = now.lines.ReadFrom();
    const auto stillAsRead = [&] { return VersionAt(file) == readFrom; };
    now.lines = {};
    switch (SaveFileWhole(file, bytes, kMaxTopListFileBytes, stillAsRead)) {
    case SaveOutcome::Saved:
        return {TopListSaveOutcome::Saved, TopListLines(bytes)};
    case SaveOutcome::ChangedMeanwhile:
        return {TopListSaveOutcome::Busy, {}, TopListProblem::Busy};
    case SaveOutcome::Failed:
        break;
    }
    return {TopListSaveOutcome::CannotCreate, {}, ProblemOf(errno)};
}

TopListSave AddTopListEntry(const QString& path, const QString& line, const TopListLines& lastRead,
                            std::chrono::milliseconds wait, const std::atomic<bool>* stop) {
    const QDeadlineTimer deadline(wait);
    for (;;) {
        if (stop && *stop)
            return {TopListSaveOutcome::Busy, {}, TopListProblem::Busy};
        TopListSave save = TryAddTopListEntry(path, line, lastRead);
        if (save.outcome != TopListSaveOutcome::Busy)
            return save;
        // Held by another program for longer than a save takes.
        if (deadline.hasExpired())
            return {TopListSaveOutcome::CannotCreate, {}, TopListProblem::Busy};
        std::this_thread::sleep_for(kLockRetry);
    }
}

TopListLines SavedLinesOrThrow(const TopListSave& save, const QString& path) {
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

bool AdmitsResult(const TopListLines& entries, int clockCount) {
    // While the list holds fewer than two entries, every result enters.
    if (entries.size() < 2)
        return true;
    for (qsizetype row = 0; row < entries.size(); ++row) {
        const std::optional<QString> points = entries.LineBefore(row, ' ');
        if (points && ReadWholeNumber(*points) > clockCount)
            return true;
    }
    return false;
}
