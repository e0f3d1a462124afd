/*
 * Checks TGameState::PairFoundByPlayer, which holds for a card when FoundByPlayer is set for the
 * picture the card carries. DeckA covers cards 1 to 12 and DeckB covers 13 to 24. Picture 3 lies
 * on card 1 (DeckA[0]) and on card 22 (DeckB[9]).
 */
#include "game/GameState.h"

#include <gtest/gtest.h>

TEST(PairFoundByPlayer, holdsForBothCardsOfTheFoundPicture) {
    TGameState state;
    state.DeckA = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    state.DeckB = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    state.FoundByPlayer[3] = true;
    EXPECT_TRUE(state.PairFoundByPlayer(1));
    EXPECT_TRUE(state.PairFoundByPlayer(22));
    EXPECT_FALSE(state.PairFoundByPlayer(2));  // picture 1
    EXPECT_FALSE(state.PairFoundByPlayer(24)); // picture 1
}

TEST(PairFoundByPlayer, holdsForNoCardBeforeADeal) {
    TGameState state;
    // Empty decks show picture 0 on every card, which no pair can be.
    state.FoundByPlayer.fill(true);
    state.FoundByPlayer[0] = false;
    for (int card = 1; card <= 2 * kCardsPerDeck; ++card)
        EXPECT_FALSE(state.PairFoundByPlayer(card)) << "card " << card;
}
