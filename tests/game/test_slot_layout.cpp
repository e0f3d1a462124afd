/*
 * Checks the board arithmetic in SlotLayout, card by card, against a table written out by hand.
 * For each card it checks the row, the column, the place in reading order, the top-left point on
 * the large board and the top-left point on the small board, and it checks where each arrow key
 * takes the focus. Cards 1 to 20 fill five columns of four rows, and cards 21 to 24 make a sixth
 * column, so reading order runs across six columns: card 9, in row 2 and column 4, is (2 − 1) × 6
 * + 4 = 10. Each card is its own parameterised case, so a failure names the card it belongs to.
 */
#include "game/SlotLayout.h"

#include <gtest/gtest.h>

// One card's expected place: row 1..4, column 1..6, reading order 1..24, and its top-left point on
// the large and the small board. The points do not follow a strict step: card 9 sits at x 392
// while card 4 sits at 393.
struct SlotCase {
    int card;
    int row;
    int column;
    int readingOrder;
    QPoint large;
    QPoint small;
};

// gtest prints a case through this overload, so a failing case is named by its card number and not
// dumped as raw bytes.
void PrintTo(const SlotCase& slot, std::ostream* out) {
    *out << "card " << slot.card;
}

class SlotPositions : public testing::TestWithParam<SlotCase> {};

// EXPECT_EQ goes on after a mismatch, so every wrong value of one card is reported in the same
// run.
TEST_P(SlotPositions, matchTheBoardTable) {
    const SlotCase& slot = GetParam();
    EXPECT_EQ(SlotRow(slot.card), slot.row);
    EXPECT_EQ(SlotColumn(slot.card), slot.column);
    EXPECT_EQ(SlotInReadingOrder(slot.card), slot.readingOrder);
    EXPECT_EQ(LargeSlotPosition(slot.card), slot.large);
    EXPECT_EQ(SmallSlotPosition(slot.card), slot.small);
}

// The board's table, written out rather than computed, so a wrong offset shows.
INSTANTIATE_TEST_SUITE_P(Board, SlotPositions,
                         testing::Values(SlotCase{1, 1, 1, 1, {57, 54}, {38, 48}},
                                         SlotCase{2, 1, 2, 2, {169, 54}, {131, 48}},
                                         SlotCase{3, 1, 3, 3, {281, 54}, {224, 48}},
                                         SlotCase{4, 1, 4, 4, {393, 54}, {317, 48}},
                                         SlotCase{5, 1, 5, 5, {505, 54}, {410, 48}},
                                         SlotCase{6, 2, 1, 7, {57, 166}, {38, 140}},
                                         SlotCase{7, 2, 2, 8, {169, 166}, {131, 140}},
                                         SlotCase{8, 2, 3, 9, {281, 166}, {224, 140}},
                                         SlotCase{9, 2, 4, 10, {392, 166}, {316, 140}},
                                         SlotCase{10, 2, 5, 11, {504, 166}, {409, 140}},
                                         SlotCase{11, 3, 1, 13, {56, 278}, {37, 232}},
                                         SlotCase{12, 3, 2, 14, {168, 278}, {130, 232}},
                                         SlotCase{13, 3, 3, 15, {280, 278}, {223, 232}},
                                         SlotCase{14, 3, 4, 16, {392, 278}, {316, 232}},
                                         SlotCase{15, 3, 5, 17, {504, 278}, {409, 232}},
                                         SlotCase{16, 4, 1, 19, {56, 390}, {37, 324}},
                                         SlotCase{17, 4, 2, 20, {168, 390}, {130, 324}},
                                         SlotCase{18, 4, 3, 21, {280, 390}, {223, 324}},
                                         SlotCase{19, 4, 4, 22, {392, 390}, {316, 324}},
                                         SlotCase{20, 4, 5, 23, {504, 390}, {409, 324}},
                                         SlotCase{21, 1, 6, 6, {617, 54}, {503, 48}},
                                         SlotCase{22, 2, 6, 12, {617, 166}, {503, 140}},
                                         SlotCase{23, 3, 6, 18, {617, 278}, {503, 232}},
                                         SlotCase{24, 4, 6, 24, {616, 390}, {502, 324}}));

// One key press: the card that has the focus, the key pressed, and the card where the focus must
// land. Where from equals to, the key must leave the focus where it is, as at an edge or with a
// key that is not an arrow.
struct ArrowCase {
    int from;
    Qt::Key key;
    int to;
};

// Names a case by its card and by its key code, printed in hex.
void PrintTo(const ArrowCase& move, std::ostream* out) {
    *out << "card " << move.from << " key " << std::hex << move.key;
}

class ArrowMoves : public testing::TestWithParam<ArrowCase> {};

// Only the card that results is checked. A move across the seam, such as Right from card 5 to card
// 21, must keep the row and step from the fifth column into the sixth.
TEST_P(ArrowMoves, followTheGridOnScreen) {
    const ArrowCase& move = GetParam();
    EXPECT_EQ(SlotAfterArrow(move.from, move.key), move.to);
}

// The corners and edges of the grid, and the seam between the five columns of cards 1..20 and
// the sixth column of cards 21..24.
INSTANTIATE_TEST_SUITE_P(
    Grid, ArrowMoves,
    testing::Values(ArrowCase{1, Qt::Key_Left, 1}, ArrowCase{1, Qt::Key_Up, 1},
                    ArrowCase{1, Qt::Key_Right, 2}, ArrowCase{1, Qt::Key_Down, 6},
                    ArrowCase{5, Qt::Key_Right, 21}, ArrowCase{21, Qt::Key_Left, 5},
                    ArrowCase{21, Qt::Key_Right, 21}, ArrowCase{21, Qt::Key_Up, 21},
                    ArrowCase{21, Qt::Key_Down, 22}, ArrowCase{22, Qt::Key_Up, 21},
                    ArrowCase{10, Qt::Key_Right, 22}, ArrowCase{22, Qt::Key_Left, 10},
                    ArrowCase{15, Qt::Key_Right, 23}, ArrowCase{20, Qt::Key_Right, 24},
                    ArrowCase{24, Qt::Key_Left, 20}, ArrowCase{24, Qt::Key_Down, 24},
                    ArrowCase{24, Qt::Key_Right, 24}, ArrowCase{23, Qt::Key_Down, 24},
                    ArrowCase{16, Qt::Key_Left, 16}, ArrowCase{16, Qt::Key_Down, 16},
                    ArrowCase{16, Qt::Key_Up, 11}, ArrowCase{6, Qt::Key_Up, 1},
                    ArrowCase{5, Qt::Key_Down, 10}, ArrowCase{3, Qt::Key_Up, 3},
                    ArrowCase{18, Qt::Key_Down, 18}, ArrowCase{7, Qt::Key_Space, 7}));
