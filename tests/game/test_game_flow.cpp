/*
 * Drives GameFlow over a TGameState from outside. The Flow fixture deals an unshuffled board,
 * turns cards with TurnUp followed by PickCard, and counts GameWon, TimeUp and every count
 * reported by ClockCountChanged. The tests cover winning and taking the result, a mismatch and its
 * turn-back, the clock running out by hand and on its own timer, show-all, new and failed deals,
 * and the clock waiting for a deal. The Check rows then feed top-list files to AdmitResult after a
 * won game.
 */
#include "game/GameFlow.h"

#include "platform/PlatformErrors.h"
#include "scores/TopListText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <numeric>
#include <vector>

namespace {

// A board dealt without shuffling: card k and card k + 12 carry picture k.
class Flow : public ::testing::Test {
protected:
    Flow() {
        flow.SetDifficulty(100);
        flow.SetPictureSpeed(50);
        QObject::connect(&flow, &GameFlow::GameWon, [this] { ++won; });
        QObject::connect(&flow, &GameFlow::TimeUp, [this] { ++timeUp; });
        QObject::connect(&flow, &GameFlow::ClockCountChanged,
                         [this](int count) { countsShown.push_back(count); });
    }

    void Deal() {
        flow.BeginDeal();
        std::iota(state.DeckA.begin(), state.DeckA.end(), 1);
        std::iota(state.DeckB.begin(), state.DeckB.end(), 1);
        flow.DealSucceeded();
    }

    // The player turns `card`; false when the flow ignored it.
    bool Turn(int card) {
        if (!flow.TurnUp(card))
            return false;
        flow.PickCard(card);
        return true;
    }

    void FindPairs(int from, int to) {
        for (int picture = from; picture <= to; ++picture) {
            Turn(picture);
            Turn(picture + kCardsPerDeck);
        }
    }

    int FaceUpCount() const {
        int up = 0;
        for (int card = 1; card <= kCardCount; ++card)
            up += flow.FaceUp(card);
        return up;
    }

    TGameState state;
    GameFlow flow{state};
    int won = 0;
    int timeUp = 0;
    std::vector<int> countsShown;
};

} // namespace

TEST_F(Flow, aWonGameStopsTheClockAndGivesTheCountAndTheDifficultyAsTheMessageCloses) {
    Deal();
    EXPECT_TRUE(flow.ClockRunning());
    // The count is set by hand so the result is known: 37 points. Because TakeResult runs after
    // SetDifficulty(250), the grade is 250. The later SetDifficulty(400) and ResetClock must not
    // reach TakenResult.
    flow.SetClockCount(37);
    FindPairs(1, 11);
    EXPECT_EQ(won, 0);
    FindPairs(12, 12);

    EXPECT_EQ(won, 1);
    EXPECT_TRUE(flow.GameOver());
    EXPECT_FALSE(flow.ClockRunning());
    EXPECT_EQ(flow.ClockCount(), 37);
    EXPECT_EQ(FaceUpCount(), kCardCount);
    flow.SetDifficulty(250);
    flow.TakeResult();
    // What happens after the message closed changes nothing of the result.
    flow.SetDifficulty(400);
    flow.ResetClock();
    EXPECT_EQ(flow.TakenResult().points, 37);
    EXPECT_EQ(flow.TakenResult().grade, 250);
}

TEST_F(Flow, aMismatchWaitsForTheTurnBackAndThenBothCardsGoDown) {
    Deal();
    ASSERT_TRUE(Turn(1));
    ASSERT_TRUE(Turn(2));
    EXPECT_TRUE(flow.TurnBackPending());
    // With the fixture's settings the turn-back waits 1000 ms, and while it is pending the flow
    // refuses a third card.
    EXPECT_EQ(flow.TurnBackTimer()->interval(), 1000);
    EXPECT_FALSE(Turn(3)) << "no third card while a mismatch shows";
    flow.TurnBack();
    EXPECT_FALSE(flow.TurnBackPending());
    EXPECT_FALSE(flow.FaceUp(1));
    EXPECT_FALSE(flow.FaceUp(2));
    EXPECT_EQ(state.PairsFound, 0);
    EXPECT_TRUE(Turn(3));
}

TEST_F(Flow, aLostGameEndsOnTheHundredthStepWithTheCountThere) {
    Deal();
    FindPairs(1, 7);
    // From 98, the first ClockStep gives 99 with no TimeUp. The second step reaches 100, stops the
    // clock and signals TimeUp once, and PairsFound still holds the 7 pairs found.
    flow.SetClockCount(98);
    flow.ClockStep();
    EXPECT_EQ(timeUp, 0);
    flow.ClockStep();
    EXPECT_EQ(timeUp, 1);
    EXPECT_FALSE(flow.ClockRunning());
    EXPECT_EQ(flow.ClockCount(), 100);
    EXPECT_EQ(state.PairsFound, 7) << "the message tells the pairs found";
    flow.ResetClock();
    // Showing all after the loss turns every card up and counts every pair without a GameWon, and
    // StartClock afterwards leaves the clock stopped.
    flow.ShowAllCards();
    EXPECT_EQ(state.PairsFound, kCardsPerDeck);
    EXPECT_EQ(FaceUpCount(), kCardCount);
    EXPECT_EQ(won, 0);
    flow.StartClock();
    EXPECT_FALSE(flow.ClockRunning()) << "no game on the board";
}

// The flow's own clock runs out with no window: an event loop is all it needs.
TEST_F(Flow, itsOwnClockRunsOutOnItsOwn) {
    Deal();
    flow.SetDifficulty(2);
    flow.StartClock();
    // From 97, the flow's own timer needs three steps to reach 100. The loop waits on real events
    // and gives up after 5 s, so a clock that never fires fails the test instead of hanging it.
    flow.SetClockCount(97);
    QElapsedTimer waited;
    waited.start();
    while (timeUp == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(timeUp, 1);
    EXPECT_EQ(flow.ClockCount(), 100);
    EXPECT_EQ(countsShown.back(), 100);
}

TEST_F(Flow, showAllKeepsTheCountAndCancelsAPendingTurnBack) {
    Deal();
    flow.SetClockCount(42);
    Turn(1);
    Turn(2);
    flow.ShowAllCards();
    EXPECT_FALSE(flow.TurnBackPending());
    EXPECT_FALSE(flow.ClockRunning());
    EXPECT_EQ(flow.ClockCount(), 42);
    EXPECT_EQ(FaceUpCount(), kCardCount);
    EXPECT_TRUE(flow.GameOver());
    EXPECT_EQ(won, 0) << "show-all gives no result";
}

TEST_F(Flow, aDealPutsEveryCardDownAndTheClockToZero) {
    Deal();
    FindPairs(1, 3);
    Turn(4);
    flow.SetClockCount(60);
    Deal();
    EXPECT_EQ(FaceUpCount(), 0);
    EXPECT_EQ(flow.ClockCount(), 0);
    EXPECT_EQ(state.PairsFound, 0);
    EXPECT_EQ(state.FirstPick, 0);
}

TEST_F(Flow, noCardTurnsAfterAFailedDealUntilOneSucceeds) {
    flow.BeginDeal();
    flow.DealFailed();
    EXPECT_FALSE(Turn(5));
    flow.StartClock();
    EXPECT_FALSE(flow.ClockRunning());
    Deal();
    EXPECT_TRUE(Turn(5));
}

TEST_F(Flow, beforeTheFirstDealACardTurnsUpButNoTurnIsCompleted) {
    // With no deal yet, cards still turn up, but two of them make neither a pair nor a pending
    // mismatch, and FirstPick stays at 0.
    EXPECT_TRUE(Turn(1));
    EXPECT_TRUE(Turn(2));
    EXPECT_FALSE(flow.TurnBackPending());
    EXPECT_EQ(state.PairsFound, 0);
    EXPECT_EQ(state.FirstPick, 0);
    flow.StartClock();
    EXPECT_FALSE(flow.ClockRunning());
}

// A modal window closed while a deal reads its pictures gives the clock back, which must not
// run before the board is there.
TEST_F(Flow, theClockWaitsForTheDealsPictures) {
    flow.BeginDeal();
    std::iota(state.DeckA.begin(), state.DeckA.end(), 1);
    std::iota(state.DeckB.begin(), state.DeckB.end(), 1);
    // The decks are filled but DealSucceeded has not come yet, so StartClock must wait; the clock
    // runs only once the deal succeeds.
    flow.StartClock();
    EXPECT_FALSE(flow.ClockRunning());
    flow.DealSucceeded();
    EXPECT_TRUE(flow.ClockRunning());
}

TEST_F(Flow, theClockSwitchedOffDoesNotStartWithTheDeal) {
    state.ClockOff = true;
    Deal();
    EXPECT_FALSE(flow.ClockRunning());
    EXPECT_EQ(flow.ClockCount(), 0);
}

namespace {

// file is a top list as bytes, points is the clock count of the won game, and admitted is what
// AdmitResult must answer.
struct CheckCase {
    const char* name;
    QByteArray file;
    int points;
    bool admitted;
};

void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.name;
}

class Check : public Flow, public ::testing::WithParamInterface<CheckCase> {};

} // namespace

TEST_P(Check, admitsAResultWhenTheListIsShortOrAnEntryHasMorePoints) {
    const CheckCase& c = GetParam();
    Deal();
    flow.SetDifficulty(200);
    flow.SetClockCount(c.points);
    FindPairs(1, 12);
    // The stale ScorePoints shows two things: AdmitResult clears it when nothing is admitted, and
    // sets it to the count, with ScoreGrade from the difficulty, when the result is admitted.
    state.ScorePoints = QStringLiteral("left from the last check");
    flow.TakeResult();
    TopListLines entries(c.file);
    entries.SortInListOrder();
    EXPECT_EQ(flow.AdmitResult(entries), c.admitted);
    EXPECT_EQ(state.ScorePoints, c.admitted ? QString::number(c.points) : QString());
    if (c.admitted) {
        EXPECT_EQ(state.ScoreGrade, QStringLiteral("200"));
    }
}

// Going by the rows, an empty list, a one-entry list or a single empty line admits any count. The
// two-entry list admits only a count below its largest entry, 60: 60 is refused, while 59 and 0
// are admitted. Entry order in the file does not matter, since the list is sorted first.
INSTANTIATE_TEST_SUITE_P(
    Flow, Check,
    ::testing::Values(
        CheckCase{"noList", "", 100, true},
        CheckCase{"oneEntryWithFewerPoints", "0010   0100     A\r\n", 50, true},
        CheckCase{"onlyAnEmptyLine", "\r\n", 99, true},
        CheckCase{"equalToTheWorst", "0040   0100     A\r\n0060   0100     B\r\n", 60, false},
        CheckCase{"oneBetterThanTheWorst", "0060   0100     B\r\n0040   0100     A\r\n", 59, true},
        CheckCase{"zero", "0040   0100     A\r\n0060   0100     B\r\n", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Flow, aMalformedEntryStopsTheCheckWithNothingAdmitted) {
    Deal();
    flow.SetClockCount(50);
    FindPairs(1, 12);
    flow.TakeResult();
    // The second entry's points are not a number, so AdmitResult throws ConversionError and
    // ScorePoints stays empty.
    TopListLines entries(QByteArray("0040   0100     A\r\nabc   0100     B\r\n"));
    EXPECT_THROW(flow.AdmitResult(entries), ConversionError);
    EXPECT_TRUE(state.ScorePoints.isEmpty());
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
