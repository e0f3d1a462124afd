#include "game/SpokenWords.h"

#include <gtest/gtest.h>

namespace {

struct Spoken {
    QString heard;
    QString expected;
};

void PrintTo(const Spoken& spoken, std::ostream* out) {
    *out << spoken.expected.toStdString();
}

class SpokenWordsTest : public testing::TestWithParam<Spoken> {};

TEST_P(SpokenWordsTest, saysWhatTheScreenShows) {
    EXPECT_EQ(GetParam().heard.toStdString(), GetParam().expected.toStdString());
}

const CardFace kHidden{};
const CardFace kUp{true, "frø", false};
const CardFace kFound{true, "frø", true};
// Turned up before any deal: no picture.
const CardFace kUpEmpty{true, "", false};

INSTANTIATE_TEST_SUITE_P(
    Words, SpokenWordsTest,
    testing::Values(
        // The difficulty on the printed scale 0..4, which runs from Øvede to Begynder.
        Spoken{SpokenDifficulty(100), "Sværhedsgrad 1 af 4, fra Øvede 0 til Begynder 4"},
        Spoken{DifficultyOnScale(2), "0"}, Spoken{DifficultyOnScale(250), "2,5"},
        Spoken{DifficultyOnScale(400), "4"},
        Spoken{SpokenPictureSpeed(50), "Billedhastighed mellem, 1 sekund"},
        Spoken{SpokenPictureSpeed(1), "Billedhastighed meget hurtigt, 0,02 sekunder"},
        Spoken{SpokenPictureSpeed(100), "Billedhastighed meget langsomt, 2 sekunder"},
        // A list entry without its padding.
        Spoken{SpokenTopListEntry("0045   0100     Søren"), "45 point, sværhedsgrad 1, Søren"},
        Spoken{SpokenTopListEntry("0100   0400     Anna Bo"), "100 point, sværhedsgrad 4, Anna Bo"},
        Spoken{SpokenTopListEntry("0048   0100     "), "48 point, sværhedsgrad 1"},
        Spoken{SpokenTopListEntry("  hånd-skrevet  "), "hånd-skrevet"},
        // Cards in reading order over six columns, in full and short.
        Spoken{SpokenCardPlace(1), "række 1, kolonne 1"},
        Spoken{SpokenCardPlace(9), "række 2, kolonne 3"},
        Spoken{SpokenCardPlace(24), "række 4, kolonne 6"}, Spoken{ShortCardPlace(1), "A1"},
        Spoken{ShortCardPlace(6), "F1"}, Spoken{ShortCardPlace(9), "C2"},
        Spoken{ShortCardPlace(24), "F4"},
        // The clock, and its two warnings only at three quarters and at ninety.
        Spoken{SpokenClock(45), "Tid 45 af 100"}, Spoken{ClockWarningAt(74), ""},
        Spoken{ClockWarningAt(75), "Tid 75 af 100"},
        Spoken{ClockWarningAt(90), "Tid 90 af 100, skynd dig"}, Spoken{ClockWarningAt(100), ""}));

// What is said in each state of a card and a turn: on a move, on a turn, as a mismatched
// pair turns back, after a deal.
INSTANTIATE_TEST_SUITE_P(
    Cards, SpokenWordsTest,
    testing::Values(
        // The focus reaches a card: its short place, and what it shows or that it is found.
        Spoken{SpokenCard(9, kHidden), "C2"}, Spoken{SpokenCard(9, kUp), "C2 frø"},
        Spoken{SpokenCard(9, kFound), "C2 fundet"}, Spoken{SpokenCard(9, kUpEmpty), "C2"},
        // A card turns: the picture; the second card of a pair says so.
        Spoken{SpokenTurn(kUp), "frø"}, Spoken{SpokenTurn(kFound), "frø, par"},
        Spoken{SpokenTurn(kUpEmpty), ""},
        // A mismatched pair turns back: the news alone, not the card again.
        Spoken{SpokenMismatch(), "Ikke et par"},
        // A new deal: the cards are dealt, and the focus is on the first.
        Spoken{SpokenDeal(1), "Kortene er delt ud, A1"}));

} // namespace
