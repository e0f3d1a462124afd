#pragma once

#include "scores/TopListText.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <chrono>

// The high-score file Top.lst on disk (its text: scores/TopListText.h). Its lines stand in the
// list order of platform/ListOrder.h.

// The largest list that is read or saved, far above any family's list (100,000 entries take
// about 2.5 MB) and a bound on what a link to a device or a file of line breaks alone can take.
// A larger list cannot be read, and a save that would make one fails. The file itself may hold
// twice as much, and a little more, for the moment of a save in place, which puts the whole new
// list behind the old one: so every list that can be read can also be saved in place.
constexpr qint64 kMaxTopListBytes = 16 * 1024 * 1024;
constexpr qint64 kMaxTopListFileBytes = 2 * kMaxTopListBytes + 4096;
constexpr qsizetype kMaxTopListEntries = 500'000;

// The lines of the file at `path`, in file order. The caller has checked that it exists.
// A symbolic link is followed as FollowTrustedLinks says. Takes no lock; a save in place of
// another running copy under way is waited for. Throws FileOpenError when it cannot be read:
// no regular file, a link not followed, no permission, or beyond the limits above.
TopListLines LoadTopList(const QString& path);

// How long a save waits for another running copy's save to end, and for the lock that it
// holds. A save takes well under a second; a lock held longer is held by something else.
constexpr std::chrono::seconds kSaveLockWait{10};

enum class TopListSaveOutcome {
    Saved,
    Busy,         // another program holds the writers' lock: try again
    CannotOpen,   // the file is there but cannot be read; it is left alone
    CannotCreate, // it cannot be written, or is a link that is not followed
};

// Why a list cannot take a result, as the player is told.
enum class TopListProblem {
    None,
    ReadOnly,     // this account may not write it or its folder, or the disk is read-only
    NoSpace,      // the disk or the account's quota is full
    Busy,         // another program held it longer than a save takes
    NotPlainFile, // a folder, FIFO, device, or a link that is not followed
    Unreadable,   // it cannot be read, so it is not written over
    TooLarge,     // it holds as much as a list may
    Other,        // its folder is missing, or the system gave another error
};

struct TopListSave {
    TopListSaveOutcome outcome = TopListSaveOutcome::CannotCreate;
    TopListLines lines; // when saved: the lines then in the file, in list order
    TopListProblem problem = TopListProblem::None; // when not saved: why
};

// Adds the entry `line` to the file at `path` as the file is now, whatever a running copy of
// the program has added since this one read it. Saves of all copies take turns (see
// WritersLock), and a save replaces the file in one step (see SaveFileWhole). Writes nothing
// unless it is Saved. Where the file is still as it was when `lastRead` was read from it, it is
// not read again: a long list is then held once, not twice, while it is saved.
TopListSave TryAddTopListEntry(const QString& path, const QString& line,
                               const TopListLines& lastRead = {});

// TryAddTopListEntry, tried again while it is Busy, for `wait` at most; then CannotCreate.
// Once `stop` is set it tries no more and gives Busy. Waits: never call it on a window's thread.
TopListSave AddTopListEntry(const QString& path, const QString& line,
                            const TopListLines& lastRead = {},
                            std::chrono::milliseconds wait = kSaveLockWait,
                            const std::atomic<bool>* stop = nullptr);

// The saved lines, or the error of a save that failed: FileOpenError ("Cannot open file" and
// the path) or FileCreateError ("Cannot create file" and the path).
TopListLines SavedLinesOrThrow(const TopListSave& save, const QString& path);

// The entry line of a result: the points (decimal text) padded with "0" to four characters,
// three blanks, the grade padded likewise, five blanks, then the name as typed. Longer numbers
// are written whole.
QString EntryLine(const QString& points, const QString& grade, const QString& name);

// Entry lines stay below 4096 bytes with their NUL, so a name holds at most this many characters.
constexpr qsizetype kMaxNameLength = 4079;
static_assert(kMaxEntryBytes == 4 + 3 + 4 + 5 + kMaxNameLength);

// The typed name as it can be stored: without CR, LF and NUL, so the entry stays one line, and
// cut to kMaxNameLength characters.
QString CleanPlayerName(const QString& typed);

// `text` as a 32-bit whole number: an optional sign and decimal digits only.
// Throws ConversionError when it is anything else or out of range.
int ReadWholeNumber(QStringView text);

// Whether a result of `clockCount` points enters the list, whose `entries` stand in list order.
// Fewer than two entries admit every result; otherwise the first entry, in order, with more
// points admits it. Entries without a blank are passed over. Throws ConversionError at the
// first entry met whose text before its first blank is no whole number.
bool AdmitsResult(const TopListLines& entries, int clockCount);
