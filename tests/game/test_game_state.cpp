#include "game/GameState.h"

#include <gtest/gtest.h>

TEST(PartnerOf, isTheOtherCardWithTheSamePicture) {
    TGameState state;
    state.DeckA = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    state.DeckB = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(state.PartnerOf(1), 22); // picture 3
    EXPECT_EQ(state.PartnerOf(22), 1);
    EXPECT_EQ(state.PartnerOf(2), 24); // picture 1
    EXPECT_EQ(state.PartnerOf(13), 12);
    EXPECT_EQ(state.PartnerOf(12), 13);
}

TEST(PartnerOf, isNoCardBeforeADeal) {
    const TGameState state;
    EXPECT_EQ(state.PartnerOf(1), 0);
    EXPECT_EQ(state.PartnerOf(24), 0);
}
