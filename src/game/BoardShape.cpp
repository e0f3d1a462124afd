#include "game/BoardShape.h"

#include "game/SlotLayout.h"

#include <algorithm>

namespace {

// A slot is its picture and the frame around it, as on the full board: 3 pixels each side and
// 8 above, 2 below.
constexpr QSize kSlotFrame{6, 10};
constexpr int kColumnGap = 7;
constexpr int kRowGap = 2;

struct BoardArea {
    int clientWidth;
    int top;
    int height;
    int sideMargin; // kept free left and right, as on the full board
};

// Between the tool bar and the clock bar, as the full board stands.
constexpr BoardArea kSmallArea{640, 48, 366, 37};
constexpr BoardArea kLargeArea{800, 54, 446, 56};

const BoardArea& AreaOf(bool large) {
    return large ? kLargeArea : kSmallArea;
}

int PlaceInGrid(int pairs, int card) {
    return card <= kCardsPerDeck ? card - 1 : pairs + card - kCardsPerDeck - 1;
}

int CardAtPlace(int pairs, int place) {
    return place < pairs ? place + 1 : kCardsPerDeck + place - pairs + 1;
}

} // namespace

BoardGrid GentleGrid(int pairs) {
    return {4, pairs * 2 / 4};
}

std::vector<int> CardsInPlay(int pairs) {
    std::vector<int> cards;
    for (int place = 0; place < pairs * 2; ++place)
        cards.push_back(CardAtPlace(pairs, place));
    return cards;
}

int GentlePlaceInReadingOrder(int pairs, int card) {
    return PlaceInGrid(pairs, card) + 1;
}

bool CardInPlay(int pairs, int card) {
    const int inDeck = card <= kCardsPerDeck ? card : card - kCardsPerDeck;
    return card >= 1 && card <= kCardCount && inDeck <= pairs;
}

int GentleImageSide(int pairs, bool large) {
    const BoardArea& area = AreaOf(large);
    const BoardGrid grid = GentleGrid(pairs);
    const int width = area.clientWidth - 2 * area.sideMargin;
    const int byWidth =
        (width - (grid.columns - 1) * kColumnGap) / grid.columns - kSlotFrame.width();
    const int byHeight =
        (area.height - (grid.rows - 1) * kRowGap) / grid.rows - kSlotFrame.height();
    const int fullSide = large ? kLargeImageSide : kSmallImageSide;
    return std::min({byWidth, byHeight, 2 * fullSide});
}

QRect GentleSlotRect(int pairs, int card, bool large) {
    const BoardArea& area = AreaOf(large);
    const BoardGrid grid = GentleGrid(pairs);
    const QSize slot = QSize(1, 1) * GentleImageSide(pairs, large) + kSlotFrame;
    const int gridWidth = grid.columns * slot.width() + (grid.columns - 1) * kColumnGap;
    const int gridHeight = grid.rows * slot.height() + (grid.rows - 1) * kRowGap;
    const int place = PlaceInGrid(pairs, card);
    const int left =
        (area.clientWidth - gridWidth) / 2 + place % grid.columns * (slot.width() + kColumnGap);
    const int top = area.top + (area.height - gridHeight) / 2 +
                    place / grid.columns * (slot.height() + kRowGap);
    return {QPoint(left, top), slot};
}

int GentleSlotAfterArrow(int pairs, int card, Qt::Key arrow) {
    const BoardGrid grid = GentleGrid(pairs);
    const int place = PlaceInGrid(pairs, card);
    int column = place % grid.columns;
    int row = place / grid.columns;
    switch (arrow) {
    case Qt::Key_Left:
        column = std::max(column - 1, 0);
        break;
    case Qt::Key_Right:
        column = std::min(column + 1, grid.columns - 1);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, 0);
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, grid.rows - 1);
        break;
    default:
        break;
    }
    return CardAtPlace(pairs, row * grid.columns + column);
}

void DealPairs(int pairs, Deck& deckA, Deck& deckB, GameRandom& random) {
    const auto noStep = [] {};
    deckA.fill(0);
    deckB.fill(0);
    if (pairs >= kCardsPerDeck) {
        ShuffleDeck(deckA, random, noStep);
        ShuffleDeck(deckB, random, noStep);
        return;
    }
    // A random order of the series' pictures, whose first `pairs` are this game's.
    Deck chosen{};
    ShuffleDeck(chosen, random, noStep);
    for (Deck* deck : {&deckA, &deckB}) {
        std::copy_n(chosen.begin(), pairs, deck->begin());
        // Each deck in an order of its own: a draw from the pictures not yet placed.
        for (int slot = pairs - 1; slot > 0; --slot)
            std::swap((*deck)[slot], (*deck)[random.Draw(slot + 1)]);
    }
}
