#include "series/PictureNames.h"

#include "platform/OutsideFile.h"

#include <QCoreApplication>
#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr int kPictures = 12;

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

QStringList ParsePictureNames(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return {};
    QList<QStringView> lines = QStringView(text).split(u'\n');
    // A line end closes the last line; it starts none.
    if (lines.last().isEmpty())
        lines.removeLast();
    QStringList names;
    for (const QStringView line : lines.first(std::min<qsizetype>(lines.size(), kPictures)))
        names.append(line.trimmed().toString());
    return names;
}

QStringList ReadPictureNames(const QString& seriesFolderPath) {
    const OutsideFileRead file = ReadOutsideFile(
        seriesFolderPath + QString::fromLatin1(kPictureNamesFile), kPictureNamesMaxBytes);
    return file.Ok() ? ParsePictureNames(file.bytes) : QStringList();
}

QString PictureName(const QStringList& names, int picture) {
    const QString name = names.value(picture - 1);
    return name.isEmpty() ? QCoreApplication::translate("PictureNames", "billede %1").arg(picture)
                          : name;
}

qsizetype LongestPictureNameBytes() {
    // Each name takes its line end too.
    return kPictureNamesMaxBytes / kPictures - 1;
}

QByteArray PictureNamesFileText(const QStringList& names) {
    QByteArray text;
    // Every run of blanks, line ends among them, as one blank: one name, one line.
    for (const QString& name : names)
        text += CutUtf8(name.simplified(), LongestPictureNameBytes()).trimmed() + '\n';
    return text;
}
