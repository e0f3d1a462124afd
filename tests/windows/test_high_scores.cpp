#include "windows/WindowTestKit.h"

#include "game/GameFlow.h"
#include "game/vend.h"
#include "platform/GameFolders.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "scores/navn.h"
#include "scores/score.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSlider>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray TopListBytes(const TestProgramFolder& folder) {
    QFile file(folder.Dir() + QStringLiteral("Top.lst"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types the name and presses Enter; then, unless told not to, waits until the save that this
// starts on a worker has come back and done what follows it.
ModalAnswers::Answer EnterName(const QString& name, bool waitForTheSave = true) {
    return [name, waitForTheSave](QWidget* modal) {
        QCOMPARE(modal, NavnForm);
        NavnForm->Edit1->setText(name);
        QTest::keyClick(NavnForm->Edit1, Qt::Key_Return);
        if (waitForTheSave)
            QTRY_VERIFY_WITH_TIMEOUT(!NavnForm->Saving(), 20000);
    };
}

// Puts a Top.lst that is there but cannot be used: "folder" (a folder of that name), "FIFO
// without a writer", "link to /dev/zero", "no read permission" or "malformed entry". False
// where that cannot be made: root reads any file.
bool PutUnusableTopList(TestProgramFolder& folder, const QString& how) {
    const QByteArray path = QFile::encodeName(folder.Dir() + "Top.lst");
    if (how == "folder") {
        folder.AddFolder("Top.lst");
    } else if (how == "FIFO without a writer") {
        ::mkfifo(path.constData(), 0644);
    } else if (how == "link to /dev/zero") {
        ::symlink("/dev/zero", path.constData());
    } else if (how == "no read permission") {
        if (geteuid() == 0)
            return false;
        folder.AddFile("Top.lst", "0040   0100     A\r\n");
        QFile::setPermissions(folder.Dir() + "Top.lst", QFile::WriteOwner);
    } else {
        folder.AddFile("Top.lst", "0040   0100     A\r\nabc   0100     B\r\n");
    }
    return true;
}

// Another program that holds the lock of a file, as `flock <file> sleep 60` does, until it
// is let go.
class LockHolder {
public:
    explicit LockHolder(const QString& file) {
        int held[2];
        if (::pipe(held) != 0 || ::pipe(m_letGo) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(m_letGo[1]);
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CREAT, 0600);
            char byte = 0;
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(held[1], "!", 1) != 1 ||
                ::read(m_letGo[0], &byte, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        char byte = 0;
        m_held = m_pid > 0 && ::read(held[0], &byte, 1) == 1;
        ::close(held[0]);
        ::close(held[1]);
    }
    ~LockHolder() { LetGo(); }

    bool Held() const { return m_held; }
    void LetGo() {
        if (m_pid <= 0)
            return;
        ::close(m_letGo[1]);
        ::close(m_letGo[0]);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    int m_letGo[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_held = false;
};

// Holds the workers that file jobs run on: a job started meanwhile waits until it is let go,
// as a read of a slow list would.
class FileJobHold {
public:
    FileJobHold()
        : m_threads(QThreadPool::globalInstance()->maxThreadCount()) {
        QThreadPool::globalInstance()->setMaxThreadCount(1);
        QThreadPool::globalInstance()->start([this] { m_letGo.acquire(); });
    }
    ~FileJobHold() {
        LetGo();
        QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
    }
    void LetGo() {
        if (!m_letGoDone)
            m_letGo.release();
        m_letGoDone = true;
    }

private:
    int m_threads;
    QSemaphore m_letGo;
    bool m_letGoDone = false;
};

// What a screen reader does to a button: its accessible "press" action.
void PressAsScreenReader(QWidget* button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

ModalAnswers::Answer CloseNameDialog() {
    return [](QWidget* modal) {
        QCOMPARE(modal, NavnForm);
        NavnForm->reject();
    };
}

} // namespace

class TestHighScores : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstResultCreatesTheFileAndShowsTheList();
    void admission_data();
    void admission();
    void errorInTheCheckAdmitsNothingAndKeepsTheFinalCount_data();
    void errorInTheCheckAdmitsNothingAndKeepsTheFinalCount();
    void failedSaveKeepsTheDialogOpen();
    void secondResultOffersThePreviousName();
    void nameIsKeptWhenTheFocusComesBack();
    void toolBarShowsTheListModallyAndPausesTheClock();
    void unreadableListShowsOneErrorAndCloses_data();
    void unreadableListShowsOneErrorAndCloses();
    void failedSaveThenEditedNameGivesOneEntry();
    void saveKeepsTheEntryAnotherCopyAddedMeanwhile();
    void saveWaitsForAnotherProgramsLockWithoutFreezing();
    void openListReloadsOnEachActivationAndAfterAFailureOnceHidden();
    void unusableFamilyListSendsTheResultToTheOwnListWithAWord_data();
    void unusableFamilyListSendsTheResultToTheOwnListWithAWord();
    void familyListBusyOnceThenFreeTakesTheNextResult();
    void bothListsUnusableNameBothInOneMessage_data();
    void bothListsUnusableNameBothInOneMessage();
    void noListAtAllTellsWhereResultsCanGo();
    void inputWhileTheCheckReadsTheListWaitsAndTheResultIsKept();
    void inputUnderAnEndOfGameMessageChangesNothing_data();
    void inputUnderAnEndOfGameMessageChangesNothing();
    void aWaitingSaveSaysSoAndAClosingAsksFirst_data();
    void aWaitingSaveSaysSoAndAClosingAsksFirst();
    void closingTheMainWindowDuringASaveKeepsTheResult();

private:
    // Finishes the dealt game with the clock at `count`.
    void FinishGameAt(int count);

    std::unique_ptr<GameUnderTest> m_game;
};

void TestHighScores::init() {
    m_game = std::make_unique<GameUnderTest>();
    m_game->ActivateWithSeries("Dyr");
}

void TestHighScores::cleanup() {
    QVERIFY2(m_game->answers.Unanswered.isEmpty(),
             qPrintable(m_game->answers.Unanswered.join(", ")));
    m_game.reset();
}

void TestHighScores::FinishGameAt(int count) {
    Form1->Flow().SetClockCount(count);
    FindPairs(1, 12);
    m_game->WaitUntilSettled();
}

void TestHighScores::firstResultCreatesTheFileAndShowsTheList() {
    m_game->answers.Then(CloseMessage()).Then(EnterName("Spiller 1"));
    FinishGameAt(37);

    QCOMPARE(TopListBytes(m_game->folder), QByteArray("0037   0100     Spiller 1\r\n"));
    QTRY_VERIFY(ScoreForm->isVisible());
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList{"0037   0100     Spiller 1"});
    QVERIFY2(!ScoreForm->isModal(), "the list stays open beside the game");
    QCOMPARE(Form1->ProgressBar2->value(), 0);
}

void TestHighScores::admission_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("admitted");
    QTest::newRow("one entry with fewer points")
        << QByteArray("0010   0100     A\r\n") << 50 << true;
    QTest::newRow("only an empty line") << QByteArray("\r\n") << 99 << true;
    QTest::newRow("equal to the worst")
        << QByteArray("0040   0100     A\r\n0060   0100     B\r\n") << 60 << false;
    QTest::newRow("one better than the worst")
        << QByteArray("0040   0100     A\r\n0060   0100     B\r\n") << 59 << true;
    QTest::newRow("zero") << QByteArray("0040   0100     A\r\n0060   0100     B\r\n") << 0 << true;
}

void TestHighScores::admission() {
    QFETCH(QByteArray, file);
    QFETCH(int, count);
    QFETCH(bool, admitted);
    m_game->folder.AddFile("Top.lst", file);
    m_game->answers.Then(CloseMessage());
    if (admitted)
        m_game->answers.Then(EnterName("Ny"));
    FinishGameAt(count);
    QCOMPARE(TopListBytes(m_game->folder).contains("Ny"), admitted);
    QCOMPARE(Form1->GameState.ScorePoints.isEmpty(), !admitted);
}

void TestHighScores::errorInTheCheckAdmitsNothingAndKeepsTheFinalCount_data() {
    QTest::addColumn<QString>("topList");
    QTest::addColumn<QString>("error");
    QTest::newRow("malformed entry") << "malformed entry"
                                     << "'abc' is not a valid integer value.";
    QTest::newRow("folder") << "folder"
                            << "Cannot open file %1Top.lst.";
    QTest::newRow("no read permission") << "no read permission"
                                        << "Cannot open file %1Top.lst.";
    QTest::newRow("FIFO without a writer") << "FIFO without a writer"
                                           << "Cannot open file %1Top.lst.";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                       << "Cannot open file %1Top.lst.";
}

// One error box, no name dialog, and the end of the game stops there: the count stays. What
// comes meanwhile waits until the box has closed.
void TestHighScores::errorInTheCheckAdmitsNothingAndKeepsTheFinalCount() {
    QFETCH(QString, topList);
    QFETCH(QString, error);
    if (!PutUnusableTopList(m_game->folder, topList))
        QSKIP("Root reads a file without read permission; test_high_scores_as_player runs this");
    QString shown;
    bool endingUnderTheBox = false;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* box) {
        endingUnderTheBox = Form1->EndingGame();
        CloseMessage (&shown)(box);
    });
    FinishGameAt(50);
    QCOMPARE(shown, error.arg(m_game->folder.Dir()));
    QVERIFY(endingUnderTheBox);
    QVERIFY(Form1->GameState.ScorePoints.isEmpty());
    QCOMPARE(Form1->ProgressBar2->value(), 50);
    QCOMPARE(Form1->GameState.PairsFound, 12);
    QVERIFY(!Form1->Timer2->isActive());
}

void TestHighScores::failedSaveKeepsTheDialogOpen() {
    // Top.lst is a link into a folder that does not exist: it can be neither read nor made.
    QVERIFY(
        QFile::link(m_game->folder.Dir() + "missing/Top.lst", m_game->folder.Dir() + "Top.lst"));
    QString error;
    bool openAfterError = false;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        m_game->answers.Then(CloseMessage(&error));
        EnterName("Bo")(dialog);
        openAfterError = dialog->isVisible();
        CloseNameDialog()(dialog);
    });
    FinishGameAt(20);
    QCOMPARE(error, QStringLiteral("Cannot create file %1Top.lst.").arg(m_game->folder.Dir()));
    QVERIFY(openAfterError);
    QVERIFY(!ScoreForm->isVisible());
}

void TestHighScores::secondResultOffersThePreviousName() {
    m_game->answers.Then(CloseMessage()).Then(EnterName("Anna"));
    FinishGameAt(30);
    ScoreForm->close();
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    QString offered;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget*) {
        offered = NavnForm->Edit1->text();
        QTest::mouseClick(NavnForm->Button1, Qt::LeftButton);
        QTRY_VERIFY(!NavnForm->Saving());
    });
    FinishGameAt(20);
    QCOMPARE(offered, QStringLiteral("Anna"));
    QCOMPARE(TopListBytes(m_game->folder),
             QByteArray("0020   0100     Anna\r\n0030   0100     Anna\r\n"));
}

// A player on the keyboard or with a screen reader goes to "Færdig" to hear it and comes back:
// the name typed is still there, and Enter enters it.
void TestHighScores::nameIsKeptWhenTheFocusComesBack() {
    QString kept;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget*) {
        QTest::keyClicks(NavnForm->Edit1, QStringLiteral("Søren"));
        QTest::keyClick(NavnForm->Edit1, Qt::Key_Tab);
        QCOMPARE(NavnForm->focusWidget(), NavnForm->Button1);
        QTest::keyClick(NavnForm->Button1, Qt::Key_Tab);
        QCOMPARE(NavnForm->focusWidget(), NavnForm->Edit1);
        kept = NavnForm->Edit1->text();
        QTest::keyClick(NavnForm->Edit1, Qt::Key_Return);
        QTRY_VERIFY(!NavnForm->Saving());
    });
    FinishGameAt(45);
    QCOMPARE(kept, QStringLiteral("Søren"));
    QCOMPARE(TopListBytes(m_game->folder), QByteArray("0045   0100     S\xf8ren\r\n"));
}

void TestHighScores::toolBarShowsTheListModallyAndPausesTheClock() {
    m_game->folder.AddFile("Top.lst", "0040   0100     A\r\n");
    ScoreForm->show();
    QVERIFY(Form1->Timer2->isActive());
    QStringList shown;
    m_game->answers.Then([&](QWidget* list) {
        QCOMPARE(list, ScoreForm);
        QVERIFY(!Form1->Timer2->isActive());
        QVERIFY(!Form1->BitBtn13->isEnabled());
        // Read on a worker, the list fills when it comes back.
        QTRY_VERIFY(ScoreForm->ListBox1->count() > 0);
        shown = ScoreForm->ListBox1->Lines();
        QTest::keyClick(ScoreForm->ListBox1, Qt::Key_Return);
    });
    QTest::mouseClick(Form1->BitBtn13, Qt::LeftButton);
    m_game->WaitUntilSettled();
    QCOMPARE(shown, QStringList{"0040   0100     A"});
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->BitBtn13->isEnabled());
    QVERIFY(!ScoreForm->isVisible());
    QCOMPARE(ScoreForm->ListBox1->count(), 0);
}

void TestHighScores::unreadableListShowsOneErrorAndCloses_data() {
    QTest::addColumn<QString>("topList");
    QTest::addColumn<QString>("closeBy");
    QTest::newRow("folder, closed by its button") << "folder"
                                                  << "button";
    QTest::newRow("folder, closed by Enter") << "folder"
                                             << "Enter";
    QTest::newRow("folder, closed by the close box") << "folder"
                                                     << "close box";
    QTest::newRow("no read permission") << "no read permission"
                                        << "button";
}

// Opened from the tool bar, the list reports the file once and shows no entries, not even those
// it held before; it closes as ever and gives the clock back.
void TestHighScores::unreadableListShowsOneErrorAndCloses() {
    QFETCH(QString, topList);
    QFETCH(QString, closeBy);
    if (!PutUnusableTopList(m_game->folder, topList))
        QSKIP("Root reads a file without read permission; test_high_scores_as_player runs this");
    ScoreForm->ListBox1->LoadInOrder(TopListLines("0001   0100     Gammel\r\n"));
    QString error;
    QStringList shown{"not shown"};
    // The list reports the file as it becomes active, in a box over it; closing the box gives
    // the activation back to the list, which must not report the file again.
    m_game->answers
        .Then([&](QWidget* list) {
            QCOMPARE(list, ScoreForm);
            QTRY_COMPARE(QApplication::activeModalWidget(), ScoreForm);
            // As a window manager does once the box has gone.
            ScoreForm->activateWindow();
            QTRY_VERIFY(ScoreForm->isActiveWindow());
            QTest::qWait(20);
            shown = ScoreForm->ListBox1->Lines();
            if (closeBy == "button")
                QTest::mouseClick(ScoreForm->BitBtn1, Qt::LeftButton);
            else if (closeBy == "Enter")
                QTest::keyClick(ScoreForm, Qt::Key_Return);
            else
                ScoreForm->windowHandle()->close();
        })
        .Then(CloseMessage(&error));
    QTest::mouseClick(Form1->BitBtn13, Qt::LeftButton);
    m_game->WaitUntilSettled();
    QCOMPARE(error, QStringLiteral("Cannot open file %1Top.lst.").arg(m_game->folder.Dir()));
    QCOMPARE(shown, QStringList());
    QVERIFY(!ScoreForm->isVisible());
    QVERIFY(Form1->Timer2->isActive());
    QVERIFY(Form1->BitBtn13->isEnabled());
}

void TestHighScores::failedSaveThenEditedNameGivesOneEntry() {
    // Top.lst links into a folder that is not there until the first save has failed.
    QVERIFY(QFile::link(m_game->folder.Dir() + "lists/Top.lst", m_game->folder.Dir() + "Top.lst"));
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        bool errorTold = false;
        m_game->answers.Then([&](QWidget* errorBox) {
            m_game->folder.AddFolder("lists");
            CloseMessage()(errorBox);
            errorTold = true;
        });
        EnterName("Bo")(dialog);
        // The error has a box of its own over the name dialog, which stays for the next try.
        QTRY_VERIFY(errorTold);
        QVERIFY(NavnForm->isVisible());
        EnterName("Bodil")(dialog);
    });
    FinishGameAt(20);
    QCOMPARE(TopListBytes(m_game->folder), QByteArray("0020   0100     Bodil\r\n"));
    QTRY_VERIFY(ScoreForm->isVisible());
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList{"0020   0100     Bodil"});
}

void TestHighScores::saveKeepsTheEntryAnotherCopyAddedMeanwhile() {
    m_game->folder.AddFile("Top.lst", "0040   0100     A\r\n0060   0100     B\r\n");
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        // Another running copy of the game saves while this one's name dialog is open.
        m_game->folder.AddFile(
            "Top.lst", "0040   0100     A\r\n0050   0100     Other\r\n0060   0100     B\r\n");
        EnterName("Ny")(dialog);
    });
    FinishGameAt(30);
    const QStringList lines{"0030   0100     Ny", "0040   0100     A", "0050   0100     Other",
                            "0060   0100     B"};
    QCOMPARE(TopListBytes(m_game->folder), lines.join("\r\n").toLatin1() + "\r\n");
    QTRY_VERIFY(ScoreForm->isVisible());
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), lines);
}

// While another copy of the program holds the writers' lock, "Færdig" returns at once and the
// window goes on answering; the save waits for its turn, and fails after a few seconds with the
// dialog still open, so that "Færdig" can be pressed again.
void TestHighScores::saveWaitsForAnotherProgramsLockWithoutFreezing() {
    LockHolder holder(m_game->folder.Dir() + ".Top.lst.lock");
    QVERIFY(holder.Held());
    QString error;
    bool returnedBeforeTheSave = false;
    bool openAfterError = false;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        m_game->answers.Then(CloseMessage(&error));
        EnterName("Bo", false)(dialog);
        returnedBeforeTheSave = error.isEmpty() && dialog->isVisible() &&
                                !QFile::exists(m_game->folder.Dir() + "Top.lst");
        QTRY_VERIFY_WITH_TIMEOUT(!error.isEmpty(), 15000);
        openAfterError = dialog->isVisible();
        // Pressed again, the save waits until the lock is let go, then saves.
        EnterName("Bo", false)(dialog);
        QTest::qWait(100);
        QVERIFY(dialog->isVisible());
        holder.LetGo();
        QTRY_VERIFY(!dialog->isVisible());
    });
    FinishGameAt(20);
    QVERIFY(returnedBeforeTheSave);
    QCOMPARE(error, QStringLiteral("Cannot create file %1Top.lst.").arg(m_game->folder.Dir()));
    QVERIFY(openAfterError);
    QCOMPARE(TopListBytes(m_game->folder), QByteArray("0020   0100     Bo\r\n"));
    QTRY_VERIFY(ScoreForm->isVisible());
}

// The list open beside the game shows the file as it is each time it becomes the active window.
// A failed load is reported once for the showing; once the window has been hidden, the next
// showing loads again.
void TestHighScores::openListReloadsOnEachActivationAndAfterAFailureOnceHidden() {
    const QString path = m_game->folder.Dir() + "Top.lst";
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
    };
    m_game->folder.AddFile("Top.lst", "0040   0100     A\r\n");
    ScoreForm->show();
    activate(ScoreForm);
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList{"0040   0100     A"});

    m_game->folder.AddFile("Top.lst", "0040   0100     A\r\n0050   0100     B\r\n");
    activate(Form1);
    activate(ScoreForm);
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(),
                 (QStringList{"0040   0100     A", "0050   0100     B"}));

    QVERIFY(QFile::remove(path));
    m_game->folder.AddFolder("Top.lst");
    QString error;
    m_game->answers.Then(CloseMessage(&error));
    activate(Form1);
    ScoreForm->activateWindow();
    m_game->WaitUntilSettled();
    QTRY_COMPARE(error, QStringLiteral("Cannot open file %1.").arg(path));
    activate(ScoreForm);
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList());

    ScoreForm->close();
    QVERIFY(QDir(m_game->folder.Dir()).rmdir("Top.lst"));
    m_game->folder.AddFile("Top.lst", "0030   0100     C\r\n");
    ScoreForm->show();
    activate(ScoreForm);
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList{"0030   0100     C"});
    ScoreForm->close();
}

namespace {

// Makes the family list `list`, in the family folder `familyDir`, unusable for this account:
// false where that cannot be made here (root may write and read any file; only root can
// give a link to another account).
bool PutUnusableFamilyList(const QString& familyDir, const QString& list, const QString& how) {
    const QByteArray path = QFile::encodeName(list);
    const bool root = ::geteuid() == 0;
    QFile file(list);
    if (how == "folder")
        return QDir().mkdir(list);
    if (how == "FIFO")
        return ::mkfifo(path.constData(), 0644) == 0;
    if (how == "over the size limit")
        return file.open(QIODevice::WriteOnly) && file.resize(kMaxTopListFileBytes + 1);
    if (how == "another account's link") {
        // In a folder of a third account: neither the player nor the folder's owner made it.
        return root && ::symlink("/etc/hostname", path.constData()) == 0 &&
               ::lchown(path.constData(), 65534, 65534) == 0 &&
               ::chown(QFile::encodeName(familyDir).constData(), 65533, 0) == 0;
    }
    if (!file.open(QIODevice::WriteOnly) || file.write("0040   0100     A\r\n") < 0)
        return false;
    file.close();
    if (how == "not writable")
        return !root && QFile::setPermissions(list, QFile::ReadOwner | QFile::ReadOther);
    return !root && QFile::setPermissions(list, QFile::WriteOwner); // "not readable"
}

} // namespace

// A family list that cannot take a result: the result goes into the player's own list, the
// player is told where, and the list window shows that list.
void TestHighScores::unusableFamilyListSendsTheResultToTheOwnListWithAWord_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"folder", "FIFO", "over the size limit", "another account's link",
                            "not writable", "not readable"})
        QTest::newRow(how) << QString(how);
}

void TestHighScores::unusableFamilyListSendsTheResultToTheOwnListWithAWord() {
    QFETCH(QString, how);
    m_game->folder.AddFolder("familie");
    m_game->folder.AddFolder("own");
    const QString familyDir = m_game->folder.Dir() + "familie/";
    const QString ownDir = m_game->folder.Dir() + "own/";
    GameFolders& folders = Form1->GameState.Folders;
    folders.TopListDir = familyDir;
    folders.FallbackTopListDir = ownDir;
    if (!PutUnusableFamilyList(familyDir, familyDir + "Top.lst", how))
        QSKIP("cannot be made under this account");
    QString notice;
    m_game->answers.Then(CloseMessage()).Then(EnterName("Bo")).Then([&](QWidget* box) {
        // "Færdig" pressed again under the word, as a screen reader can: the result is saved.
        NavnForm->Button1->click();
        CloseMessage (&notice)(box);
    });
    FinishGameAt(20);
    QFile own(ownDir + "Top.lst");
    QVERIFY(own.open(QIODevice::ReadOnly));
    QCOMPARE(own.readAll(), QByteArray("0020   0100     Bo\r\n"));
    QCOMPARE(notice, QStringLiteral("Familiens liste %1Top.lst kunne ikke bruges. Dit resultat er "
                                    "gemt i din egen liste: %2Top.lst")
                         .arg(familyDir, ownDir));
    QTRY_VERIFY(ScoreForm->isVisible());
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList{"0020   0100     Bo"});
    QCOMPARE(ScoreForm->ListDir(), ownDir);
    // Only this result: the next one tries the family list again.
    QCOMPARE(folders.TopListDir, familyDir);
    ScoreForm->close();
}

namespace {

const QString kMovedNotice = QStringLiteral("Familiens liste %1Top.lst kunne ikke bruges. Dit "
                                            "resultat er gemt i din egen liste: %2Top.lst");

QByteArray FileBytesAt(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The family list busy for longer than a save waits: that result goes to the player's own
// list, with a word; the next result, with the family list free again, goes into it.
void TestHighScores::familyListBusyOnceThenFreeTakesTheNextResult() {
    m_game->folder.AddFolder("familie");
    m_game->folder.AddFolder("own");
    const QString familyDir = m_game->folder.Dir() + "familie/";
    const QString ownDir = m_game->folder.Dir() + "own/";
    GameFolders& folders = Form1->GameState.Folders;
    folders.TopListDir = familyDir;
    folders.FallbackTopListDir = ownDir;
    {
        LockHolder holder(familyDir + ".Top.lst.lock");
        QVERIFY(holder.Held());
        QString notice;
        m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
            m_game->answers.Then(CloseMessage(&notice));
            EnterName("Bo", false)(dialog);
            QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 15000);
        });
        FinishGameAt(20);
        QCOMPARE(notice, kMovedNotice.arg(familyDir, ownDir));
    }
    QCOMPARE(FileBytesAt(ownDir + "Top.lst"), QByteArray("0020   0100     Bo\r\n"));
    QTRY_VERIFY(ScoreForm->isVisible());
    ScoreForm->close();
    QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
    WaitForDeal();

    m_game->answers.Then(CloseMessage()).Then(EnterName("Anna"));
    FinishGameAt(30);
    QCOMPARE(FileBytesAt(familyDir + "Top.lst"), QByteArray("0030   0100     Anna\r\n"));
    QCOMPARE(FileBytesAt(ownDir + "Top.lst"), QByteArray("0020   0100     Bo\r\n"));
    QTRY_VERIFY(ScoreForm->isVisible());
    QTRY_COMPARE(ScoreForm->ListBox1->Lines(), QStringList{"0030   0100     Anna"});
    ScoreForm->close();
}

// Neither list can take the result: one message names both and why, and the name dialog stays
// open to try again. The family list cannot be read, so the check reads the player's own.
void TestHighScores::bothListsUnusableNameBothInOneMessage_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("why");
    QTest::newRow("folder, and no own folder")
        << "folder"
        << "missing"
        << "den er ikke en almindelig fil.\nDin egen liste %2: den kan "
           "ikke skrives";
    QTest::newRow("FIFO, and own list too large")
        << "FIFO"
        << "full"
        << "den er ikke en almindelig fil.\nDin egen liste %2: den er fuld";
}

void TestHighScores::bothListsUnusableNameBothInOneMessage() {
    QFETCH(QString, family);
    QFETCH(QString, own);
    QFETCH(QString, why);
    m_game->folder.AddFolder("familie");
    const QString familyDir = m_game->folder.Dir() + "familie/";
    const QString ownDir = m_game->folder.Dir() + "own/";
    if (own != "missing") {
        m_game->folder.AddFolder("own");
        // As many entries as a list may hold: the file is read, but takes no more.
        QFile full(ownDir + "Top.lst");
        QVERIFY(full.open(QIODevice::WriteOnly));
        const QByteArray entries = QByteArray("0040   0100     A\r\n").repeated(kMaxTopListEntries);
        QVERIFY(full.write(entries) == entries.size());
    }
    GameFolders& folders = Form1->GameState.Folders;
    folders.TopListDir = familyDir;
    folders.FallbackTopListDir = ownDir;
    QVERIFY(PutUnusableFamilyList(familyDir, familyDir + "Top.lst", family));
    QString message;
    bool openAfterMessage = false;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        m_game->answers.Then(CloseMessage(&message));
        EnterName("Bo", false)(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!message.isEmpty(), 15000);
        openAfterMessage = dialog->isVisible();
        dialog->close();
    });
    FinishGameAt(20);
    const QString familyList = familyDir + "Top.lst";
    const QString ownList = ownDir + "Top.lst";
    QCOMPARE(
        message,
        QStringLiteral("Dit resultat kunne ikke gemmes.\nFamiliens liste %1: ").arg(familyList) +
            why.arg(ownList) + QStringLiteral(".\nTryk \"Færdig\" for at prøve igen."));
    QVERIFY(openAfterMessage);
    QVERIFY(!ScoreForm->isVisible());
}

// Installed, without a home folder and outside the family: no list at all. The end of the game
// says so, and where results could go, and writes nothing anywhere.
void TestHighScores::noListAtAllTellsWhereResultsCanGo() {
    GameFolders& folders = Form1->GameState.Folders;
    folders.Installed = true;
    folders.OwnDir.clear();
    folders.TopListDir.clear();
    folders.FallbackTopListDir.clear();
    folders.FamilyDir = QStringLiteral("/var/games/kavoli/");
    QString shown;
    m_game->answers.Then(CloseMessage()).Then(CloseMessage(&shown));
    FinishGameAt(20);
    QCOMPARE(shown, QStringLiteral("Dit resultat kan ikke gemmes: du har ingen hjemmemappe og "
                                   "derfor ingen egen liste, og du kan ikke skrive i familiens "
                                   "liste /var/games/kavoli/Top.lst. Sæt HOME til din "
                                   "hjemmemappe."));
    QVERIFY(Form1->GameState.ScorePoints.isEmpty());
    QVERIFY(!QFile::exists(m_game->folder.Dir() + "Top.lst"));
    QVERIFY(!QFile::exists(QDir::currentPath() + "/Top.lst"));
}

// While the check of a finished game reads the list, every button of the tool bar pressed, by a
// click or by a screen reader, and a close of the main window wait for it: the name dialog comes
// over the finished game, the result is saved exactly, and what waited comes after.
void TestHighScores::inputWhileTheCheckReadsTheListWaitsAndTheResultIsKept() {
    QPushButton* const toolBar[] = {Form1->BitBtn1, Form1->BitBtn2,  Form1->BitBtn14,
                                    Form1->BitBtn6, Form1->BitBtn12, Form1->BitBtn13,
                                    Form1->BitBtn3, Form1->BitBtn4};
    FileJobHold hold;
    m_game->answers.Then(CloseMessage());
    Form1->Flow().SetClockCount(37);
    FindPairs(1, 12);
    // The result's message has closed; the list is being read.
    QTRY_VERIFY(m_game->answers.AllGiven() && !QApplication::activeModalWidget());
    QVERIFY(Form1->EndingGame());
    for (QPushButton* button : toolBar) {
        PressAsScreenReader(button);
        button->click();
    }
    // A screen reader's press clicks after a short delay.
    QTest::qWait(300);
    Form1->close();
    QVERIFY2(Form1->isVisible(), "the close waits for the check");

    QString underTheDialog;
    m_game->answers.Then([&](QWidget* dialog) {
        underTheDialog = QStringLiteral("%1 pairs, count %2, clock %3, dealing %4")
                             .arg(Form1->GameState.PairsFound)
                             .arg(Form1->ProgressBar2->value())
                             .arg(Form1->Timer2->isActive() ? "running" : "stopped")
                             .arg(Form1->Dealing() ? "yes" : "no");
        EnterName("Bo")(dialog);
    });
    QStringList cameAfter;
    for (int shown = 0; shown < 8; ++shown)
        m_game->answers.Then([&](QWidget* modal) {
            cameAfter << modal->windowTitle();
            qobject_cast<QDialog*>(modal)->reject();
        });
    hold.LetGo();
    m_game->WaitUntilSettled();
    // After the new game's deal, each click in turn, then each press: the music, which finds
    // no tracks here, says so; the list, the About box and the quit confirmation open. The
    // settings panel, open by then, keeps the chooser and the new game off.
    const QStringList eachTime{"Kavoli v1.0", "De bedste Kavoli'er", "Kavoli Version 1.0",
                               "Afslut"};
    QCOMPARE(cameAfter, eachTime + eachTime);

    QCOMPARE(underTheDialog, QStringLiteral("12 pairs, count 37, clock stopped, dealing no"));
    QCOMPARE(TopListBytes(m_game->folder), QByteArray("0037   0100     Bo\r\n"));
    QTRY_VERIFY2(!Form1->isVisible(), "the close came after the check");
}

void TestHighScores::inputUnderAnEndOfGameMessageChangesNothing_data() {
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("clockOff");
    QTest::addColumn<bool>("panelOpen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("won") << "won" << false << false << "Bravo... Tid: 37 ud af 100"
                         << QByteArray("0037   0100     Bo\r\n");
    QTest::newRow("won, settings panel open")
        << "won" << false << true << "Bravo... Tid: 37 ud af 100"
        << QByteArray("0037   0100     Bo\r\n");
    QTest::newRow("won, clock off")
        << "won" << true << false << "Flot! Du har fundet alle billederne." << QByteArray();
    QTest::newRow("time up") << "time up" << false << false
                             << "Desværre! Tiden er gået! Du fandt: 5 par" << QByteArray();
    QTest::newRow("time up, settings panel open")
        << "time up" << false << true << "Desværre! Tiden er gået! Du fandt: 5 par" << QByteArray();
}

// Under the message that ends a game, a screen reader's press of every button of the tool bar
// and of the settings panel is ignored, as a click would be, and a close of the main window
// comes after the end has run its course: no new game starts under the message, the count it
// shows is the one saved, and the board is left as the end leaves it.
void TestHighScores::inputUnderAnEndOfGameMessageChangesNothing() {
    QFETCH(QString, end);
    QFETCH(bool, clockOff);
    QFETCH(bool, panelOpen);
    QFETCH(QString, message);
    QFETCH(QByteArray, saved);
    QPushButton* const buttons[] = {
        Form1->BitBtn1,  Form1->BitBtn2,  Form1->BitBtn14, Form1->BitBtn6, Form1->BitBtn12,
        Form1->BitBtn13, Form1->BitBtn3,  Form1->BitBtn4,  Form1->BitBtn5, Form1->BitBtn8,
        Form1->BitBtn9,  Form1->BitBtn10, Form1->BitBtn11};
    if (clockOff) {
        Form1->GameState.ClockOff = true;
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        WaitForDeal();
    }
    if (panelOpen)
        QTest::mouseClick(Form1->BitBtn6, Qt::LeftButton);
    QString shown;
    QString underTheMessage;
    // The message is shown without a loop of its own: what ended the game has returned by the
    // time the message is answered.
    bool endReturned = false;
    m_game->answers.Then([&](QWidget* box) {
        for (QPushButton* button : buttons)
            PressAsScreenReader(button);
        // A screen reader's press clicks after a short delay.
        QTest::qWait(300);
        Form1->close();
        underTheMessage = QStringLiteral("count %1, dealing %2, window %3, %4")
                              .arg(Form1->ProgressBar2->value())
                              .arg(Form1->Dealing() ? "yes" : "no")
                              .arg(Form1->isVisible() ? "open" : "closed")
                              .arg(endReturned ? "no loop of its own" : "in its own loop");
        CloseMessage (&shown)(box);
    });
    if (end == "won") {
        if (!clockOff)
            m_game->answers.Then(EnterName("Bo"));
        Form1->Flow().SetClockCount(37);
        FindPairs(1, 12);
    } else {
        FindPairs(1, 5);
        Form1->Flow().SetClockCount(99);
        Form1->Flow().ClockStep();
    }
    endReturned = true;
    QTRY_VERIFY2(!Form1->isVisible(), "the close came after the end");
    m_game->WaitUntilSettled();

    QCOMPARE(shown, message);
    QCOMPARE(TopListBytes(m_game->folder), saved);
    QCOMPARE(underTheMessage,
             QStringLiteral("count %1, dealing no, window open, no loop of its own")
                 .arg(end == "won" ? 37 : 100));
    QCOMPARE(Form1->ProgressBar2->value(), 0);
    QCOMPARE(Form1->GameState.PairsFound, 12);
    QCOMPARE(Form1->GameState.ClockOff, clockOff);
    QVERIFY(!Form1->BitBtn8->isChecked());
}

void TestHighScores::aWaitingSaveSaysSoAndAClosingAsksFirst_data() {
    QTest::addColumn<QString>("closeBy");
    QTest::addColumn<bool>("drop");
    QTest::newRow("Escape, then wait") << "Escape" << false;
    QTest::newRow("Escape, then close without saving") << "Escape" << true;
    QTest::newRow("close box, then wait") << "close box" << false;
    QTest::newRow("close box, then close without saving") << "close box" << true;
}

// While another copy holds the list, the name dialog says what it waits for; Escape or its
// close box then asks before the result is dropped, and waiting on saves it once the list is
// free.
void TestHighScores::aWaitingSaveSaysSoAndAClosingAsksFirst() {
    QFETCH(QString, closeBy);
    QFETCH(bool, drop);
    LockHolder holder(m_game->folder.Dir() + ".Top.lst.lock");
    QVERIFY(holder.Held());
    QString note;
    QString question;
    bool openAfterTheAnswer = false;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        QVERIFY(!NavnForm->Label2->isVisible());
        EnterName("Bo", false)(dialog);
        QTRY_VERIFY(NavnForm->Label2->isVisible());
        note = NavnForm->Label2->text();
        m_game->answers.Then([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            question = box->text();
            const QString answer = drop ? "Luk uden at gemme" : "Vent på listen";
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == answer)
                    button->click();
            }
        });
        if (closeBy == "Escape")
            QTest::keyClick(NavnForm->Edit1, Qt::Key_Escape);
        else
            dialog->windowHandle()->close();
        QTRY_VERIFY(m_game->answers.AllGiven());
        QTest::qWait(50);
        openAfterTheAnswer = dialog->isVisible();
        holder.LetGo();
        QTRY_VERIFY(!dialog->isVisible());
    });
    FinishGameAt(20);
    QCOMPARE(note, QStringLiteral("Venter på listen: en anden kopi af Kavoli gemmer. Op til 10 "
                                  "sekunder."));
    QCOMPARE(question,
             QStringLiteral("Dit resultat er ikke gemt endnu. Vil du lukke uden at gemme det?"));
    QCOMPARE(openAfterTheAnswer, !drop);
    QTRY_COMPARE(ScoreForm->isVisible(), !drop);
    QTest::qWait(100);
    QCOMPARE(TopListBytes(m_game->folder),
             drop ? QByteArray() : QByteArray("0020   0100     Bo\r\n"));
}

// A close of the main window while the name dialog's save waits for another copy comes after
// the check: the save goes on, and the result is kept.
void TestHighScores::closingTheMainWindowDuringASaveKeepsTheResult() {
    LockHolder holder(m_game->folder.Dir() + ".Top.lst.lock");
    QVERIFY(holder.Held());
    bool openWhileSaving = false;
    m_game->answers.Then(CloseMessage()).Then([&](QWidget* dialog) {
        EnterName("Bo", false)(dialog);
        Form1->close();
        QTest::qWait(50);
        openWhileSaving = Form1->isVisible() && dialog->isVisible() && NavnForm->Saving();
        holder.LetGo();
        QTRY_VERIFY(!dialog->isVisible());
    });
    FinishGameAt(20);
    QVERIFY(openWhileSaving);
    QCOMPARE(TopListBytes(m_game->folder), QByteArray("0020   0100     Bo\r\n"));
    QTRY_VERIFY2(!Form1->isVisible(), "the close came after the check");
}

QTEST_MAIN(TestHighScores)
#include "test_high_scores.moc"
