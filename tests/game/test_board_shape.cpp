/*
 * Checks the gentle board's smaller grids: their card sizes and slots, which cards take part, how
 * the arrows move on them, and how fewer pairs are dealt. The layout cases carry expected
 * rectangles written out by hand. The other suites check a property across every slot, every card
 * or many seeds. GameRandom is seeded, so each run sees the same decks.
 */
#include "game/BoardShape.h"
#include "game/SlotLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

// One layout case: pairs and window size in, and out the picture side and the first and last
// slots; `name` becomes the test's name.
struct ShapeCase {
    const char* name;
    int pairs;
    bool large;
    int imageSide;
    QRect firstSlot;
    QRect lastSlot;
};

// gtest prints a failing parameter through this, so a failure shows the case's name.
void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.name;
}

class GentleBoards : public testing::TestWithParam<ShapeCase> {};

TEST_P(GentleBoards, holdLargerCardsCentredInTheBoardArea) {
    const ShapeCase& shape = GetParam();
    EXPECT_EQ(GentleImageSide(shape.pairs, shape.large), shape.imageSide);
    // CardsInPlay lists the cards in reading order (CardsOfAGame checks this), so front is the
    // top-left slot and back the bottom-right.
    const std::vector<int> cards = CardsInPlay(shape.pairs);
    // In every case a slot is six pixels wider and ten taller than the picture side: 130 gives 136
    // x 140.
    EXPECT_EQ(GentleSlotRect(shape.pairs, cards.front(), shape.large), shape.firstSlot);
    EXPECT_EQ(GentleSlotRect(shape.pairs, cards.back(), shape.large), shape.lastSlot);
}

TEST_P(GentleBoards, keepEverySlotApartAndInsideTheBoardArea) {
    const ShapeCase& shape = GetParam();
    const int clientWidth = shape.large ? 800 : 640;
    // Between the tool bar and the clock bar of the layout.
    const QRect area(0, shape.large ? 54 : 48, clientWidth, shape.large ? 446 : 366);
    const std::vector<int> cards = CardsInPlay(shape.pairs);
    for (const int card : cards) {
        const QRect slot = GentleSlotRect(shape.pairs, card, shape.large);
        EXPECT_TRUE(area.contains(slot)) << "card " << card;
        for (const int other : cards) {
            if (other != card) {
                EXPECT_FALSE(slot.intersects(GentleSlotRect(shape.pairs, other, shape.large)))
                    << "cards " << card << " and " << other;
            }
        }
    }
    // Centred across the window: as much room left of the grid as right of it.
    const int left = GentleSlotRect(shape.pairs, cards.front(), shape.large).left();
    const int right = GentleSlotRect(shape.pairs, cards.back(), shape.large).right();
    // QRect::right() is left + width - 1, so for fourPairsSmall the grid runs 37..601 and leaves
    // 37 pixels on the left and 639 - 601 = 38 on the right. The tolerance of one takes the odd
    // pixel.
    EXPECT_LE(std::abs(left - (clientWidth - 1 - right)), 1);
}

// Written out, not computed, so a wrong margin or gap shows.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GentleBoards,
    testing::Values(ShapeCase{"fourPairsSmall", 4, false, 130, QRect(37, 90, 136, 140),
                              QRect(466, 232, 136, 140)},
                    ShapeCase{"sixPairsSmall", 6, false, 110, QRect(77, 49, 116, 120),
                              QRect(446, 293, 116, 120)},
                    ShapeCase{"eightPairsSmall", 8, false, 80, QRect(137, 48, 86, 90),
                              QRect(416, 324, 86, 90)},
                    ShapeCase{"fourPairsLarge", 4, true, 160, QRect(57, 106, 166, 170),
                              QRect(576, 278, 166, 170)},
                    ShapeCase{"sixPairsLarge", 6, true, 137, QRect(103, 54, 143, 147),
                              QRect(553, 352, 143, 147)},
                    ShapeCase{"eightPairsLarge", 8, true, 100, QRect(177, 54, 106, 110),
                              QRect(516, 390, 106, 110)}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Four and six pairs get bigger pictures than the full board, and eight pairs keeps the full side.
// No count may go past twice the full side.
TEST(GentleBoards, growTheCardsWhereTheyHaveRoomAndNeverBeyondTheDoublePictures) {
    for (const bool large : {false, true}) {
        const int full = large ? kLargeImageSide : kSmallImageSide;
        EXPECT_GT(GentleImageSide(4, large), full);
        EXPECT_GT(GentleImageSide(6, large), full);
        EXPECT_EQ(GentleImageSide(8, large), full); // four rows fill the height as the full board
        for (const int pairs : {4, 6, 8})
            EXPECT_LE(GentleImageSide(pairs, large), 2 * full);
    }
}

struct PlayCase {
    int pairs;
    std::vector<int> cards;
};

class CardsOfAGame : public testing::TestWithParam<PlayCase> {};

TEST_P(CardsOfAGame, takeTheFirstCardsOfEachDeck) {
    const PlayCase& game = GetParam();
    EXPECT_EQ(CardsInPlay(game.pairs), game.cards);
    // Places count from 1: card 13 in a four-pair game is place 5.
    for (std::size_t place = 0; place < game.cards.size(); ++place)
        EXPECT_EQ(GentlePlaceInReadingOrder(game.pairs, game.cards[place]), int(place) + 1);
    // Every card is asked, so a card beyond the first `pairs` of either deck must be out of play:
    // with four pairs, 5 and 17 are.
    for (int card = 1; card <= kCardCount; ++card) {
        const bool listed = std::count(game.cards.begin(), game.cards.end(), card) == 1;
        EXPECT_EQ(CardInPlay(game.pairs, card), listed) << "card " << card;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CardsOfAGame,
    testing::Values(PlayCase{4, {1, 2, 3, 4, 13, 14, 15, 16}},
                    PlayCase{6, {1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18}},
                    PlayCase{8, {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20}}));

struct GentleArrowCase {
    const char* name;
    int pairs;
    int from;
    Qt::Key key;
    int to;
};

void PrintTo(const GentleArrowCase& arrow, std::ostream* out) {
    *out << arrow.name;
}

class GentleArrows : public testing::TestWithParam<GentleArrowCase> {};

TEST_P(GentleArrows, moveOnTheSmallerGrid) {
    // With six pairs the grid is four wide, in reading order 1 2 3 4 / 5 6 13 14 / 15 16 17 18. So
    // card 6 moves down to 16, and 13 moves left to 6. A key that is no arrow leaves the slot as
    // it was.
    const GentleArrowCase& arrow = GetParam();
    EXPECT_EQ(GentleSlotAfterArrow(arrow.pairs, arrow.from, arrow.key), arrow.to);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GentleArrows,
    testing::Values(GentleArrowCase{"rightInTheFirstRow", 6, 1, Qt::Key_Right, 2},
                    GentleArrowCase{"rightStopsAtTheEdge", 6, 4, Qt::Key_Right, 4},
                    GentleArrowCase{"downFromDeckAIntoDeckB", 6, 6, Qt::Key_Down, 16},
                    GentleArrowCase{"downStopsAtTheLastRow", 6, 17, Qt::Key_Down, 17},
                    GentleArrowCase{"upFromDeckBIntoDeckA", 4, 13, Qt::Key_Up, 1},
                    GentleArrowCase{"leftStopsAtTheEdge", 4, 13, Qt::Key_Left, 13},
                    GentleArrowCase{"leftWithinDeckB", 8, 14, Qt::Key_Left, 13},
                    GentleArrowCase{"leftFromDeckBIntoDeckA", 6, 13, Qt::Key_Left, 6},
                    GentleArrowCase{"downToTheLastCard", 8, 16, Qt::Key_Down, 20},
                    GentleArrowCase{"anotherKeyStays", 4, 2, Qt::Key_Space, 2}),
    [](const testing::TestParamInfo<GentleArrowCase>& info) {
        return std::string(info.param.name);
    });

class DealOfPairs : public testing::TestWithParam<int> {};

TEST_P(DealOfPairs, putsTheSamePicturesOnBothDecksAndNothingOutOfPlay) {
    const int pairs = GetParam();
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        GameRandom random(seed);
        Deck deckA{};
        Deck deckB{};
        deckA.fill(7); // what the last game left
        DealPairs(pairs, deckA, deckB, random);
        const std::set<int> pictures(deckA.begin(), deckA.begin() + pairs);
        EXPECT_EQ(static_cast<int>(pictures.size()), pairs) << "seed " << seed;
        EXPECT_EQ(std::set<int>(deckB.begin(), deckB.begin() + pairs), pictures) << "seed " << seed;
        for (const int picture : pictures)
            EXPECT_TRUE(picture >= 1 && picture <= kCardsPerDeck);
        // deckA was filled with 7 before the deal, so a zero here shows that the deal clears the
        // unused slots and does not keep the last game's pictures.
        for (int slot = pairs; slot < kCardsPerDeck; ++slot) {
            EXPECT_EQ(deckA[slot], 0);
            EXPECT_EQ(deckB[slot], 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, DealOfPairs, testing::Values(4, 6, 8, 12));

TEST(DealOfPairs, choosesAmongAllThePicturesOfTheSeriesAndOrdersTheDecksApart) {
    std::set<int> seen;
    // With one chance in 24 per seed, about 8 of the 200 deals are expected to match, well under
    // the bound.
    int decksInTheSameOrder = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        GameRandom random(seed);
        Deck deckA{};
        Deck deckB{};
        DealPairs(4, deckA, deckB, random);
        seen.insert(deckA.begin(), deckA.begin() + 4);
        decksInTheSameOrder += deckA == deckB;
    }
    // Over 200 seeds, four-pair deals must between them use every picture of the series, not only
    // its first ones.
    EXPECT_EQ(static_cast<int>(seen.size()), kCardsPerDeck);
    // Two independent orders of four agree once in 24.
    EXPECT_LT(decksInTheSameOrder, 40);
}

// Twelve pairs fill every slot, so the deal must equal two shuffles drawn from the same seed, deck
// A first and then deck B. The generator is drawn in that order.
TEST(DealOfPairs, ofTwelveIsTheFullBoardsShuffle) {
    GameRandom dealt(42);
    GameRandom shuffled(42);
    Deck deckA{};
    Deck deckB{};
    DealPairs(12, deckA, deckB, dealt);
    Deck expectedA{};
    Deck expectedB{};
    ShuffleDeck(expectedA, shuffled, [] {});
    ShuffleDeck(expectedB, shuffled, [] {});
    EXPECT_EQ(deckA, expectedA);
    EXPECT_EQ(deckB, expectedB);
}
