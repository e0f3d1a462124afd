#pragma once

#include "game/GameRandom.h"
#include "game/Shuffle.h"

#include <QRect>
#include <Qt>

#include <vector>

// The board of a game of fewer pairs than the full twelve: fewer, larger cards in a grid of
// their own, centred in the same window. A game of n pairs plays cards 1..n (deck A) and
// 13..12+n (deck B), so a card's picture is found as on the full board; the full board keeps
// the slot tables of SlotLayout.

struct BoardGrid {
    int columns = 0;
    int rows = 0;
};

// 4 pairs: 4x2, 6 pairs: 4x3, 8 pairs: 4x4. Only for fewer than twelve pairs.
BoardGrid GentleGrid(int pairs);

// The cards a game of `pairs` pairs plays, in the order the board shows them, row by row.
std::vector<int> CardsInPlay(int pairs);

// A card's place on a gentle board counted row by row, as one reads it: 1..2 x pairs.
int GentlePlaceInReadingOrder(int pairs, int card);

// Whether `card` is one of the cards of a game of `pairs` pairs.
bool CardInPlay(int pairs, int card);

// The side of a card's picture on a gentle board: as large as the grid lets it in the window's
// board area, and never more than twice the full board's, which the pictures' double copies
// hold. `large` is the 800x600 layout.
int GentleImageSide(int pairs, bool large);

// Where the slot of `card` stands on a gentle board, within the board panel.
QRect GentleSlotRect(int pairs, int card, bool large);

// The card next to `card` on a gentle board in the direction of `arrow`; `card` itself at the
// grid's edge or for another key.
int GentleSlotAfterArrow(int pairs, int card, Qt::Key arrow);

// Deals a game of `pairs` pairs: `pairs` of the series' twelve pictures, chosen at random, each
// on one card of deck A and one of deck B, both in random order; the cards out of play hold 0.
// Twelve pairs deal both decks whole, as the full board always has.
void DealPairs(int pairs, Deck& deckA, Deck& deckB, GameRandom& random);
