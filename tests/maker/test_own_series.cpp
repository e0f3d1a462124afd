/*
 * Tests how the series maker handles series it has saved: which folders count as its own, opening
 * a saved series and saving it again, renaming its folder, and reading back the photo folder kept
 * in its mark file. The fixture writes coloured PNG photos to one temporary folder and saves them
 * as the series "Familie" in another. It also adds a game-style series "Dyr" with only a names
 * file, plus a "snd" folder and a dot-named folder. Each test calls the maker's functions on that
 * folder and checks the files left on disk.
 */
#include "maker/OwnSeries.h"
#include "maker/PhotoKit.h"
#include "platform/BitmapFile.h"
#include "series/PictureNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <functional>

namespace {

// A series folder with one series the maker saved and one that came with the game.
class OwnSeriesFolder : public testing::Test {
protected:
    void SetUp() override {
        // One photo per card, each with its own hue of n * 29 so a later test can tell cards apart
        // by colour; photo 6, for example, has hue 174.
        for (int n = 1; n <= kPhotosPerSeries; ++n) {
            QImage photo(160, 120, QImage::Format_RGB32);
            photo.fill(QColor::fromHsv(n * 29, 200, 220));
            const QString path = m_photos.filePath(QStringLiteral("foto%1.png").arg(n));
            ASSERT_TRUE(photo.save(path));
            m_choices.append({path, SquareCut{}, QStringLiteral("Farve %1").arg(n)});
        }
        // The fourth card gets no name, so opening the series must give back an empty name for it.
        m_choices[3].name.clear();
        // The series is saved with the default ExistingSeries::Refuse, which works here because
        // "Familie" does not exist yet.
        ASSERT_TRUE(Save(QStringLiteral("Familie")).Ok());
        // The game's own: pictures and names, but not made by the maker.
        ASSERT_TRUE(QDir(Dir()).mkpath(QStringLiteral("Dyr")));
        ASSERT_TRUE(WriteFile(Dir() + QStringLiteral("Dyr/navne.txt"), "Hund\n"));
        // Neither listing test expects "snd" or the dot-named folder, so these check that such
        // folders are never reported as series.
        ASSERT_TRUE(QDir(Dir()).mkpath(QStringLiteral("snd")));
        ASSERT_TRUE(QDir(Dir()).mkpath(QStringLiteral(".kavoli-serie-halv")));
    }

    // Ends in a slash so callers can append series and file names directly.
    QString Dir() const { return m_dir.path() + u'/'; }
    SeriesWriteResult Save(const QString& name, const QList<PhotoChoice>& choices = {},
                           ExistingSeries existing = ExistingSeries::Refuse) {
        // An empty list means the fixture's own photos; a test passes its own list to save changed
        // cards.
        return WriteSeries(Dir(), name, choices.isEmpty() ? m_choices : choices, existing);
    }

    // m_dir acts as the players' series folder and m_photos holds the source photos; QTemporaryDir
    // removes both when the test ends.
    QTemporaryDir m_dir;
    QTemporaryDir m_photos;
    QList<PhotoChoice> m_choices;
};

TEST_F(OwnSeriesFolder, portableListsOnlyTheSeriesTheMakerMade) {
    EXPECT_EQ(OwnSeriesFolders(Dir(), OwnSeries::MadeByMaker), QStringList{"Familie"});
}

TEST_F(OwnSeriesFolder, installedListsEverySeriesOfThePlayersFolder) {
    EXPECT_EQ(OwnSeriesFolders(Dir(), OwnSeries::All), (QStringList{"Dyr", "Familie"}));
}

TEST_F(OwnSeriesFolder, openedSeriesSavesAgainWithOneCardChanged) {
    const OpenedSeries opened = OpenSeries(Dir() + QStringLiteral("Familie"));
    ASSERT_TRUE(opened.error.isEmpty()) << opened.error.toStdString();
    ASSERT_EQ(opened.pictures.size(), kPhotosPerSeries);
    // An opened card points at the saved @2x bitmap inside the series folder, not at the original
    // PNG.
    EXPECT_EQ(opened.pictures[0].path, Dir() + QStringLiteral("Familie/bil1@2x.bmp"));
    EXPECT_EQ(opened.pictures[0].name, QStringLiteral("Farve 1"));
    EXPECT_EQ(opened.pictures[3].name, QString());

    QList<PhotoChoice> changed = opened.pictures;
    // Card 5 (index 4) is given the first photo, so its saved bitmap must then match bil1.
    changed[4].path = m_choices[0].path;
    changed[4].name = QStringLiteral("Mormor");
    const SeriesWriteResult saved =
        Save(QStringLiteral("Familie"), changed, ExistingSeries::Replace);
    ASSERT_TRUE(saved.Ok()) << saved.error.toStdString();

    // The names list is zero-based, so value(4) is card 5's name.
    const QStringList names = ReadPictureNames(saved.folder + u'/');
    EXPECT_EQ(names.value(4), QStringLiteral("Mormor"));
    EXPECT_EQ(names.value(5), QStringLiteral("Farve 6"));
    const QImage fifth = LoadBitmapFile(saved.folder + QStringLiteral("/bil5.bmp"));
    const QImage first = LoadBitmapFile(saved.folder + QStringLiteral("/bil1.bmp"));
    const QImage sixth = LoadBitmapFile(saved.folder + QStringLiteral("/bil6.bmp"));
    EXPECT_EQ(fifth.pixel(50, 50), first.pixel(50, 50));
    // A card kept keeps its picture through the second save.
    EXPECT_EQ(QColor(sixth.pixel(50, 50)).hue() / 10, QColor::fromHsv(6 * 29, 200, 220).hue() / 10);
    // Replacing the series must not leave a second maker-made folder behind.
    EXPECT_EQ(OwnSeriesFolders(Dir(), OwnSeries::MadeByMaker), QStringList{"Familie"});
}

TEST_F(OwnSeriesFolder, seriesWithoutItsPicturesDoesNotOpen) {
    // Both sizes of picture 7 are removed, so no copy of it is left for opening to use.
    ASSERT_TRUE(QFile::remove(Dir() + QStringLiteral("Familie/bil7.bmp")));
    ASSERT_TRUE(QFile::remove(Dir() + QStringLiteral("Familie/bil7@2x.bmp")));
    const OpenedSeries opened = OpenSeries(Dir() + QStringLiteral("Familie"));
    EXPECT_TRUE(opened.pictures.isEmpty());
    EXPECT_TRUE(opened.error.contains(QStringLiteral("Billede 7"))) << opened.error.toStdString();
}

struct RenameCase {
    const char* label;
    const char* newName;
    const char* folderAfter; // empty when the rename is refused
};

class RenameOwnSeries : public OwnSeriesFolder, public testing::WithParamInterface<RenameCase> {};

TEST_P(RenameOwnSeries, movesTheFolderOnlyToAFreeSeriesName) {
    // A plain file in the series folder, so renaming onto a file's name can be checked to fail.
    ASSERT_TRUE(WriteFile(Dir() + QStringLiteral("noter.txt"), "ikke en serie"));
    const QString error = RenameSeries(Dir(), QStringLiteral("Familie"), GetParam().newName);
    const QString after = QString::fromUtf8(GetParam().folderAfter);
    if (after.isEmpty()) {
        EXPECT_FALSE(error.isEmpty());
        // A refused rename must leave "Familie" and the game's "Dyr" series as they were.
        EXPECT_TRUE(QFileInfo(Dir() + QStringLiteral("Familie/bil1.bmp")).isFile());
        EXPECT_TRUE(QFileInfo(Dir() + QStringLiteral("Dyr/navne.txt")).isFile());
        return;
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(QFileInfo(Dir() + after + QStringLiteral("/bil1.bmp")).isFile());
    EXPECT_EQ(OwnSeriesFolders(Dir(), OwnSeries::MadeByMaker), QStringList{after});
}

// "dyr" and "SND" clash with existing folders only when case is ignored, while "FAMILIE" is
// accepted as a case-only rename of the series itself.
INSTANTIATE_TEST_SUITE_P(
    Names, RenameOwnSeries,
    testing::Values(RenameCase{"newName", "Familien Sørensen", "Familien Sørensen"},
                    RenameCase{"caseOnly", "FAMILIE", "FAMILIE"},
                    RenameCase{"sameName", "Familie", "Familie"},
                    RenameCase{"anotherSeries", "dyr", ""}, RenameCase{"aFile", "noter.txt", ""},
                    RenameCase{"empty", "", ""}, RenameCase{"slash", "a/b", ""},
                    RenameCase{"hidden", ".skjult", ""}, RenameCase{"music", "SND", ""}),
    [](const testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.label); });

// What the maker's file of a saved series says of where its photos came from, and what
// opening the series makes of it.
struct RememberedFolder {
    const char* what;
    // Builds the mark file's contents from the photos' folder path, so each case can vary that
    // path.
    std::function<QByteArray(const QString& photos)> markText; // from the photos' folder
    bool remembered;
};

// Lets gtest print the case by its description, since the std::function member has no readable
// form.
void PrintTo(const RememberedFolder& folder, std::ostream* out) {
    *out << folder.what;
}

class OpenedSeriesPhotoFolder : public OwnSeriesFolder,
                                public testing::WithParamInterface<RememberedFolder> {};

TEST_P(OpenedSeriesPhotoFolder, isTheFolderTheSeriesRemembersWhileItIsThere) {
    const QString mark = Dir() + QStringLiteral("Familie/") + QString::fromLatin1(kMadeByMakerFile);
    // The mark written by the save is replaced with the case's own text.
    ASSERT_TRUE(QFile::remove(mark));
    ASSERT_TRUE(WriteFile(mark, GetParam().markText(m_photos.path())));
    const OpenedSeries opened = OpenSeries(Dir() + QStringLiteral("Familie"));
    ASSERT_TRUE(opened.error.isEmpty()) << opened.error.toStdString();
    // Opening succeeds in every case, but photoFolder is filled only when the mark holds the
    // folder as the maker writes it and that folder exists.
    EXPECT_EQ(opened.photoFolder, GetParam().remembered ? m_photos.path() : QString());
}

INSTANTIATE_TEST_SUITE_P(
    MarkFiles, OpenedSeriesPhotoFolder,
    testing::Values(
        RememberedFolder{"as the maker writes it",
                         [](const QString& photos) { return MadeByMakerFileText(photos); }, true},
        RememberedFolder{"a series saved before folders were remembered",
                         [](const QString&) { return QByteArray("kavoli-serie\n"); }, false},
        RememberedFolder{"the folder gone",
                         [](const QString& photos) {
                             return MadeByMakerFileText(photos + QStringLiteral("/væk"));
                         },
                         false},
        RememberedFolder{"a relative folder",
                         [](const QString&) { return QByteArray("kavoli-serie\nBilleder\n"); },
                         false},
        RememberedFolder{"a folder's name with a line end is not written",
                         [](const QString& photos) {
                             // A folder name ending in a line break is expected not to be
                             // remembered.
                             return MadeByMakerFileText(photos + QStringLiteral("\n"));
                         },
                         false},
        RememberedFolder{"another program's file",
                         [](const QString& photos) { return "noget andet\n" + photos.toUtf8(); },
                         false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
