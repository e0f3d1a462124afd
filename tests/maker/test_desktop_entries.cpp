/*
 * Reads the maker's two desktop entry files from the source tree. It checks that each one opens
 * the files it is given with the --vindue option and offers JPEG and PNG, and that every image
 * type it lists is one the Qt image plugins present at run time can read.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QString>

namespace {

// A key's value in a desktop entry file, or an empty text.
QString EntryValue(const QString& path, const QString& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The first line that starts with key= wins, and sections are not told apart. A file that
    // cannot be opened gives an empty text.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(key + u'='))
            return text.mid(key.size() + 1);
    }
    return {};
}

class MakerDesktopEntry : public testing::TestWithParam<const char*> {
protected:
    QString Path() const { return QStringLiteral(KAVOLI_SOURCE_DIR "/") + GetParam(); }
};

TEST_P(MakerDesktopEntry, opensTheFilesItIsGivenInTheWindow) {
    EXPECT_TRUE(EntryValue(Path(), QStringLiteral("Exec")).endsWith(u" --vindue %F"))
        << EntryValue(Path(), QStringLiteral("Exec")).toStdString();
}

TEST_P(MakerDesktopEntry, offersOnlyImageTypesQtReadsHere) {
    const QStringList types =
        EntryValue(Path(), QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
    for (const char* photo : {"image/jpeg", "image/png"})
        EXPECT_TRUE(types.contains(QString::fromLatin1(photo))) << photo;
    const QList<QByteArray> readable = QImageReader::supportedMimeTypes();
    for (const QString& type : types)
        EXPECT_TRUE(readable.contains(type.toLatin1())) << type.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Entries, MakerDesktopEntry,
                         testing::Values("doc/dk.kavoli.KavoliSerie.desktop",
                                         "tools/icon/kavoli-serie.desktop.in"));

} // namespace
