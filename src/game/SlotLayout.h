#pragma once

#include <QPoint>
#include <QSize>
#include <Qt>

// Where the 24 card slots stand in the two board layouts. Cards 1..20 fill five columns row
// by row and cards 21..24 a sixth column from top to bottom. The large (800x600) positions
// are the designed ones; the small (640x480) layout moves each slot by fixed offsets of its
// column and row, so the designed one-pixel irregularities survive every switch.

constexpr int kCardCount = 24;

constexpr QSize kLargeSlotSize{106, 110};
constexpr QSize kSmallSlotSize{86, 90};
constexpr int kDesignedLastSlotWidth = 107; // slot 24 as designed, before any layout
constexpr int kLargeImageSide = 100;
constexpr int kSmallImageSide = 80;
constexpr QPoint kImageInSlot{3, 8};

// 1..6 and 1..4.
int SlotColumn(int card);
int SlotRow(int card);

// A slot's place on the board counted row by row, left to right, as one reads it: 1..24.
int SlotInReadingOrder(int card);

// The designed top-left corner of a card's slot.
QPoint LargeSlotPosition(int card);

// How far a slot moves left and up from its large to its small position.
QPoint SmallLayoutShift(int card);

inline QPoint SmallSlotPosition(int card) {
    return LargeSlotPosition(card) - SmallLayoutShift(card);
}

// The card whose slot lies next to `card`'s in the direction of the arrow key `arrow`, in the
// 6x4 grid as the board shows it. At the grid's edge, or for any other key, `card` itself.
int SlotAfterArrow(int card, Qt::Key arrow);
