#include "windows/WindowTestKit.h"

#include "game/vend.h"
#include "platform/CardSlot.h"
#include "series/SeriesFolders.h"

#include <QAccessible>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace {

QString NameOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QStringLiteral("(not accessible)");
}

QString CardName(int card) {
    return NameOf(Form1->GroupBox[card]);
}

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
        {"StatusBar2", Form1->StatusBar2},     {"GroupBox7", Form1->GroupBox[7]},
    };
    return controls.value(name);
}

} // namespace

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
    void theFocusedCardTurnsByItsKey();
    void aScreenReaderPressesACardAsAClickDoes();
    void pictureNamesComeFromTheSeriesFolder_data();
    void pictureNamesComeFromTheSeriesFolder();

private:
    std::unique_ptr<GameUnderTest> m_game;
};

void TestAccessibility::init() {
    m_game = std::make_unique<GameUnderTest>();
}

void TestAccessibility::cleanup() {
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestAccessibility::controlsAreNamed_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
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
    QTest::newRow("clock off") << "BitBtn8"
                               << "Slå tiden fra" << button;
    QTest::newRow("reset clock") << "BitBtn9"
                                 << "Nulstil tiden" << button;
    QTest::newRow("difficulty as it was") << "BitBtn10"
                                          << "Sæt sværhedsgraden som den var" << button;
    QTest::newRow("close panel") << "BitBtn11"
                                 << "Tryk her når du er færdig med at indstille" << button;
    QTest::newRow("speed") << "TrackBar1"
                           << "Billede hastighed" << int(QAccessible::Slider);
    QTest::newRow("difficulty") << "TrackBar2"
                                << "Sværhedsgrad" << int(QAccessible::Slider);
    QTest::newRow("640x480") << "RadioButton1"
                             << "Skærm: 640x480" << int(QAccessible::RadioButton);
    QTest::newRow("800x600") << "RadioButton2"
                             << "Skærm: 800x600" << int(QAccessible::RadioButton);
    QTest::newRow("clock, small layout") << "StatusBar2"
                                         << "Tid: 0 af 100" << int(QAccessible::StaticText);
    QTest::newRow("clock, large layout") << "StatusBar1"
                                         << "Tid: 0 af 100" << int(QAccessible::StaticText);
    QTest::newRow("card") << "GroupBox7"
                          << "Kort 7: skjult" << button;
}

void TestAccessibility::controlsAreNamed() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    m_game->ActivateWithSeries("Dyr");
    QWidget* widget = ControlNamed(control);
    QVERIFY(widget);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
}

void TestAccessibility::musicOffButtonIsNamedAfterItsChangingHint() {
    m_game->Create();
    QCOMPARE(NameOf(Form1->BitBtn7), QString());
    Form1->BitBtn7->setToolTip(QStringLiteral("Nu spiller: mus3.mid"));
    QCOMPARE(NameOf(Form1->BitBtn7), QStringLiteral("Nu spiller: mus3.mid"));
}

void TestAccessibility::clockCounterSaysTheTime() {
    m_game->ActivateWithSeries("Dyr");
    Form1->Timer2->stop();
    Form1->ProgressBar2->setValue(11);
    Form1->ProgressBar3->setValue(11);
    Form1->Timer2Timer();
    QCOMPARE(NameOf(Form1->StatusBar2), QStringLiteral("Tid: 12 af 100"));
    QCOMPARE(NameOf(Form1->StatusBar1), QStringLiteral("Tid: 12 af 100"));
}

void TestAccessibility::cardNamesFollowTheTurns() {
    m_game->ActivateWithSeries("Dyr");
    Form1->Timer1->setInterval(30);
    const auto [a, b] = CardsOfPicture(4);
    const int other = CardsOfPicture(9).second;
    QCOMPARE(CardName(a), QStringLiteral("Kort %1: skjult").arg(a));

    ClickCard(a);
    QCOMPARE(CardName(a), QStringLiteral("Kort %1: billede 4").arg(a));
    QCOMPARE(CardName(b), QStringLiteral("Kort %1: skjult").arg(b));
    ClickCard(b);
    QCOMPARE(CardName(a), QStringLiteral("Kort %1: fundet").arg(a));
    QCOMPARE(CardName(b), QStringLiteral("Kort %1: fundet").arg(b));

    // A mismatch: named by picture while it shows, hidden again after.
    const int c = CardsOfPicture(1).first;
    ClickCard(c);
    ClickCard(other);
    QCOMPARE(CardName(c), QStringLiteral("Kort %1: billede 1").arg(c));
    QCOMPARE(CardName(other), QStringLiteral("Kort %1: billede 9").arg(other));
    QTRY_COMPARE(CardName(other), QStringLiteral("Kort %1: skjult").arg(other));
    QCOMPARE(CardName(c), QStringLiteral("Kort %1: skjult").arg(c));
    QCOMPARE(CardName(a), QStringLiteral("Kort %1: fundet").arg(a));
}

// The announcement of the new name is checked through AT-SPI (e2e_screen_reader): the offscreen
// platform has no accessibility bridge to tell.
void TestAccessibility::theFocusedCardTurnsByItsKey() {
    m_game->ActivateWithSeries("Dyr");
    // A window manager would give the focus back after the chooser; offscreen has none.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    CardSlot* first = Form1->GroupBox[1];
    QCOMPARE(QApplication::focusWidget(), first);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(first);
    QVERIFY(accessible->state().focused);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Kort 1: skjult"));
    QTest::keyClick(first, Qt::Key_Space);
    QCOMPARE(accessible->text(QAccessible::Name),
             QStringLiteral("Kort 1: billede %1").arg(Form1->GameState.PictureOfCard(1)));
}

void TestAccessibility::aScreenReaderPressesACardAsAClickDoes() {
    m_game->ActivateWithSeries("Dyr");
    // Long enough that the delay cannot run out during the test.
    Form1->Timer1->setInterval(60000);
    const auto press = [](int card) {
        QAccessibleActionInterface* actions =
            QAccessible::queryAccessibleInterface(Form1->GroupBox[card])->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        actions->doAction(QAccessibleActionInterface::pressAction());
    };
    const int a = CardsOfPicture(1).first;
    const int b = CardsOfPicture(2).second;
    const int third = CardsOfPicture(3).first;
    press(a);
    QVERIFY(Form1->GroupBox[a]->FaceUp());
    press(b);
    QVERIFY(Form1->Timer1->isActive());
    press(third);
    QVERIFY2(!Form1->GroupBox[third]->FaceUp(), "no third card during the turn-back delay");
    Form1->Timer1->stop();
}

void TestAccessibility::pictureNamesComeFromTheSeriesFolder_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("names");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("spoken");
    const QByteArray twelve = "elefant\ngiraf\nfrø\ngris\npingvin\nløve\nsommerfugl\nmariehøne\n"
                              "blæksprutte\nhval\nbi\nsnegl\n";
    QTest::newRow("present") << true << twelve << 6 << "løve";
    QTest::newRow("present, Windows line ends")
        << true << QByteArray(twelve).replace("\n", "\r\n") << 12 << "snegl";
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
    m_game->folder.AddSeries("Dyr");
    if (present)
        m_game->folder.AddFile("Dyr/navne.txt", names);
    m_game->answers.Then(ChooseSeries("DYR"));
    m_game->Activate();
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("DYR"));

    const int card = CardsOfPicture(picture).second;
    ClickCard(card);
    QCOMPARE(CardName(card), QStringLiteral("Kort %1: ").arg(card) + spoken);
}

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
