#include "maker/PhotoKit.h"
#include "maker/SeriesWriter.h"
#include "platform/BitmapFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// A program folder, and twelve photos elsewhere: photo n a plain colour of its own.
class SeriesFolder : public testing::Test {
protected:
    void SetUp() override {
        for (int n = 1; n <= kPhotosPerSeries; ++n) {
            QImage photo(160, 120, QImage::Format_RGB32);
            photo.fill(PhotoColour(n));
            const QString path = m_photos.filePath(QStringLiteral("foto%1.png").arg(n));
            ASSERT_TRUE(photo.save(path));
            m_choices.append({path, SquareCut{}});
        }
    }

    static QColor PhotoColour(int n) { return QColor::fromHsv(n * 29, 200, 220); }

    QString ProgramDir() const { return m_program.path() + u'/'; }
    QList<PhotoChoice>& Choices() { return m_choices; }

    SeriesWriteResult Write(const QString& name, ExistingSeries existing = ExistingSeries::Refuse) {
        return WriteSeries(ProgramDir(), name, m_choices, existing);
    }

    // Every entry of the program folder, hidden ones too.
    QStringList Entries() const {
        return QDir(ProgramDir())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The picture bil<file>.bmp of `folder`, read as the game reads it.
    QImage Picture(const QString& folder, int file) const {
        return LoadBitmapFile(ProgramDir() + folder + QStringLiteral("/bil%1.bmp").arg(file));
    }

    QString WriteTextFile(const QString& name) {
        const QString path = m_photos.filePath(name);
        EXPECT_TRUE(WriteFile(path, "no picture here"));
        return path;
    }

private:
    QTemporaryDir m_program;
    QTemporaryDir m_photos;
    QList<PhotoChoice> m_choices;
};

TEST_F(SeriesFolder, writesTwentyFourBitmapsTheGameReads) {
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.folder, ProgramDir() + QStringLiteral("Familie"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
    for (int picture = 1; picture <= kPhotosPerSeries; ++picture) {
        for (const auto& [file, side] :
             {std::pair{picture, kLargePictureSide},
              std::pair{picture + kPhotosPerSeries, kSmallPictureSide}}) {
            const QImage image = Picture(QStringLiteral("Familie"), file);
            ASSERT_FALSE(image.isNull()) << "bil" << file;
            EXPECT_EQ(image.size(), QSize(side, side)) << "bil" << file;
            EXPECT_EQ(image.pixel(side / 2, side / 2), PhotoColour(picture).rgb()) << "bil" << file;
        }
    }
    QFile bitmap(ProgramDir() + QStringLiteral("Familie/bil1.bmp"));
    ASSERT_TRUE(bitmap.open(QIODevice::ReadOnly));
    const QByteArray header = bitmap.read(30);
    EXPECT_EQ(header.at(28), 24) << "bits per pixel";
}

TEST_F(SeriesFolder, newFolderIsOpenToOthersAsTheUmaskSays) {
    const mode_t old = ::umask(022);
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    ::umask(old);
    ASSERT_TRUE(result.Ok());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(result.folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

struct BadPhotoCase {
    const char* name;
    int photo; // 1..12
    enum { Missing, Folder, Text } kind;
};

void PrintTo(const BadPhotoCase& c, std::ostream* out) {
    *out << c.name;
}

class BadPhoto : public SeriesFolder, public testing::WithParamInterface<BadPhotoCase> {};

TEST_P(BadPhoto, leavesNothingBehindAndNamesTheFile) {
    const BadPhotoCase& c = GetParam();
    QString& path = Choices()[c.photo - 1].path;
    switch (c.kind) {
    case BadPhotoCase::Missing:
        path += QStringLiteral(".gone");
        break;
    case BadPhotoCase::Folder:
        path = QDir::tempPath();
        break;
    case BadPhotoCase::Text:
        path = WriteTextFile(QStringLiteral("notes.jpg"));
        break;
    }
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(QStringLiteral("Billede %1").arg(c.photo)))
        << result.error.toStdString();
    EXPECT_EQ(Entries(), QStringList()) << "no folder, hidden or not, is left";
}

INSTANTIATE_TEST_SUITE_P(Photos, BadPhoto,
                         testing::Values(BadPhotoCase{"missing in the middle", 6,
                                                      BadPhotoCase::Missing},
                                         BadPhotoCase{"a folder", 7, BadPhotoCase::Folder},
                                         BadPhotoCase{"no picture, last", 12, BadPhotoCase::Text},
                                         BadPhotoCase{"no picture, first", 1, BadPhotoCase::Text}));

class PhotoCount : public SeriesFolder, public testing::WithParamInterface<int> {};

TEST_P(PhotoCount, otherThanTwelveIsRefused) {
    const int count = GetParam();
    while (Choices().size() > count)
        Choices().removeLast();
    while (Choices().size() < count)
        Choices().append(Choices().first());
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    EXPECT_FALSE(result.Ok());
    EXPECT_TRUE(result.error.contains(QStringLiteral("præcis 12 billeder, ikke %1").arg(count)))
        << result.error.toStdString();
    EXPECT_EQ(Entries(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Counts, PhotoCount, testing::Values(0, 1, 11, 13, 24));

TEST_F(SeriesFolder, badNameIsRefusedBeforeAnythingIsWritten) {
    EXPECT_FALSE(Write(QStringLiteral("snd")).Ok());
    EXPECT_FALSE(Write(QStringLiteral("a/b")).Ok());
    EXPECT_EQ(Entries(), QStringList());
}

// An existing series, "Familie", whose bil1.bmp is the old picture.
class ExistingFolder : public SeriesFolder {
protected:
    void SetUp() override {
        SeriesFolder::SetUp();
        ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("Familie")));
        ASSERT_TRUE(WriteFile(OldFile(), "the old series"));
    }
    QString OldFile() const { return ProgramDir() + QStringLiteral("Familie/bil1.bmp"); }
    QByteArray OldFileBytes() const {
        QFile file(OldFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(ExistingFolder, onlyASeriesNameFindsOne) {
    ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("snd")));
    ASSERT_TRUE(QDir(ProgramDir()).mkdir(QStringLiteral("Familie/Hund")));
    for (const char* name : {"snd", "SND", "..", ".", "Familie/Hund", ""})
        EXPECT_EQ(ExistingSeriesFolder(ProgramDir(), QString::fromUtf8(name)), QString()) << name;
}

TEST_F(ExistingFolder, isRefusedWithoutReplacing) {
    const SeriesWriteResult result = Write(QStringLiteral("Familie"));
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(OldFileBytes(), "the old series");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

TEST_F(ExistingFolder, isFoundWhateverTheCaseOfItsAsciiLetters) {
    EXPECT_EQ(ExistingSeriesFolder(ProgramDir(), QStringLiteral("FAMILIE")),
              QStringLiteral("Familie"));
    EXPECT_FALSE(Write(QStringLiteral("familie")).Ok());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

TEST_F(ExistingFolder, isReplacedWholeUnderItsOwnName) {
    const SeriesWriteResult result = Write(QStringLiteral("FAMILIE"), ExistingSeries::Replace);
    ASSERT_TRUE(result.Ok()) << result.error.toStdString();
    EXPECT_EQ(result.folder, ProgramDir() + QStringLiteral("Familie"));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")}) << "the old one is gone";
    EXPECT_EQ(Picture(QStringLiteral("Familie"), 1).size(), QSize(100, 100));
    EXPECT_EQ(QDir(result.folder).entryList(QDir::Files).size(), 24);
}

TEST_F(ExistingFolder, survivesAFailedReplacement) {
    Choices()[5].path = WriteTextFile(QStringLiteral("notes.png"));
    const SeriesWriteResult result = Write(QStringLiteral("Familie"), ExistingSeries::Replace);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(OldFileBytes(), "the old series");
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

TEST_F(SeriesFolder, aFileOfThatNameIsNeverReplaced) {
    ASSERT_TRUE(WriteFile(ProgramDir() + QStringLiteral("Top.lst"), "scores"));
    EXPECT_FALSE(Write(QStringLiteral("Top.lst"), ExistingSeries::Replace).Ok());
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Top.lst")});
}

TEST_F(SeriesFolder, aLinkToAFolderIsNeverEmptied) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(WriteFile(elsewhere.filePath(QStringLiteral("keep.txt")), "keep"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), ProgramDir() + QStringLiteral("Familie")));
    EXPECT_FALSE(Write(QStringLiteral("Familie"), ExistingSeries::Replace).Ok());
    EXPECT_TRUE(QFile::exists(elsewhere.filePath(QStringLiteral("keep.txt"))));
    EXPECT_EQ(Entries(), QStringList{QStringLiteral("Familie")});
}

} // namespace
