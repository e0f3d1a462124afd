/*
 * Replays short games on Turns and checks whose turn it is, how many pairs each player has, and
 * who leads. A found pair counts for the current player, who keeps the turn; any other move passes
 * the turn on, and it wraps from the last player back to player 1. The cases hold the player count
 * to 1..4, so 0 plays as one player and 5 plays as four. Leaders lists every player tied on the
 * most pairs, in order.
 */
#include "game/Turns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A game as a string of what happened: 'P' a pair found, 'M' a mismatch turned back.
struct TurnCase {
    const char* name;
    int players;
    std::string moves;
    int current;            // whose turn afterwards
    std::vector<int> pairs; // each player's pairs afterwards
    std::vector<int> leaders;
};

void PrintTo(const TurnCase& turn, std::ostream* out) {
    *out << turn.name;
}

class TurnRules : public testing::TestWithParam<TurnCase> {};

// Any character other than 'P' counts as a mismatch. In fourGoRound, "MMMPM" passes the turn
// 1→2→3→4; player 4 then scores and keeps the turn, and the last M passes it back to player 1.
TEST_P(TurnRules, giveTheTurnAndThePairsAsFamiliesPlay) {
    const TurnCase& game = GetParam();
    Turns turns(game.players);
    for (const char move : game.moves) {
        if (move == 'P')
            turns.PairFound();
        else
            turns.PassTurn();
    }
    // Players() is compared with the size of the expected pairs, so each case states the player
    // count after clamping.
    EXPECT_EQ(turns.Players(), static_cast<int>(game.pairs.size()));
    EXPECT_EQ(turns.Current(), game.current);
    for (int player = 1; player <= turns.Players(); ++player)
        EXPECT_EQ(turns.PairsOf(player), game.pairs[player - 1]) << "player " << player;
    EXPECT_EQ(turns.Leaders(), game.leaders);
}

// The lambda makes each case's name the test name, and gtest requires that name to be letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Games, TurnRules,
    testing::Values(TurnCase{"startOfTwo", 2, "", 1, {0, 0}, {1, 2}},
                    TurnCase{"pairKeepsTheTurn", 2, "P", 1, {1, 0}, {1}},
                    TurnCase{"mismatchPassesTheTurn", 2, "M", 2, {0, 0}, {1, 2}},
                    TurnCase{"pairAfterAPassCountsForTheNext", 2, "MP", 2, {0, 1}, {2}},
                    TurnCase{"lastOfTwoPassesBackToTheFirst", 2, "MM", 1, {0, 0}, {1, 2}},
                    TurnCase{"threeGoRound", 3, "MMM", 1, {0, 0, 0}, {1, 2, 3}},
                    TurnCase{"fourGoRound", 4, "MMMPM", 1, {0, 0, 0, 1}, {4}},
                    TurnCase{"lastPairGivesTheWinner", 2, "PMPPMPP", 1, {3, 2}, {1}},
                    TurnCase{"tieOfTwo", 2, "PPMPP", 2, {2, 2}, {1, 2}},
                    TurnCase{"tieOfTwoAmongThree", 3, "PMMP", 3, {1, 0, 1}, {1, 3}},
                    TurnCase{"tieOfThreeAmongFour", 4, "PMPMMPM", 1, {1, 1, 0, 1}, {1, 2, 4}},
                    TurnCase{"onePlayerKeepsEveryTurn", 1, "PMMP", 1, {2}, {1}},
                    TurnCase{"noneIsTakenAsOne", 0, "M", 1, {0}, {1}},
                    TurnCase{"fiveIsTakenAsFour", 5, "MMMM", 1, {0, 0, 0, 0}, {1, 2, 3, 4}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });
