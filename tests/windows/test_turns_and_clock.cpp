/*
 * Tests card turning and the game clock on the main window: a found pair stays face up, a mismatch
 * turns back when Timer1 fires, clicks are ignored while it shows, and each way a game ends or
 * never starts leaves Timer2 stopped. Each test gets a fresh GameUnderTest activated with series
 * "Dyr". Modal windows are handled by the answers queued on `answers`, in the order they were
 * queued, and cleanup requires `answers.Unanswered` to be empty. Timer intervals are shortened so
 * the waits stay short.
 */
#include "windows/WindowTestKit.h"

#include "game/GameFlow.h"
#include "game/vend.h"
#include "platform/CardSlot.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Whether a card is face up is judged only by whether its picture widget is visible.
bool FaceUp(int card) {
    return Form1->Image[card]->isVisible();
}

// Counts over cards 1 to kCardCount; the tests expect 24 once every card shows.
int FaceUpCount() {
    int up = 0;
    for (int card = 1; card <= kCardCount; ++card)
        up += FaceUp(card);
    return up;
}

// The ways a board comes to hold no game.
enum class NoGame {
    NothingDealt,
    ShownAllBeforeTheFirstDeal,
    FailedInChooser,
    FailedAfterLayoutChange,
    ShownAll,
    AllPairs,
    TimeUp
};

} // namespace

// Lets QTest::addColumn<NoGame> and QFETCH carry the enum as test data.
Q_DECLARE_METATYPE(NoGame)

class TestTurnsAndClock : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aPairStaysFaceUp();
    void aMismatchTurnsBackAfterTheDelay();
    void clicksAreIgnoredWhileAMismatchShows();
    void aFaceUpCardIgnoresClicks();
    void twelfthPairWithTheClockOnGivesTheTime();
    void twelfthPairWithTheClockOffCongratulates();
    void firstTickShowsOneInBothCounters();
    void timeUpAfterSomePairsShowsAllCards_data();
    void timeUpAfterSomePairsShowsAllCards();
    void showAllKeepsTheCountAndDisablesItself();
    void showAllAndNewDealCancelAPendingTurnBack();
    void clockRunsOnlyWithAGame_data();
    void clockRunsOnlyWithAGame();

private:
    // Made anew in init and reset in cleanup, so no window state carries over from one test to the
    // next.
    std::unique_ptr<GameUnderTest> m_game;
};

void TestTurnsAndClock::init() {
    m_game = std::make_unique<GameUnderTest>();
    m_game->ActivateWithSeries("Dyr");
    // A short turn-back delay keeps the mismatch tests quick; tests that must watch a mismatch set
    // a longer one.
    Form1->Timer1->setInterval(30);
}

void TestTurnsAndClock::cleanup() {
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestTurnsAndClock::aPairStaysFaceUp() {
    // FirstPick holds the picture number, here 5, and FirstPickCard the card; a matching second
    // pick clears FirstPick to 0.
    const auto [a, b] = CardsOfPicture(5);
    ClickCard(a);
    QCOMPARE(Form1->GameState.FirstPick, 5);
    QCOMPARE(Form1->GameState.FirstPickCard, a);
    ClickCard(b);
    QCOMPARE(Form1->GameState.PairsFound, 1);
    QCOMPARE(Form1->GameState.FirstPick, 0);
    QCOMPARE(Form1->GameState.SecondPickCard, b);
    QVERIFY(!Form1->Timer1->isActive());
    // 60 ms is twice Timer1's 30 ms, so a turn-back, had one been started, would already have
    // happened.
    QTest::qWait(60);
    QVERIFY(FaceUp(a) && FaceUp(b));
}

void TestTurnsAndClock::aMismatchTurnsBackAfterTheDelay() {
    // Long enough that a busy machine cannot let the delay run out during the first look.
    Form1->Timer1->setInterval(1000);
    const int a = CardsOfPicture(1).first;
    const int b = CardsOfPicture(2).second;
    ClickCard(a);
    ClickCard(b);
    QVERIFY(Form1->Timer1->isActive());
    // 100 ms into the 1000 ms delay, the two cards must still show.
    QTest::qWait(100);
    QVERIFY2(FaceUp(a) && FaceUp(b), "the wrong pair shows for the whole delay");
    QTRY_VERIFY(!FaceUp(a) && !FaceUp(b));
    QVERIFY(!Form1->Timer1->isActive());
    QCOMPARE(Form1->GameState.PairsFound, 0);
    ClickCard(a);
    QVERIFY2(FaceUp(a), "the next click is accepted");
}

void TestTurnsAndClock::clicksAreIgnoredWhileAMismatchShows() {
    Form1->Timer1->setInterval(1000);
    const int a = CardsOfPicture(1).first;
    const int b = CardsOfPicture(2).second;
    const int other = CardsOfPicture(3).first;
    ClickCard(a);
    ClickCard(b);
    // Timer1 is still running at this point, so this third click must leave the card face down.
    ClickCard(other);
    QVERIFY(!FaceUp(other));
    QCOMPARE(FaceUpCount(), 2);
}

void TestTurnsAndClock::aFaceUpCardIgnoresClicks() {
    const auto [a, b] = CardsOfPicture(4);
    ClickCard(a);
    // A second click on the same card is not taken as the turn's second pick: FirstPick stays 4
    // and no turn-back starts.
    ClickCard(a);
    QCOMPARE(Form1->GameState.FirstPick, 4);
    QVERIFY2(!Form1->Timer1->isActive(), "a card is never both cards of a turn");
    ClickCard(b);
    QCOMPARE(Form1->GameState.PairsFound, 1);
    // A card of a found pair ignores clicks, so no new turn begins and FirstPick stays 0.
    ClickCard(b);
    QCOMPARE(Form1->GameState.FirstPick, 0);
}

void TestTurnsAndClock::twelfthPairWithTheClockOnGivesTheTime() {
    FindPairs(1, 11);
    // Setting the count to 37 fixes the time the message must report.
    Form1->Flow().SetClockCount(37);
    QString message;
    int countAfterAWhile = -1;
    // While the message box is open, the clock must be stopped; with a 10 ms interval, the 50 ms
    // wait would give about five ticks if it ran, so the count must still read 37.
    m_game->answers.Then([&](QWidget* box) {
        QVERIFY(!Form1->Timer2->isActive());
        QVERIFY(!Form1->BitBtn2->isEnabled());
        Form1->Timer2->setInterval(10);
        QTest::qWait(50);
        countAfterAWhile = Form1->ProgressBar2->value();
        CloseMessage (&message)(box);
    });
    // The name dialog comes next and is rejected; it must still see the final count of 37.
    m_game->answers.Then([](QWidget* nameDialog) {
        QVERIFY2(Form1->ProgressBar2->value() == 37, "the high-score check sees the final count");
        qobject_cast<QDialog*>(nameDialog)->reject();
    });
    FindPairs(12, 12);
    m_game->WaitUntilSettled();

    QCOMPARE(message, QStringLiteral("Bravo... Tid: 37 ud af 100"));
    QCOMPARE(countAfterAWhile, 37);
    QCOMPARE(Form1->GameState.PairsFound, 12);
    QCOMPARE(FaceUpCount(), 24);
    // Once both windows are closed, the counters are back at 0.
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->StatusBar2->text(), QStringLiteral("0"));
    QVERIFY(!Form1->Timer2->isActive());
}

void TestTurnsAndClock::twelfthPairWithTheClockOffCongratulates() {
    // Set before the new deal, so the game that follows is untimed.
    Form1->GameState.ClockOff = true;
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();
    QString message;
    m_game->answers.Then(CloseMessage(&message));
    FindPairs(1, 12);
    m_game->WaitUntilSettled();
    QCOMPARE(message, QStringLiteral("Flot! Du har fundet alle billederne."));
    QVERIFY(!Form1->BitBtn2->isEnabled());
}

void TestTurnsAndClock::firstTickShowsOneInBothCounters() {
    Form1->Timer2->setInterval(20);
    QStringList afterFirstTick;
    // Connected after the clock's own handler, so it sees the display that tick left.
    connect(Form1->Timer2, &QTimer::timeout, Form1, [&] {
        if (afterFirstTick.isEmpty())
            afterFirstTick << QString::number(Form1->ProgressBar2->value())
                           << QString::number(Form1->ProgressBar3->value())
                           << Form1->StatusBar1->text() << Form1->StatusBar2->text();
        // Stopping the clock after its first tick means only one tick has run when the values are
        // read.
        Form1->Timer2->stop();
    });
    // The clock starts at the deal's end, which comes while the test waits.
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    QTRY_VERIFY(!afterFirstTick.isEmpty());
    QCOMPARE(afterFirstTick, (QStringList{"1", "1", "1", "1"}));
}

void TestTurnsAndClock::timeUpAfterSomePairsShowsAllCards_data() {
    QTest::addColumn<int>("pairs");
    QTest::newRow("none") << 0;
    QTest::newRow("seven") << 7;
    QTest::newRow("eleven") << 11;
}

void TestTurnsAndClock::timeUpAfterSomePairsShowsAllCards() {
    QFETCH(int, pairs);
    FindPairs(1, pairs);
    // At 99, the next tick reaches 100, the limit shown as "ud af 100", so time runs out on the
    // first tick.
    Form1->Flow().SetClockCount(99);
    QString message;
    QString countersDuringMessage;
    m_game->answers.Then([&](QWidget* box) {
        countersDuringMessage = Form1->StatusBar1->text() + u'/' + Form1->StatusBar2->text();
        QVERIFY(!Form1->Timer2->isActive());
        CloseMessage (&message)(box);
    });
    Form1->Timer2->setInterval(10);
    Form1->Timer2->start();
    m_game->WaitUntilSettled();
    // The message is only filled in once the box has been answered, hence the polling.
    QTRY_VERIFY(!message.isEmpty());

    QCOMPARE(message, QStringLiteral("Desværre! Tiden er gået! Du fandt: %1 par").arg(pairs));
    QCOMPARE(countersDuringMessage, QStringLiteral("100/100"));
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->StatusBar1->text(), QStringLiteral("0"));
    QCOMPARE(FaceUpCount(), 24);
    // Running out of time shows every card, so PairsFound reads 12, while the message gives the
    // number actually found.
    QCOMPARE(Form1->GameState.PairsFound, 12);
    QVERIFY(!Form1->BitBtn2->isEnabled());
    // Five ticks' worth of waiting at 10 ms proves the clock stays stopped after the game.
    QTest::qWait(50);
    QCOMPARE(Form1->ProgressBar2->value(), 0);
}

void TestTurnsAndClock::showAllKeepsTheCountAndDisablesItself() {
    // The count of 42 must survive show-all unchanged.
    Form1->Flow().SetClockCount(42);
    QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    QCOMPARE(FaceUpCount(), 24);
    QCOMPARE(Form1->GameState.PairsFound, 12);
    QCOMPARE(Form1->ProgressBar2->value(), 42);
    QVERIFY(!Form1->Timer2->isActive());
    QVERIFY(!Form1->BitBtn2->isEnabled());

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    QVERIFY(Form1->BitBtn2->isEnabled());
    QCOMPARE(FaceUpCount(), 0);
}

void TestTurnsAndClock::showAllAndNewDealCancelAPendingTurnBack() {
    Form1->Timer1->setInterval(100);
    // Runs once with show-all and once with a new deal as the button that interrupts a pending
    // mismatch.
    for (QPushButton* button : {Form1->BitBtn2, Form1->BitBtn1}) {
        Form1->BitBtn1->click();
        WaitForDeal();
        ClickCard(CardsOfPicture(1).first);
        ClickCard(CardsOfPicture(2).second);
        QVERIFY(Form1->Timer1->isActive());
        button->click();
        QVERIFY(!Form1->Timer1->isActive());
        const int upAfterwards = FaceUpCount();
        // 200 ms is twice Timer1's 100 ms, so a turn-back that was not cancelled would change the
        // count.
        QTest::qWait(200);
        QCOMPARE(FaceUpCount(), upAfterwards);
    }
}

void TestTurnsAndClock::clockRunsOnlyWithAGame_data() {
    QTest::addColumn<NoGame>("noGame");
    QTest::newRow("no series chosen at the start") << NoGame::NothingDealt;
    QTest::newRow("show-all before the first deal") << NoGame::ShownAllBeforeTheFirstDeal;
    QTest::newRow("failed deal, chooser left with Fortryd") << NoGame::FailedInChooser;
    QTest::newRow("failed deal after a layout change") << NoGame::FailedAfterLayoutChange;
    QTest::newRow("show-all") << NoGame::ShownAll;
    QTest::newRow("twelfth pair") << NoGame::AllPairs;
    QTest::newRow("time up") << NoGame::TimeUp;
}

// Whatever ended or prevented the game, neither the window that was open meanwhile, nor the
// settings panel, nor switching the clock off and on again in it starts the clock.
void TestTurnsAndClock::clockRunsOnlyWithAGame() {
    QFETCH(NoGame, noGame);
    // "Tom" is a series with no files; "Lille" holds only files 13 to 24.
    m_game->folder.AddSeries("Tom", {});
    m_game->folder.AddSeries("Lille", {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    ModalAnswers& answers = m_game->answers;
    switch (noGame) {
    case NoGame::NothingDealt:
    case NoGame::ShownAllBeforeTheFirstDeal:
        // The game is rebuilt so that the chooser is cancelled at start-up and nothing is dealt;
        // the click on card 3 falls on an empty board.
        m_game.reset();
        m_game = std::make_unique<GameUnderTest>();
        m_game->answers.Then(CancelChooser());
        m_game->Activate();
        ClickCard(3);
        if (noGame == NoGame::ShownAllBeforeTheFirstDeal)
            Form1->BitBtn2->click();
        break;
    case NoGame::FailedInChooser:
        // Choosing the empty series fails with a message, and the chooser is then left.
        answers.Then(ChooseSeries("TOM")).Then(CloseMessage()).Then(CancelChooser());
        Form1->BitBtn12->click();
        break;
    case NoGame::FailedAfterLayoutChange:
        // Lille deals in the small layout, so the clock runs before the switch to the large layout
        // makes the next deal fail.
        answers.Then(ChooseSeries("LILLE"));
        Form1->BitBtn12->click();
        m_game->WaitUntilSettled();
        QVERIFY(Form1->Timer2->isActive());
        Form1->BitBtn6->click();
        Form1->RadioButton2->click();
        answers.Then(CloseMessage()).Then(CancelChooser());
        Form1->BitBtn11->click();
        break;
    case NoGame::ShownAll:
        Form1->BitBtn2->click();
        break;
    case NoGame::AllPairs:
        answers.Then(CloseMessage()).Then([](QWidget* nameDialog) {
            qobject_cast<QDialog*>(nameDialog)->reject();
        });
        FindPairs(1, 12);
        break;
    case NoGame::TimeUp:
        // At 99, one tick ends the game; the 10 ms interval makes that tick come quickly.
        Form1->Flow().SetClockCount(99);
        answers.Then(CloseMessage());
        Form1->Timer2->setInterval(10);
        QTRY_COMPARE(Form1->GameState.PairsFound, 12);
        break;
    }
    m_game->WaitUntilSettled();
    QVERIFY2(!Form1->Timer2->isActive(), "stopped when the board holds no game");

    // Opens settings, turns the clock off and back on with BitBtn8, and leaves with BitBtn11; none
    // of these may start Timer2.
    Form1->BitBtn6->click();
    Form1->BitBtn8->click();
    Form1->BitBtn8->click();
    QVERIFY(!Form1->GameState.ClockOff);
    Form1->BitBtn11->click();
    QVERIFY2(!Form1->Timer2->isActive(), "switching the clock off and on starts no clock");
}

QTEST_MAIN(TestTurnsAndClock)
#include "test_turns_and_clock.moc"
