/*
 * Test helpers for driving the game's windows. TestProgramFolder fills the test's program folder
 * with picture series, folders and files. ModalAnswers watches every window in the application and
 * answers each modal window, in turn, with the next queued answer once that window is active. If
 * no answer is queued, or an answer leaves its window open, the window is closed and its title is
 * recorded in Unanswered. GameUnderTest builds AppWindows over that folder, records sounds instead
 * of playing them, and waits until the queued answers are given and dealing has ended. The free
 * helpers then play through Form1 by finding the two cards of a picture in the two decks and
 * clicking them.
 */
#include "windows/WindowTestKit.h"

#include "game/vend.h"
#include "platform/CardSlot.h"
#include "platform/SortedListBox.h"
#include "series/SeriesFolders.h"
#include "series/billede.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

QList<int> TestProgramFolder::AllFileNumbers() {
    QList<int> numbers;
    // Cards 1 to 12 are the large pictures and 13 to 24 the small ones.
    for (int n = 1; n <= 24; ++n)
        numbers.append(n);
    return numbers;
}

QColor TestProgramFolder::PictureColour(int picture) {
    // The hue steps by 29, so pictures 1 to 12 get distinct hues from 29 to 348.
    return QColor::fromHsv(picture * 29, 200, 230);
}

void TestProgramFolder::AddSeries(const QString& folder, const QList<int>& fileNumbers) {
    AddFolder(folder);
    for (const int n : fileNumbers) {
        // Small file n gets the colour of picture n-12, so each small file matches its large one.
        const int side = n <= 12 ? 100 : 80;
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(PictureColour(n <= 12 ? n : n - 12));
        // A failed QVERIFY returns from this function, so later files are not written.
        QVERIFY(picture.save(Dir() + folder + QStringLiteral("/bil%1.bmp").arg(n), "BMP"));
    }
}

void TestProgramFolder::AddFolder(const QString& name) {
    QVERIFY(QDir(Dir()).mkpath(name));
}

void TestProgramFolder::AddFile(const QString& name, const QByteArray& content) {
    QFile file(Dir() + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

ModalAnswers::ModalAnswers() {
    // Installed on the application, so it sees the events of every object; eventFilter then keeps
    // only windows.
    qApp->installEventFilter(this);
}

ModalAnswers::~ModalAnswers() {
    qApp->removeEventFilter(this);
}

ModalAnswers& ModalAnswers::Then(ModalAnswers::Answer answer) {
    m_answers.push_back(std::move(answer));
    return *this;
}

bool ModalAnswers::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isWindow())
        return false;
    // A modal window is answered once per showing, when it has become the active window: by
    // then its showing has run its course and its modal loop runs.
    if (event->type() == QEvent::Show && widget->isModal())
        m_shown.insert(widget);
    // remove succeeds only for a window recorded at Show, so each showing is answered once. The
    // zero-delay timer runs the answer after activation, tied to the widget.
    if (event->type() == QEvent::WindowActivate && m_shown.remove(widget))
        QTimer::singleShot(0, widget, [this, widget] { GiveNextAnswer(widget); });
    // Events always pass through unchanged.
    return false;
}

void ModalAnswers::GiveNextAnswer(QWidget* modal) {
    // The window may have closed before the timer fired.
    if (!modal->isVisible())
        return;
    // The chooser is answered once its list is there.
    if (modal == BilledSerieForm && BilledSerieForm->Listing()) {
        // Retries every millisecond until the list is ready.
        QTimer::singleShot(1, modal, [this, modal] { GiveNextAnswer(modal); });
        return;
    }
    // Closing the window records the missing answer instead of leaving the test stuck in a modal
    // loop.
    if (m_answers.empty()) {
        Unanswered.append(modal->windowTitle());
        Close(modal);
        return;
    }
    // The answer is taken off the queue before it runs, so a window it opens receives the
    // following answer.
    const auto answer = std::move(m_answers.front());
    m_answers.pop_front();
    answer(modal);
    // An answer that failed half-way leaves its window open: close it so the test ends.
    if (modal->isVisible()) {
        Unanswered.append(modal->windowTitle() + QStringLiteral(" (left open)"));
        Close(modal);
    }
}

void ModalAnswers::Close(QWidget* modal) {
    // Only dialogs are closed; other modal windows stay open.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->done(QDialog::Rejected);
}

// text may be null when the message is not wanted. A failed QVERIFY2 returns early, leaving the
// box open for GiveNextAnswer to close.
ModalAnswers::Answer CloseMessage(QString* text) {
    return [text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box,
                 qPrintable(QStringLiteral("expected a message box, got ") + modal->windowTitle()));
        if (text)
            *text = box->text();
        box->button(QMessageBox::Ok)->click();
    };
}

ModalAnswers::Answer ChooseSeries(const QString& listed) {
    return [listed](QWidget* modal) {
        QCOMPARE(modal, BilledSerieForm);
        const auto found = BilledSerieForm->ListBox1->findItems(listed, Qt::MatchExactly);
        // Exactly one item must match the listed name.
        QCOMPARE(found.size(), 1);
        BilledSerieForm->ListBox1->setCurrentItem(found.first());
        QTest::mouseClick(BilledSerieForm->Button1, Qt::LeftButton);
    };
}

ModalAnswers::Answer CancelChooser() {
    return [](QWidget* modal) {
        QCOMPARE(modal, BilledSerieForm);
        QVERIFY(BilledSerieForm->BitBtn1->isEnabled());
        QTest::mouseClick(BilledSerieForm->BitBtn1, Qt::LeftButton);
    };
}

GameUnderTest::GameUnderTest() = default;

// The file work the windows started ends with them: a save still under way on a busy machine
// would land among the next test's files (the family's choices of the last test read as the
// account's own).
GameUnderTest::~GameUnderTest() {
    // The windows are reset first, so work queued while they close is included in the wait.
    windows.reset();
    QThreadPool::globalInstance()->waitForDone();
}

namespace {

class SoundsHeard : public GameSounds {
public:
    explicit SoundsHeard(QList<SoundKind>& played)
        : m_played(played) {}
    void Play(SoundKind kind) override { m_played.append(kind); }

private:
    QList<SoundKind>& m_played;
};

} // namespace

void GameUnderTest::Create() {
    windows = std::make_unique<AppWindows>(folder.ProgramFilePath());
    // Every played sound is appended to soundsPlayed, a member that outlives the windows.
    Form1->SetSounds(std::make_unique<SoundsHeard>(soundsPlayed));
}

void GameUnderTest::Activate() {
    if (!windows)
        Create();
    Form1->show();
    Form1->activateWindow();
    QTRY_VERIFY(!Form1->GameState.FirstActivation);
    WaitUntilSettled();
}

void GameUnderTest::ActivateWithSeries(const QString& seriesFolder) {
    folder.AddSeries(seriesFolder);
    // The chooser answer looks for the folder name in its upper-case ASCII form.
    answers.Then(ChooseSeries(UpperCaseAscii(seriesFolder)));
    Activate();
}

void GameUnderTest::WaitUntilSettled() {
    // Settled means every queued answer has been given, no modal window is up, and the game is
    // neither dealing nor ending.
    QTRY_VERIFY(answers.AllGiven() && !QApplication::activeModalWidget() && !Form1->Dealing() &&
                !Form1->EndingGame());
}

void WaitForDeal() {
    QTRY_VERIFY(!Form1->Dealing());
}

// The two cards that carry `picture`: one among 1..12, one among 13..24.
std::pair<int, int> CardsOfPicture(int picture) {
    const TGameState& state = Form1->GameState;
    // DeckA holds the pictures of cards 1 to 12 and DeckB those of 13 to 24, hence offsets 1 and
    // 13.
    const int first =
        int(std::find(state.DeckA.begin(), state.DeckA.end(), picture) - state.DeckA.begin()) + 1;
    const int second =
        int(std::find(state.DeckB.begin(), state.DeckB.end(), picture) - state.DeckB.begin()) + 13;
    return {first, second};
}

void ClickCard(int card) {
    // GroupBox is indexed by card number.
    QTest::mouseClick(Form1->GroupBox[card], Qt::LeftButton);
}

void FindPairs(int from, int to) {
    for (int picture = from; picture <= to; ++picture) {
        // Clicks both cards of each picture from `from` to `to`, inclusive.
        const auto [a, b] = CardsOfPicture(picture);
        ClickCard(a);
        ClickCard(b);
    }
}

QImage Checkerboard(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return image;
}
