// A game as a player hears it: the clock on request and at its warnings, the mismatch, the
// list, and the sounds for what happens.

#include "windows/WindowTestKit.h"

#include "dialogs/Om.h"
#include "game/GameFlow.h"
#include "game/SlotLayout.h"
#include "game/SpokenWords.h"
#include "game/vend.h"
#include "platform/CardSlot.h"
#include "platform/MessageBoxes.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "scores/score.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

// Registers QList<SoundKind> as a metatype so that it can be a data column read with QFETCH.
Q_DECLARE_METATYPE(QList<SoundKind>)

namespace {

QString NameOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// Null when the focus is not on a card slot, since qobject_cast gives null for any other widget.
CardSlot* FocusedSlot() {
    return qobject_cast<CardSlot*>(QApplication::focusWidget());
}

// Sets the count directly; the next Timer2Timer call advances from it.
void SetClockCount(int count) {
    Form1->Flow().SetClockCount(count);
}

} // namespace

class TestByEar : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void whatTheFocusedCardSays_data();
    void whatTheFocusedCardSays();
    void aNewDealIsToldWhicheverWayItCame_data();
    void aNewDealIsToldWhicheverWayItCame();
    void tKeyTellsTheTimeLeftOnTheFocusedCard();
    void clockWarnsAtThreeQuartersAndAtNinety();
    void aMismatchIsToldOnceTurnedBack();
    void soundsFollowTheGame_data();
    void soundsFollowTheGame();
    void soundsAreOffWithoutTheCheckBox();
    void slidersSpeakTheirMeaningAsTheyMove();
    void listEntriesAreHeardAsWords();
    void resultIsADialogNotAnAlert_data();
    void resultIsADialogNotAnAlert();
    void aboutBoxIsReadWhole();

private:
    // Deals "Dyr", gives the focus back to the main window and empties the list of played sounds.
    void StartOnFirstCard();

    std::unique_ptr<GameUnderTest> m_game;
};

void TestByEar::init() {
    m_game = std::make_unique<GameUnderTest>();
}

void TestByEar::cleanup() {
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestByEar::StartOnFirstCard() {
    m_game->ActivateWithSeries("Dyr");
    // A window manager would give the focus back after the chooser; offscreen has none.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    // The deal leaves the focus on card 1, which the key presses in these tests start from.
    QCOMPARE(FocusedSlot(), Form1->GroupBox[1]);
    // Emptied so that only the sounds of the test's own steps are compared.
    m_game->soundsPlayed.clear();
}

// What the player hears on the card with the focus after each step: short news, the card's
// short place on a move. `picture` fills in %1.
void TestByEar::whatTheFocusedCardSays_data() {
    // play names the steps to take; picture fills %1 in heard and is 0 where the expected text has
    // no picture.
    QTest::addColumn<QString>("play");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("heard");
    QTest::newRow("a card turned") << "turn" << 4 << "billede %1";
    QTest::newRow("a pair") << "pair" << 4 << "billede %1, par";
    QTest::newRow("the second card of a mismatch") << "mismatch" << 2 << "billede %1";
    QTest::newRow("a mismatch turned back") << "turned back" << 2 << "Ikke et par";
    QTest::newRow("a move") << "move" << 0 << "B1";
    QTest::newRow("a move onto a face-up card") << "move onto up" << 0 << "B1 billede %1";
    QTest::newRow("a move onto a found pair") << "move onto found" << 0 << "B1 fundet";
    QTest::newRow("the place asked for") << "place" << 0 << "række 1, kolonne 1";
    QTest::newRow("a key after the news") << "key after news" << 0 << "A1";
}

void TestByEar::whatTheFocusedCardSays() {
    QFETCH(QString, play);
    QFETCH(int, picture);
    QFETCH(QString, heard);
    StartOnFirstCard();
    Form1->Timer1->setInterval(30);
    // The slot is given the focus before the key, because the name checked is the focused slot's.
    const auto pressOn = [](int card, Qt::Key key) {
        Form1->GroupBox[card]->setFocus();
        QTest::keyClick(Form1->GroupBox[card], key);
    };
    // The designer number of the card that lies right of card 1 on screen; the move rows land
    // there.
    const int cardRightOfFirst = SlotAfterArrow(1, Qt::Key_Right);
    if (play == "turn") {
        pressOn(CardsOfPicture(picture).first, Qt::Key_Space);
    } else if (play == "pair") {
        ClickCard(CardsOfPicture(picture).first);
        pressOn(CardsOfPicture(picture).second, Qt::Key_Space);
    } else if (play == "mismatch" || play == "turned back") {
        // The card turned first is of another picture (picture 1, or 2 when picture is 1), so the
        // second press makes a mismatch.
        ClickCard(CardsOfPicture(picture == 1 ? 2 : 1).first);
        pressOn(CardsOfPicture(picture).first, Qt::Key_Space);
        // For "turned back", waits until Timer1 has turned both cards down.
        if (play == "turned back")
            QTRY_VERIFY(!Form1->Timer1->isActive());
    } else if (play == "move") {
        pressOn(1, Qt::Key_Right);
    } else if (play == "move onto up" || play == "move onto found") {
        // The picture shown by the card right of card 1, so that %1 fills in with what the move
        // lands on.
        picture = Form1->GameState.PictureOfCard(cardRightOfFirst);
        ClickCard(cardRightOfFirst);
        if (play == "move onto found") {
            const auto [a, b] = CardsOfPicture(picture);
            // Turns the other card of that picture, making the card right of card 1 part of a
            // found pair.
            ClickCard(a == cardRightOfFirst ? b : a);
        }
        pressOn(1, Qt::Key_Right);
    } else if (play == "place") {
        pressOn(1, Qt::Key_P);
    } else if (play == "key after news") {
        // Up from card 1 hits the board's edge, so the focus stays there and the name falls back
        // from P's news to the short place "A1".
        pressOn(1, Qt::Key_P);
        pressOn(1, Qt::Key_Up);
    }
    QCOMPARE(NameOf(FocusedSlot()), heard.arg(picture));
}

void TestByEar::aNewDealIsToldWhicheverWayItCame_data() {
    QTest::addColumn<QString>("dealtBy");
    QTest::newRow("Ctrl+N") << "ctrl+n";
    QTest::newRow("the tool bar") << "tool bar";
    QTest::newRow("the chooser") << "chooser";
    QTest::newRow("a failed deal, then a good one") << "failed, then good";
}

// After a deal the player hears that the cards are dealt and where the focus is, whether the
// focus was on the first card already or elsewhere.
void TestByEar::aNewDealIsToldWhicheverWayItCame() {
    QFETCH(QString, dealtBy);
    // Halv has pictures 1 to 3 only, at both sizes; choosing it in the last row leads to a message
    // and then to the chooser again, where DYR is chosen.
    m_game->folder.AddSeries("Halv", {1, 2, 3, 13, 14, 15});
    StartOnFirstCard();
    // Moves the focus off card 1, so the check covers a deal that brings the focus back to it.
    Form1->GroupBox[SlotAfterArrow(1, Qt::Key_Right)]->setFocus();
    if (dealtBy == "ctrl+n") {
        QTest::keyClick(FocusedSlot(), Qt::Key_N, Qt::ControlModifier);
    } else if (dealtBy == "tool bar") {
        Form1->BitBtn1->click();
    } else if (dealtBy == "chooser") {
        m_game->answers.Then(ChooseSeries("DYR"));
        Form1->BitBtn12->click();
    } else {
        // The answers are given in this order, one for each modal window as it opens.
        m_game->answers.Then(ChooseSeries("HALV")).Then(CloseMessage()).Then(ChooseSeries("DYR"));
        Form1->BitBtn12->click();
    }
    // Ctrl+N clicks its button a moment later, as a button's key does.
    QTRY_COMPARE(NameOf(Form1->GroupBox[1]), QStringLiteral("Kortene er delt ud, A1"));
    m_game->WaitUntilSettled();
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("DYR"));
    QCOMPARE(Form1->focusWidget(), Form1->GroupBox[1]);
}

void TestByEar::tKeyTellsTheTimeLeftOnTheFocusedCard() {
    StartOnFirstCard();
    // No tick follows, so T reports the count just as it was set.
    SetClockCount(45);
    QTest::keyClick(Form1->GroupBox[1], Qt::Key_T);
    QCOMPARE(NameOf(Form1->GroupBox[1]), QStringLiteral("Tid 45 af 100"));
    // Heard once: the next key on the card leaves the name alone again.
    QTest::keyClick(Form1->GroupBox[1], Qt::Key_Right);
    QCOMPARE(NameOf(Form1->GroupBox[1]), QStringLiteral("A1"));

    // With ClockOff set, T gives words instead of a count.
    Form1->GameState.ClockOff = true;
    QTest::keyClick(FocusedSlot(), Qt::Key_T);
    QCOMPARE(NameOf(FocusedSlot()), QStringLiteral("Tiden er slået fra"));
}

void TestByEar::clockWarnsAtThreeQuartersAndAtNinety() {
    StartOnFirstCard();
    QStringList told;
    // Each tick advances the count by one, so ticks from 74 and from 89 produce the two warnings;
    // only distinct names that start with "Tid" are collected.
    for (int count = 70; count < 95; ++count) {
        SetClockCount(count);
        Form1->Timer2Timer();
        const QString name = NameOf(Form1->GroupBox[1]);
        if (name.startsWith(QStringLiteral("Tid")) && !told.contains(name))
            told << name;
    }
    QCOMPARE(told, (QStringList{"Tid 75 af 100", "Tid 90 af 100, skynd dig"}));
    // One ClockWarning sound for each warning, and none for the other ticks.
    QCOMPARE(m_game->soundsPlayed,
             (QList<SoundKind>{SoundKind::ClockWarning, SoundKind::ClockWarning}));
}

void TestByEar::aMismatchIsToldOnceTurnedBack() {
    StartOnFirstCard();
    Form1->Timer1->setInterval(30);
    const int first = CardsOfPicture(1).first;
    const int second = CardsOfPicture(2).first;
    ClickCard(first);
    Form1->GroupBox[second]->setFocus();
    QTest::keyClick(Form1->GroupBox[second], Qt::Key_Space);
    // Right after the second card turns, its name does not yet carry the news; the news waits for
    // the turn-back.
    QVERIFY(!NameOf(Form1->GroupBox[second]).startsWith(QStringLiteral("Ikke et par")));
    QTRY_VERIFY(!Form1->Timer1->isActive());
    // The news alone, without the card read again; once heard, the card says it is hidden.
    QCOMPARE(NameOf(Form1->GroupBox[second]), QStringLiteral("Ikke et par"));
    // Any key on the card clears the news, so even Shift leaves the name as the card's short
    // place.
    QTest::keyClick(Form1->GroupBox[second], Qt::Key_Shift);
    QCOMPARE(NameOf(Form1->GroupBox[second]), ShortCardPlace(SlotInReadingOrder(second)));
}

void TestByEar::soundsFollowTheGame_data() {
    QTest::addColumn<QString>("play");
    QTest::addColumn<QList<SoundKind>>("heard");
    using S = SoundKind;
    QTest::newRow("a card") << "card" << QList<SoundKind>{S::CardTurned};
    QTest::newRow("a pair") << "pair"
                            << QList<SoundKind>{S::CardTurned, S::CardTurned, S::PairFound};
    QTest::newRow("not a pair") << "mismatch"
                                << QList<SoundKind>{S::CardTurned, S::CardTurned, S::NotAPair};
    // Up from card 1 leaves the board and plays BoardEdge; Right stays inside it and plays
    // nothing.
    QTest::newRow("the board's edge") << "edge" << QList<SoundKind>{S::BoardEdge};
    QTest::newRow("inside the board") << "arrow" << QList<SoundKind>{};
    // Ending by time plays TimeUp alone; the result message is answered by CloseMessage.
    QTest::newRow("time up") << "time up" << QList<SoundKind>{S::TimeUp};
}

void TestByEar::soundsFollowTheGame() {
    QFETCH(QString, play);
    QFETCH(QList<SoundKind>, heard);
    StartOnFirstCard();
    if (play == "card") {
        QTest::keyClick(Form1->GroupBox[1], Qt::Key_Space);
    } else if (play == "pair") {
        ClickCard(CardsOfPicture(3).first);
        ClickCard(CardsOfPicture(3).second);
    } else if (play == "mismatch") {
        ClickCard(CardsOfPicture(3).first);
        ClickCard(CardsOfPicture(4).first);
    } else if (play == "edge") {
        QTest::keyClick(Form1->GroupBox[1], Qt::Key_Up);
    } else if (play == "arrow") {
        QTest::keyClick(Form1->GroupBox[1], Qt::Key_Right);
    } else if (play == "time up") {
        m_game->answers.Then(CloseMessage());
        SetClockCount(99);
        Form1->Timer2Timer();
        m_game->WaitUntilSettled();
    }
    QCOMPARE(m_game->soundsPlayed, heard);
}

void TestByEar::soundsAreOffWithoutTheCheckBox() {
    StartOnFirstCard();
    QVERIFY2(Form1->CheckBox1->isChecked(), "sounds are on from start");
    Form1->BitBtn6->click();
    QVERIFY(Form1->CheckBox1->isVisible());
    // Unchecks the sounds while the panel is open; closing it keeps the setting.
    Form1->CheckBox1->click();
    Form1->BitBtn11->click();
    Form1->GameState.ClockOff = true;
    m_game->answers.Then(CloseMessage());
    // Finds all twelve pairs with the clock off, which wins the game; the result message is queued
    // to be closed, and no sound may play.
    FindPairs(1, 12);
    m_game->WaitUntilSettled();
    QVERIFY(m_game->soundsPlayed.isEmpty());

    Form1->BitBtn6->click();
    Form1->CheckBox1->click();
    Form1->BitBtn11->click();
    m_game->answers.Then(CloseMessage());
    // Sounds are on again; BitBtn1 deals a fresh board to play through.
    Form1->BitBtn1->click();
    FindPairs(1, 12);
    m_game->WaitUntilSettled();
    // Eleven PairFound sounds, and GameWon as the last sound played.
    QCOMPARE(m_game->soundsPlayed.count(SoundKind::PairFound), 11);
    QCOMPARE(m_game->soundsPlayed.last(), SoundKind::GameWon);
}

void TestByEar::slidersSpeakTheirMeaningAsTheyMove() {
    // Only Create is called: the sliders get their names without a deal.
    m_game->Create();
    // The difficulty slider's value is the difficulty times 100: 400 is spoken as 4 and 250 as
    // 2,5, with a decimal comma.
    Form1->TrackBar2->setValue(400);
    QCOMPARE(NameOf(Form1->TrackBar2),
             QStringLiteral("Sværhedsgrad 4 af 4, fra Øvede 0 til Begynder 4"));
    Form1->TrackBar2->setValue(250);
    QCOMPARE(NameOf(Form1->TrackBar2),
             QStringLiteral("Sværhedsgrad 2,5 af 4, fra Øvede 0 til Begynder 4"));
    Form1->TrackBar1->setValue(100);
    QCOMPARE(NameOf(Form1->TrackBar1),
             QStringLiteral("Billedhastighed meget langsomt, 2 sekunder"));
    // No number beside the words.
    QVERIFY(!QAccessible::queryAccessibleInterface(Form1->TrackBar1)->valueInterface());
}

void TestByEar::listEntriesAreHeardAsWords() {
    // Two entries with CR LF line ends, the second with no name; the first name's bytes must read
    // as Lines shows them.
    m_game->folder.AddFile("Top.lst", "0045   0100     S\xf8ren\r\n0060   0250     \r\n");
    m_game->Create();
    ScoreForm->ListBox1->LoadInOrder(LoadTopList(m_game->folder.Dir() + "Top.lst"));
    TopListBox* list = ScoreForm->ListBox1;
    QCOMPARE(list->Lines().value(0), QStringLiteral("0045   0100     Søren"));
    QAccessibleInterface* listAccessible = QAccessible::queryAccessibleInterface(list);
    QStringList heard;
    // Each child of the list is one entry; its name gives score and difficulty as words, e.g.
    // "0060   0250" becomes "60 point, sværhedsgrad 2,5", with no name part when the entry has
    // none.
    for (int child = 0; child < listAccessible->childCount(); ++child)
        heard << listAccessible->child(child)->text(QAccessible::Name);
    QCOMPARE(heard, (QStringList{"45 point, sværhedsgrad 1, Søren", "60 point, sværhedsgrad 2,5"}));
}

void TestByEar::resultIsADialogNotAnAlert_data() {
    // ownLoop chooses ShowPlainMessage, which opens the box and sets closed itself once it
    // returns, or OpenPlainMessage over Form1, which reports the close through its callback.
    QTest::addColumn<bool>("ownLoop");
    QTest::newRow("shown with a loop of its own") << true;
    QTest::newRow("shown without a loop") << false;
}

void TestByEar::resultIsADialogNotAnAlert() {
    QFETCH(bool, ownLoop);
    m_game->Create();
    int role = -1;
    QStringList texts;
    QPointer<QWidget> shownBox;
    // The answer records the box's role and the names of its children, then closes it with its OK
    // button.
    m_game->answers.Then([&](QWidget* box) {
        shownBox = box;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        role = accessible->role();
        for (int child = 0; child < accessible->childCount(); ++child)
            texts << accessible->child(child)->text(QAccessible::Name);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
    });
    bool closed = false;
    // Opened from the event loop, so that QTRY_VERIFY keeps events flowing while the box is shown
    // and answered.
    QTimer::singleShot(0, [&] {
        const QString text = QStringLiteral("Bravo... Tid: 30 ud af 100");
        if (ownLoop) {
            ShowPlainMessage(text);
            closed = true;
        } else {
            OpenPlainMessage(Form1, text, [&] { closed = true; });
        }
    });
    QTRY_VERIFY(closed);
    m_game->WaitUntilSettled();
    // One box for each game's end: none is left behind once closed.
    QTRY_VERIFY(shownBox.isNull());
    // The result box must be a dialog, not an alert, and must carry its text among its children.
    QCOMPARE(role, int(QAccessible::Dialog));
    QVERIFY2(texts.contains(QStringLiteral("Bravo... Tid: 30 ud af 100")),
             qPrintable(texts.join('|')));
}

void TestByEar::aboutBoxIsReadWhole() {
    m_game->Create();
    // The about box's text is read as the Description of its button; three of its headings are
    // checked.
    const QString heard =
        QAccessible::queryAccessibleInterface(OmForm->BitBtn1)->text(QAccessible::Description);
    for (const char* part : {"Programmeret af:", "Tegninger:", "Musik:"})
        QVERIFY2(heard.contains(QString::fromUtf8(part)), part);
}

QTEST_MAIN(TestByEar)
#include "test_by_ear.moc"
