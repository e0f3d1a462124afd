/*
 * Tests the series chooser, shown on its own over a program folder that each test fills with
 * folders and plain files. Most tests queue answers with game.answers.Then; each answer runs while
 * exec() shows the chooser, in the order queued, one per showing. An answer records what the list
 * shows and then closes the chooser by BitBtn1Click, a key or a choice. Afterwards the test checks
 * the lines listed, the state of the Vælg button, and what a choice or a cancel leaves in
 * Form1->GameState and the progress bar's tooltip. The last test uses show() and drives the
 * chooser directly while the folders are still being read.
 */
#include "windows/WindowTestKit.h"

#include "game/vend.h"
#include "platform/SortedListBox.h"
#include "series/billede.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

// The chooser shown by itself over a program folder, answered by the test.
class TestChooser : public QObject {
    Q_OBJECT
private slots:
    void listsTheSeriesFolders_data();
    void listsTheSeriesFolders();
    void showingTwiceListsEachFolderOnce();
    void listsAThousandFoldersSortedEachOnce();
    void choosingStoresTheListedNameAndNamesItInTheHint();
    void enterChoosesTheSelectedSeries();
    void cancelKeepsTheSeriesChosenBefore();
    void escapeCancelsAsFortrydDoes_data();
    void escapeCancelsAsFortrydDoes();
    void answersWhileTheFoldersAreRead_data();
    void answersWhileTheFoldersAreRead();
};

// Each row gives folders and plain files to put in the program folder, and the lines the chooser
// must list. In the first row, "SND", "snd" and "Snd" are all left out and only "Dyr" is listed,
// as "DYR". A folder with no series at all lists only the line "Ingen billedeserier.".
void TestChooser::listsTheSeriesFolders_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("sound folder in any case")
        << QStringList{"SND", "snd", "Snd", "Dyr"} << QStringList{} << QStringList{"DYR"};
    QTest::newRow("plain files and hidden folders")
        << QStringList{".skjult", "Frugt"} << QStringList{"Top.lst", "Dyr", "kavoli"}
        << QStringList{"FRUGT"};
    QTest::newRow("upper-cased and sorted")
        << QStringList{"æbler", "Zebra", "Dyr", "abe", "mine billeder"} << QStringList{}
        << QStringList{"ABE", "DYR", "MINE BILLEDER", "ZEBRA", "æBLER"};
    QTest::newRow("names differing only in case are one series")
        << QStringList{"Dyr", "DYR", "dyr"} << QStringList{} << QStringList{"DYR"};
    QTest::newRow("no series") << QStringList{"snd"} << QStringList{"Top.lst"}
                               << QStringList{"Ingen billedeserier."};
}

void TestChooser::listsTheSeriesFolders() {
    QFETCH(QStringList, folders);
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    GameUnderTest game;
    for (const QString& folder : folders)
        game.folder.AddFolder(folder);
    for (const QString& file : files)
        game.folder.AddFile(file);
    game.Create();

    QStringList shown;
    bool chooseEnabled = false;
    // The list and the button state are read inside the answer, because the list box is empty
    // again once the chooser closes.
    game.answers.Then([&](QWidget*) {
        shown = BilledSerieForm->ListBox1->Lines();
        chooseEnabled = BilledSerieForm->Button1->isEnabled();
        QCOMPARE(BilledSerieForm->ListBox1->currentRow(), 0);
        BilledSerieForm->BitBtn1Click();
    });
    BilledSerieForm->exec();

    QCOMPARE(shown, listed);
    // Button1 is enabled only when real series are listed, not the placeholder line, and
    // SeriesAvailable must agree with it.
    QCOMPARE(chooseEnabled, listed.first() != QStringLiteral("Ingen billedeserier."));
    QCOMPARE(BilledSerieForm->SeriesAvailable, chooseEnabled);
    QCOMPARE(BilledSerieForm->ListBox1->count(), 0);
}

// Two showings, each answered by its own queued answer in turn. The second showing must list DYR
// and FRUGT once each, not four lines, so each showing must refill the list rather than add to it.
void TestChooser::showingTwiceListsEachFolderOnce() {
    GameUnderTest game;
    game.folder.AddFolder("Dyr");
    game.folder.AddFolder("Frugt");
    game.Create();
    QStringList first;
    QStringList second;
    game.answers
        .Then([&](QWidget*) {
            first = BilledSerieForm->ListBox1->Lines();
            BilledSerieForm->BitBtn1Click();
        })
        .Then([&](QWidget*) {
            second = BilledSerieForm->ListBox1->Lines();
            BilledSerieForm->BitBtn1Click();
        });
    BilledSerieForm->exec();
    BilledSerieForm->exec();
    QCOMPARE(first, (QStringList{"DYR", "FRUGT"}));
    QCOMPARE(second, first);
}

// Swaps the case of the ASCII letters, so that a folder gets a twin that differs only in case.
QString WithAsciiCaseSwapped(QString name) {
    // Only letters below code 128 change, so "sErie 0010" becomes "SeRIE 0010", while digits and
    // "æ" stay as they are.
    for (QChar& c : name) {
        if (c.isLower() && c.unicode() < 128)
            c = c.toUpper();
        else if (c.isUpper() && c.unicode() < 128)
            c = c.toLower();
    }
    return name;
}

void TestChooser::listsAThousandFoldersSortedEachOnce() {
    constexpr int kSeries = 1000;
    // The fixed seed makes both the shuffle and the random letter case below the same on every
    // run.
    std::mt19937 random(9);
    std::vector<int> numbers(kSeries);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), random);
    GameUnderTest game;
    for (const int number : numbers) {
        // The number is padded with zeros to four digits, so 7 gives "serie 0007" and text order
        // matches number order.
        QString name = QStringLiteral("serie %1").arg(number, 4, 10, QLatin1Char('0'));
        for (QChar& c : name) {
            if (random() % 2 == 0)
                c = c.toUpper();
        }
        game.folder.AddFolder(name);
        // Numbers 0, 10, …, 990 each get a twin that differs only in case, 100 twins in all, and
        // each pair must still give one line.
        if (number % 10 == 0)
            game.folder.AddFolder(WithAsciiCaseSwapped(name));
    }
    for (const char* folder :
         {"Zebra", "snd", "SND", ".skjult", "æbler", "_under", "1 første", "mine billeder"})
        game.folder.AddFolder(QString::fromUtf8(folder));
    // "Serie 5000" is a plain file, so it must not be listed even though its name looks like a
    // series.
    game.folder.AddFile(QStringLiteral("Serie 5000"));
    game.folder.AddFile(QStringLiteral("Top.lst"));
    game.Create();

    QStringList shown;
    game.answers.Then([&](QWidget*) {
        shown = BilledSerieForm->ListBox1->Lines();
        QCOMPARE(BilledSerieForm->ListBox1->currentRow(), 0);
        BilledSerieForm->BitBtn1Click();
    });
    BilledSerieForm->exec();

    // Digits, then '_', then the letters whatever their case, then the letters beyond ASCII.
    QStringList listed{QStringLiteral("1 FøRSTE"), QStringLiteral("_UNDER"),
                       QStringLiteral("MINE BILLEDER")};
    // The expected list has 3 leading lines, 1000 SERIE lines and 2 trailing lines, 1005 in all.
    // "æBLER" and "1 FøRSTE" show that only ASCII letters are upper-cased.
    for (int number = 0; number < kSeries; ++number)
        listed.append(QStringLiteral("SERIE %1").arg(number, 4, 10, QLatin1Char('0')));
    listed.append({QStringLiteral("ZEBRA"), QStringLiteral("æBLER")});
    QCOMPARE(shown, listed);
}

void TestChooser::choosingStoresTheListedNameAndNamesItInTheHint() {
    GameUnderTest game;
    game.folder.AddFolder("æbler");
    game.folder.AddFolder("Dyr");
    game.Create();
    // The stored name is the listed form "æBLER", not the folder's own spelling "æbler".
    game.answers.Then(ChooseSeries(QStringLiteral("æBLER")));
    BilledSerieForm->exec();
    QVERIFY(Form1->GameState.SeriesChosen);
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("æBLER"));
    QCOMPARE(Form1->ProgressBar1->toolTip(), QStringLiteral("Indlæst billedeserie: æBLER"));
}

void TestChooser::enterChoosesTheSelectedSeries() {
    GameUnderTest game;
    game.folder.AddFolder("Dyr");
    game.folder.AddFolder("Frugt");
    game.Create();
    game.answers.Then([](QWidget*) {
        // Row 1 is FRUGT because the sorted list is DYR, FRUGT. Return in the list box chooses the
        // current row.
        BilledSerieForm->ListBox1->setCurrentRow(1);
        QTest::keyClick(BilledSerieForm->ListBox1, Qt::Key_Return);
    });
    BilledSerieForm->exec();
    QVERIFY(Form1->GameState.SeriesChosen);
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("FRUGT"));
}

void TestChooser::cancelKeepsTheSeriesChosenBefore() {
    GameUnderTest game;
    game.folder.AddFolder("Dyr");
    game.folder.AddFolder("Frugt");
    game.Create();
    // The first showing chooses DYR. The second selects FRUGT and then cancels, so the name and
    // the tooltip must keep DYR while SeriesChosen turns false.
    game.answers.Then(ChooseSeries("DYR")).Then([](QWidget*) {
        BilledSerieForm->ListBox1->setCurrentRow(1);
        QTest::mouseClick(BilledSerieForm->BitBtn1, Qt::LeftButton);
    });
    BilledSerieForm->exec();
    BilledSerieForm->exec();
    QVERIFY(!Form1->GameState.SeriesChosen);
    QCOMPARE(Form1->GameState.SeriesName, QStringLiteral("DYR"));
    QCOMPARE(Form1->ProgressBar1->toolTip(), QStringLiteral("Indlæst billedeserie: DYR"));
}

void TestChooser::escapeCancelsAsFortrydDoes_data() {
    QTest::addColumn<bool>("fortrydEnabled");
    QTest::newRow("Fortryd enabled: cancels") << true;
    QTest::newRow("Fortryd disabled, as at the first showing: stays") << false;
}

void TestChooser::escapeCancelsAsFortrydDoes() {
    QFETCH(bool, fortrydEnabled);
    GameUnderTest game;
    game.folder.AddFolder("Dyr");
    game.Create();
    // Fortryd's enabled state is set before the chooser is shown, so Escape meets it in each row's
    // state.
    BilledSerieForm->BitBtn1->setEnabled(fortrydEnabled);
    bool openAfterEscape = false;
    game.answers.Then([&](QWidget* chooser) {
        QTest::keyClick(BilledSerieForm->ListBox1, Qt::Key_Escape);
        openAfterEscape = chooser->isVisible();
        // When Escape has left the chooser open, a double click chooses the series so that exec()
        // returns. That is why SeriesChosen is true in that row.
        if (openAfterEscape)
            BilledSerieForm->ListBox1DblClick();
    });
    BilledSerieForm->exec();
    QCOMPARE(openAfterEscape, !fortrydEnabled);
    QCOMPARE(Form1->GameState.SeriesChosen, !fortrydEnabled);
}

void TestChooser::answersWhileTheFoldersAreRead_data() {
    QTest::addColumn<bool>("choose");
    QTest::newRow("Vælg chooses the first line once it is there") << true;
    QTest::newRow("Fortryd closes at once, and the list read comes to nothing") << false;
}

// The folders are read off the window's thread: the chooser answers before its list is there.
void TestChooser::answersWhileTheFoldersAreRead() {
    QFETCH(bool, choose);
    GameUnderTest game;
    game.folder.AddFolder("Frugt");
    game.folder.AddFolder("Dyr");
    game.Create();
    // show() rather than exec(), so the test can act before the worker's folder list arrives.
    // Right after showing, Listing() is true and the list is still empty.
    BilledSerieForm->show();
    QVERIFY(BilledSerieForm->Listing());
    QVERIFY(BilledSerieForm->ListBox1->Lines().isEmpty());

    // With Vælg, the chooser stays open until the list arrives and then chooses its first line,
    // DYR, even though Frugt was added first. With Fortryd it hides at once.
    QTest::mouseClick(choose ? BilledSerieForm->Button1 : BilledSerieForm->BitBtn1, Qt::LeftButton);
    QCOMPARE(BilledSerieForm->isVisible(), choose);
    // QTRY_VERIFY keeps the event loop running until the read has finished and the window is
    // hidden.
    QTRY_VERIFY(!BilledSerieForm->Listing() && !BilledSerieForm->isVisible());
    QCOMPARE(Form1->GameState.SeriesChosen, choose);
    QCOMPARE(Form1->GameState.SeriesName, choose ? QStringLiteral("DYR") : QString());
    // The 50 ms wait gives a late result time to arrive; the list must stay empty, so a read that
    // ends after closing does not fill it.
    QTest::qWait(50);
    QVERIFY(BilledSerieForm->ListBox1->Lines().isEmpty());
}

QTEST_MAIN(TestChooser)
#include "test_chooser.moc"
