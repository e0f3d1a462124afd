/*
 * Checks what a screen reader learns from the game's windows through Qt's accessibility
 * interfaces: the names and roles of controls, card names that follow turns, pairs and the end of
 * a game, and presses made through the accessible press action. Each test builds a fresh
 * GameUnderTest in init. In cleanup it fails if any modal window opened without a queued answer,
 * then drops the game. Most tests first deal the series "Dyr" with ActivateWithSeries, then drive
 * Form1 by clicks, keys, timer slots or accessible actions and read the names back. The helpers
 * build an expected card name from the card's reading-order number and its spoken place, so the
 * tests follow SlotInReadingOrder and SpokenCardPlace.
 */
#include "windows/WindowTestKit.h"

#include "dialogs/Om.h"
#include "dialogs/forlad.h"
#include "game/GameFlow.h"
#include "game/SlotLayout.h"
#include "game/SpokenWords.h"
#include "game/vend.h"
#include "platform/CardSlot.h"
#include "series/SeriesFolders.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

// Returns a marker text when Qt gives no accessible interface, so a comparison fails with a
// readable value instead of dereferencing null.
QString NameOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(not accessible)");
}

// `card` is the designer number 1..24 that indexes Form1's GroupBox array; the name comes from
// that slot's accessible interface.
QString CardName(int card) {
    return NameOf(Form1->GroupBox[card]);
}

// "Kort 8" for card 7: cards are numbered for the ear as one reads the board.
QString Spoken(int card) {
    return QStringLiteral("Kort %1").arg(SlotInReadingOrder(card));
}

// "Kort 8: skjult, række 2, kolonne 2": the card's state, then where it lies.
QString Named(int card, const QString& state) {
    return Spoken(card) + QStringLiteral(": ") + state + QStringLiteral(", ") +
           SpokenCardPlace(SlotInReadingOrder(card));
}

// Presses the control as an assistive tool would, through the accessible press action and not
// through a mouse event. A failed check marks the test failed and returns from this helper only.
void PressAsAScreenReader(QWidget* control) {
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(control)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
}

// Maps the keys used in the data rows to widgets, building the table on each call so that it reads
// Form1's widgets as they are at that moment.
QWidget* ControlNamed(const QString& name) {
    const QHash<QString, QWidget*> controls{
        {"BitBtn1", Form1->BitBtn1},           {"BitBtn2", Form1->BitBtn2},
        {"BitBtn14", Form1->BitBtn14},         {"BitBtn6", Form1->BitBtn6},
        {"BitBtn12", Form1->BitBtn12},         {"BitBtn13", Form1->BitBtn13},
        {"BitBtn3", Form1->BitBtn3},           {"BitBtn4", Form1->BitBtn4},
        {"BitBtn5", Form1->BitBtn5},           {"BitBtn8", Form1->BitBtn8},
        {"BitBtn9", Form1->BitBtn9},           {"BitBtn10", Form1->BitBtn10},
        {"BitBtn11", Form1->BitBtn11},         {"TrackBar1", Form1->TrackBar1},
        {"TrackBar2", Form1->TrackBar2},       {"RadioButton1", Form1->RadioButton1},
        {"RadioButton2", Form1->RadioButton2}, {"StatusBar1", Form1->StatusBar1},
        {"CheckBox1", Form1->CheckBox1},       {"StatusBar2", Form1->StatusBar2},
        {"GroupBox7", Form1->GroupBox[7]},     {"ProgressBar2", Form1->ProgressBar2},
        {"ProgressBar3", Form1->ProgressBar3},
    };
    // An unknown key gives a null pointer, which the callers check with QVERIFY.
    return controls.value(name);
}

} // namespace

// Each private slot is a test function run by Qt Test; a slot ending in _data supplies the rows
// for the test of the same name.
class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsAreNamed_data();
    void controlsAreNamed();
    void musicOffButtonIsNamedAfterItsChangingHint();
    void clockCounterSaysTheTime();
    void cardNamesFollowTheTurns();
    void cardsAreNumberedAsTheBoardIsRead();
    void cardsShownAtTheEndAreNotCalledFound_data();
    void cardsShownAtTheEndAreNotCalledFound();
    void clockOffButtonStaysPressedWhileTheClockIsOff();
    void pressesWhileAModalWindowIsOpenDoNothing_data();
    void pressesWhileAModalWindowIsOpenDoNothing();
    void aPressThatEndsTheGameIsAnsweredBeforeTheResult();
    void theFocusedCardTurnsByItsKey();
    void aScreenReaderPressesACardAsAClickDoes();
    void pictureNamesComeFromTheSeriesFolder_data();
    void pictureNamesComeFromTheSeriesFolder();

private:
    // Created anew in init and dropped in cleanup, so no test sees another test's windows or
    // program folder.
    std::unique_ptr<GameUnderTest> m_game;
};

void TestAccessibility::init() {
    m_game = std::make_unique<GameUnderTest>();
}

void TestAccessibility::cleanup() {
    // Lists the modal windows that opened without a queued answer; ModalAnswers closed them so the
    // test could not hang, and they are reported here.
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestAccessibility::controlsAreNamed_data() {
    // The role is stored as an int so that QFETCH can read it without registering
    // QAccessible::Role as a metatype.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // The role expected by most rows; the rows with other roles spell theirs out.
    const int button = QAccessible::Button;
    QTest::newRow("new game") << "BitBtn1"
                              << "Bland billederne og start nyt spil" << button;
    QTest::newRow("show all") << "BitBtn2"
                              << "Vis alle billederne nu" << button;
    QTest::newRow("music on") << "BitBtn14"
                              << "Musik" << button;
    QTest::newRow("settings") << "BitBtn6"
                              << "Indstillinger" << button;
    QTest::newRow("series") << "BitBtn12"
                            << "Vælg billedeserie" << button;
    QTest::newRow("high scores") << "BitBtn13"
                                 << "De bedste Kavoli'er" << button;
    QTest::newRow("about") << "BitBtn3"
                           << "Om Kavoli" << button;
    QTest::newRow("quit") << "BitBtn4"
                          << "Afslut Kavoli" << button;
    QTest::newRow("speed as it was") << "BitBtn5"
                                     << "Sæt hastigheden som den var" << button;
    // A button that stays pressed: Qt tells a screen reader of it as checkable and checked.
    QTest::newRow("clock off") << "BitBtn8"
                               << "Slå tiden fra" << int(QAccessible::CheckBox);
    QTest::newRow("reset clock") << "BitBtn9"
                                 << "Nulstil tiden" << button;
    QTest::newRow("difficulty as it was") << "BitBtn10"
                                          << "Sæt sværhedsgraden som den var" << button;
    QTest::newRow("close panel") << "BitBtn11"
                                 << "Tryk her når du er færdig med at indstille" << button;
    // The sliders say what their positions mean, in the scale and words the screen shows.
    QTest::newRow("speed") << "TrackBar1"
                           << "Billedhastighed mellem, 1 sekund" << int(QAccessible::Slider);
    QTest::newRow("difficulty") << "TrackBar2"
                                << "Sværhedsgrad 1 af 4, fra Øvede 0 til Begynder 4"
                                << int(QAccessible::Slider);
    QTest::newRow("sounds") << "CheckBox1"
                            << "Lyde" << int(QAccessible::CheckBox);
    QTest::newRow("640x480") << "RadioButton1"
                             << "Skærm: 640x480" << int(QAccessible::RadioButton);
    QTest::newRow("800x600") << "RadioButton2"
                             << "Skærm: 800x600" << int(QAccessible::RadioButton);
    QTest::newRow("clock, small layout") << "StatusBar2"
                                         << "Tid: 0 af 100" << int(QAccessible::StaticText);
    QTest::newRow("clock, large layout") << "StatusBar1"
                                         << "Tid: 0 af 100" << int(QAccessible::StaticText);
    // Card 7 by designer number is spoken as Kort 8, in row 2, column 2, because cards are
    // numbered as the board is read.
    QTest::newRow("card, numbered as read") << "GroupBox7"
                                            << "Kort 8: skjult, række 2, kolonne 2" << button;
    QTest::newRow("clock bar, small layout") << "ProgressBar3"
                                             << "Tid" << int(QAccessible::ProgressBar);
    QTest::newRow("clock bar, large layout") << "ProgressBar2"
                                             << "Tid" << int(QAccessible::ProgressBar);
}

void TestAccessibility::controlsAreNamed() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    // Every row deals the series first, so the clock names show the start value 0 of 100 and card
    // 7 is hidden.
    m_game->ActivateWithSeries("Dyr");
    QWidget* widget = ControlNamed(control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
}

// Only Create is called, so BitBtn7 has no tooltip yet and therefore no name; its name then
// follows the tooltip text as it is set.
void TestAccessibility::musicOffButtonIsNamedAfterItsChangingHint() {
    m_game->Create();
    QCOMPARE(NameOf(Form1->BitBtn7), QString());
    Form1->BitBtn7->setToolTip(QStringLiteral("Nu spiller: mus3.mid"));
    QCOMPARE(NameOf(Form1->BitBtn7), QStringLiteral("Nu spiller: mus3.mid"));
}

void TestAccessibility::clockCounterSaysTheTime() {
    m_game->ActivateWithSeries("Dyr");
    // Stopping Timer2 keeps its own ticks from moving the count between the hand-made tick and the
    // checks: count 11 plus one call of Timer2Timer gives "Tid: 12 af 100" on both layouts.
    Form1->Timer2->stop();
    Form1->Flow().SetClockCount(11);
    Form1->Timer2Timer();
    QCOMPARE(NameOf(Form1->StatusBar2), QStringLiteral("Tid: 12 af 100"));
    QCOMPARE(NameOf(Form1->StatusBar1), QStringLiteral("Tid: 12 af 100"));
}

void TestAccessibility::cardNamesFollowTheTurns() {
    m_game->ActivateWithSeries("Dyr");
    // 30 ms makes the turn-back of the mismatch below happen well inside QTRY_COMPARE's wait.
    Form1->Timer1->setInterval(30);
    // a and b carry picture 4; `other` is the 13..24 card of picture 9, kept for the mismatch.
    const auto [a, b] = CardsOfPicture(4);
    const int other = CardsOfPicture(9).second;
    // Both checks name the card by its reading-order number, and a hidden card's state is
    // "skjult".
    QCOMPARE(CardName(a), Named(a, "skjult"));

    ClickCard(a);
    QCOMPARE(CardName(a), Named(a, "billede 4"));
    QCOMPARE(CardName(b), Named(b, "skjult"));
    ClickCard(b);
    QCOMPARE(CardName(a), Named(a, "billede 4, fundet"));
    QCOMPARE(CardName(b), Named(b, "billede 4, fundet"));

    // A mismatch: named by picture while it shows, hidden again after.
    const int c = CardsOfPicture(1).first;
    // Pictures 1 and 9 do not match: both cards are named by their picture while Timer1 runs, and
    // both are "skjult" again once it has turned them back.
    ClickCard(c);
    ClickCard(other);
    QCOMPARE(CardName(c), Named(c, "billede 1"));
    QCOMPARE(CardName(other), Named(other, "billede 9"));
    QTRY_COMPARE(CardName(other), Named(other, "skjult"));
    QCOMPARE(CardName(c), Named(c, "skjult"));
    // The pair found earlier keeps "fundet" through the mismatch.
    QCOMPARE(CardName(a), Named(a, "billede 4, fundet"));
}

// Read row by row as the slots lie on screen, the cards are Kort 1 to Kort 24: right of the
// fifth card of a row comes the sixth of the same row, whatever its designer number.
void TestAccessibility::cardsAreNumberedAsTheBoardIsRead() {
    m_game->ActivateWithSeries("Dyr");
    QList<CardSlot*> board;
    for (int card = 1; card <= kCardCount; ++card)
        board << Form1->GroupBox[card];
    // Slots whose tops lie more than 20 pixels apart are ordered by top and the others by left
    // edge; for example, tops of 100 and 101 count as one row and compare by x.
    std::sort(board.begin(), board.end(), [](const CardSlot* one, const CardSlot* other) {
        const QPoint a = one->mapTo(Form1, QPoint());
        const QPoint b = other->mapTo(Form1, QPoint());
        // Tops differ by a pixel or two within a row, by a slot between rows.
        return std::abs(a.y() - b.y()) > 20 ? a.y() < b.y() : a.x() < b.x();
    });
    // The place-th slot on screen must be named Kort place, hidden, with the spoken place for that
    // number.
    for (int place = 1; place <= kCardCount; ++place)
        QCOMPARE(NameOf(board[place - 1]),
                 QStringLiteral("Kort %1: skjult, ").arg(place) + SpokenCardPlace(place));
}

void TestAccessibility::cardsShownAtTheEndAreNotCalledFound_data() {
    // byTime chooses how the game ends: by the clock running out or by the show-all button.
    QTest::addColumn<bool>("byTime");
    QTest::newRow("show all") << false;
    QTest::newRow("time up") << true;
}

// Only the pairs the player found are "fundet"; the rest say what they show.
void TestAccessibility::cardsShownAtTheEndAreNotCalledFound() {
    QFETCH(bool, byTime);
    m_game->ActivateWithSeries("Dyr");
    const auto [a, b] = CardsOfPicture(4);
    ClickCard(a);
    ClickCard(b);
    if (byTime) {
        m_game->answers.Then(CloseMessage());
        // Count 99 plus one tick reaches the 100 that the clock counts to, which ends the game and
        // opens the result message that CloseMessage answers.
        Form1->Flow().SetClockCount(99);
        Form1->Timer2Timer();
        m_game->WaitUntilSettled();
    } else {
        Form1->BitBtn2->click();
    }
    // Every card is shown either way, so PairsFound reaches 12, yet only picture 4, found by the
    // player, is called "fundet".
    QCOMPARE(Form1->GameState.PairsFound, 12);
    QCOMPARE(CardName(a), Named(a, "billede 4, fundet"));
    QCOMPARE(CardName(b), Named(b, "billede 4, fundet"));
    // Pictures 1, 9 and 12 are a sample of the pairs the player did not find.
    for (int picture : {1, 9, 12}) {
        const auto [c, d] = CardsOfPicture(picture);
        QCOMPARE(CardName(c), Named(c, QStringLiteral("billede %1").arg(picture)));
        QCOMPARE(CardName(d), Named(d, QStringLiteral("billede %1").arg(picture)));
    }
}

void TestAccessibility::clockOffButtonStaysPressedWhileTheClockIsOff() {
    m_game->ActivateWithSeries("Dyr");
    // BitBtn6 opens the settings panel, where the clock-off button lies.
    Form1->BitBtn6->click();
    QAbstractButton* clockOff = Form1->BitBtn8;
    // The look of the button before the press, compared after it to check that it shows pressed.
    const QImage up = clockOff->grab().toImage();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(clockOff);
    QVERIFY(accessible->state().checkable);
    QVERIFY(!accessible->state().checked);

    clockOff->click();
    QVERIFY(Form1->GameState.ClockOff);
    QVERIFY(clockOff->isChecked());
    QVERIFY2(accessible->state().checked, "a screen reader hears it pressed");
    QVERIFY2(clockOff->grab().toImage() != up, "it looks pressed in");
    // With the clock off, the difficulty slider is disabled.
    QVERIFY(!Form1->TrackBar2->isEnabled());
    Form1->BitBtn11->click();
    QVERIFY2(!Form1->Timer2->isActive(), "the clock stays off when the panel closes");

    // The panel is opened again for the second press; closing it with the clock back on restarts
    // Timer2 with its bar at 0.
    Form1->BitBtn6->click();
    clockOff->click();
    QVERIFY(!Form1->GameState.ClockOff);
    QVERIFY(!clockOff->isChecked());
    QVERIFY(!accessible->state().checked);
    QVERIFY(Form1->TrackBar2->isEnabled());
    Form1->BitBtn11->click();
    QVERIFY2(Form1->Timer2->isActive(), "the clock runs again, from 0");
    QCOMPARE(Form1->ProgressBar2->value(), 0);
}

void TestAccessibility::pressesWhileAModalWindowIsOpenDoNothing_data() {
    QTest::addColumn<QString>("pressed");
    QTest::newRow("a card") << "card";
    QTest::newRow("show all, on the tool bar") << "BitBtn2";
    QTest::newRow("quit, on the tool bar") << "BitBtn4";
}

// A screen reader reaches the main window's controls while a modal window is open; its press
// does what a click would: nothing.
void TestAccessibility::pressesWhileAModalWindowIsOpenDoNothing() {
    QFETCH(QString, pressed);
    m_game->ActivateWithSeries("Dyr");
    // The first card of picture 5 is the card row's target; the tool-bar rows use ControlNamed.
    const int card = CardsOfPicture(5).first;
    QWidget* control = pressed == "card" ? Form1->GroupBox[card] : ControlNamed(pressed);
    QVERIFY(control);
    // This answer runs inside the about box's modal loop: it presses the control there, waits for
    // any delayed click, then closes the box through its own button.
    m_game->answers.Then([control](QWidget* about) {
        QCOMPARE(about, OmForm);
        PressAsAScreenReader(control);
        // Qt's own buttons click a moment after their press.
        QTest::qWait(300);
        OmForm->BitBtn1->click();
    });
    // BitBtn3 opens the about box, OmForm, whose modal loop the answer above runs in.
    Form1->BitBtn3->click();
    m_game->WaitUntilSettled();
    // After the box has closed: no card turned, no show-all (PairsFound stays below 12), no quit
    // dialog, and the clock kept running.
    QVERIFY(!Form1->GroupBox[card]->FaceUp());
    QVERIFY2(Form1->GameState.PairsFound < 12, "no show-all");
    QVERIFY2(!AfslutForm->isVisible(), "no quit dialog");
    QVERIFY(Form1->Timer2->isActive());
}

// The press returns to the screen reader before the result message opens its modal loop.
void TestAccessibility::aPressThatEndsTheGameIsAnsweredBeforeTheResult() {
    m_game->ActivateWithSeries("Dyr");
    // With the clock off, time cannot end the game while pairs 1 to 11 are found.
    Form1->GameState.ClockOff = true;
    FindPairs(1, 11);
    const auto [a, b] = CardsOfPicture(12);
    // Card a is face up, so pressing b finds the twelfth and last pair and ends the game.
    ClickCard(a);
    QString message;
    m_game->answers.Then(CloseMessage(&message));
    PressAsAScreenReader(Form1->GroupBox[b]);
    // Right after the press, the message's answer is still queued and b is still face down: the
    // turn and the result come later, from the event loop.
    QVERIFY2(!m_game->answers.AllGiven(), "the message waits until the press is answered");
    QVERIFY(!Form1->GroupBox[b]->FaceUp());
    // Running the event loop turns b and opens the result message, which the queued answer reads
    // and closes.
    m_game->WaitUntilSettled();
    QCOMPARE(message, QStringLiteral("Flot! Du har fundet alle billederne."));
    QVERIFY(Form1->GroupBox[b]->FaceUp());
}

// The announcement of the new name is checked through AT-SPI (e2e_screen_reader): the offscreen
// platform has no accessibility bridge to tell.
void TestAccessibility::theFocusedCardTurnsByItsKey() {
    m_game->ActivateWithSeries("Dyr");
    // A window manager would give the focus back after the chooser; offscreen has none.
    Form1->activateWindow();
    // QTRY_VERIFY waits for activation, which the offscreen platform delivers through the event
    // loop.
    QTRY_VERIFY(Form1->isActiveWindow());
    CardSlot* first = Form1->GroupBox[1];
    // The deal leaves the focus on card 1, so the key below goes to it.
    QCOMPARE(QApplication::focusWidget(), first);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(first);
    QVERIFY(accessible->state().focused);
    QCOMPARE(accessible->text(QAccessible::Name),
             QStringLiteral("Kort 1: skjult, række 1, kolonne 1"));
    // Space turns the focused card, and its name then gives the picture that PictureOfCard reports
    // for card 1, in the same place.
    QTest::keyClick(first, Qt::Key_Space);
    QCOMPARE(accessible->text(QAccessible::Name),
             QStringLiteral("Kort 1: billede %1, række 1, kolonne 1")
                 .arg(Form1->GameState.PictureOfCard(1)));
}

void TestAccessibility::aScreenReaderPressesACardAsAClickDoes() {
    m_game->ActivateWithSeries("Dyr");
    // Long enough that the delay cannot run out during the test.
    Form1->Timer1->setInterval(60000);
    // Events are processed after each press so that the work the press queues has run before the
    // checks.
    const auto press = [](int card) {
        PressAsAScreenReader(Form1->GroupBox[card]);
        QCoreApplication::processEvents();
    };
    // Pictures 1 and 2 make a mismatch, so the second press starts Timer1's turn-back delay.
    const int a = CardsOfPicture(1).first;
    const int b = CardsOfPicture(2).second;
    const int third = CardsOfPicture(3).first;
    press(a);
    QVERIFY(Form1->GroupBox[a]->FaceUp());
    press(b);
    QVERIFY(Form1->Timer1->isActive());
    // A third card pressed while Timer1 runs stays face down, as with a click.
    press(third);
    QVERIFY2(!Form1->GroupBox[third]->FaceUp(), "no third card during the turn-back delay");
    // Stopped so that the 60-second delay is not left running into cleanup.
    Form1->Timer1->stop();
}

void TestAccessibility::pictureNamesComeFromTheSeriesFolder_data() {
    // present: whether navne.txt is written; names: its bytes; picture: the picture turned;
    // spoken: the state expected in the card's name.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("spoken");
    // One name for each line, in picture order: picture 6 is the sixth line, "løve", and picture
    // 12 the twelfth, "snegl".
    const QByteArray twelve = "elefant\ngiraf\nfrø\ngris\npingvin\nløve\nsommerfugl\nmariehøne\n"
                              "blæksprutte\nhval\nbi\nsnegl\n";
    QTest::newRow("present") << true << twelve << 6 << "løve";
    // The same names with CR LF line ends must give the same names, without a trailing CR.
    QTest::newRow("present, Windows line ends")
        << true << QByteArray(twelve).replace("\n", "\r\n") << 12 << "snegl";
    // With no file, a file too short for the picture, or bytes that are not UTF-8, the card falls
    // back to "billede N"; the last row shows that even picture 1 gets no name then.
    QTest::newRow("missing") << false << QByteArray() << 6 << "billede 6";
    QTest::newRow("short, a named picture") << true << QByteArray("elefant\ngiraf") << 2 << "giraf";
    QTest::newRow("short, past its end")
        << true << QByteArray("elefant\ngiraf") << 6 << "billede 6";
    QTest::newRow("no UTF-8") << true << QByteArray("elefant\nl\xF8ve\n") << 1 << "billede 1";
}

void TestAccessibility::pictureNamesComeFromTheSeriesFolder() {
    QFETCH(bool, present);
    QFETCH(QByteArray, names);
    QFETCH(int, picture);
    QFETCH(QString, spoken);
    // The series is written by hand so that navne.txt lies in its folder before the first
    // activation opens the chooser.
    m_game->folder.AddSeries("Dyr");
    if (present)
        m_game->folder.AddFile("Dyr/navne.txt", names);
    m_game->answers.Then(ChooseSeries("DYR"));
    m_game->Activate();
    // The chooser lists the series as "DYR", and SeriesName takes that listed name.
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("DYR"));

    // The 13..24 card of the picture; its name must carry the expected state.
    const int card = CardsOfPicture(picture).second;
    ClickCard(card);
    QCOMPARE(CardName(card), Named(card, spoken));
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
