/*
 * Checks the helpers that find series and card pictures on disk. They decide which folder entries
 * appear in the series list and under what text, walk a folder, match a name with only ASCII
 * letters folded, and build program, picture and series paths. The ProgramFolder fixture creates
 * real folders and files in a temporary directory, so ForEachFolderEntry,
 * FindEntryIgnoringAsciiCase and FindSeriesFolder run against the file system. Folder paths passed
 * in end with a slash, and results are compared as plain strings.
 */
#include "series/SeriesFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <sys/stat.h>

struct ListingCase {
    const char* entry;
    bool isFolder;
    const char* listedAs; // empty: not listed
};

void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.entry << (c.isFolder ? "/" : "");
}

class SeriesListing : public testing::TestWithParam<ListingCase> {};

TEST_P(SeriesListing, listsFoldersUpperCasedButNotTheSoundFolder) {
    const ListingCase& c = GetParam();
    EXPECT_EQ(SeriesListingName(QString::fromUtf8(c.entry), c.isFolder),
              QString::fromUtf8(c.listedAs));
}

// Only folders are listed, and only ASCII letters are upper-cased: "æbler" becomes "æBLER" and
// "Øer og åer" becomes "ØER OG åER". The sound folder is hidden in any letter case, yet "snd2" is
// listed, so the match is on the whole name. "." and ".." are hidden too.
INSTANTIATE_TEST_SUITE_P(
    Names, SeriesListing,
    testing::Values(ListingCase{"SND", true, ""}, ListingCase{"snd", true, ""},
                    ListingCase{"Snd", true, ""}, ListingCase{".", true, ""},
                    ListingCase{"..", true, ""}, ListingCase{"Dyr", true, "DYR"},
                    ListingCase{"æbler", true, "æBLER"}, ListingCase{"Dyr", false, ""},
                    ListingCase{"Top.lst", false, ""}, ListingCase{"snd2", true, "SND2"},
                    ListingCase{"mine billeder", true, "MINE BILLEDER"},
                    ListingCase{"Øer og åer", true, "ØER OG åER"}));

class ProgramFolder : public testing::Test {
protected:
    // ::mkdir takes raw bytes, so the fixture can create a name that is not valid UTF-8. A failed
    // ASSERT here ends only this helper, though gtest still records the failure.
    void MakeFolder(const QByteArray& name) { ASSERT_EQ(::mkdir(Path(name).constData(), 0755), 0); }
    // Opening for writing creates an empty file; QFile closes it when it goes out of scope.
    void MakeFile(const QByteArray& name) {
        QFile file(QString::fromUtf8(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QString Dir() const { return m_dir.path() + u'/'; }

    // Collects each visited name with its folder flag. std::map makes the comparison independent
    // of visiting order, and the EXPECT flags any name reported twice.
    std::map<QString, bool> VisitedEntries() const {
        std::map<QString, bool> visited;
        ForEachFolderEntry(Dir(), [&](const QString& name, bool isFolder) {
            EXPECT_FALSE(visited.count(name)) << name.toStdString();
            visited[name] = isFolder;
        });
        return visited;
    }

private:
    // The directory is encoded with QFile::encodeName, and the entry's bytes are appended
    // unchanged.
    QByteArray Path(const QByteArray& name) const { return QFile::encodeName(Dir()) + name; }
    QTemporaryDir m_dir;
};

TEST_F(ProgramFolder, visitsEntriesButNotHiddenOnesOrNamesThatCannotBeOpened) {
    MakeFolder("Dyr");
    MakeFolder("æbler");
    MakeFolder("med mellemrum");
    MakeFolder(".skjult");
    MakeFolder("\xff\xfe bad");
    MakeFile("Top.lst");
    MakeFile(".hidden-file");

    // Entries starting with a dot, the folder whose bytes are not valid UTF-8, and "." and ".."
    // must all be absent.
    const std::map<QString, bool> expected{{"Dyr", true},
                                           {QString::fromUtf8("æbler"), true},
                                           {"med mellemrum", true},
                                           {"Top.lst", false}};
    EXPECT_EQ(VisitedEntries(), expected);
}

TEST_F(ProgramFolder, missingFolderVisitsNothing) {
    int visits = 0;
    // A folder that does not exist calls the callback zero times.
    ForEachFolderEntry(Dir() + "missing/", [&](const QString&, bool) { ++visits; });
    EXPECT_EQ(visits, 0);
}

struct FindCase {
    const char* name;
    std::vector<const char*> folders;
    std::vector<const char*> files;
    const char* wanted;
    const char* found;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

class FindEntry : public ProgramFolder, public testing::WithParamInterface<FindCase> {};

TEST_P(FindEntry, findsTheFolderWithAsciiCaseFolded) {
    for (const char* folder : GetParam().folders)
        MakeFolder(folder);
    for (const char* file : GetParam().files)
        MakeFile(file);
    EXPECT_EQ(
        FindEntryIgnoringAsciiCase(Dir(), QString::fromUtf8(GetParam().wanted), EntryKind::Folder),
        QString::fromUtf8(GetParam().found));
}

// An exact spelling beats folded matches. Otherwise the first in code-point order wins, so "Dyr"
// (D is 0x44) beats "dyr" (d is 0x64). A plain file named "DYR" is skipped in favour of the folder
// "dyr". "Æbler" does not match "æBLER" because non-ASCII letters are not folded. With no match,
// the wanted name comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindEntry,
    testing::Values(FindCase{"mixed case on disk", {"Dyr"}, {}, "DYR", "Dyr"},
                    FindCase{"exact spelling wins", {"Dyr", "DYR", "dyr"}, {}, "DYR", "DYR"},
                    FindCase{"else first in code-point order", {"dyr", "Dyr"}, {}, "DYR", "Dyr"},
                    FindCase{"files do not count", {"dyr"}, {"DYR"}, "DYR", "dyr"},
                    FindCase{"Danish letters keep their case", {"æbler"}, {}, "æBLER", "æbler"},
                    FindCase{"only ASCII letters fold", {"Æbler"}, {}, "æBLER", "æBLER"},
                    FindCase{"no match keeps the name", {"Frugt"}, {}, "DYR", "DYR"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct ProgramDirCase {
    const char* filePath;
    const char* dir;
};

void PrintTo(const ProgramDirCase& c, std::ostream* out) {
    *out << c.filePath;
}

class ProgramDirOfPath : public testing::TestWithParam<ProgramDirCase> {};

TEST_P(ProgramDirOfPath, cutsAfterTheLastSlash) {
    EXPECT_EQ(ProgramDirOf(QString::fromUtf8(GetParam().filePath)),
              QString::fromUtf8(GetParam().dir));
}

// The result keeps the last slash; a path with no slash comes back whole.
INSTANTIATE_TEST_SUITE_P(Paths, ProgramDirOfPath,
                         testing::Values(ProgramDirCase{"/opt/kavoli/kavoli", "/opt/kavoli/"},
                                         ProgramDirCase{"/kavoli", "/"},
                                         ProgramDirCase{"/home/ø å/spil/kavoli", "/home/ø å/spil/"},
                                         ProgramDirCase{"kavoli", "kavoli"}));

// The folder is joined with "/" even when it is empty, giving "//". Numbers carry no leading
// zeros, and the double-size flag puts "@2x" just before ".bmp".
TEST(CardPicturePath, joinsFolderAndFileNumberWithoutLeadingZeros) {
    EXPECT_EQ(CardPicturePath("/spil/", "Dyr", 13), "/spil/Dyr/bil13.bmp");
    EXPECT_EQ(CardPicturePath("/spil/", "Dyr", 1), "/spil/Dyr/bil1.bmp");
    EXPECT_EQ(CardPicturePath("/spil/", "", 24), "/spil//bil24.bmp");
    EXPECT_EQ(CardPicturePath("/spil/", "Dyr", 13, true), "/spil/Dyr/bil13@2x.bmp");
}

TEST(CardPictureFileName, namesTheDoubleSizeCopyAsQtNamesHighResolutionImages) {
    EXPECT_EQ(CardPictureFileName(7), "bil7.bmp");
    EXPECT_EQ(CardPictureFileName(24, true), "bil24@2x.bmp");
}

// An installed game's two series folders: the player's own ("mine/") before the shipped one
// ("delt/").
struct SeriesLookupCase {
    const char* name;
    std::vector<const char*> folders; // "mine/Dyr", "delt/Frugt"
    std::vector<const char*> files;
    const char* series;
    const char* root;
    const char* folder;
};

void PrintTo(const SeriesLookupCase& c, std::ostream* out) {
    *out << c.name;
}

class SeriesLookup : public ProgramFolder, public testing::WithParamInterface<SeriesLookupCase> {};

// Both roots exist in every case, so only the listed entries differ between cases.
TEST_P(SeriesLookup, findsTheSeriesInTheFirstRootThatHoldsIt) {
    MakeFolder("mine");
    MakeFolder("delt");
    for (const char* folder : GetParam().folders)
        MakeFolder(folder);
    for (const char* file : GetParam().files)
        MakeFile(file);
    const SeriesLocation found =
        FindSeriesFolder({Dir() + "mine/", Dir() + "delt/"}, QString::fromUtf8(GetParam().series));
    // The root is the temporary directory plus the expected root, compared as a string.
    EXPECT_EQ(found.root, Dir() + GetParam().root);
    EXPECT_EQ(found.folder, QString::fromUtf8(GetParam().folder));
}

// Roots are tried in order, so mine/ wins when both hold the series, and a plain file there does
// not count. When neither root holds it, the first root comes back with the series name as asked,
// "FRUGT".
INSTANTIATE_TEST_SUITE_P(
    Cases, SeriesLookup,
    testing::Values(
        SeriesLookupCase{"own takes a shipped name's place",
                         {"mine/dyr", "delt/Dyr"},
                         {},
                         "DYR",
                         "mine/",
                         "dyr"},
        SeriesLookupCase{
            "shipped only", {"mine/Egne", "delt/Frugt"}, {}, "FRUGT", "delt/", "Frugt"},
        SeriesLookupCase{"own only", {"mine/Egne", "delt/Frugt"}, {}, "EGNE", "mine/", "Egne"},
        SeriesLookupCase{"a plain file hides nothing",
                         {"delt/Trafik"},
                         {"mine/Trafik"},
                         "TRAFIK",
                         "delt/",
                         "Trafik"},
        SeriesLookupCase{
            "nowhere: the first root, as listed", {"delt/Dyr"}, {}, "FRUGT", "mine/", "FRUGT"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
