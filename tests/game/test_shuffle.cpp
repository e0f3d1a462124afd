/*
 * Tests ShuffleDeck and GameRandom. ShuffledDeck fills an empty Deck through ShuffleDeck and
 * counts the callback made for each filled slot. The tests check that every seed gives a
 * permutation of 1 to 12 with one call per slot, and that the same seed gives the same deck. They
 * also check that one generator gives different decks in turn, that pictures spread evenly over
 * slots, and that Draw(7) stays within 0 to 6.
 */
#include "game/Shuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

Deck ShuffledDeck(GameRandom& random, int* slotsFilled = nullptr) {
    Deck deck{};
    int filled = 0;
    ShuffleDeck(deck, random, [&] { ++filled; });
    if (slotsFilled)
        *slotsFilled = filled;
    return deck;
}

// The deck is taken by value, so sorting leaves the caller's deck as it was.
bool IsPermutationOfOneToTwelve(Deck deck) {
    std::sort(deck.begin(), deck.end());
    Deck expected{};
    std::iota(expected.begin(), expected.end(), 1);
    return deck == expected;
}

} // namespace

class ShuffleWithSeed : public testing::TestWithParam<std::uint64_t> {};

TEST_P(ShuffleWithSeed, givesAPermutationAndReportsEachSlotOnce) {
    GameRandom random(GetParam());
    int slotsFilled = 0;
    const Deck deck = ShuffledDeck(random, &slotsFilled);
    EXPECT_TRUE(IsPermutationOfOneToTwelve(deck));
    EXPECT_EQ(slotsFilled, kCardsPerDeck);
}

TEST_P(ShuffleWithSeed, sameSeedGivesSameDeal) {
    GameRandom first(GetParam());
    GameRandom second(GetParam());
    EXPECT_EQ(ShuffledDeck(first), ShuffledDeck(second));
}

// The seeds include 0 and the largest 64-bit value.
INSTANTIATE_TEST_SUITE_P(Seeds, ShuffleWithSeed,
                         testing::Values(0u, 1u, 42u, 86'399'999u, 0xFFFF'FFFF'FFFF'FFFFu));

TEST(Shuffle, twoDecksShuffledInTurnDiffer) {
    GameRandom random(7);
    const Deck a = ShuffledDeck(random);
    const Deck b = ShuffledDeck(random);
    EXPECT_NE(a, b);
}

// Over many deals every picture lands on every card about equally often: a chi-square test of
// the 12 x 12 table of counts, with a fixed seed so the outcome is the same on every run.
TEST(Shuffle, everyPictureLandsOnEveryCardAboutEquallyOften) {
    constexpr int kDeals = 24'000;
    int counts[kCardsPerDeck][kCardsPerDeck] = {};
    GameRandom random(2024);
    for (int deal = 0; deal < kDeals; ++deal) {
        const Deck deck = ShuffledDeck(random);
        for (int slot = 0; slot < kCardsPerDeck; ++slot)
            ++counts[slot][deck[slot] - 1];
    }
    // Each of the 144 cells expects 24000 / 12 = 2000 counts.
    const double expected = double(kDeals) / kCardsPerDeck;
    double chiSquare = 0;
    for (const auto& slot : counts) {
        for (const int count : slot)
            chiSquare += (count - expected) * (count - expected) / expected;
    }
    // 121 degrees of freedom: the 99.9 % quantile is about 174.
    EXPECT_LT(chiSquare, 174.0);
}

TEST(GameRandom, drawsStayInRangeAndReachBothEnds) {
    GameRandom random(3);
    bool sawZero = false;
    bool sawTop = false;
    for (int i = 0; i < 1000; ++i) {
        const int n = random.Draw(7);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
        // With seed 3, both ends must come up within 1000 draws, showing that Draw reaches 0 and n
        // - 1.
        sawZero |= n == 0;
        sawTop |= n == 6;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawTop);
}
