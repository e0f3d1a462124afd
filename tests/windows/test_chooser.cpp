#include "windows/WindowTestKit.h"

#include "game/vend.h"
#include "platform/SortedListBox.h"
#include "series/billede.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

// The chooser shown by itself over a program folder, answered by the test.
class TestChooser : public QObject {
    Q_OBJECT
private slots:
    void listsTheSeriesFolders_data();
    void listsTheSeriesFolders();
    void showingTwiceListsEachFolderOnce();
    void choosingStoresTheListedNameAndNamesItInTheHint();
    void enterChoosesTheSelectedSeries();
    void cancelKeepsTheSeriesChosenBefore();
    void escapeDoesNothing();
};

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
    game.answers.Then([&](QWidget*) {
        shown = BilledSerieForm->ListBox1->Lines();
        chooseEnabled = BilledSerieForm->Button1->isEnabled();
        QCOMPARE(BilledSerieForm->ListBox1->currentRow(), 0);
        BilledSerieForm->BitBtn1Click();
    });
    BilledSerieForm->exec();

    QCOMPARE(shown, listed);
    QCOMPARE(chooseEnabled, listed.first() != QStringLiteral("Ingen billedeserier."));
    QCOMPARE(BilledSerieForm->SeriesAvailable, chooseEnabled);
    QCOMPARE(BilledSerieForm->ListBox1->count(), 0);
}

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

void TestChooser::choosingStoresTheListedNameAndNamesItInTheHint() {
    GameUnderTest game;
    game.folder.AddFolder("æbler");
    game.folder.AddFolder("Dyr");
    game.Create();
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

void TestChooser::escapeDoesNothing() {
    GameUnderTest game;
    game.folder.AddFolder("Dyr");
    game.Create();
    bool openAfterEscape = false;
    game.answers.Then([&](QWidget* chooser) {
        QTest::keyClick(BilledSerieForm->ListBox1, Qt::Key_Escape);
        openAfterEscape = chooser->isVisible();
        BilledSerieForm->BitBtn1Click();
    });
    BilledSerieForm->exec();
    QVERIFY(openAfterEscape);
}

QTEST_MAIN(TestChooser)
#include "test_chooser.moc"
