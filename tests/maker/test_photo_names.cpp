#include "maker/PhotoNames.h"
#include "series/PictureNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct FileNameCase {
    const char* path;
    const char* name;
};

// The path with its line ends shown, so a test list stays one line a test.
void PrintTo(const FileNameCase& c, std::ostream* out) {
    for (const char* at = c.path; *at; ++at)
        *out << (*at == '\n' ? std::string("\\n") : std::string(1, *at));
}

// The test's name: the path's letters and digits, the rest as '_'.
std::string CaseName(const testing::TestParamInfo<FileNameCase>& info) {
    std::string name;
    for (const char* at = info.param.path; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
}

class NameFromFile : public testing::TestWithParam<FileNameCase> {};

TEST_P(NameFromFile, leavesOutTheExtensionAndNumbers) {
    EXPECT_EQ(NameFromFileName(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(
    Files, NameFromFile,
    testing::Values(
        FileNameCase{"/home/anna/Billeder/IMG_2041.jpg", "IMG"},
        FileNameCase{"mormor-2019.jpg", "mormor"}, FileNameCase{"Hunden_Bob-3.png", "Hunden Bob"},
        FileNameCase{"  Sommer   i  haven .JPEG", "Sommer i haven"},
        FileNameCase{"Æbletræet_i__Ølstykke.webp", "Æbletræet i Ølstykke"},
        FileNameCase{"2019-07-01 14.22.33.jpg", ""},
        FileNameCase{"PXL_20230611_141255123.MP.jpg", "PXL MP"},
        FileNameCase{"DSC01234.JPG", "DSC"}, FileNameCase{"foto12.jpg", "foto"},
        FileNameCase{"4x4-bilen.jpg", "x bilen"}, FileNameCase{"uden endelse", "uden endelse"},
        FileNameCase{"mappe.1/foto.jpg", "foto"}, FileNameCase{"linje\nskift.jpg", "linje skift"}),
    CaseName);

TEST(NamesFile, isReadBackByTheGameNameForName) {
    QStringList names;
    for (int n = 1; n <= 12; ++n)
        names << QStringLiteral("Billede nummer %1 med æøå").arg(n);
    names[3] = QString();
    names[6] = QStringLiteral("  to\nlinjer  ");
    const QByteArray text = PictureNamesFileText(names);
    QStringList expected = names;
    expected[6] = QStringLiteral("to linjer");
    EXPECT_EQ(ParsePictureNames(text), expected);
    EXPECT_EQ(PictureName(ParsePictureNames(text), 4), QStringLiteral("billede 4"));
}

TEST(NamesFile, twelveOfTheLongestNamesFitTheGamesLimit) {
    // Two-byte letters, so a cut could fall inside one.
    const QStringList names(12, QString(1000, QChar(u'ø')));
    const QByteArray text = PictureNamesFileText(names);
    EXPECT_LE(text.size(), kPictureNamesMaxBytes);
    const QStringList read = ParsePictureNames(text);
    ASSERT_EQ(read.size(), 12) << "the text stays valid UTF-8";
    for (const QString& name : read) {
        EXPECT_LE(name.toUtf8().size(), LongestPictureNameBytes());
        EXPECT_GE(name.toUtf8().size(), LongestPictureNameBytes() - 1);
    }
}

} // namespace
