#include "series/PictureNames.h"

#include "platform/OutsideFile.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

constexpr int kPictures = 12;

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
    return name.isEmpty() ? QStringLiteral("billede %1").arg(picture) : name;
}
