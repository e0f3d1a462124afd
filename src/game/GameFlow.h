#pragma once

#include "game/GameState.h"
#include "game/SlotLayout.h"
#include "game/Turns.h"

#include <QObject>

#include <array>

class QTimer;
class TopListLines;

// One game's course, apart from any window: which cards are up, the turns and the turn-back of
// a mismatch, the clock's count and its steps, show-all, the end of a game, the result it gives
// and whether the high-score list admits that result. It owns the turn-back timer and the
// clock, and tells what changed by its signals; a window shows that and forwards its input.
class GameFlow : public QObject {
    Q_OBJECT
public:
    static constexpr int kClockSteps = 100;
    static constexpr int kClockMsPerDifficulty = 10;
    static constexpr int kTurnBackMsPerSpeed = 20;

    // The points and grade of a finished timed game, as the player was told them.
    struct Result {
        int points = 0;
        int grade = 0;
    };

    // `state` holds the decks, the picks and the pairs found; it outlives the flow.
    explicit GameFlow(TGameState& state, QObject* parent = nullptr);

    QTimer* TurnBackTimer() const { return m_turnBack; }
    QTimer* Clock() const { return m_clock; }

    // A mismatch shows for `speed` x 20 ms; a clock step lasts `difficulty` x 10 ms.
    void SetPictureSpeed(int speed);
    void SetDifficulty(int difficulty);

    bool FaceUp(int card) const { return m_faceUp[card]; }
    int ClockCount() const { return m_clockCount; }
    bool ClockRunning() const;
    bool TurnBackPending() const;
    bool GameOver() const { return m_state.PairsFound == m_pairs; }
    // From a successful deal until the game ends by its last pair, show-all or the time.
    bool GameOnBoard() const;

    // A deal begins: every card face down, no pick, no pair, nothing pending, the clock stopped
    // at 0. The decks are the caller's to shuffle; the board holds no game until DealSucceeded.
    // The game has `pairs` pairs (the full board's twelve, or a gentle board's fewer) and
    // `players` players taking turns, the first one first.
    void BeginDeal(int pairs = kCardsPerDeck, int players = 1);
    int Pairs() const { return m_pairs; }
    const Turns& PlayerTurns() const { return m_turns; }
    // A game of several players is untimed; one of fewer pairs than twelve gives no result.
    bool Timed() const { return m_turns.Players() == 1; }
    bool GivesResult() const { return Timed() && m_pairs == kCardsPerDeck && !m_state.ClockOff; }
    // The pictures are in: the clock starts unless it is switched off.
    void DealSucceeded();
    // No game until a deal succeeds: the decks are empty and no card turns.
    void DealFailed();

    // The player turns `card` up. False, and nothing changes, while a mismatch waits to be
    // turned back, when the card is up already, or after a failed deal.
    bool TurnUp(int card);
    // Accounts for `card`, just turned up, as the first or the second card of a turn.
    void PickCard(int card);
    // The turn-back timer's tick: the mismatched pair goes face down.
    void TurnBack();

    // Every start of the clock comes here: it runs only while a game is on the board, and
    // never while the player has switched it off.
    void StartClock();
    void StopClock();
    void ResetClock();
    // The clock's tick: one step; at 100 the time is up.
    void ClockStep();
    // Moves the count to `count` at once, without the steps between: a test's game that has run
    // for a while.
    void SetClockCount(int count);

    // Ends the game: every card face up, the clock stopped where it stands.
    void ShowAllCards();

    // The result of the won game is taken now, as the player closes its message: the count and
    // the difficulty in force. The high-score check starts with no result admitted.
    void TakeResult();
    const Result& TakenResult() const { return m_result; }
    // The check: whether `entries`, the list in its order, admits the taken result. If so the
    // result goes to ScorePoints and ScoreGrade. Throws ConversionError as AdmitsResult does.
    bool AdmitResult(const TopListLines& entries);

signals:
    void CardFaceChanged(int card, bool faceUp);
    void PairFound(int pairsFound);
    void NotAPair();
    // The mismatched pair has just gone face down; in a game of several players the turn has
    // passed to the next.
    void TurnedBack();
    void ClockCountChanged(int count);
    // The clock has stepped to `count`, after ClockCountChanged.
    void ClockStepped(int count);
    // The last pair: the clock has stopped at its count.
    void GameWon();
    // The clock reached 100 and has stopped there; no card has turned yet.
    void TimeUp();
    // Show-all, or the end of the time: every card is up.
    void AllShown();

private:
    void TurnCard(int card, bool faceUp);

    TGameState& m_state;
    QTimer* m_turnBack = nullptr;
    QTimer* m_clock = nullptr;
    std::array<bool, kCardCount + 1> m_faceUp{};
    int m_clockCount = 0;
    int m_difficulty = 0;
    bool m_boardDealt = false; // the last deal's pictures are all in
    bool m_dealFailed = false; // no card turns until a deal succeeds
    Result m_result;
    int m_pairs = kCardsPerDeck;
    Turns m_turns;
};
