#include "windows/WindowTestKit.h"

#include "game/BoardShape.h"
#include "game/GameFlow.h"
#include "game/vend.h"
#include "platform/CardSlot.h"
#include "scores/navn.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A list with room for any result: a finished timed game would be asked for a name.
const QByteArray kShortList = "0040   0100     Mor\r\n";

void Choose(QComboBox* box, int number) {
    const int index = box->findText(QString::number(number));
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Deals a game of `players` and `pairs` from the settings panel, in the layout asked for.
void DealFromTheSettings(int players, int pairs, bool large, const QStringList& names = {}) {
    Form1->BitBtn6->click();
    if (large)
        Form1->RadioButton2->click();
    Choose(Form1->ComboBox1, players);
    Choose(Form1->ComboBox2, pairs);
    for (int player = 1; player <= names.size(); ++player)
        QTest::keyClicks(Form1->Edit[player], names[player - 1]);
    Form1->BitBtn11->click();
    WaitForDeal();
}

// The card of deck B that carries the picture of `card`, a card of deck A.
int PartnerOf(int card) {
    const TGameState& state = Form1->GameState;
    const int picture = state.PictureOfCard(card);
    for (int other = kCardsPerDeck + 1; other <= kCardCount; ++other) {
        if (state.PictureOfCard(other) == picture)
            return other;
    }
    return 0;
}

void FindPair(int card) {
    ClickCard(card);
    ClickCard(PartnerOf(card));
}

// Turns two cards of different pictures and waits until they have turned back.
void Mismatch() {
    ClickCard(1);
    ClickCard(PartnerOf(2));
    QTRY_VERIFY(!Form1->Timer1->isActive());
}

QByteArray ListFile(const GameUnderTest& game) {
    QFile file(game.folder.Dir() + QStringLiteral("Top.lst"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTogether : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void gentleBoardShowsOnlyItsCardsCentred_data();
    void gentleBoardShowsOnlyItsCardsCentred();
    void arrowsMoveOnTheGentleGrid();
    void gentleBoardNumbersItsCardsForTheEar();
    void pairKeepsTheTurnAndMismatchPassesIt_data();
    void pairKeepsTheTurnAndMismatchPassesIt();
    void screenReaderHearsWhoseTurnItIs();
    void gameOfSeveralIsUntimedAndEndsWithItsWinner_data();
    void gameOfSeveralIsUntimedAndEndsWithItsWinner();
    void gentleGameEndsWithItsOwnMessageAndNoEntry_data();
    void gentleGameEndsWithItsOwnMessageAndNoEntry();
    void defaultsPlayTheFullTimedGame();

private:
    QTemporaryDir m_config;
    std::unique_ptr<GameUnderTest> m_game;
};

void TestTogether::initTestCase() {
    // The account's own choices stay out of the tests, and so do those of another test running
    // beside this one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void TestTogether::init() {
    QFile::remove(ChoicesFilePath());
    m_game = std::make_unique<GameUnderTest>();
    m_game->folder.AddFile("Top.lst", kShortList);
    m_game->ActivateWithSeries("Dyr");
}

void TestTogether::cleanup() {
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
    QFile::remove(ChoicesFilePath());
}

void TestTogether::gentleBoardShowsOnlyItsCardsCentred_data() {
    QTest::addColumn<int>("pairs");
    QTest::addColumn<bool>("large");
    for (const int pairs : {4, 6, 8}) {
        QTest::addRow("%d pairs 640x480", pairs) << pairs << false;
        QTest::addRow("%d pairs 800x600", pairs) << pairs << true;
    }
}

void TestTogether::gentleBoardShowsOnlyItsCardsCentred() {
    QFETCH(int, pairs);
    QFETCH(bool, large);
    DealFromTheSettings(1, pairs, large);
    for (int card = 1; card <= kCardCount; ++card) {
        QCOMPARE(Form1->GroupBox[card]->isVisible(), CardInPlay(pairs, card));
        if (CardInPlay(pairs, card))
            QCOMPARE(Form1->GroupBox[card]->geometry(), GentleSlotRect(pairs, card, large));
    }
    // The picture fills its larger slot as the full board's fills its own.
    const int side = GentleImageSide(pairs, large);
    ClickCard(1);
    QCOMPARE(Form1->Image[1]->size(), QSize(side, side));

    // Back to the full board: every slot where the layout has it.
    DealFromTheSettings(1, 12, false);
    for (int card = 1; card <= kCardCount; ++card) {
        QVERIFY(Form1->GroupBox[card]->isVisible());
        const QPoint place = large ? LargeSlotPosition(card) : SmallSlotPosition(card);
        QCOMPARE(Form1->GroupBox[card]->pos(), place);
    }
}

void TestTogether::arrowsMoveOnTheGentleGrid() {
    DealFromTheSettings(1, 6, false);
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    Form1->GroupBox[6]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), Form1->GroupBox[16]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), Form1->GroupBox[15]);
    m_game->soundsPlayed.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), Form1->GroupBox[15]);
    QCOMPARE(m_game->soundsPlayed, QList<SoundKind>{SoundKind::BoardEdge});
}

void TestTogether::gentleBoardNumbersItsCardsForTheEar() {
    DealFromTheSettings(1, 6, false);
    QCOMPARE(Form1->GroupBox[13]->AccessibleName(), QStringLiteral("C2"));
    // The whole place, on request, is on the smaller grid too.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    Form1->GroupBox[13]->setFocus();
    QTest::keyClick(Form1->GroupBox[13], Qt::Key_P);
    QCOMPARE(Form1->GroupBox[13]->AccessibleName(), QStringLiteral("række 2, kolonne 3"));
    DealFromTheSettings(1, 12, false);
    QCOMPARE(Form1->GroupBox[13]->AccessibleName(), QStringLiteral("C3"));
}

void TestTogether::pairKeepsTheTurnAndMismatchPassesIt_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("640x480") << false;
    QTest::newRow("800x600") << true;
}

void TestTogether::pairKeepsTheTurnAndMismatchPassesIt() {
    QFETCH(bool, large);
    DealFromTheSettings(3, 12, large, {"Ida", "", "Jens"});
    QVERIFY(Form1->Label2->text().contains("Idas tur"));
    QVERIFY(!Form1->ProgressBar1->isVisible());
    QVERIFY(QRect(QPoint(), Form1->Panel2->size()).contains(Form1->Label2->geometry()));
    QVERIFY(!Form1->Label2->geometry().intersects(Form1->BitBtn1->geometry()));
    QVERIFY(!Form1->Label2->geometry().intersects(Form1->Bevel1->geometry()));

    FindPair(3);
    QCOMPARE(Form1->Flow().PlayerTurns().Current(), 1);
    QVERIFY(Form1->Label2->text().contains("Ida: 1"));

    m_game->soundsPlayed.clear();
    Mismatch();
    QCOMPARE(Form1->Flow().PlayerTurns().Current(), 2);
    QVERIFY(Form1->Label2->text().contains("Spiller 2s tur"));
    QVERIFY(m_game->soundsPlayed.contains(SoundKind::NextPlayer));
    Mismatch();
    QVERIFY(Form1->Label2->text().contains("Jens&#x27; tur") ||
            Form1->Label2->text().contains("Jens' tur"));
    Mismatch();
    QCOMPARE(Form1->Flow().PlayerTurns().Current(), 1);
}

// On the card with the focus: who begins as the cards are dealt, and whose turn it is once a
// mismatch has turned back; one player hears only that.
void TestTogether::screenReaderHearsWhoseTurnItIs() {
    DealFromTheSettings(2, 6, false, {"Ida"});
    QCOMPARE(Form1->GroupBox[1]->AccessibleName(), "Kortene er delt ud, A1. Idas tur");
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    const auto focusedCard = [] { return qobject_cast<CardSlot*>(QApplication::focusWidget()); };
    Mismatch();
    QVERIFY(focusedCard());
    QCOMPARE(focusedCard()->AccessibleName(), "Ikke et par. Spiller 2s tur");
    Mismatch();
    QCOMPARE(focusedCard()->AccessibleName(), "Ikke et par. Idas tur");
    QTest::keyClick(focusedCard(), Qt::Key_T);
    QCOMPARE(focusedCard()->AccessibleName(), "Tiden er slået fra");
}

void TestTogether::gameOfSeveralIsUntimedAndEndsWithItsWinner_data() {
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("idasPairs"); // before her mismatch; Bo finds the rest
    QTest::addColumn<QString>("expected");
    QTest::newRow("full board, Ida wins") << 12 << 10 << "Ida vandt!\nIda: 10 par\nBo: 2 par";
    QTest::newRow("full board, a tie") << 12 << 6 << "Uafgjort!\nIda: 6 par\nBo: 6 par";
    QTest::newRow("gentle board, Bo wins") << 4 << 1 << "Bo vandt!\nIda: 1 par\nBo: 3 par";
}

// The list stays the list of one player's full timed game: no name is asked for, the file is as
// it was.
void TestTogether::gameOfSeveralIsUntimedAndEndsWithItsWinner() {
    QFETCH(int, pairs);
    QFETCH(int, idasPairs);
    QFETCH(QString, expected);
    DealFromTheSettings(2, pairs, false, {"Ida", "Bo"});
    QVERIFY(!Form1->Timer2->isActive());
    const QByteArray listBefore = ListFile(*m_game);

    for (int card = 1; card <= idasPairs; ++card)
        FindPair(card);
    QTRY_VERIFY(!Form1->Timer1->isActive());
    // A mismatch of two cards still down, then Bo finds the rest.
    ClickCard(idasPairs + 1);
    ClickCard(PartnerOf(idasPairs + 2));
    QTRY_VERIFY(!Form1->Timer1->isActive());
    QCOMPARE(Form1->Flow().PlayerTurns().Current(), 2);
    QString message;
    m_game->answers.Then(CloseMessage(&message));
    for (int card = idasPairs + 1; card <= pairs; ++card)
        FindPair(card);
    m_game->WaitUntilSettled();
    QCOMPARE(message, expected);
    QCOMPARE(Form1->Flow().ClockCount(), 0);
    QCOMPARE(ListFile(*m_game), listBefore);
    QVERIFY(!NavnForm->isVisible());
}

void TestTogether::gentleGameEndsWithItsOwnMessageAndNoEntry_data() {
    QTest::addColumn<int>("pairs");
    QTest::newRow("4 pairs") << 4;
    QTest::newRow("6 pairs") << 6;
    QTest::newRow("8 pairs") << 8;
}

void TestTogether::gentleGameEndsWithItsOwnMessageAndNoEntry() {
    QFETCH(int, pairs);
    DealFromTheSettings(1, pairs, false);
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->Label2->text().isEmpty());
    const QByteArray listBefore = ListFile(*m_game);
    QString message;
    m_game->answers.Then(CloseMessage(&message));
    for (int card = 1; card <= pairs; ++card)
        FindPair(card);
    m_game->WaitUntilSettled();
    QCOMPARE(message, QStringLiteral("Flot! Du fandt alle %1 par.").arg(pairs));
    QVERIFY(!Form1->Timer2->isActive());
    QCOMPARE(ListFile(*m_game), listBefore);
    QVERIFY(!Form1->BitBtn2->isEnabled());
}

// With the choices at their defaults the game is the one of one player on the full board: its
// clock runs, its result goes to the list's check.
void TestTogether::defaultsPlayTheFullTimedGame() {
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->Label2->text().isEmpty());
    QVERIFY(Form1->ProgressBar1->isVisible());
    for (int card = 1; card <= kCardCount; ++card)
        QVERIFY(Form1->GroupBox[card]->isVisible());
    QString message;
    m_game->answers.Then(CloseMessage(&message)).Then([](QWidget* modal) {
        QCOMPARE(modal, NavnForm);
        NavnForm->close();
    });
    for (int card = 1; card <= kCardsPerDeck; ++card)
        FindPair(card);
    m_game->WaitUntilSettled();
    QVERIFY(message.startsWith("Bravo... Tid: "));
}

QTEST_MAIN(TestTogether)
#include "test_together.moc"
