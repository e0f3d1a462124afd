#pragma once

#include "platform/FileVersion.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The text of the high-score file Top.lst: Windows-1252, one entry a line, every line ending in
// CR LF, no header and no byte-order mark.

// The longest entry line: four digits of points, three blanks, four of grade, five blanks and
// the longest name the name box takes (kMaxNameLength), one byte a character in the file. The
// points (0..100) and the grade (2..400) always fit in four digits, so no saved entry is longer.
constexpr qsizetype kMaxEntryBytes = 4095;

// The lines of a list as its file holds them: the file's bytes once, and where each line is.
// A list of half a million entries takes little more than its file, where a string for each
// line would take several times as much.
class TopListLines {
public:
    TopListLines() = default;
    // The lines of a file's bytes. A NUL byte ends the text; a line ends at CR LF, a lone CR or
    // a lone LF; an empty line is an empty entry; a break after the last line adds no entry. A
    // line longer than kMaxEntryBytes is no entry and is left out, so no single line is ever
    // laid out at great length.
    explicit TopListLines(QByteArray fileBytes);

    qsizetype size() const { return m_lines.size(); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    QString Line(qsizetype row) const;
    // The text of line `row` before its first `stop`; nothing when it has none.
    std::optional<QString> LineBefore(qsizetype row, char stop) const;
    QStringList Strings() const;

    // Puts the lines in the program's list order (platform/ListOrder.h); lines that compare
    // equal keep their order. Lines already in order are left as they are.
    void SortInListOrder();
    // The file's bytes of these lines, which are in list order, with `line` added after the
    // lines that do not sort after it.
    QByteArray FileBytesWith(const QString& line) const;

    // The version of the file the lines were read from, as it was when they were read; nothing
    // for lines that no read of a file gave.
    const std::optional<FileVersion>& ReadFrom() const { return m_readFrom; }
    void SetReadFrom(const FileVersion& version) { m_readFrom = version; }

private:
    // Eight bytes a line: a list's file is far smaller than 2 GiB (a longer text is read up
    // to there).
    struct Span {
        qint32 start;
        qint32 length;
    };
    QByteArrayView BytesOf(const Span& span) const;

    QByteArray m_text;
    QList<Span> m_lines;
    std::optional<FileVersion> m_readFrom;
};

// How many lines TopListLines would find in a file's bytes, long ones included, counted
// without making them.
qsizetype TopListLineCount(const QByteArray& fileBytes);

// The file's bytes for `lines`: each line in Windows-1252 followed by CR LF. A character that
// Windows-1252 cannot hold is written as "?".
QByteArray EncodeTopList(const QStringList& lines);

// Whether a surrogate pair starts at `i`: a character outside the Basic Multilingual Plane,
// which takes two UTF-16 units but is one character, one byte in the file.
bool IsSurrogatePairAt(const QString& text, qsizetype i);
