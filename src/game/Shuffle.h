#pragma once

#include "game/GameRandom.h"

#include <array>
#include <functional>

constexpr int kCardsPerDeck = 12;

// The picture numbers (1..12) of one deck's twelve cards; deck index i is element i - 1.
using Deck = std::array<int, kCardsPerDeck>;

// Fills a cleared deck (all 0) with a uniformly random permutation of 1..12. Each slot draws
// until it gets a picture that the deck does not hold yet; `slotFilled` runs once per slot.
void ShuffleDeck(Deck& deck, GameRandom& random, const std::function<void()>& slotFilled);
