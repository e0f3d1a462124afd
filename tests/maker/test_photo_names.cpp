/*
 * Checks two things. First, that NameFromFileName turns a photo's file path into a picture name:
 * empty for names a device made, and a tidied form of what a person typed. Second, that twelve
 * picture names survive a round trip through PictureNamesFileText and ParsePictureNames within the
 * game's byte limit. The file-name cases run as two value-parameterised suites over the
 * NameFromFile fixture. PrintTo shows each case in gtest's output, and CaseName names it.
 */
#include "maker/PhotoNames.h"
#include "series/PictureNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

// One expectation: the path given to NameFromFileName and the name it must return, both as UTF-8;
// an empty name means the file name is dropped.
struct FileNameCase {
    const char* path;
    const char* name;
};

// The path with its line ends shown, so a test list stays one line a test.
void PrintTo(const FileNameCase& c, std::ostream* out) {
    // gtest calls this to show a case; a newline becomes the two characters backslash and n, so
    // "linje\nskift.jpg" prints on one line.
    for (const char* at = c.path; *at; ++at)
        *out << (*at == '\n' ? std::string("\\n") : std::string(1, *at));
}

// The test's name: the path's letters and digits, the rest as '_'.
std::string CaseName(const testing::TestParamInfo<FileNameCase>& info) {
    std::string name;
    // Works byte by byte on the UTF-8 path, so each byte of a two-byte letter such as 'æ' becomes
    // its own '_'. The cast keeps bytes above 127 from reaching isalnum as negative values.
    // Example: "IMG2041.JPG" gives "IMG2041_JPG", and gtest accepts only letters, digits and '_'
    // in a test name.
    for (const char* at = info.param.path; *at; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
}

class NameFromFile : public testing::TestWithParam<FileNameCase> {};

TEST_P(NameFromFile, keepsWhatAPersonTypedAndDropsWhatADeviceMade) {
    // Both sides go through QString::fromUtf8, so Danish letters in the cases compare as letters,
    // not as bytes.
    EXPECT_EQ(NameFromFileName(QString::fromUtf8(GetParam().path)),
              QString::fromUtf8(GetParam().name));
}

// Names as cameras, phones, messengers and screenshots make them: none is worth hearing.
INSTANTIATE_TEST_SUITE_P(
    DeviceMade, NameFromFile,
    testing::Values(
        FileNameCase{"/home/anna/Billeder/IMG_2041.jpg", ""},
        FileNameCase{"IMG_20240612_141233.jpg", ""}, FileNameCase{"IMG2041.JPG", ""},
        FileNameCase{"IMG-20240612-WA0003.jpg", ""}, FileNameCase{"IMG_E1234.HEIC", ""},
        FileNameCase{"IMG_0042 2.jpg", ""}, FileNameCase{"IMG_20240612_141233_1.jpg", ""},
        FileNameCase{"DSC_0042.JPG", ""}, FileNameCase{"DSC01234.JPG", ""},
        FileNameCase{"DSCF0001.JPG", ""}, FileNameCase{"DSCN0001.JPG", ""},
        FileNameCase{"PXL_20230611_141255123.MP.jpg", ""},
        FileNameCase{"PXL_20230611_141255123.PORTRAIT.jpg", ""}, FileNameCase{"P1010001.JPG", ""},
        FileNameCase{"PANO_20240612_141233.jpg", ""}, FileNameCase{"VID_20240612_141233.mp4", ""},
        FileNameCase{"MVIMG_20190101_120000.jpg", ""}, FileNameCase{"GOPR0042.JPG", ""},
        FileNameCase{"GH010001.JPG", ""}, FileNameCase{"DJI_0001.JPG", ""},
        FileNameCase{"CIMG0001.JPG", ""}, FileNameCase{"Screenshot_20240612-141233.png", ""},
        FileNameCase{"Screenshot_20240612-141233_WhatsApp.jpg", ""},
        FileNameCase{"Screenshot from 2024-06-12 14-12-33.png", ""},
        FileNameCase{"Screen Shot 2020-01-01 at 10.00.00 PM.png", ""},
        FileNameCase{"Skærmbillede 2024-06-12 kl. 14.12.33.png", ""},
        FileNameCase{"Skærmbillede_20240612_141233.png", ""},
        FileNameCase{"WhatsApp Image 2024-06-12 at 14.12.33.jpeg", ""},
        FileNameCase{"WhatsApp Image 2024-06-12 at 14.12.33 (1).jpeg", ""},
        FileNameCase{"FB_IMG_1718194353000.jpg", ""}, FileNameCase{"received_1234567890.jpeg", ""},
        FileNameCase{"signal-2024-06-12-141233.jpg", ""},
        FileNameCase{"photo_2024-06-12_14-12-33.jpg", ""},
        FileNameCase{"2019-07-01 14.22.33.jpg", ""}, FileNameCase{"20240612_141233.jpg", ""},
        FileNameCase{"20240612T141233.jpg", ""}, FileNameCase{"1234.jpg", ""},
        FileNameCase{"foto12.jpg", ""}, FileNameCase{"Billede 3.png", ""},
        FileNameCase{"IMG_2041 kopi.jpg", ""}, FileNameCase{"mappe.1/foto.jpg", ""},
        FileNameCase{".jpg", ""}, FileNameCase{"Familie/bil7.bmp", ""},
        FileNameCase{"Familie/bil7@2x.bmp", ""}),
    CaseName);

// Names a person gave: kept, numbers and all, with '_' and runs of blanks as one blank.
INSTANTIATE_TEST_SUITE_P(
    Typed, NameFromFile,
    testing::Values(FileNameCase{"Bedstemor 80 år.jpg", "Bedstemor 80 år"},
                    FileNameCase{"mormor-2019.jpg", "mormor-2019"},
                    FileNameCase{"Hunden_Bob-3.png", "Hunden Bob-3"},
                    FileNameCase{"  Sommer   i  haven .JPEG", "Sommer i haven"},
                    FileNameCase{"Æbletræet_i__Ølstykke.webp", "Æbletræet i Ølstykke"},
                    FileNameCase{"4x4-bilen.jpg", "4x4-bilen"},
                    FileNameCase{"uden endelse", "uden endelse"},
                    FileNameCase{"Mormor i haven IMG_2041.jpg", "Mormor i haven IMG 2041"},
                    FileNameCase{"Farfar at the beach.jpg", "Farfar at the beach"},
                    FileNameCase{"bil 3.jpg", "bil 3"}, FileNameCase{"Bo2.jpg", "Bo2"},
                    FileNameCase{"linje\nskift.jpg", "linje skift"}),
    CaseName);

TEST(NamesFile, isReadBackByTheGameNameForName) {
    // Twelve names, each with non-ASCII letters, so the round trip also checks that the file keeps
    // UTF-8.
    QStringList names;
    for (int n = 1; n <= 12; ++n)
        names << QStringLiteral("Billede nummer %1 med æøå").arg(n);
    // An empty name at index 3, which is picture 4, must come back empty from the file.
    names[3] = QString();
    // Blanks around it and a line break inside: it is expected back as "to linjer", trimmed, with
    // the break turned into a blank.
    names[6] = QStringLiteral("  to\nlinjer  ");
    const QByteArray text = PictureNamesFileText(names);
    QStringList expected = names;
    expected[6] = QStringLiteral("to linjer");
    EXPECT_EQ(ParsePictureNames(text), expected);
    // PictureName counts from 1, so picture 4 is the empty entry at index 3, and it gives "billede
    // 4" in place of an empty name.
    EXPECT_EQ(PictureName(ParsePictureNames(text), 4), QStringLiteral("billede 4"));
}

TEST(NamesFile, twelveOfTheLongestNamesFitTheGamesLimit) {
    // Two-byte letters, so a cut could fall inside one.
    const QStringList names(12, QString(1000, QChar(u'ø')));
    // Twelve names of 1000 'ø' are 2000 UTF-8 bytes each, far more than the limit allows, so the
    // writer has to shorten every one.
    const QByteArray text = PictureNamesFileText(names);
    EXPECT_LE(text.size(), kPictureNamesMaxBytes);
    const QStringList read = ParsePictureNames(text);
    // If a cut split a two-byte letter, the text would no longer be valid UTF-8 and parsing would
    // not give twelve names; ASSERT stops before the loop walks a wrong list.
    ASSERT_EQ(read.size(), 12) << "the text stays valid UTF-8";
    for (const QString& name : read) {
        EXPECT_LE(name.toUtf8().size(), LongestPictureNameBytes());
        // A shortened name may fill the limit or fall one byte short. With only two-byte letters,
        // a limit that is odd can't be filled, so the half letter is left out.
        EXPECT_GE(name.toUtf8().size(), LongestPictureNameBytes() - 1);
    }
}

} // namespace
