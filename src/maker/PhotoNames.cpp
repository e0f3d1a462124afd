#include "maker/PhotoNames.h"

#include "maker/SeriesWriter.h"
#include "series/PictureNames.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Every run of blanks (line ends among them) as one blank, none at the ends.
QString OneLine(const QString& name) {
    return name.simplified();
}

// At most `bytes` bytes of `name` in UTF-8, never half a character.
QByteArray CutUtf8(const QString& name, qsizetype bytes) {
    QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= bytes)
        return utf8;
    qsizetype end = bytes;
    // A continuation byte (10xxxxxx) belongs to the character before it.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    utf8.truncate(end);
    return utf8;
}

} // namespace

QString NameFromFileName(const QString& path) {
    // Digits and separators alike part the words.
    static const QRegularExpression between(QStringLiteral("[\\s_.\\-\\d]+"));
    return QFileInfo(path).completeBaseName().split(between, Qt::SkipEmptyParts).join(u' ');
}

qsizetype LongestPictureNameBytes() {
    // Each name takes its line end too.
    return kPictureNamesMaxBytes / kPhotosPerSeries - 1;
}

QByteArray PictureNamesText(const QStringList& names) {
    QByteArray text;
    for (const QString& name : names)
        text += CutUtf8(OneLine(name), LongestPictureNameBytes()).trimmed() + '\n';
    return text;
}
