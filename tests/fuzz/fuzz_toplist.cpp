// The high-score file's reader and writer on any bytes: what is read is written back in the
// file's framing and reads back the same, and any typed name makes exactly one entry line.

#include "platform/ListOrder.h"
#include "platform/PlatformErrors.h"
#include "scores/TopList.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool HasLineBreakOrNul(const QString& line) {
    return line.contains(u'\r') || line.contains(u'\n') || line.contains(QChar(u'\0'));
}

// Every line of `bytes` ends in CR LF, and no CR, LF or NUL stands anywhere else.
bool IsCrLfFramed(const QByteArray& bytes, qsizetype lineCount) {
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char byte = bytes[i];
        if (byte == '\0' || byte == '\n')
            return false;
        if (byte == '\r') {
            if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
                return false;
            ++breaks;
            ++i;
        }
    }
    return breaks == lineCount && (bytes.isEmpty() || bytes.endsWith("\r\n"));
}

// The list sorted as its bytes stand is the list sorted as text, and an entry joins it where
// the text's order puts it.
void CheckOrder(TopListLines list, QStringList lines) {
    list.SortInListOrder();
    SortInListOrder(lines);
    Require(list.Strings() == lines);
    // An entry as the name box makes it, whatever the lines hold.
    const QString added =
        EntryLine(QStringLiteral("50"), QStringLiteral("100"), lines.value(0).left(16));
    QStringList expected = lines;
    expected.insert(SortedInsertIndex(lines, added), added);
    Require(TopListLines(list.FileBytesWith(added)).Strings() == expected);
}

void CheckFile(const QByteArray& bytes) {
    const TopListLines list(bytes);
    const QStringList lines = list.Strings();
    for (const QString& line : lines)
        Require(!HasLineBreakOrNul(line));

    const QByteArray encoded = EncodeTopList(lines);
    Require(IsCrLfFramed(encoded, lines.size()));
    Require(TopListLines(encoded).Strings() == lines);
    CheckOrder(list, lines);

    try {
        AdmitsResult(list, 50);
    } catch (const ConversionError&) {
        // A hand-edited entry: reported to the player, not a fault.
    }
}

// The same bytes as typed text: any UTF-16, lone surrogates, breaks and NULs included.
void CheckName(const uint8_t* data, size_t size) {
    const QString typed = QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                             static_cast<qsizetype>(size / 2));
    const QString line =
        EntryLine(QStringLiteral("37"), QStringLiteral("200"), CleanPlayerName(typed));
    const QByteArray encoded = EncodeTopList({line});
    Require(IsCrLfFramed(encoded, 1));
    // The line and its NUL fit the list's line buffer of 4096 bytes.
    Require(encoded.size() - 2 + 1 <= 4096);
    const QStringList read = TopListLines(encoded).Strings();
    Require(read.size() == 1 && read[0].startsWith(QStringLiteral("0037   0200     ")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    CheckName(data, size);
    return 0;
}
