/*
 * Checks the settings panel of the main window: the two sliders and their timers, the clock switch
 * and reset, the two layouts, and what opening and closing the panel does to the clock timer
 * Timer2, the buttons and the deal. Each test starts a fresh game on the series "Dyr" with the
 * clock running, and ends by checking that every queued dialog answer was used. Tests of the about
 * box and the quit dialog queue an answer, click, and wait until the game settles. They check the
 * clock both inside the dialog and after it.
 */
#include "windows/WindowTestKit.h"

#include "dialogs/Om.h"
#include "dialogs/forlad.h"
#include "game/GameFlow.h"
#include "game/vend.h"
#include "platform/CardSlot.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// Whether closing the settings panel dealt a new game: a deal steps the deal's progress bar.
bool ClosingDeals() {
    QSignalSpy steps(Form1->ProgressBar1, &QProgressBar::valueChanged);
    Form1->BitBtn11->click();
    WaitForDeal();
    return !steps.isEmpty();
}

// Choosing a layout must deal when the panel closes. QVERIFY here fails only this helper, and the
// caller goes on to check the layout.
void ChooseLayout(QRadioButton* button) {
    Form1->BitBtn6->click();
    button->click();
    QVERIFY(ClosingDeals());
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void trackBarsSetTheTimers_data();
    void trackBarsSetTheTimers();
    void asItWasButtonsBringBackTheDefaults();
    void openingAndClosingChangesNothingElse();
    void clockOffAndOnAgainRunsFromZero_data();
    void clockOffAndOnAgainRunsFromZero();
    void clockOffDisablesTheDifficultyAndKeepsDealsUntimed();
    void resetRestartsTheClockFromZero();
    void radioRoundTripMovesNothingButDeals();
    void layoutsPutEverySlotInItsPlace();
    void showAllWhileOpenLeavesTheClockStopped();
    void aboutBoxWhileOpenLeavesTheClockToThePanel();
    void quitDialogEnterMeansNo();
    void quitDialogEscapeMeansNo();
    void quitDialogYesEndsTheProgram();
    void aboutBoxPausesTheClock();

private:
    std::unique_ptr<GameUnderTest> m_game;
};

void TestSettings::init() {
    m_game = std::make_unique<GameUnderTest>();
    m_game->ActivateWithSeries("Dyr");
    // Every test starts with the clock running.
    QVERIFY(Form1->Timer2->isActive());
}

void TestSettings::cleanup() {
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestSettings::trackBarsSetTheTimers_data() {
    QTest::addColumn<bool>("speed");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("interval");
    // Speed sets Timer1 to 20 ms per step: 1 gives 20, 50 gives 1000 and 100 gives 2000.
    // Difficulty sets Timer2 to 10 ms per step: 2 gives 20, 100 gives 1000 and 400 gives 4000.
    QTest::newRow("speed 1") << true << 1 << 20;
    QTest::newRow("speed 50") << true << 50 << 1000;
    QTest::newRow("speed 100") << true << 100 << 2000;
    QTest::newRow("difficulty 2") << false << 2 << 20;
    QTest::newRow("difficulty 100") << false << 100 << 1000;
    QTest::newRow("difficulty 400") << false << 400 << 4000;
}

void TestSettings::trackBarsSetTheTimers() {
    QFETCH(bool, speed);
    QFETCH(int, position);
    QFETCH(int, interval);
    QSlider* bar = speed ? Form1->TrackBar1 : Form1->TrackBar2;
    QTimer* timer = speed ? Form1->Timer1 : Form1->Timer2;
    // A QSlider emits valueChanged only when the value changes, so the bar is first moved off the
    // target and then set to it, making sure the timer is updated.
    bar->setValue(position == bar->value() ? position + 1 : position);
    bar->setValue(position);
    QCOMPARE(timer->interval(), interval);
}

void TestSettings::asItWasButtonsBringBackTheDefaults() {
    // Both bars are moved off their defaults first, so the two buttons have something to restore.
    Form1->TrackBar1->setValue(7);
    Form1->TrackBar2->setValue(333);
    // BitBtn5 restores the speed bar and BitBtn10 the difficulty bar.
    Form1->BitBtn5->click();
    Form1->BitBtn10->click();
    QCOMPARE(Form1->TrackBar1->value(), 50);
    QCOMPARE(Form1->Timer1->interval(), 1000);
    QCOMPARE(Form1->TrackBar2->value(), 100);
    QCOMPARE(Form1->Timer2->interval(), 1000);
}

void TestSettings::openingAndClosingChangesNothingElse() {
    // Copies the deck before opening, to show that closing without a change keeps the same deal.
    const Deck dealt = Form1->GameState.DeckA;
    Form1->BitBtn6->click();
    // Open: the panel is 180 high, the clock is stopped and its bar hidden, and BitBtn6 itself,
    // BitBtn1 and BitBtn12 are disabled, while BitBtn2 and BitBtn13 still work.
    QCOMPARE(Form1->Panel3->height(), 180);
    QVERIFY(!Form1->Timer2->isActive());
    QVERIFY(!Form1->ProgressBar3->isVisible());
    for (QPushButton* button : {Form1->BitBtn6, Form1->BitBtn1, Form1->BitBtn12})
        QVERIFY(!button->isEnabled());
    QVERIFY(Form1->BitBtn2->isEnabled() && Form1->BitBtn13->isEnabled());

    // Close: no deal, the panel is back to height 0, and the clock runs again.
    QVERIFY(!ClosingDeals());
    QCOMPARE(Form1->Panel3->height(), 0);
    QVERIFY(Form1->ProgressBar3->isVisible());
    QVERIFY(Form1->Timer2->isActive());
    for (QPushButton* button : {Form1->BitBtn6, Form1->BitBtn1, Form1->BitBtn12})
        QVERIFY(button->isEnabled());
    QCOMPARE(Form1->GameState.DeckA, dealt);
}

void TestSettings::clockOffAndOnAgainRunsFromZero_data() {
    QTest::addColumn<bool>("runningBefore");
    QTest::addColumn<bool>("gameOver");
    QTest::addColumn<bool>("runningAfter");
    // Only a finished game keeps the clock stopped after closing; a clock that was merely stopped
    // runs again.
    QTest::newRow("running game") << true << false << true;
    QTest::newRow("stopped game") << false << false << true;
    QTest::newRow("game over") << false << true << false;
}

void TestSettings::clockOffAndOnAgainRunsFromZero() {
    QFETCH(bool, runningBefore);
    QFETCH(bool, gameOver);
    QFETCH(bool, runningAfter);
    if (gameOver)
        Form1->BitBtn2->click();
    else if (!runningBefore)
        Form1->Timer2->stop();
    // A count of 30 shows that switching the clock off and on again drops it to 0, both in the bar
    // and in the two status fields.
    Form1->Flow().SetClockCount(30);

    Form1->BitBtn6->click();
    Form1->BitBtn8->click();
    QVERIFY(Form1->GameState.ClockOff);
    Form1->BitBtn8->click();
    QVERIFY(!Form1->GameState.ClockOff);
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->StatusBar1->text(), QStringLiteral("0"));
    QCOMPARE(Form1->StatusBar2->text(), QStringLiteral("0"));
    Form1->BitBtn11->click();
    // Whether the clock ran before makes no difference: it runs after closing unless the game is
    // over.
    QCOMPARE(Form1->Timer2->isActive(), runningAfter);
    QCOMPARE(Form1->ProgressBar3->value(), 0);
}

void TestSettings::clockOffDisablesTheDifficultyAndKeepsDealsUntimed() {
    Form1->BitBtn6->click();
    Form1->BitBtn8->click();
    // With the clock off, the difficulty bar, BitBtn9 and BitBtn10 are all disabled.
    for (QWidget* control :
         {static_cast<QWidget*>(Form1->TrackBar2), static_cast<QWidget*>(Form1->BitBtn9),
          static_cast<QWidget*>(Form1->BitBtn10)})
        QVERIFY(!control->isEnabled());
    Form1->BitBtn11->click();
    QVERIFY(!Form1->Timer2->isActive());
    // A new deal with BitBtn1 keeps the clock off as well.
    Form1->BitBtn1->click();
    WaitForDeal();
    QVERIFY(!Form1->Timer2->isActive());
}

void TestSettings::resetRestartsTheClockFromZero() {
    // BitBtn9 drops the count from 37 to 0, and the clock runs from there once the panel closes.
    Form1->Flow().SetClockCount(37);
    Form1->BitBtn6->click();
    Form1->BitBtn9->click();
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->StatusBar1->text(), QStringLiteral("0"));
    Form1->BitBtn11->click();
    QVERIFY(Form1->Timer2->isActive());
    QCOMPARE(Form1->ProgressBar3->value(), 0);
}

void TestSettings::radioRoundTripMovesNothingButDeals() {
    Form1->BitBtn6->click();
    // Large and back to small before closing: closing still deals, but everything ends in the
    // small layout and LayoutChanged is cleared.
    Form1->RadioButton2->click();
    Form1->RadioButton1->click();
    QVERIFY(ClosingDeals());
    QCOMPARE(Form1->GameState.PictureOffset, 12);
    QCOMPARE(Form1->size(), QSize(640, 433));
    for (int card = 1; card <= kCardCount; ++card)
        QCOMPARE(Form1->GroupBox[card]->geometry(), QRect(SmallSlotPosition(card), kSmallSlotSize));
    QVERIFY(!Form1->GameState.LayoutChanged);
}

void TestSettings::layoutsPutEverySlotInItsPlace() {
    // Three rounds show that switching back and forth keeps putting every slot in place.
    for (int round = 0; round < 3; ++round) {
        ChooseLayout(Form1->RadioButton2);
        // Large layout: no picture offset, an 800x553 window and 100-pixel pictures. A 28-pixel
        // strip of Panel3 stays open and the clock bar is 680 wide, with StatusBar1 shown in place
        // of StatusBar2 and ProgressBar3 hidden.
        QCOMPARE(Form1->GameState.PictureOffset, 0);
        QCOMPARE(Form1->size(), QSize(800, 553));
        for (int card = 1; card <= kCardCount; ++card) {
            QCOMPARE(Form1->GroupBox[card]->geometry(),
                     QRect(LargeSlotPosition(card), kLargeSlotSize));
            QCOMPARE(Form1->Image[card]->size(), QSize(100, 100));
        }
        QCOMPARE(Form1->Panel3->height(), 28);
        QCOMPARE(Form1->ProgressBar2->width(), 680);
        QVERIFY(Form1->StatusBar1->isVisible());
        QVERIFY(!Form1->StatusBar2->isVisible());
        QVERIFY(!Form1->ProgressBar3->isVisible());

        ChooseLayout(Form1->RadioButton1);
        // Small layout: offset 12, a 640x433 window, 80-pixel pictures, Panel3 closed and a
        // 564-wide clock bar, with StatusBar2 and ProgressBar3 shown.
        QCOMPARE(Form1->GameState.PictureOffset, 12);
        QCOMPARE(Form1->size(), QSize(640, 433));
        for (int card = 1; card <= kCardCount; ++card) {
            QCOMPARE(Form1->GroupBox[card]->geometry(),
                     QRect(SmallSlotPosition(card), kSmallSlotSize));
            QCOMPARE(Form1->Image[card]->size(), QSize(80, 80));
        }
        QCOMPARE(Form1->Panel3->height(), 0);
        QCOMPARE(Form1->ProgressBar2->width(), 564);
        QVERIFY(!Form1->StatusBar1->isVisible());
        QVERIFY(Form1->StatusBar2->isVisible());
        QVERIFY(Form1->ProgressBar3->isVisible());
    }
}

void TestSettings::showAllWhileOpenLeavesTheClockStopped() {
    Form1->BitBtn6->click();
    // BitBtn2 is clicked while the panel holds the clock; closing the panel then leaves the clock
    // stopped.
    Form1->BitBtn2->click();
    Form1->BitBtn11->click();
    QVERIFY(!Form1->Timer2->isActive());
}

void TestSettings::aboutBoxWhileOpenLeavesTheClockToThePanel() {
    Form1->BitBtn6->click();
    // The about box is closed from here; the clock must still be stopped afterwards, because the
    // panel is still open.
    m_game->answers.Then([](QWidget* about) {
        QCOMPARE(about, OmForm);
        OmForm->BitBtn1->click();
    });
    Form1->BitBtn3->click();
    m_game->WaitUntilSettled();
    QVERIFY2(!Form1->Timer2->isActive(), "the panel still holds the clock");
    Form1->BitBtn11->click();
    QVERIFY2(Form1->Timer2->isActive(), "the clock ran when the panel opened");
}

void TestSettings::quitDialogEnterMeansNo() {
    Form1->Flow().SetClockCount(12);
    // The handler checks that the clock is paused inside the dialog, then presses Enter on
    // whatever has the focus, which must answer no.
    m_game->answers.Then([](QWidget* dialog) {
        QCOMPARE(dialog, AfslutForm);
        QVERIFY(!Form1->Timer2->isActive());
        QTest::keyClick(AfslutForm->focusWidget(), Qt::Key_Return);
    });
    Form1->BitBtn4->click();
    m_game->WaitUntilSettled();
    QVERIFY(!Form1->GameState.QuitConfirmed);
    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->Timer2->isActive());
    // The count of 12 is kept; the dialog does not reset it.
    QCOMPARE(Form1->ProgressBar2->value(), 12);
}

void TestSettings::quitDialogEscapeMeansNo() {
    Form1->Flow().SetClockCount(12);
    // Set beforehand, so the test shows that Escape clears it.
    Form1->GameState.QuitConfirmed = true;
    m_game->answers.Then([](QWidget* dialog) {
        QCOMPARE(dialog, AfslutForm);
        QTest::keyClick(AfslutForm->focusWidget(), Qt::Key_Escape);
    });
    Form1->BitBtn4->click();
    m_game->WaitUntilSettled();
    QVERIFY(!Form1->GameState.QuitConfirmed);
    QVERIFY(!AfslutForm->isVisible());
    QVERIFY(Form1->isVisible());
    QVERIFY(Form1->Timer2->isActive());
    QCOMPARE(Form1->ProgressBar2->value(), 12);
}

void TestSettings::quitDialogYesEndsTheProgram() {
    // Button2 answers yes; the window is then hidden and the clock stopped.
    m_game->answers.Then([](QWidget*) { AfslutForm->Button2->click(); });
    Form1->BitBtn4->click();
    m_game->WaitUntilSettled();
    QVERIFY(Form1->GameState.QuitConfirmed);
    QVERIFY(!Form1->isVisible());
    QVERIFY(!Form1->Timer2->isActive());
}

void TestSettings::aboutBoxPausesTheClock() {
    bool pausedMeanwhile = false;
    m_game->answers.Then([&](QWidget*) {
        // Read inside the handler, since the clock runs again once the box closes.
        pausedMeanwhile = !Form1->Timer2->isActive();
        QTest::keyClick(OmForm->BitBtn1, Qt::Key_Return);
    });
    Form1->BitBtn3->click();
    m_game->WaitUntilSettled();
    QVERIFY(pausedMeanwhile);
    QVERIFY(Form1->Timer2->isActive());
}

QTEST_MAIN(TestSettings)
#include "test_settings.moc"
