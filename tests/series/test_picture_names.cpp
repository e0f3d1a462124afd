#include "series/PictureNames.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct ParseCase {
    const char* what;
    QByteArray bytes;
    QStringList names;
};

void PrintTo(const ParseCase& parse, std::ostream* out) {
    *out << parse.what;
}

class PictureNamesText : public testing::TestWithParam<ParseCase> {};

TEST_P(PictureNamesText, givesTheNamesInOrder) {
    EXPECT_EQ(ParsePictureNames(GetParam().bytes), GetParam().names);
}

const QStringList kTwelve{"elefant",    "giraf",     "frø",         "gris", "pingvin", "løve",
                          "sommerfugl", "mariehøne", "blæksprutte", "hval", "bi",      "snegl"};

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
    const QString folder = dir.path() + u'/';
    EXPECT_TRUE(ReadPictureNames(folder).isEmpty()) << "no file";

    QFile file(folder + QString::fromLatin1(kPictureNamesFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("løve\nbi\n");
    file.close();
    EXPECT_EQ(ReadPictureNames(folder), (QStringList{"løve", "bi"}));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(kPictureNamesMaxBytes + 1, 'a'));
    file.close();
    EXPECT_TRUE(ReadPictureNames(folder).isEmpty()) << "too big to be names";
}

} // namespace
