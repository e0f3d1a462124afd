/*
 * Maps a card number to its column and row on the 6x4 grid and back again. From these it derives
 * the reading-order number, the small-layout shift and the arrow-key neighbour; only the large
 * positions come from a table.
 */
#include "game/SlotLayout.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<QPoint, kCardCount> kLargePositions{{
    {57, 54},  {169, 54},  {281, 54},  {393, 54},  {505, 54},  //
    {57, 166}, {169, 166}, {281, 166}, {392, 166}, {504, 166}, //
    {56, 278}, {168, 278}, {280, 278}, {392, 278}, {504, 278}, //
    {56, 390}, {168, 390}, {280, 390}, {392, 390}, {504, 390}, //
    {617, 54}, {617, 166}, {617, 278}, {616, 390},
}};

constexpr int kFiveColumnCards = 20;
constexpr int kColumns = 6;
constexpr int kRows = 4;

// Inverse of SlotColumn and SlotRow: column 6, row 2 gives card 22; column 3, row 2 gives (2 - 1)
// * 5 + 3 = 8.
int CardAt(int column, int row) {
    return column == kColumns ? kFiveColumnCards + row : (row - 1) * 5 + column;
}

} // namespace

int SlotColumn(int card) {
    return card > kFiveColumnCards ? 6 : (card - 1) % 5 + 1;
}

int SlotRow(int card) {
    return card > kFiveColumnCards ? card - kFiveColumnCards : (card - 1) / 5 + 1;
}

int SlotInReadingOrder(int card) {
    // Card 10 (column 5, row 2) gives 11, and card 22 (column 6, row 2) gives 12, right after it.
    return (SlotRow(card) - 1) * kColumns + SlotColumn(card);
}

QPoint LargeSlotPosition(int card) {
    // at() throws for a card outside 1..24.
    return kLargePositions.at(card - 1);
}

// Card 8, at column 3 and row 2, moves by (57, 26).
QPoint SmallLayoutShift(int card) {
    return {19 * SlotColumn(card), 6 + 20 * (SlotRow(card) - 1)};
}

int SlotAfterArrow(int card, Qt::Key arrow) {
    int column = SlotColumn(card);
    int row = SlotRow(card);
    switch (arrow) {
    case Qt::Key_Left:
        column = std::max(column - 1, 1);
        break;
    case Qt::Key_Right:
        column = std::min(column + 1, kColumns);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, 1);
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, kRows);
        break;
    default:
        break;
    }
    return CardAt(column, row);
}
