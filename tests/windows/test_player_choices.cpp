/*
 * Checks the panel of player choices that BitBtn6 opens and BitBtn11 closes: the number of
 * players, the number of pairs and up to four player names. Each test starts a fresh game on the
 * series "Dyr" with the choices file removed, so it begins from the defaults, while the
 * configuration folder points at a temporary folder for the whole run. Closing the panel must deal
 * again only when a number changed, and it saves the choices. A later start must read them back
 * before its first deal, and a file with unknown keys gives the defaults.
 */
#include "windows/WindowTestKit.h"

#include "game/PlayerChoices.h"
#include "game/vend.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

void OpenSettingsInLayout(bool large) {
    // For the 800x600 layout the large radio button is chosen and the panel closed first, since a
    // layout change comes with the deal that closing makes; the panel is then opened again in the
    // new layout.
    if (large) {
        Form1->BitBtn6->click();
        Form1->RadioButton2->click();
        Form1->BitBtn11->click();
        WaitForDeal();
    }
    Form1->BitBtn6->click();
}

// Whether closing the settings panel dealt a new game: a deal steps the deal's progress bar.
bool ClosingDeals() {
    // The spy is made before the click, so it catches every step of a deal that the click starts.
    QSignalSpy steps(Form1->ProgressBar1, &QProgressBar::valueChanged);
    Form1->BitBtn11->click();
    WaitForDeal();
    return !steps.isEmpty();
}

void Choose(QComboBox* box, const QString& item) {
    // findText gives -1 for a missing item. QVERIFY then records the failure and returns from this
    // helper only, so the calling test goes on.
    const int index = box->findText(item);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // it is emitted here to act like one.
    emit box->activated(index);
}

QRect InPanel3(const QWidget* control) {
    // The control's corner is mapped into Panel3's coordinates, so controls inside different group
    // boxes can be compared.
    return QRect(control->mapTo(Form1->Panel3, QPoint(0, 0)), control->size());
}

} // namespace

class TestPlayerChoices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choicesStandInTheFreeRowOfTheOpenPanel_data();
    void choicesStandInTheFreeRowOfTheOpenPanel();
    void defaultsAreOnePlayerAndTwelvePairsWithoutNames();
    void nameFieldsFollowTheNumberOfPlayers();
    void tabReachesEveryChoice();
    void closingDealsAfterANewNumberButNotAfterAName_data();
    void closingDealsAfterANewNumberButNotAfterAName();
    void choicesAreKeptForTheNextStart();
    void aFileOfAnotherProgramGivesTheDefaults();

private:
    QString m_file;
    // Serves as the configuration home for the whole run and is deleted together with the test
    // object.
    QTemporaryDir m_config;
    std::unique_ptr<GameUnderTest> m_game;
};

void TestPlayerChoices::initTestCase() {
    // The account's own configuration stays out of the tests, and so does that of another test
    // running beside this one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    // Computed only after the variable is set; every test removes or reads the file at this path.
    m_file = ChoicesFilePath();
}

void TestPlayerChoices::init() {
    // Removed before the game starts, so the game begins from the defaults and never reads a file
    // left by an earlier test.
    QFile::remove(m_file);
    m_game = std::make_unique<GameUnderTest>();
    m_game->ActivateWithSeries("Dyr");
}

void TestPlayerChoices::cleanup() {
    // Every queued answer must have been used; the failure message lists those that were not.
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
    QFile::remove(m_file);
}

void TestPlayerChoices::choicesStandInTheFreeRowOfTheOpenPanel_data() {
    QTest::addColumn<bool>("large");
    QTest::newRow("640x480") << false;
    QTest::newRow("800x600") << true;
}

// In sight in the open panel, clear of the clock and the group boxes, named for a screen reader.
void TestPlayerChoices::choicesStandInTheFreeRowOfTheOpenPanel() {
    QFETCH(bool, large);
    OpenSettingsInLayout(large);
    // Four players, so that every name field is shown and checked.
    Choose(Form1->ComboBox1, "4");
    const QRect panel(QPoint(0, 0), Form1->Panel3->size());
    // Controls that share Panel3 with the choices; those hidden in the current layout are skipped
    // below.
    const QList<const QWidget*> others = {Form1->ProgressBar2, Form1->StatusBar1,
                                          Form1->GroupBox26,   Form1->GroupBox25,
                                          Form1->GroupBox27,   Form1->GroupBox28};
    QList<QWidget*> choices = {Form1->Label9, Form1->ComboBox1, Form1->Label10, Form1->ComboBox2};
    for (int player = 1; player <= 4; ++player)
        choices.append(Form1->Edit[player]);
    for (const QWidget* control : choices) {
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
        QVERIFY(panel.contains(InPanel3(control)));
        for (const QWidget* other : others) {
            if (other->isVisible())
                QVERIFY(!InPanel3(control).intersects(InPanel3(other)));
        }
    }
    QCOMPARE(Form1->ComboBox1->accessibleName(), QStringLiteral("Spillere"));
    QCOMPARE(Form1->ComboBox2->accessibleName(), QStringLiteral("Antal par"));
    QCOMPARE(Form1->Edit[3]->accessibleName(), QStringLiteral("Navn på spiller 3"));
    // Closing the panel must hide every choice again.
    Form1->BitBtn11->click();
    WaitForDeal();
    for (const QWidget* control : choices)
        QVERIFY(!control->isVisible());
}

void TestPlayerChoices::defaultsAreOnePlayerAndTwelvePairsWithoutNames() {
    Form1->BitBtn6->click();
    QCOMPARE(Form1->ComboBox1->currentText(), QStringLiteral("1"));
    QCOMPARE(Form1->ComboBox2->currentText(), QStringLiteral("12"));
    for (int player = 1; player <= 4; ++player)
        QVERIFY(!Form1->Edit[player]->isVisible());
    // The default choices: one player, twelve pairs, no names.
    QCOMPARE(Form1->GameState.Choices, PlayerChoices{});
    // Closing without a change neither deals nor writes the file that init removed.
    QVERIFY(!ClosingDeals());
    QVERIFY(!QFile::exists(m_file));
}

void TestPlayerChoices::nameFieldsFollowTheNumberOfPlayers() {
    Form1->BitBtn6->click();
    // The order grows and then shrinks the number, so fields are shown and also hidden again.
    for (const int players : {2, 4, 3, 1}) {
        Choose(Form1->ComboBox1, QString::number(players));
        QCOMPARE(Form1->GameState.Choices.Players, players);
        for (int player = 1; player <= 4; ++player) {
            // With one player no name field shows; with N from 2 to 4, fields 1 to N show. For 3
            // players, fields 1, 2 and 3 show and field 4 does not.
            QCOMPARE(Form1->Edit[player]->isVisible(), players > 1 && player <= players);
            // The placeholder is set on every field, whether it is shown or not.
            QCOMPARE(Form1->Edit[player]->placeholderText(),
                     QStringLiteral("Spiller %1").arg(player));
        }
    }
    Choose(Form1->ComboBox1, "2");
    QTest::keyClicks(Form1->Edit[2], "  Ida ");
    // An empty field gives its placeholder as the name, and a typed name has its spaces trimmed,
    // so "  Ida " becomes Ida.
    QCOMPARE(Form1->PlayerName(1), QStringLiteral("Spiller 1"));
    QCOMPARE(Form1->PlayerName(2), QStringLiteral("Ida"));
}

void TestPlayerChoices::tabReachesEveryChoice() {
    // The offscreen platform has no window manager to give the window the focus.
    Form1->activateWindow();
    QTRY_VERIFY(Form1->isActiveWindow());
    Form1->BitBtn6->click();
    Choose(Form1->ComboBox1, "2");
    QSet<QWidget*> reached;
    // Forty presses is a fixed bound; each widget that holds the focus along the way is recorded.
    for (int press = 0; press < 40; ++press) {
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused, "nothing has the focus");
        reached.insert(focused);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    // With two players, name fields 1 and 2 are the ones shown, so both must be reached.
    for (QWidget* control :
         {static_cast<QWidget*>(Form1->ComboBox1), static_cast<QWidget*>(Form1->ComboBox2),
          static_cast<QWidget*>(Form1->Edit[1]), static_cast<QWidget*>(Form1->Edit[2])})
        QVERIFY2(reached.contains(control), qPrintable(control->accessibleName()));
}

void TestPlayerChoices::closingDealsAfterANewNumberButNotAfterAName_data() {
    QTest::addColumn<QString>("players");
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("deals");
    // Changing the players or the pairs deals; typing a name, or choosing the defaults of 1 and 12
    // again, does not.
    QTest::newRow("players") << "3"
                             << "12"
                             << "" << true;
    QTest::newRow("pairs") << "1"
                           << "6"
                           << "" << true;
    QTest::newRow("a name") << "1"
                            << "12"
                            << "Bo" << false;
    QTest::newRow("the same again") << "1"
                                    << "12"
                                    << "" << false;
}

void TestPlayerChoices::closingDealsAfterANewNumberButNotAfterAName() {
    QFETCH(QString, players);
    QFETCH(QString, pairs);
    QFETCH(QString, name);
    QFETCH(bool, deals);
    Form1->BitBtn6->click();
    Choose(Form1->ComboBox1, players);
    Choose(Form1->ComboBox2, pairs);
    // An empty name types nothing, so only the numbers decide.
    QTest::keyClicks(Form1->Edit[1], name);
    QCOMPARE(ClosingDeals(), deals);
}

// Saved when the panel closes, and read by the next start, before its first deal.
void TestPlayerChoices::choicesAreKeptForTheNextStart() {
    Form1->BitBtn6->click();
    Choose(Form1->ComboBox1, "2");
    Choose(Form1->ComboBox2, "6");
    QTest::keyClicks(Form1->Edit[1], "Ida");
    QTest::keyClicks(Form1->Edit[2], "Søren");
    Form1->BitBtn11->click();
    WaitForDeal();
    PlayerChoices expected;
    expected.Players = 2;
    expected.Pairs = 6;
    expected.Names = {"Ida", "Søren"};
    // Retried until the file holds what was chosen, in case it is written after the click has
    // returned.
    QTRY_COMPARE(ReadChoices(m_file), expected);

    // The old game is destroyed first. The new one is only created, not activated, so its choices
    // come from the file before any first deal.
    m_game.reset();
    m_game = std::make_unique<GameUnderTest>();
    m_game->Create();
    QTRY_COMPARE(Form1->GameState.Choices, expected);
    QCOMPARE(Form1->ComboBox1->currentText(), QStringLiteral("2"));
    QCOMPARE(Form1->ComboBox2->currentText(), QStringLiteral("6"));
    QCOMPARE(Form1->Edit[2]->text(), QStringLiteral("Søren"));
}

void TestPlayerChoices::aFileOfAnotherProgramGivesTheDefaults() {
    m_game.reset();
    // The game is gone before the file is written; mkpath makes the folder, since the temporary
    // configuration home starts empty.
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    QFile file(m_file);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nplayers=3\nspillere=9\npar=5\n");
    file.close();
    m_game = std::make_unique<GameUnderTest>();
    m_game->Create();
    // A fixed wait, since nothing signals that the file has been read; after it the choices must
    // still be the defaults.
    QTest::qWait(200);
    QCOMPARE(Form1->GameState.Choices, PlayerChoices{});
    QCOMPARE(Form1->ComboBox1->currentText(), QStringLiteral("1"));
}

QTEST_MAIN(TestPlayerChoices)
#include "test_player_choices.moc"
