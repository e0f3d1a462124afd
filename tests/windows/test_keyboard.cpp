/*
 * Plays a memory game's main window by keyboard alone under Qt Test and checks the card grid, the
 * Tab order, the settings panel, the Ctrl+N and Ctrl+Q shortcuts, the quit dialog and the
 * tooltips. Each test gets a fresh GameUnderTest from init, starts it with a series, then gives
 * the main window the focus back itself. Dialogs are handled by callbacks queued with
 * answers.Then, one per dialog in the order they open. Helpers in the anonymous namespace send
 * each key to whatever widget holds the focus at that moment, so a key follows the focus that
 * earlier keys moved.
 */
#include "windows/WindowTestKit.h"

#include "dialogs/forlad.h"
#include "game/vend.h"
#include "platform/CardSlot.h"
#include "scores/TopListBox.h"
#include "scores/navn.h"
#include "scores/score.h"

#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// The window manager gives the focus back to the main window when a modal window closes; the
// offscreen platform has none, so the tests do it.
void ActivateMainWindow() {
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
}

QWidget* Focused() {
    // May be null when no widget of the application has the focus.
    return QApplication::focusWidget();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = Focused();
    // QVERIFY2 returns from this helper only; the failure is still recorded against the running
    // test.
    QVERIFY2(target, "nothing has the focus");
    QTest::keyClick(target, key, modifiers);
}

int FocusedCard() {
    // GroupBox is indexed from 1 to kCardCount; 0 comes back when the focus is off the board or
    // nowhere.
    for (int card = 1; card <= kCardCount; ++card) {
        if (Focused() == Form1->GroupBox[card])
            return card;
    }
    return 0;
}

// Moves the focus over the board with arrow keys only, row first, then column.
void GoToCard(int card) {
    // Capped at 10 steps so an arrow that fails to move cannot loop forever; the QCOMPARE after
    // the loop reports where the focus stopped.
    for (int step = 0; FocusedCard() != card && step < 10; ++step) {
        const int from = FocusedCard();
        // Focus off the board gives 0, and there is no row to steer from.
        QVERIFY2(from != 0, "no card has the focus");
        if (SlotRow(from) != SlotRow(card))
            Press(SlotRow(from) < SlotRow(card) ? Qt::Key_Down : Qt::Key_Up);
        else
            Press(SlotColumn(from) < SlotColumn(card) ? Qt::Key_Right : Qt::Key_Left);
    }
    QCOMPARE(FocusedCard(), card);
}

void TurnByKeys(int card) {
    GoToCard(card);
    // Space on a focused card turns it.
    Press(Qt::Key_Space);
}

bool FaceUp(int card) {
    return Form1->GroupBox[card]->FaceUp();
}

bool InsideSettingsPanel(const QWidget* widget) {
    // isAncestorOf is false for Panel3 itself and for a null widget, so only widgets inside the
    // panel count.
    return widget && Form1->Panel3->isAncestorOf(widget);
}

// The frame of a slot at its left edge, half-way down: the highlight colour when it shows.
bool ShowsFocusFrame(int card) {
    CardSlot* slot = Form1->GroupBox[card];
    // The slot is rendered at call time, so the pixel reflects its focus state right now.
    const QImage look = slot->grab().toImage();
    return look.pixelColor(0, look.height() / 2) == slot->palette().color(QPalette::Highlight);
}

} // namespace

// QTest runs each private slot as a test; every slot ending in _data supplies the rows for the
// slot of the same name.
class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aWholeGameByKeysOnly();
    void aDealPutsTheFocusOnTheFirstCard();
    void arrowsMoveOverTheGrid_data();
    void arrowsMoveOverTheGrid();
    void spaceDuringATurnBackDoesNothing_data();
    void spaceDuringATurnBackDoesNothing();
    void focusFrameShowsForTheKeyboardOnly();
    void tabVisitsToolBarAndBoardButNeverTheClosedPanel_data();
    void tabVisitsToolBarAndBoardButNeverTheClosedPanel();
    void settingsPanelTakesAndGivesBackTheFocus();
    void controlNDealsWhenTheNewGameButtonIsEnabled();
    void controlQAsksBeforeQuitting();
    void quitDialogOpensOnNejEveryTime();
    void tooltipsShowTheShortcuts_data();
    void tooltipsShowTheShortcuts();

private:
    // Built anew in init and destroyed in cleanup, so no game state carries from one test to the
    // next.
    std::unique_ptr<GameUnderTest> m_game;
};

void TestKeyboard::init() {
    m_game = std::make_unique<GameUnderTest>();
}

void TestKeyboard::cleanup() {
    // The check runs before the reset so the failure message can still list every entry left in
    // answers.Unanswered.
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestKeyboard::aWholeGameByKeysOnly() {
    m_game->folder.AddSeries("Dyr");
    // "Vælg" is the chooser's default button: Enter chooses the selected series.
    m_game->answers.Then([](QWidget* chooser) { QTest::keyClick(chooser, Qt::Key_Return); });
    m_game->Activate();
    ActivateMainWindow();
    // The chosen series is stored upper-case: "Dyr" becomes "DYR".
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("DYR"));
    QCOMPARE(FocusedCard(), 1);
    // A short delay lets the mismatched pair turn back within QTRY_VERIFY's polling time.
    Form1->Timer1->setInterval(30);

    // A mismatch first: both turn back, and the keys play on.
    const int a = CardsOfPicture(1).first;
    // Cards of two different pictures, so they never match.
    const int b = CardsOfPicture(2).second;
    TurnByKeys(a);
    TurnByKeys(b);
    QVERIFY(FaceUp(a) && FaceUp(b));
    QTRY_VERIFY(!FaceUp(a) && !FaceUp(b));

    // Captured by reference; the first answer queued here fills it from the message box.
    QString message;
    m_game->answers.Then([&](QWidget* box) {
        message = qobject_cast<QMessageBox*>(box)->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // Queued second, so it handles the name dialog that follows the message box.
    m_game->answers.Then([](QWidget* nameDialog) {
        QCOMPARE(nameDialog, NavnForm);
        QTest::keyClicks(NavnForm->Edit1, QStringLiteral("Ida"));
        QTest::keyClick(NavnForm->Edit1, Qt::Key_Return);
        // The save runs on a worker; the dialog closes when it is done.
        QTRY_VERIFY(!NavnForm->Saving());
    });
    // Twelve pictures with two cards each cover the whole board.
    for (int picture = 1; picture <= 12; ++picture) {
        const auto [first, second] = CardsOfPicture(picture);
        TurnByKeys(first);
        TurnByKeys(second);
    }
    // Lets both queued dialogs open and close before the results are read.
    m_game->WaitUntilSettled();

    QCOMPARE(Form1->GameState.PairsFound, 12);
    // Only the prefix is checked; the time after it varies from run to run.
    QVERIFY(message.startsWith(QStringLiteral("Bravo... Tid: ")));
    QVERIFY(ScoreForm->ListBox1->Lines().join(u'\n').contains(QStringLiteral("Ida")));
}

void TestKeyboard::aDealPutsTheFocusOnTheFirstCard() {
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    QCOMPARE(FocusedCard(), 1);
    // Moving the focus away first shows that the deal itself puts it back on card 1.
    Form1->GroupBox[17]->setFocus();
    Form1->BitBtn1->click();
    WaitForDeal();
    QCOMPARE(FocusedCard(), 1);
}

void TestKeyboard::arrowsMoveOverTheGrid_data() {
    // Keys are stored as int and cast back to Qt::Key in the test. Corner rows expect the focus to
    // stay where it is; in these rows the sixth column holds cards 21 to 24.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("top-left corner, left") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("top-left corner, up") << 1 << int(Qt::Key_Up) << 1;
    QTest::newRow("first row into the sixth column") << 5 << int(Qt::Key_Right) << 21;
    QTest::newRow("sixth column back") << 22 << int(Qt::Key_Left) << 10;
    QTest::newRow("top-right corner, right") << 21 << int(Qt::Key_Right) << 21;
    QTest::newRow("top-right corner, up") << 21 << int(Qt::Key_Up) << 21;
    QTest::newRow("down the sixth column") << 23 << int(Qt::Key_Down) << 24;
    QTest::newRow("bottom-right corner, down") << 24 << int(Qt::Key_Down) << 24;
    QTest::newRow("bottom-right corner, right") << 24 << int(Qt::Key_Right) << 24;
    QTest::newRow("bottom-left corner, left") << 16 << int(Qt::Key_Left) << 16;
    QTest::newRow("bottom-left corner, down") << 16 << int(Qt::Key_Down) << 16;
    QTest::newRow("bottom row, up") << 18 << int(Qt::Key_Up) << 13;
}

// Every target is turned face up first: face-up cards take the focus as well.
void TestKeyboard::arrowsMoveOverTheGrid() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    Form1->GroupBoxClick(to);
    QVERIFY(FaceUp(to));
    // Focus is set directly, not by GoToCard, so only the one key under test is pressed.
    Form1->GroupBox[from]->setFocus();
    Press(Qt::Key(key));
    QCOMPARE(FocusedCard(), to);
}

void TestKeyboard::spaceDuringATurnBackDoesNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("enter") << int(Qt::Key_Return);
}

void TestKeyboard::spaceDuringATurnBackDoesNothing() {
    QFETCH(int, key);
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    // Long enough that the delay cannot run out during the test.
    Form1->Timer1->setInterval(60000);
    const int a = CardsOfPicture(1).first;
    const int b = CardsOfPicture(2).second;
    const int third = CardsOfPicture(3).first;
    TurnByKeys(a);
    TurnByKeys(b);
    // An active timer means the mismatched pair is still waiting to turn back.
    QVERIFY(Form1->Timer1->isActive());

    GoToCard(third);
    Press(Qt::Key(key));
    QVERIFY(!FaceUp(third));
    // FirstPick at 0 shows the key picked no card.
    QCOMPARE(Form1->GameState.FirstPick, 0);
    // Stopped so the long delay cannot fire after the test ends.
    Form1->Timer1->stop();
}

void TestKeyboard::focusFrameShowsForTheKeyboardOnly() {
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    // The key clicks its button a moment later, as a button's key does.
    Press(Qt::Key_N, Qt::ControlModifier);
    // QTRY because the click, and so the deal, arrives a moment after the key.
    QTRY_VERIFY2(ShowsFocusFrame(1), "a deal started by the keyboard shows it");
    Press(Qt::Key_Right);
    QVERIFY(ShowsFocusFrame(2));
    QVERIFY(!ShowsFocusFrame(1));
    Press(Qt::Key_Space);
    QVERIFY2(FaceUp(2) && ShowsFocusFrame(2), "a face-up card shows the frame too");

    // A mouse click moves the focus without showing the frame.
    ClickCard(8);
    QCOMPARE(FocusedCard(), 8);
    QVERIFY2(!ShowsFocusFrame(8), "a click leaves no frame");
    QVERIFY(!ShowsFocusFrame(2));
    Press(Qt::Key_Left);
    QVERIFY(ShowsFocusFrame(7));

    // A real mouse click, unlike click(), so the deal counts as started by the mouse.
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    QCOMPARE(FocusedCard(), 1);
    QVERIFY2(!ShowsFocusFrame(1), "a deal started by the mouse shows no frame");
    // The same shortcut on the same card must now bring the frame back.
    Press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY2(ShowsFocusFrame(1), "the same card, now by the keyboard");
    QCOMPARE(FocusedCard(), 1);
}

void TestKeyboard::tabVisitsToolBarAndBoardButNeverTheClosedPanel_data() {
    // large picks the large layout; panelOpenedBefore opens and closes the settings panel before
    // Tab is tested.
    QTest::addColumn<bool>("large");
    QTest::addColumn<bool>("panelOpenedBefore");
    QTest::newRow("small layout") << false << false;
    QTest::newRow("small layout, panel opened and closed") << false << true;
    QTest::newRow("large layout, its panel strip showing") << true << true;
}

void TestKeyboard::tabVisitsToolBarAndBoardButNeverTheClosedPanel() {
    QFETCH(bool, large);
    QFETCH(bool, panelOpenedBefore);
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    if (panelOpenedBefore) {
        // BitBtn6 opens the panel, RadioButton2 switches to the large layout and BitBtn11 closes
        // it; afterwards only the large layout leaves a 28-pixel strip.
        Form1->BitBtn6->click();
        if (large)
            Form1->RadioButton2->click();
        Form1->BitBtn11->click();
        QCOMPARE(Form1->Panel3->height(), large ? 28 : 0);
    }
    Form1->GroupBox[9]->setFocus();

    // Card 9 is the only card expected: the board appears to be one stop, with arrows moving
    // inside it.
    const QList<QWidget*> expected{Form1->GroupBox[9], Form1->BitBtn1, Form1->BitBtn2,
                                   Form1->BitBtn14,    Form1->BitBtn6, Form1->BitBtn12,
                                   Form1->BitBtn13,    Form1->BitBtn3, Form1->BitBtn4};
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QList<QWidget*> stops;
        // Twice the stop count, so the cycle goes round at least once and every stop is reached.
        for (int press = 0; press < 2 * expected.size(); ++press) {
            Press(key);
            QVERIFY2(!InsideSettingsPanel(Focused()),
                     qPrintable(Focused()->metaObject()->className()));
            // Repeat visits are skipped; both lists are then sorted by pointer, so only the set of
            // stops is compared, not their order.
            if (!stops.contains(Focused()))
                stops.append(Focused());
        }
        std::sort(stops.begin(), stops.end());
        QList<QWidget*> sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        QCOMPARE(stops, sortedExpected);
    }
    // Tabbing through changed no setting: the sliders keep 50 and 100 and the layout matches the
    // row.
    QCOMPARE(Form1->TrackBar1->value(), 50);
    QCOMPARE(Form1->TrackBar2->value(), 100);
    QVERIFY(Form1->RadioButton1->isChecked() != large);
}

void TestKeyboard::settingsPanelTakesAndGivesBackTheFocus() {
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    GoToCard(8);
    // From the card to the tool bar's settings button, as a player on the keyboard goes.
    for (int press = 0; press < 20 && Focused() != Form1->BitBtn6; ++press)
        Press(Qt::Key_Backtab);
    // Space presses the focused settings button, which opens the 180-pixel panel and moves the
    // focus to TrackBar1.
    Press(Qt::Key_Space);
    QCOMPARE(Form1->Panel3->height(), 180);
    QCOMPARE(Focused(), Form1->TrackBar1);
    // End puts the slider at its maximum, 100 here.
    Press(Qt::Key_End);
    QCOMPARE(Form1->TrackBar1->value(), 100);

    // Tab walks the open panel, to its closing button.
    for (int press = 0; press < 20 && Focused() != Form1->BitBtn11; ++press)
        Press(Qt::Key_Tab);
    QCOMPARE(Focused(), Form1->BitBtn11);
    Press(Qt::Key_Space);
    QCOMPARE(Form1->Panel3->height(), 0);
    // Closing the panel gives the focus back to card 8, the card that held it before.
    QCOMPARE(FocusedCard(), 8);
}

void TestKeyboard::controlNDealsWhenTheNewGameButtonIsEnabled() {
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    // Card 1 has the focus after the deal, so Space turns it; Right then moves to card 2.
    Press(Qt::Key_Space);
    QVERIFY(FaceUp(1));
    Press(Qt::Key_Right);

    Press(Qt::Key_N, Qt::ControlModifier);
    QTRY_VERIFY(!FaceUp(1));
    WaitForDeal();
    // The deal brings the focus back to card 1 even though card 2 held it.
    QCOMPARE(FocusedCard(), 1);

    // While the settings panel is open the new-game button is disabled, and so is its key.
    Press(Qt::Key_Space);
    Form1->BitBtn6->click();
    QVERIFY(!Form1->BitBtn1->isEnabled());
    Press(Qt::Key_N, Qt::ControlModifier);
    // isDown would be true while an animated click from the shortcut was pending.
    QVERIFY2(!Form1->BitBtn1->isDown(), "no click on its way");
    // Lets any queued click run before the last check.
    QCoreApplication::processEvents();
    // Card 1 still face up shows no deal took place.
    QVERIFY(FaceUp(1));
}

void TestKeyboard::controlQAsksBeforeQuitting() {
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    m_game->answers.Then([](QWidget* dialog) {
        QCOMPARE(dialog, AfslutForm);
        // "Nej" is the default button.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    Press(Qt::Key_Q, Qt::ControlModifier);
    m_game->WaitUntilSettled();
    // Answering with Return leaves the window open and QuitConfirmed unset.
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form1->GameState.QuitConfirmed);
    // The modal dialog has closed, so the main window needs the focus again.
    ActivateMainWindow();

    m_game->answers.Then([](QWidget* dialog) {
        QCOMPARE(dialog, AfslutForm);
        // Tab moves from the default button to Button2, and Space presses it.
        QTest::keyClick(AfslutForm->focusWidget(), Qt::Key_Tab);
        QCOMPARE(AfslutForm->focusWidget(), AfslutForm->Button2);
        QTest::keyClick(AfslutForm->Button2, Qt::Key_Space);
    });
    Press(Qt::Key_Q, Qt::ControlModifier);
    m_game->WaitUntilSettled();
    QVERIFY(Form1->GameState.QuitConfirmed);
    // This time the quit is confirmed and the main window is hidden.
    QVERIFY(!Form1->isVisible());
}

// The dialog that closed last on "Ja" (say a closed program window came back) or that a
// player left by Tab opens on "Nej" all the same.
void TestKeyboard::quitDialogOpensOnNejEveryTime() {
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    // Two showings: in each, Button2 gets the focus by Tab before Button1Click closes the dialog,
    // yet the next one must still open with the focus on Button1.
    for (int showing = 0; showing < 2; ++showing) {
        QWidget* focusAtOpening = nullptr;
        m_game->answers.Then([&](QWidget* dialog) {
            QCOMPARE(dialog, AfslutForm);
            focusAtOpening = AfslutForm->focusWidget();
            AfslutForm->Button2->setFocus(Qt::TabFocusReason);
            AfslutForm->Button1Click();
        });
        Press(Qt::Key_Q, Qt::ControlModifier);
        m_game->WaitUntilSettled();
        QCOMPARE(focusAtOpening, AfslutForm->Button1);
        // Button1Click leaves the program running, so the loop can open the dialog again.
        QVERIFY(Form1->isVisible());
        ActivateMainWindow();
    }
}

void TestKeyboard::tooltipsShowTheShortcuts_data() {
    QTest::addColumn<bool>("quit");
    QTest::addColumn<QString>("tip");
    QTest::newRow("new game") << false << "Bland billederne og start nyt spil (Ctrl+N)";
    QTest::newRow("quit") << true << "Afslut Kavoli (Ctrl+Q)";
}

void TestKeyboard::tooltipsShowTheShortcuts() {
    QFETCH(bool, quit);
    QFETCH(QString, tip);
    m_game->ActivateWithSeries("Dyr");
    ActivateMainWindow();
    QPushButton* button = quit ? Form1->BitBtn4 : Form1->BitBtn1;
    const QPoint middle = button->rect().center();
    // A ToolTip help event at the button's centre; sendEvent delivers it at once, so
    // QToolTip::text can be read straight after.
    QHelpEvent help(QEvent::ToolTip, middle, button->mapToGlobal(middle));
    QApplication::sendEvent(button, &help);
    QCOMPARE(QToolTip::text(), tip);
    // Hidden so the tip does not carry over into the next row.
    QToolTip::hideText();
}

// QTEST_MAIN creates the QApplication and runs every test slot; the moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
