#include "game/Shuffle.h"

#include <algorithm>

void ShuffleDeck(Deck& deck, GameRandom& random, const std::function<void()>& slotFilled) {
    for (int& slot : deck) {
        bool taken = true;
        while (taken) {
            const int picture = random.Draw(kCardsPerDeck) + 1;
            // The slot itself may hold a rejected draw; it always equals an accepted entry,
            // and unfilled slots hold 0, so testing the whole deck is the same as testing
            // the slots filled so far.
            taken = std::find(deck.begin(), deck.end(), picture) != deck.end();
            slot = picture;
        }
        slotFilled();
    }
}
