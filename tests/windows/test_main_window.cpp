/*
 * A Qt Test suite for the game's main window. Each test builds its own GameUnderTest, fills its
 * temporary program folder with series and files, and queues on `answers` one handler for each
 * modal window it expects: the series chooser, then any message box, in the order they will open.
 * Only then does it activate the window or click a button. Afterwards it reads the game state,
 * widgets and timers. `answers.Unanswered` being empty shows that every queued handler was used.
 * The helpers check pictures by a card's centre pixel, which must match the colour the test folder
 * gave that picture.
 */
#include "windows/WindowTestKit.h"

#include "dialogs/Om.h"
#include "dialogs/forlad.h"
#include "game/GameFlow.h"
#include "game/vend.h"
#include "platform/CardSlot.h"
#include "platform/SortedListBox.h"
#include "scores/navn.h"
#include "scores/score.h"
#include "series/billede.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <numeric>

namespace {

// Takes the deck by value, so sorting leaves the caller's deck as it was. True only when the
// sorted deck equals 1, 2, …, its size. For a deck of three cards, {3,1,2} sorts to {1,2,3} and
// passes, while {1,1,3} fails.
bool IsPermutation(Deck deck) {
    std::sort(deck.begin(), deck.end());
    Deck expected{};
    std::iota(expected.begin(), expected.end(), 1);
    return deck == expected;
}

// A card counts as face up when its image widget is visible. isVisible is also false while the
// window itself is hidden, so before activation this reports every card face down.
bool AllCardsFaceDown() {
    for (int card = 1; card <= kCardCount; ++card) {
        if (Form1->Image[card]->isVisible())
            return false;
    }
    return true;
}

// The colour in the middle of a card's loaded picture.
QRgb ShownColour(int card) {
    // One pixel is enough to tell the pictures apart here. For an 80×80 picture it reads pixel
    // (40, 40).
    const QImage image = Form1->Image[card]->pixmap().toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

// The colour the test program folder painted into picture `picture`. ShownColour of a card is
// compared against it.
QRgb ColourOfPicture(int picture) {
    return TestProgramFolder::PictureColour(picture).rgb();
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void createsTheSixWindowsWithTheirCaptions();
    void startsWithTheDefaults();
    void startsWithTheSlotsInTheSmallLayout();
    void toolBarButtonsCarryTheirHints_data();
    void toolBarButtonsCarryTheirHints();
    void firstActivationDealsTheChosenSeries();
    void firstActivationWithoutSeriesLeavesAnEmptyBoard();
    void cardTurnsUpEmptyBeforeTheFirstDeal_data();
    void cardTurnsUpEmptyBeforeTheFirstDeal();
    void laterActivationsDoNothing();
    void dealStepsTheBarTo40AfterCard20();
    void failedDealReportsOnceAndReopensTheChooser();
    void failedDealWithoutSeriesNamesNoFolder();
    void failedDealLeavesNoGame_data();
    void failedDealLeavesNoGame();
    void largeLayoutLoadsTheLargeFiles();
    void pictureLargerThanItsSlotKeepsWhatTheSlotShows();
    void newDealRestartsTheClockCount();
    void newDealWithClockOffLeavesClockStopped();
    void choosingDuringPlayPausesTheClock();
    void choosingDuringPlayDealsTheNewSeries();
    void closingTheWindowStopsTheClock();
    void clickDuringTheDealIsHandledAfterIt_data();
    void clickDuringTheDealIsHandledAfterIt();
    void clicksDuringAFailedDealComeToNothing();
};

// Also checks that neither the main window nor the about window shows until the game is activated.
void TestMainWindow::createsTheSixWindowsWithTheirCaptions() {
    GameUnderTest game;
    game.Create();
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Kavoli version 1.0"));
    QCOMPARE(OmForm->windowTitle(), QStringLiteral("Kavoli Version 1.0"));
    QCOMPARE(ScoreForm->windowTitle(), QStringLiteral("De bedste Kavoli'er"));
    QCOMPARE(NavnForm->windowTitle(),
             QStringLiteral("Du har fået plads hos: De bedste Kavoli'er - Tillykke!"));
    QCOMPARE(BilledSerieForm->windowTitle(), QStringLiteral("Kavoli"));
    QCOMPARE(AfslutForm->windowTitle(), QStringLiteral("Afslut"));
    QCOMPARE(BilledSerieForm->size(), QSize(186, 148));
    for (QWidget* window : {static_cast<QWidget*>(Form1), static_cast<QWidget*>(OmForm)})
        QVERIFY(!window->isVisible());
}

void TestMainWindow::startsWithTheDefaults() {
    GameUnderTest game;
    game.Create();
    const TGameState& state = Form1->GameState;
    QCOMPARE(state.ProgramDir, game.folder.Dir());
    QVERIFY(state.SeriesName.isEmpty());
    // With offset 12, picture p is read from file bil(p+12).bmp. The later tests rely on this:
    // removing bil13.bmp breaks picture 1, and bil24.bmp breaks picture 12.
    QCOMPARE(state.PictureOffset, 12);
    QVERIFY(state.FirstActivation);
    QVERIFY(!state.MusicOn && !state.ClockOff && !state.LayoutChanged);
    QCOMPARE(Form1->ProgressBar1->toolTip(), QStringLiteral("Indlæst billedeserie: Ingen"));
    QCOMPARE(Form1->TrackBar2->value(), 100);
    QCOMPARE(Form1->Timer2->interval(), 1000);
    QVERIFY(!Form1->Timer2->isActive());
    QCOMPARE(Form1->Timer1->interval(), 1000);
    QVERIFY(!Form1->Timer1->isActive());
    QCOMPARE(Form1->Panel3->height(), 0);
    QCOMPARE(Form1->StatusBar1->text(), QStringLiteral("0"));
    QCOMPARE(Form1->StatusBar2->text(), QStringLiteral("0"));
    QVERIFY(Form1->BitBtn2->isEnabled());
    QVERIFY(!Form1->BitBtn7->isEnabled());
    // Music starts off, so the music-on button is shown. The music-off button stays hidden and
    // disabled. The two share one spot on the tool bar.
    QVERIFY(!Form1->BitBtn7->isVisibleTo(Form1));
    QVERIFY(Form1->BitBtn14->isVisibleTo(Form1));
    QVERIFY(Form1->ProgressBar3->isVisibleTo(Form1));
    QVERIFY(Form1->StatusBar2->isVisibleTo(Form1));
    // Only one of the two status texts is visible at the start.
    QVERIFY(!Form1->StatusBar1->isVisibleTo(Form1));
}

void TestMainWindow::startsWithTheSlotsInTheSmallLayout() {
    GameUnderTest game;
    game.Create();
    for (int card = 1; card <= kCardCount; ++card) {
        // Every slot sits where SmallSlotPosition puts it. Each image starts hidden inside its
        // slot at kImageInSlot.
        QCOMPARE(Form1->GroupBox[card]->geometry(), QRect(SmallSlotPosition(card), kSmallSlotSize));
        QCOMPARE(Form1->Image[card]->geometry(), QRect(kImageInSlot, QSize(80, 80)));
        QVERIFY(!Form1->Image[card]->isVisibleTo(Form1));
    }
    // Absolute numbers for the first and last slot, so a change in SmallSlotPosition itself shows
    // up here and not only as a mismatch with the loop above.
    QCOMPARE(Form1->GroupBox[1]->geometry(), QRect(38, 48, 86, 90));
    QCOMPARE(Form1->GroupBox[24]->geometry(), QRect(502, 324, 86, 90));
}

// `which` is the number in the button's BitBtn name, `left` its x position. The buttons stand 48
// pixels apart from 232 to 520. Music on and music off share x 280, and music off has no hint.
void TestMainWindow::toolBarButtonsCarryTheirHints_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("left");
    QTest::addColumn<QString>("hint");
    QTest::newRow("new game") << 1 << 8 << "Bland billederne og start nyt spil";
    QTest::newRow("show all") << 2 << 232 << "Vis alle billederne nu";
    QTest::newRow("music on") << 14 << 280 << "Musik";
    QTest::newRow("music off") << 7 << 280 << "";
    QTest::newRow("settings") << 6 << 328 << "Indstillinger";
    QTest::newRow("series") << 12 << 376 << "Vælg billedeserie";
    QTest::newRow("high scores") << 13 << 424 << "De bedste Kavoli'er";
    QTest::newRow("about") << 3 << 472 << "Om Kavoli";
    QTest::newRow("quit") << 4 << 520 << "Afslut Kavoli";
}

void TestMainWindow::toolBarButtonsCarryTheirHints() {
    QFETCH(int, which);
    QFETCH(int, left);
    QFETCH(QString, hint);
    GameUnderTest game;
    game.Create();
    const QHash<int, QPushButton*> buttons{
        {1, Form1->BitBtn1},   {2, Form1->BitBtn2}, {14, Form1->BitBtn14},
        {7, Form1->BitBtn7},   {6, Form1->BitBtn6}, {12, Form1->BitBtn12},
        {13, Form1->BitBtn13}, {3, Form1->BitBtn3}, {4, Form1->BitBtn4}};
    // Maps a row's number to its button. A number missing from the hash would give a null button.
    QPushButton* button = buttons.value(which);
    QCOMPARE(button->geometry(), QRect(left, 3, 41, 33));
    QCOMPARE(button->toolTip(), hint);
    // Every tool bar button must carry an icon as well as its hint.
    QVERIFY(!button->icon().isNull());
}

// The handler runs while the chooser is open. In the first choice the chooser's cancel button and
// the main window's series button must both be off. The list shows the folders' names in capitals.
void TestMainWindow::firstActivationDealsTheChosenSeries() {
    GameUnderTest game;
    game.folder.AddSeries("Dyr");
    game.folder.AddSeries("Frugt");
    game.answers.Then([](QWidget* chooser) {
        QVERIFY(!BilledSerieForm->BitBtn1->isEnabled());
        QVERIFY(!Form1->BitBtn12->isEnabled());
        QCOMPARE(BilledSerieForm->ListBox1->Lines(), (QStringList{"DYR", "FRUGT"}));
        ChooseSeries("FRUGT")(chooser);
    });
    game.Activate();

    const TGameState& state = Form1->GameState;
    // The window takes its full size only once activated.
    QCOMPARE(Form1->size(), QSize(640, 433));
    QCOMPARE(state.SeriesName, QStringLiteral("FRUGT"));
    QCOMPARE(Form1->ProgressBar1->toolTip(), QStringLiteral("Indlæst billedeserie: FRUGT"));
    // Both decks must hold each card number exactly once.
    QVERIFY(IsPermutation(state.DeckA));
    QVERIFY(IsPermutation(state.DeckB));
    QVERIFY(AllCardsFaceDown());
    for (int card = 1; card <= kCardCount; ++card) {
        QCOMPARE(Form1->Image[card]->size(), QSize(80, 80));
        // Each card's loaded picture must be the one the state assigns to that card, shown at the
        // small size.
        QCOMPARE(ShownColour(card), ColourOfPicture(state.PictureOfCard(card)));
    }
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->BitBtn2->isEnabled());
    QVERIFY(Form1->BitBtn12->isEnabled());
    QVERIFY(BilledSerieForm->BitBtn1->isEnabled());
    // The bar goes back to 0 once the deal is done.
    QCOMPARE(Form1->ProgressBar1->value(), 0);
    QVERIFY(Form1->Label3->isVisible());
    QVERIFY(Form1->Label3->text().isEmpty());
    QVERIFY(game.answers.Unanswered.isEmpty());
}

// Neither a "snd" folder nor a "Top.lst" file counts as a series. The chooser shows a placeholder
// line, selected, with its button disabled. A double click on that line must leave the chooser
// open.
void TestMainWindow::firstActivationWithoutSeriesLeavesAnEmptyBoard() {
    GameUnderTest game;
    game.folder.AddFolder("snd");
    game.folder.AddFile("Top.lst");
    game.answers.Then([](QWidget* chooser) {
        QCOMPARE(BilledSerieForm->ListBox1->Lines(), QStringList{"Ingen billedeserier."});
        QCOMPARE(BilledSerieForm->ListBox1->currentRow(), 0);
        QVERIFY(!BilledSerieForm->Button1->isEnabled());
        BilledSerieForm->ListBox1DblClick();
        QVERIFY(chooser->isVisible());
        CancelChooser()(chooser);
    });
    game.Activate();

    // After cancelling, no series is set and no card has a picture. The clock stays stopped, but
    // show-all remains enabled.
    QVERIFY(!Form1->GameState.SeriesChosen);
    QVERIFY(Form1->GameState.SeriesName.isEmpty());
    for (int card = 1; card <= kCardCount; ++card)
        QVERIFY(Form1->Image[card]->pixmap().isNull());
    QVERIFY(!Form1->Timer2->isActive());
    QVERIFY(Form1->BitBtn2->isEnabled());
}

void TestMainWindow::cardTurnsUpEmptyBeforeTheFirstDeal_data() {
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("a click") << false;
    QTest::newRow("Space on the card") << true;
}

// Before the first deal a card turns up with nothing on it: it is noted as the turn's first
// card, no turn is ever completed and the clock stays stopped.
void TestMainWindow::cardTurnsUpEmptyBeforeTheFirstDeal() {
    QFETCH(bool, byKeyboard);
    GameUnderTest game;
    game.answers.Then(CancelChooser());
    game.Activate();
    const auto turn = [byKeyboard](int card) {
        if (byKeyboard)
            QTest::keyClick(Form1->GroupBox[card], Qt::Key_Space);
        else
            ClickCard(card);
    };

    // Grabbed before the turn. Only the click row then checks that the slot looks unchanged.
    const QImage before = Form1->GroupBox[7]->grab().toImage();
    turn(7);
    QVERIFY(Form1->Image[7]->isVisible());
    // The card is noted as the first pick, but picture 0 stands for no picture.
    QCOMPARE(Form1->GameState.FirstPickCard, 7);
    QCOMPARE(Form1->GameState.FirstPick, 0);
    if (!byKeyboard)
        QCOMPARE(Form1->GroupBox[7]->grab().toImage(), before);
    // Trace: turning 7, then 19, then 7 ends with 19 as the first pick and no second pick. Each
    // turn takes the place of the first pick instead of completing a pair.
    turn(19);
    turn(7);
    QVERIFY(Form1->Image[19]->isVisible());
    QCOMPARE(Form1->GameState.FirstPickCard, 19);
    QCOMPARE(Form1->GameState.SecondPickCard, 0);
    QCOMPARE(Form1->GameState.PairsFound, 0);
    QVERIFY(!Form1->Timer1->isActive());
    QVERIFY(!Form1->Timer2->isActive());
    QVERIFY(Form1->BitBtn2->isEnabled());
}

// Moving the window first lets the test see that a second activation leaves the position alone.
// Showing the about window and coming back activates the main window again.
void TestMainWindow::laterActivationsDoNothing() {
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    const Deck dealt = Form1->GameState.DeckA;
    Form1->move(Form1->pos() + QPoint(30, 20));
    const QPoint moved = Form1->pos();

    OmForm->show();
    QTRY_VERIFY(OmForm->isActiveWindow());
    OmForm->hide();
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    // Gives any deferred work from the activation time to run before the checks.
    QTest::qWait(20);

    QVERIFY(game.answers.Unanswered.isEmpty());
    QCOMPARE(Form1->GameState.DeckA, dealt);
    QCOMPARE(Form1->pos(), moved);
}

// The deal counts 12 steps clearing the decks, 12 + 12 shuffling them and one step after
// each fifth picture, so the bar is full once card 20's picture is in.
void TestMainWindow::dealStepsTheBarTo40AfterCard20() {
    // Dealing again replaces each card's pixmap, so a cacheKey different from this snapshot marks
    // a card whose new picture is in.
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");

    QList<qint64> before;
    for (int card = 1; card <= kCardCount; ++card)
        before.append(Form1->Image[card]->pixmap().cacheKey());
    QList<int> loadedAtStep;
    // Counts loaded cards at every nonzero bar value. The reset to 0 after the deal is skipped by
    // the `value > 0` test.
    connect(Form1->ProgressBar1, &QProgressBar::valueChanged, Form1, [&](int value) {
        int loaded = 0;
        for (int card = 1; card <= kCardCount; ++card)
            loaded += Form1->Image[card]->pixmap().cacheKey() != before[card - 1];
        if (value > 0)
            loadedAtStep.append(loaded);
    });
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    // Steps 1–36 (indices 0–35) clear and shuffle with no picture loaded. Steps 37–40 come after
    // 5, 10, 15 and 20 pictures.
    QCOMPARE(loadedAtStep.size(), 40);
    QCOMPARE(loadedAtStep[35], 0);
    QCOMPARE(loadedAtStep.mid(36), (QList<int>{5, 10, 15, 20}));
    QCOMPARE(Form1->ProgressBar1->value(), 0);
    QCOMPARE(Form1->ProgressBar1->maximum(), 40);
}

// Dyr has only files 1, 2, 13, 14 and 15. At offset 12 pictures 1–3 load from files 13–15, and any
// picture above 3 fails. The handlers expect the chooser, then the error box, then the chooser
// again.
void TestMainWindow::failedDealReportsOnceAndReopensTheChooser() {
    GameUnderTest game;
    game.folder.AddSeries("Dyr", {1, 2, 13, 14, 15});
    game.folder.AddSeries("Frugt");
    QString message;
    int barDuringMessage = -1;
    int firstFailingCard = 0;
    game.answers.Then(ChooseSeries("DYR"))
        .Then([&](QWidget* box) {
            barDuringMessage = Form1->ProgressBar1->value();
            // Walking down from the last card keeps overwriting, so the loop ends on the
            // lowest-numbered card whose picture cannot load.
            for (int card = kCardCount; card >= 1; --card) {
                if (Form1->GameState.PictureOfCard(card) > 3)
                    firstFailingCard = card;
            }
            CloseMessage (&message)(box);
        })
        .Then([](QWidget* chooser) {
            // The reopened chooser still belongs to the first deal, so it cannot be cancelled.
            QVERIFY2(!BilledSerieForm->BitBtn1->isEnabled(), "cancel stays off in the first deal");
            QVERIFY(!Form1->Timer2->isActive());
            QCOMPARE(Form1->ProgressBar1->value(), 0);
            ChooseSeries("FRUGT")(chooser);
        });
    game.Activate();

    QCOMPARE(message, QStringLiteral("Fejl ved indlæsning af .BMP filer, fra  kataloget: DYR"));
    // Four steps follow step 36, one after each fifth loaded card. If the first failing card is
    // 12, (12−1)/5 = 2, so the bar stood at 38. Cards 21 to 24 give 4, and the min caps it at 40.
    QCOMPARE(barDuringMessage, 36 + std::min(4, (firstFailingCard - 1) / 5));
    QVERIFY(game.answers.Unanswered.isEmpty());
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("FRUGT"));
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(AllCardsFaceDown());
}

// The first activation is cancelled, so no series name is set. Dyr is added only afterwards, and a
// new game then fails with an empty folder name.
void TestMainWindow::failedDealWithoutSeriesNamesNoFolder() {
    GameUnderTest game;
    game.answers.Then(CancelChooser());
    game.Activate();
    game.folder.AddSeries("Dyr");

    QString message;
    game.answers.Then(CloseMessage(&message)).Then(CancelChooser());
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    game.WaitUntilSettled();
    QCOMPARE(message, QStringLiteral("Fejl ved indlæsning af .BMP filer, fra  kataloget: "));
    QVERIFY(game.answers.Unanswered.isEmpty());
}

void TestMainWindow::failedDealLeavesNoGame_data() {
    QTest::addColumn<bool>("showAll");
    QTest::newRow("a click on a card") << false;
    QTest::newRow("show-all") << true;
}

// A game runs on the shortest clock step when a new deal of its series fails, a picture having
// gone, and the player leaves the chooser with "Fortryd": the board is dead until a deal
// succeeds.
void TestMainWindow::failedDealLeavesNoGame() {
    QFETCH(bool, showAll);
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    // The clock starts running with the deal; setting the slider is what puts it on the shortest
    // step.
    Form1->TrackBar2->setValue(2);
    QVERIFY(Form1->Timer2->isActive());
    // At offset 12 this is picture 12's file, so the next deal fails partway.
    QVERIFY(QFile::remove(game.folder.Dir() + "Dyr/bil24.bmp"));

    bool clockStoppedDuringMessage = false;
    game.answers
        .Then([&](QWidget* box) {
            clockStoppedDuringMessage = !Form1->Timer2->isActive();
            CloseMessage()(box);
        })
        .Then(CancelChooser());
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    game.WaitUntilSettled();
    QVERIFY2(clockStoppedDuringMessage, "the clock cannot run out over the failure message");

    // Kept so the test can show that the later click or show-all changes nothing.
    const int firstPickCard = Form1->GameState.FirstPickCard;
    if (showAll)
        QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
    else
        ClickCard(7);
    QVERIFY(AllCardsFaceDown());
    for (int card = 1; card <= kCardCount; ++card)
        QVERIFY2(Form1->Image[card]->pixmap().isNull(), "no picture of the last game is left");
    // After the failure, show-all is disabled. The time and pair counts are back at zero.
    QVERIFY(!Form1->BitBtn2->isEnabled());
    QVERIFY(!Form1->Timer2->isActive());
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->StatusBar2->text(), QStringLiteral("0"));
    QCOMPARE(Form1->GameState.PairsFound, 0);
    QCOMPARE(Form1->GameState.FirstPickCard, firstPickCard);
}

// A picture may be far larger than a slot, which shows only its top left corner: that corner is
// all the card keeps, and the card shows the same pixels as the whole picture would.
void TestMainWindow::pictureLargerThanItsSlotKeepsWhatTheSlotShows() {
    GameUnderTest game;
    game.folder.AddSeries("Dyr");
    // Red follows x mod 256 and green y mod 256. Blue changes with each 256×256 block, so no two
    // regions of the picture look alike.
    QImage large(1000, 700, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + 4 * (y / 256)) * 16));
    }
    // At offset 12 this file holds picture 1.
    QVERIFY(large.save(game.folder.Dir() + "Dyr/bil13.bmp", "BMP"));
    game.answers.Then(ChooseSeries("DYR"));
    game.Activate();

    // The part of a small slot from the image's top left corner to the slot's edge, i.e. the slot
    // size minus the image's offset.
    const QRect shown(kImageInSlot, kSmallSlotSize - QSize(kImageInSlot.x(), kImageInSlot.y()));
    const auto [a, b] = CardsOfPicture(1);
    // Show-all turns up both cards of picture 1 so their slots can be grabbed.
    Form1->BitBtn2->click();
    for (const int card : {a, b}) {
        // The image widget keeps the full picture's size, but its pixmap only the visible corner.
        QCOMPARE(Form1->Image[card]->size(), large.size());
        QCOMPARE(Form1->Image[card]->pixmap().size(), shown.size());
        const QImage slot =
            Form1->GroupBox[card]->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(slot.copy(shown), large.copy(QRect(QPoint(), shown.size())));
    }
}

void TestMainWindow::largeLayoutLoadsTheLargeFiles() {
    GameUnderTest game;
    game.folder.AddSeries("Dyr");
    // Lille has only files 13–24, which is all the small layout needs, but the large layout cannot
    // use it.
    game.folder.AddSeries("Lille", {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    game.answers.Then(ChooseSeries("DYR"));
    game.Activate();

    // Offset 0 selects the large layout. The next deal must load 100×100 pictures.
    Form1->GameState.PictureOffset = 0;
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();
    for (int card = 1; card <= kCardCount; ++card) {
        QCOMPARE(Form1->Image[card]->size(), QSize(100, 100));
        QCOMPARE(ShownColour(card), ColourOfPicture(Form1->GameState.PictureOfCard(card)));
    }

    QString message;
    // Expected order: the chooser, picking LILLE, then the error box, then the chooser again,
    // cancelled.
    game.answers.Then(ChooseSeries("LILLE")).Then(CloseMessage(&message)).Then(CancelChooser());
    QTest::mouseClick(Form1->BitBtn12, Qt::LeftButton);
    game.WaitUntilSettled();
    QCOMPARE(message, QStringLiteral("Fejl ved indlæsning af .BMP filer, fra  kataloget: LILLE"));
}

void TestMainWindow::newDealRestartsTheClockCount() {
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    // A nonzero count, so the new deal must be seen resetting it.
    Form1->Flow().SetClockCount(37);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->ProgressBar3->value(), 0);
    QCOMPARE(Form1->StatusBar1->text(), QStringLiteral("0"));
    QCOMPARE(Form1->StatusBar2->text(), QStringLiteral("0"));
    QVERIFY(Form1->Timer2->isActive());
}

void TestMainWindow::newDealWithClockOffLeavesClockStopped() {
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    // With ClockOff set, the deal must still finish and enable show-all, but leave the clock
    // stopped.
    Form1->GameState.ClockOff = true;

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    QVERIFY(!Form1->Timer2->isActive());
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QVERIFY(Form1->BitBtn2->isEnabled());
}

void TestMainWindow::choosingDuringPlayPausesTheClock() {
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    const Deck dealt = Form1->GameState.DeckA;

    // While the chooser is open the clock is paused and the series button is off.
    game.answers.Then([](QWidget* chooser) {
        QVERIFY(!Form1->Timer2->isActive());
        QVERIFY(!Form1->BitBtn12->isEnabled());
        CancelChooser()(chooser);
    });
    QTest::mouseClick(Form1->BitBtn12, Qt::LeftButton);
    game.WaitUntilSettled();

    // The pause records that the clock was running. Cancelling restarts it and keeps the series,
    // its tool tip and the dealt deck.
    QVERIFY(Form1->GameState.ClockWasRunning);
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->BitBtn12->isEnabled());
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("DYR"));
    QCOMPARE(Form1->ProgressBar1->toolTip(), QStringLiteral("Indlæst billedeserie: DYR"));
    QCOMPARE(Form1->GameState.DeckA, dealt);
}

// The first activation is cancelled, so no game exists. Choosing a series from the tool bar later
// must deal it and start the clock.
void TestMainWindow::choosingDuringPlayDealsTheNewSeries() {
    GameUnderTest game;
    game.answers.Then(CancelChooser());
    game.Activate();
    QVERIFY(!Form1->Timer2->isActive());
    game.folder.AddSeries("Dyr");

    game.answers.Then(ChooseSeries("DYR"));
    QTest::mouseClick(Form1->BitBtn12, Qt::LeftButton);
    game.WaitUntilSettled();
    QVERIFY2(Form1->Timer2->isActive(), "the new deal starts the clock");
    QVERIFY(IsPermutation(Form1->GameState.DeckB));
    QCOMPARE(ShownColour(24), ColourOfPicture(Form1->GameState.PictureOfCard(24)));
}

// Closing must also open no modal window, which is why no answers are queued.
void TestMainWindow::closingTheWindowStopsTheClock() {
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->close());
    QVERIFY(!Form1->Timer2->isActive());
    QVERIFY(game.answers.Unanswered.isEmpty());
}

void TestMainWindow::clickDuringTheDealIsHandledAfterIt_data() {
    QTest::addColumn<bool>("newGame");
    QTest::newRow("a card turns up on the new board") << false;
    QTest::newRow("new game deals again") << true;
}

// A deal reads its pictures while the window answers. A click meanwhile waits for the deal's
// end, as it would if the deal held the window, and is then handled as a click on the new board.
void TestMainWindow::clickDuringTheDealIsHandledAfterIt() {
    QFETCH(bool, newGame);
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    // Counts DealEnded signals. The first one's argument must be true.
    QSignalSpy ended(Form1, &TForm1::DealEnded);

    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    // The deal is still running right after the click, so the click that follows arrives during
    // it.
    QVERIFY(Form1->Dealing());
    if (newGame)
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    else
        ClickCard(7);
    QVERIFY2(!Form1->Image[7]->isVisible(), "no card turns while the deal reads its pictures");
    QVERIFY2(!Form1->Timer2->isActive(), "the clock starts with the board");
    // With new game clicked twice, two deals end. With a card clicked, only one deal ends.
    QTRY_COMPARE(ended.size(), newGame ? 2 : 1);
    WaitForDeal();

    QVERIFY(ended.at(0).at(0).toBool());
    QVERIFY(Form1->Timer2->isActive());
    // The second new-game deal leaves every card face down. The card row instead checks that card
    // 7 turned up with its new picture.
    if (newGame) {
        QVERIFY(AllCardsFaceDown());
        return;
    }
    QVERIFY(Form1->Image[7]->isVisible());
    QCOMPARE(Form1->GameState.FirstPickCard, 7);
    QCOMPARE(ShownColour(7), ColourOfPicture(Form1->GameState.PictureOfCard(7)));
}

// The failure message of a deal takes the clicks that waited for it away, as a message box
// takes the clicks on the window behind it.
void TestMainWindow::clicksDuringAFailedDealComeToNothing() {
    GameUnderTest game;
    game.ActivateWithSeries("Dyr");
    // Picture 1 fails at offset 12, so the deal ends with the error box. One box and one chooser
    // are queued, although two new-game clicks are made.
    QVERIFY(QFile::remove(game.folder.Dir() + "Dyr/bil13.bmp"));
    const int firstPickCard = Form1->GameState.FirstPickCard;

    game.answers.Then(CloseMessage()).Then(CancelChooser());
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    ClickCard(7);
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    game.WaitUntilSettled();
    // Lets any late click arrive. None may open another window or turn a card.
    QTest::qWait(20);
    QVERIFY(game.answers.Unanswered.isEmpty());
    QVERIFY(AllCardsFaceDown());
    QCOMPARE(Form1->GameState.FirstPickCard, firstPickCard);
    QVERIFY(!Form1->Dealing());
}

// Builds the application and runs each private slot of TestMainWindow as a test.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
