#include "game/GameFlow.h"

#include "game/BoardShape.h"
#include "scores/TopList.h"

#include <QTimer>

GameFlow::GameFlow(TGameState& state, QObject* parent)
    : QObject(parent)
    , m_state(state) {
    m_turnBack = new QTimer(this);
    m_clock = new QTimer(this);
    // A precise timer schedules each tick from the last one's due time, so 100 steps of a
    // second last 100 seconds and not 100 seconds plus the timer's slack.
    m_clock->setTimerType(Qt::PreciseTimer);
    connect(m_turnBack, &QTimer::timeout, this, &GameFlow::TurnBack);
    connect(m_clock, &QTimer::timeout, this, &GameFlow::ClockStep);
}

void GameFlow::SetPictureSpeed(int speed) {
    m_turnBack->setInterval(speed * kTurnBackMsPerSpeed);
}

void GameFlow::SetDifficulty(int difficulty) {
    m_difficulty = difficulty;
    m_clock->setInterval(difficulty * kClockMsPerDifficulty);
}

bool GameFlow::ClockRunning() const {
    return m_clock->isActive();
}

bool GameFlow::TurnBackPending() const {
    return m_turnBack->isActive();
}

// The decks are empty before the first deal and after a failed one, and while a deal reads its
// pictures the decks are dealt but the board is not.
bool GameFlow::GameOnBoard() const {
    return m_boardDealt && m_state.PictureOfCard(1) != 0 && !GameOver() &&
           m_clockCount < kClockSteps;
}

void GameFlow::BeginDeal(int pairs, int players) {
    m_boardDealt = false;
    m_pairs = pairs;
    m_turns = Turns(players);
    // A turn-back still pending from the last game would hide cards of the new board.
    m_turnBack->stop();
    // Stopped until all pictures are in: it must not run out over a failure's message.
    m_clock->stop();
    for (int card = 1; card <= kCardCount; ++card)
        TurnCard(card, false);
    ResetClock();
    m_state.PairsFound = 0;
    m_state.FoundByPlayer.fill(false);
    m_state.FirstPick = 0;
    m_state.SecondPick = 0;
}

void GameFlow::DealSucceeded() {
    m_boardDealt = true;
    m_dealFailed = false;
    StartClock();
}

void GameFlow::DealFailed() {
    m_boardDealt = false;
    m_dealFailed = true;
    m_state.DeckA.fill(0);
    m_state.DeckB.fill(0);
}

// Before the first deal a card turns up all the same, showing nothing, and no turn is ever
// completed: its picture is 0.
bool GameFlow::TurnUp(int card) {
    if (m_dealFailed || TurnBackPending() || m_faceUp[card] || !CardInPlay(m_pairs, card))
        return false;
    TurnCard(card, true);
    return true;
}

void GameFlow::PickCard(int card) {
    TGameState& state = m_state;
    const int picture = state.PictureOfCard(card);
    if (state.FirstPick == 0) {
        state.FirstPick = picture;
        state.FirstPickCard = card;
    } else {
        state.SecondPickCard = card;
        state.SecondPick = picture;
        const bool pair = state.FirstPick == state.SecondPick;
        state.FirstPick = 0;
        state.SecondPick = 0;
        if (pair) {
            ++state.PairsFound;
            state.FoundByPlayer[picture] = true;
            m_turns.PairFound();
            emit PairFound(state.PairsFound);
        } else {
            m_turnBack->start();
            emit NotAPair();
        }
    }
    if (GameOver()) {
        m_clock->stop();
        emit GameWon();
    }
}

void GameFlow::TurnBack() {
    for (const int card : {m_state.FirstPickCard, m_state.SecondPickCard}) {
        if (card >= 1 && card <= kCardCount)
            TurnCard(card, false);
    }
    m_turnBack->stop();
    m_turns.PassTurn();
    emit TurnedBack();
}

void GameFlow::StartClock() {
    if (GameOnBoard() && !m_state.ClockOff && Timed())
        m_clock->start();
}

void GameFlow::StopClock() {
    m_clock->stop();
}

void GameFlow::ResetClock() {
    SetClockCount(0);
}

void GameFlow::SetClockCount(int count) {
    m_clockCount = count;
    emit ClockCountChanged(count);
}

void GameFlow::ClockStep() {
    SetClockCount(m_clockCount + 1);
    emit ClockStepped(m_clockCount);
    if (m_clockCount < kClockSteps)
        return;
    m_clock->stop();
    emit TimeUp();
}

void GameFlow::ShowAllCards() {
    m_state.PairsFound = m_pairs;
    m_clock->stop();
    // A turn-back still pending would hide two cards of the finished game again.
    m_turnBack->stop();
    for (const int card : CardsInPlay(m_pairs))
        TurnCard(card, true);
    emit AllShown();
}

void GameFlow::TakeResult() {
    m_state.ScorePoints.clear();
    m_result = {m_clockCount, m_difficulty};
}

bool GameFlow::AdmitResult(const TopListLines& entries) {
    if (!AdmitsResult(entries, m_result.points))
        return false;
    m_state.ScorePoints = QString::number(m_result.points);
    m_state.ScoreGrade = QString::number(m_result.grade);
    return true;
}

void GameFlow::TurnCard(int card, bool faceUp) {
    m_faceUp[card] = faceUp;
    emit CardFaceChanged(card, faceUp);
}
