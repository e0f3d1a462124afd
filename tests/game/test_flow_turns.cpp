/*
 * Plays whole games through GameFlow on an unshuffled board and checks what each leaves behind:
 * whose turn it is, each player's pairs, whether the game is over, whether the clock runs and
 * whether a result is given. Each FlowGame row deals its pairs for its players and then replays
 * its move string, so one test covers one to four players and boards of 4, 6 or 12 pairs. A
 * further test checks that a 4-pair board keeps out of play the cards CardInPlay leaves out.
 */
#include "game/BoardShape.h"
#include "game/GameFlow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <numeric>
#include <string>
#include <vector>

namespace {

// A game in the flow as a string: 'P' the player whose turn it is finds the next pair, 'M' turns
// two different pictures, which then turn back.
struct FlowGame {
    const char* name;
    int players;
    int pairs;
    bool clockOff;
    std::string moves;
    // current and the fields after it are what the flow must show once every move is made;
    // pairsOfPlayers holds one count per player, first player first.
    int current;
    std::vector<int> pairsOfPlayers;
    bool over;
    bool clockRunning;
    bool givesResult;
};

void PrintTo(const FlowGame& game, std::ostream* out) {
    *out << game.name;
}

class TurnsInTheFlow : public testing::TestWithParam<FlowGame> {
protected:
    // A board dealt without shuffling: card k and card k + 12 carry picture k.
    void Deal(const FlowGame& game) {
        state.ClockOff = game.clockOff;
        flow.SetDifficulty(100);
        flow.BeginDeal(game.pairs, game.players);
        // Only the first game.pairs slots of each deck get pictures 1 to pairs; on a 4-pair board,
        // cards 5 to 12 and 17 to 24 get none here.
        std::iota(state.DeckA.begin(), state.DeckA.begin() + game.pairs, 1);
        std::iota(state.DeckB.begin(), state.DeckB.begin() + game.pairs, 1);
        flow.DealSucceeded();
    }

    void Turn(int card) {
        ASSERT_TRUE(flow.TurnUp(card)) << "card " << card;
        flow.PickCard(card);
    }

    TGameState state;
    GameFlow flow{state};
};

TEST_P(TurnsInTheFlow, passTheTurnOnlyAfterTheMismatchTurnedBack) {
    const FlowGame& game = GetParam();
    Deal(game);
    int nextPicture = 1;
    for (const char move : game.moves) {
        if (move == 'P') {
            Turn(nextPicture);
            Turn(nextPicture + kCardsPerDeck);
            ++nextPicture;
            continue;
        }
        const int before = flow.PlayerTurns().Current();
        // A mismatch turns the next picture and the deck-B card of the picture after it, and
        // nextPicture is not advanced. In fourPlayersGoRound, MMMP passes the turn to player 4,
        // who finds picture 1 and keeps the turn. The last M then hands the turn back to player 1.
        Turn(nextPicture);
        Turn(nextPicture + 1 + kCardsPerDeck);
        EXPECT_EQ(flow.PlayerTurns().Current(), before) << "the turn passed before the turn-back";
        // TurnBack is called at once instead of waiting for the flow's timer.
        flow.TurnBack();
    }
    EXPECT_EQ(flow.PlayerTurns().Current(), game.current);
    for (int player = 1; player <= game.players; ++player)
        EXPECT_EQ(flow.PlayerTurns().PairsOf(player), game.pairsOfPlayers[player - 1]);
    EXPECT_EQ(flow.GameOver(), game.over);
    EXPECT_EQ(flow.ClockRunning(), game.clockRunning);
    EXPECT_EQ(flow.GivesResult(), game.givesResult);
}

INSTANTIATE_TEST_SUITE_P(
    Games, TurnsInTheFlow,
    testing::Values(
        FlowGame{"onePlayerFullBoardIsTimed", 1, 12, false, "PMP", 1, {2}, false, true, true},
        FlowGame{"onePlayerWonFullBoardGivesAResult",
                 1,
                 12,
                 false,
                 "PPPPPPPPPPPP",
                 1,
                 {12},
                 true,
                 false,
                 true},
        FlowGame{"clockOffGivesNoResult", 1, 12, true, "P", 1, {1}, false, false, false},
        FlowGame{"twoPlayersAreUntimed", 2, 12, false, "PM", 2, {1, 0}, false, false, false},
        FlowGame{"fourPlayersGoRound", 4, 12, false, "MMMPM", 1, {0, 0, 0, 1}, false, false, false},
        FlowGame{"gentleBoardIsTimedWithoutResult", 1, 6, false, "PP", 1, {2}, false, true, false},
        FlowGame{"gentleBoardEndsAtItsLastPair", 1, 4, false, "PPMPP", 1, {4}, true, false, false},
        FlowGame{"twoPlayersOnAGentleBoard", 2, 4, false, "PMPMPP", 1, {3, 1}, true, false, false}),
    [](const testing::TestParamInfo<FlowGame>& info) { return std::string(info.param.name); });

// On a 4-pair board, card 5 and card 17 (5 + 12) lie outside play, so TurnUp refuses them.
// ShowAllCards ends the game and turns up exactly the cards in play.
TEST(GentleBoardInTheFlow, turnsNoCardOutOfPlayAndShowsOnlyItsOwn) {
    TGameState state;
    GameFlow flow(state);
    flow.BeginDeal(4, 1);
    std::iota(state.DeckA.begin(), state.DeckA.begin() + 4, 1);
    std::iota(state.DeckB.begin(), state.DeckB.begin() + 4, 1);
    flow.DealSucceeded();
    EXPECT_FALSE(flow.TurnUp(5));
    EXPECT_FALSE(flow.TurnUp(17));
    flow.ShowAllCards();
    EXPECT_TRUE(flow.GameOver());
    for (int card = 1; card <= kCardCount; ++card)
        EXPECT_EQ(flow.FaceUp(card), CardInPlay(4, card)) << "card " << card;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
