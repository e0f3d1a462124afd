/*
 * Tests the players' choices file: the number of players, the pairs, and up to four names. Each
 * ChoicesCase row parses some bytes with ParseChoices and lists the expected result, with defaults
 * of 1 player, 12 pairs and empty names. The other tests check that FormatChoices then
 * ParseChoices round-trips, that WriteChoices and ReadChoices work through folders not yet made,
 * that a missing file or a folder reads as defaults, and where ChoicesFilePath points.
 */
#include "game/PlayerChoices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

struct ChoicesCase {
    const char* name;
    QByteArray file;
    int players;
    int pairs;
    std::array<QString, 4> names;
};

void PrintTo(const ChoicesCase& choices, std::ostream* out) {
    *out << choices.name;
}

class ChoicesFile : public testing::TestWithParam<ChoicesCase> {};

TEST_P(ChoicesFile, givesWhatItUnderstandsAndDefaultsForTheRest) {
    const ChoicesCase& row = GetParam();
    const PlayerChoices choices = ParseChoices(row.file);
    EXPECT_EQ(choices.Players, row.players);
    EXPECT_EQ(choices.Pairs, row.pairs);
    for (int player = 0; player < 4; ++player)
        EXPECT_EQ(choices.Names[player], row.names[player]) << "player " << player + 1;
}

// Per the rows, a rejected value falls back on its own: players must be 1 to 4, and par=7 is
// refused while 4, 6 and 8 are kept. A name in bytes that are not UTF-8 is dropped, while
// spillere=2 on the next line still counts. Control characters are removed and a name is cut to 20
// characters. The binary row and a file with 2000 extra bytes both give the defaults as a whole.
INSTANTIATE_TEST_SUITE_P(
    Contents, ChoicesFile,
    testing::Values(
        ChoicesCase{"empty", "", 1, 12, {}},
        ChoicesCase{"asWritten", "spillere=2\npar=6\nnavn1=Ida\nnavn2=Bo\n", 2, 6, {"Ida", "Bo"}},
        ChoicesCase{"blanksAndWindowsLineEnds", " spillere = 3 \r\npar= 4\r\n", 3, 4, {}},
        ChoicesCase{"playersOutOfRange", "spillere=5\npar=8\n", 1, 8, {}},
        ChoicesCase{"noPlayers", "spillere=0\n", 1, 12, {}},
        ChoicesCase{"pairsNotAChoice", "par=7\n", 1, 12, {}},
        ChoicesCase{"notANumber", "spillere=to\npar=six\n", 1, 12, {}},
        ChoicesCase{"hugeNumber", "spillere=99999999999999999999\n", 1, 12, {}},
        ChoicesCase{"nameOfAFifthPlayer", "navn5=Eva\nnavn0=Ole\n", 1, 12, {}},
        ChoicesCase{"danishLetters",
                    "navn3=S\xc3\xb8ren \xc3\x86\xc3\x98\xc3\x85\n",
                    1,
                    12,
                    {"", "", "Søren ÆØÅ"}},
        ChoicesCase{"notUtf8", "navn1=S\xf8ren\nspillere=2\n", 2, 12, {}},
        ChoicesCase{"controlCharacters", "navn1=I\x1b[2Jda\tB\n", 1, 12, {"I[2JdaB"}},
        ChoicesCase{
            "longName", "navn2=Abcdefghijklmnopqrstuvwxyz\n", 1, 12, {"", "Abcdefghijklmnopqrst"}},
        ChoicesCase{"linesWithoutEquals", "spillere\n2\npar\n", 1, 12, {}},
        ChoicesCase{"binary", QByteArray("\0\xff\xfe=\0spillere=2", 16), 1, 12, {}},
        ChoicesCase{"largerThanAnyWritten", "spillere=2\n" + QByteArray(2000, '#'), 1, 12, {}}),
    [](const testing::TestParamInfo<ChoicesCase>& info) { return std::string(info.param.name); });

// Formatting then parsing keeps an empty name and a name with a space.
TEST(ChoicesFile, keepsWhatItWrote) {
    PlayerChoices choices;
    choices.Players = 4;
    choices.Pairs = 8;
    choices.Names = {"Ida", "", "Søren", "Anne Marie"};
    EXPECT_EQ(ParseChoices(FormatChoices(choices)), choices);
}

// The config/kavoli folders do not exist yet, and the second write replaces the first.
TEST(ChoicesFile, isWrittenInAFolderOfItsOwnAndReadBack) {
    QTemporaryDir home;
    const QString path = home.path() + "/config/kavoli/spillere.conf";
    PlayerChoices choices;
    choices.Players = 2;
    choices.Pairs = 6;
    choices.Names[0] = "Ida";
    ASSERT_TRUE(WriteChoices(path, choices));
    EXPECT_EQ(ReadChoices(path), choices);
    choices.Players = 3;
    ASSERT_TRUE(WriteChoices(path, choices));
    EXPECT_EQ(ReadChoices(path), choices);
}

TEST(ChoicesFile, thatIsMissingOrAFolderGivesTheDefaults) {
    QTemporaryDir home;
    EXPECT_EQ(ReadChoices(home.path() + "/none.conf"), PlayerChoices{});
    EXPECT_EQ(ReadChoices(home.path()), PlayerChoices{});
}

TEST(ChoicesFile, liesInTheAccountsConfigurationFolder) {
    EXPECT_TRUE(ChoicesFilePath().endsWith("/kavoli/spillere.conf"));
    EXPECT_TRUE(QDir::isAbsolutePath(ChoicesFilePath()));
}
