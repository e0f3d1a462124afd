/*
 * Checks how a series folder's picture names are read. ParsePictureNames turns a names file's
 * bytes into one name per line. PictureName picks the name for a 1-based picture number, or falls
 * back to "billede N". ReadPictureNames loads the file from a folder path that ends in a slash.
 * The language tests write navne.txt and navne.en.txt into a temporary folder and expect the game
 * language's names, with navne.txt filling any place the translation leaves short, empty or
 * unreadable.
 */
#include "series/PictureNames.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

struct ParseCase {
    const char* what;
    QByteArray bytes;
    QStringList names;
};

// Lets gtest print a failing case's description instead of dumping its bytes and name list.
void PrintTo(const ParseCase& parse, std::ostream* out) {
    *out << parse.what;
}

class PictureNamesText : public testing::TestWithParam<ParseCase> {};

TEST_P(PictureNamesText, givesTheNamesInOrder) {
    EXPECT_EQ(ParsePictureNames(GetParam().bytes), GetParam().names);
}

// Twelve names are the most kept: the "more than twelve lines" case has 14 lines and still gives
// exactly these 12.
const QStringList kTwelve{"elefant",    "giraf",     "frø",         "gris", "pingvin", "løve",
                          "sommerfugl", "mariehøne", "blæksprutte", "hval", "bi",      "snegl"};

// The name generator returns "case0", "case1" and so on, because gtest parameter names allow only
// letters, digits and underscores, while the descriptions hold spaces. A final newline adds no
// empty thirteenth name. An empty line in the middle stays as "", so later names keep their
// picture numbers. Bytes that are not UTF-8 give no names at all, not some of them.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureNamesText,
    testing::Values(ParseCase{"twelve lines", kTwelve.join(u'\n').toUtf8() + '\n', kTwelve},
                    ParseCase{"Windows line ends, a byte-order mark and blanks",
                              "\xEF\xBB\xBF  elefant \r\ngiraf\r\n",
                              {"elefant", "giraf"}},
                    ParseCase{"short", "elefant\ngiraf", {"elefant", "giraf"}},
                    ParseCase{
                        "an empty line keeps its place", "elefant\n\nfrø", {"elefant", "", "frø"}},
                    ParseCase{"more than twelve lines",
                              (kTwelve.join(u'\n') + "\nkat\nhund").toUtf8(), kTwelve},
                    ParseCase{"no UTF-8: Windows-1252", "l\xF8ve\ngiraf", {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Numbers start at 1, so names[0] is picture 1. An empty name (picture 2), a number past the list
// (12) or an empty list (4) gives "billede" and the number.
TEST(PictureName, fallsBackToThePictureNumber) {
    const QStringList names{"elefant", "", "frø"};
    EXPECT_EQ(PictureName(names, 1), "elefant");
    EXPECT_EQ(PictureName(names, 2), "billede 2");
    EXPECT_EQ(PictureName(names, 3), "frø");
    EXPECT_EQ(PictureName(names, 12), "billede 12");
    EXPECT_EQ(PictureName({}, 4), "billede 4");
}

TEST(ReadPictureNames, readsTheSeriesFolderFile) {
    QTemporaryDir dir;
    // The file name is appended to the folder directly, so the trailing slash is needed.
    const QString folder = dir.path() + u'/';
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(ReadPictureNames(folder).isEmpty()) << "no file";

    QFile file(folder + QString::fromLatin1(kPictureNamesFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("løve\nbi\n");
    file.close();
    EXPECT_EQ(ReadPictureNames(folder), (QStringList{"løve", "bi"}));

    // The same file now holds one byte more than kPictureNamesMaxBytes, and the whole file is
    // rejected rather than cut.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kPictureNamesMaxBytes + 1, 'a'));
    file.close();
    EXPECT_TRUE(ReadPictureNames(folder).isEmpty()) << "too big to be names";
}

// A series folder's names files and the language the game speaks, and what it says.
struct LanguageCase {
    const char* what;
    const char* language;
    std::optional<QByteArray> danishFile;  // navne.txt, where the folder has it
    std::optional<QByteArray> englishFile; // navne.en.txt, where the folder has it
    // The names expected back; a file left as nullopt is not written at all.
    QStringList said;
};

void PrintTo(const LanguageCase& names, std::ostream* out) {
    *out << names.what;
}

class PictureNamesInTheLanguage : public testing::TestWithParam<LanguageCase> {};

TEST_P(PictureNamesInTheLanguage, followTheTextsWithTheFamilysNamesToFallBackOn) {
    const LanguageCase& names = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    // Returns false when the file cannot be opened or not every byte is written, so the ASSERTs
    // stop the case before a failed setup can look like wrong names.
    const auto write = [&folder](const QString& fileName, const QByteArray& bytes) {
        QFile file(folder + fileName);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    if (names.danishFile) {
        ASSERT_TRUE(write(QStringLiteral("navne.txt"), *names.danishFile));
    }
    if (names.englishFile) {
        ASSERT_TRUE(write(QStringLiteral("navne.en.txt"), *names.englishFile));
    }
    EXPECT_EQ(ReadPictureNames(folder, QString::fromLatin1(names.language)), names.said);
}

const QByteArray kDanish = "elefant\ngiraf\nfrø\n";
const QByteArray kEnglish = "elephant\ngiraffe\nfrog\n";

// The English file supplies each name it has and navne.txt the rest by position: "elephant\n"
// alone gives elephant, giraf, frø. An English file that is not UTF-8 or is too big is dropped
// whole. With "da", only navne.txt counts. A language such as "../navne.en" that is no plain code
// is not used, so the Danish names come back.
INSTANTIATE_TEST_SUITE_P(
    Series, PictureNamesInTheLanguage,
    testing::Values(LanguageCase{"Danish game, a series that comes with the game",
                                 "da",
                                 kDanish,
                                 kEnglish,
                                 {"elefant", "giraf", "frø"}},
                    LanguageCase{"English game, a series that comes with the game",
                                 "en",
                                 kDanish,
                                 kEnglish,
                                 {"elephant", "giraffe", "frog"}},
                    LanguageCase{"Danish game, an own series",
                                 "da",
                                 "Mormor\nHunden Bob\n",
                                 std::nullopt,
                                 {"Mormor", "Hunden Bob"}},
                    LanguageCase{"English game, an own series",
                                 "en",
                                 "Mormor\nHunden Bob\n",
                                 std::nullopt,
                                 {"Mormor", "Hunden Bob"}},
                    LanguageCase{"English game, the English file no UTF-8",
                                 "en",
                                 kDanish,
                                 "eleph\xE6nt\ngiraffe\n",
                                 {"elefant", "giraf", "frø"}},
                    LanguageCase{"English game, the English file too big to be names",
                                 "en",
                                 kDanish,
                                 QByteArray(kPictureNamesMaxBytes + 1, 'a'),
                                 {"elefant", "giraf", "frø"}},
                    LanguageCase{"English game, the English file short",
                                 "en",
                                 kDanish,
                                 "elephant\n",
                                 {"elephant", "giraf", "frø"}},
                    LanguageCase{"English game, an English name left empty",
                                 "en",
                                 kDanish,
                                 "elephant\n\nfrog\n",
                                 {"elephant", "giraf", "frog"}},
                    LanguageCase{"English game, only English names",
                                 "en",
                                 std::nullopt,
                                 kEnglish,
                                 {"elephant", "giraffe", "frog"}},
                    LanguageCase{"a translation whose language is no code",
                                 "../navne.en",
                                 kDanish,
                                 kEnglish,
                                 {"elefant", "giraf", "frø"}},
                    LanguageCase{"English game, no names", "en", std::nullopt, std::nullopt, {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
