#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

// The high-score file Top.lst: Windows-1252 text, one entry a line, every line ending in CR LF,
// no header and no byte-order mark. Its lines stand in the list order of platform/ListOrder.h.

// The lines of a file's bytes. A NUL byte ends the text; a line ends at CR LF, a lone CR or a
// lone LF; an empty line is an empty entry; a break after the last line adds no entry.
QStringList DecodeTopList(const QByteArray& bytes);

// The file's bytes for `lines`: each line in Windows-1252 followed by CR LF. A character that
// Windows-1252 cannot hold is written as "?".
QByteArray EncodeTopList(const QStringList& lines);

// The lines of the file at `path`, in file order. The caller has checked that it exists.
// Throws FileOpenError when it cannot be opened or read.
QStringList LoadTopList(const QString& path);

// Writes `lines` whole to `path`, replacing the file only once all of it is written, so a
// failure leaves the old file as it was. Throws FileCreateError on any failure.
void SaveTopList(const QString& path, const QStringList& lines);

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
