#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <optional>

class QDeadlineTimer;

// The high-score file Top.lst: Windows-1252 text, one entry a line, every line ending in CR LF,
// no header and no byte-order mark. Its lines stand in the list order of platform/ListOrder.h.

// The lines of a file's bytes. A NUL byte ends the text; a line ends at CR LF, a lone CR or a
// lone LF; an empty line is an empty entry; a break after the last line adds no entry.
QStringList DecodeTopList(const QByteArray& bytes);

// The file's bytes for `lines`: each line in Windows-1252 followed by CR LF. A character that
// Windows-1252 cannot hold is written as "?".
QByteArray EncodeTopList(const QStringList& lines);

// The largest Top.lst that is read, far above any family's list (100,000 entries take about
// 2.5 MB) and a bound on what a link to a device or a file of line breaks alone can take.
// A larger file cannot be read, and a save that would make one fails.
constexpr qint64 kMaxTopListBytes = 32 * 1024 * 1024;
constexpr qsizetype kMaxTopListEntries = 500'000;

// The lines of the file at `path`, in file order. The caller has checked that it exists.
// A symbolic link is followed as FollowTrustedLinks says, and the read waits a moment for a
// save of another running copy to end. Throws FileOpenError when it cannot be read: no regular
// file, a link not followed, no permission, beyond the limits above, or held by another program.
QStringList LoadTopList(const QString& path);

// A save waits this long for its turn before it fails.
constexpr std::chrono::seconds kSaveLockWait{5};

// Adds the entry `line` to the file at `path` as the file is now, whatever a running copy of
// the program has added since this one read it, and gives the lines then in the file, in list
// order. Saves of all copies take turns, and a save replaces the file in one step (see
// SaveFileWhole). Gives nothing, and writes nothing, while another program holds the lock of
// the file or its folder and `deadline` has not passed; once it has, it throws FileCreateError.
// Throws FileOpenError, and writes nothing, when the file is there but cannot be read; throws
// FileCreateError when it cannot be written, or is a link that is not followed.
std::optional<QStringList> TryAddTopListEntry(const QString& path, const QString& line,
                                              const QDeadlineTimer& deadline);

// TryAddTopListEntry, tried until it is done or kSaveLockWait has passed, for programs without
// a window to keep answering.
QStringList AddTopListEntry(const QString& path, const QString& line);

// The entry line of a result: the points (decimal text) padded with "0" to four characters,
// three blanks, the grade padded likewise, five blanks, then the name as typed. Longer numbers
// are written whole.
QString EntryLine(const QString& points, const QString& grade, const QString& name);

// Entry lines stay below 4096 bytes with their NUL, so a name holds at most this many characters.
constexpr qsizetype kMaxNameLength = 4079;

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
bool AdmitsResult(const QStringList& entries, int clockCount);
