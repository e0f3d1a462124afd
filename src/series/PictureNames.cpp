#include "series/PictureNames.h"

#include "platform/OutsideFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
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

QStringList ReadPictureNamesFile(const QString& path) {
    const OutsideFileRead file = ReadOutsideFile(path, kPictureNamesMaxBytes);
    return file.Ok() ? ParsePictureNames(file.bytes) : QStringList();
}

QString PictureNamesFileName(const QString& language) {
    // A code of letters only, as "en" or "pt_BR": never a path of its own.
    static const QRegularExpression languageCode(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    if (language == u"da" || !languageCode.match(language).hasMatch())
        return QString::fromLatin1(kPictureNamesFile);
    return QStringLiteral("navne.%1.txt").arg(language);
}

QString TextsLanguage() {
    // The translation says which language it is, so the names follow the texts wherever they
    // were chosen; translating is safe on any thread.
    return QCoreApplication::translate(
        "PictureNames", "da",
        "The code of this translation's language, as in its file name (en for kavoli_en). "
        "The game reads the names of a series' pictures from navne.<code>.txt.");
}

QStringList ReadPictureNames(const QString& seriesFolderPath, const QString& language) {
    const QString ownFile = QString::fromLatin1(kPictureNamesFile);
    const QStringList own = ReadPictureNamesFile(seriesFolderPath + ownFile);
    const QString languageFile = PictureNamesFileName(language);
    if (languageFile == ownFile)
        return own;
    QStringList names = ReadPictureNamesFile(seriesFolderPath + languageFile);
    names.resize(std::max(names.size(), own.size()));
    for (qsizetype index = 0; index < names.size(); ++index) {
        if (names[index].isEmpty())
            names[index] = own.value(index);
    }
    return names;
}

QStringList ReadPictureNames(const QString& seriesFolderPath) {
    return ReadPictureNames(seriesFolderPath, TextsLanguage());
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
