#pragma once

#include "app/AppWindows.h"
#include "platform/GameSounds.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>

// A program folder of its own for each test, with picture series that the test writes.
class TestProgramFolder {
public:
    QString Dir() const { return m_dir.path() + u'/'; }
    QString ProgramFilePath() const { return Dir() + QStringLiteral("kavoli"); }

    // Writes bil<n>.bmp for each file number given (all 24 by default): picture p is a plain
    // square of PictureColour(p), 100x100 as file p and 80x80 as file p + 12.
    void AddSeries(const QString& folder, const QList<int>& fileNumbers = AllFileNumbers());
    void AddFolder(const QString& name);
    void AddFile(const QString& name, const QByteArray& content = {});

    static QList<int> AllFileNumbers();
    static QColor PictureColour(int picture);

private:
    QTemporaryDir m_dir;
};

// Answers, in order, the modal windows that the code under test opens: each answer runs once
// its window is shown and its modal loop runs. A modal window without an answer is noted in
// Unanswered and closed, so a test fails instead of hanging.
class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QWidget* modal)>;

    ModalAnswers();
    ~ModalAnswers() override;

    ModalAnswers& Then(Answer answer);
    bool AllGiven() const { return m_answers.empty(); }

    QStringList Unanswered;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GiveNextAnswer(QWidget* modal);
    static void Close(QWidget* modal);

    std::deque<ModalAnswers::Answer> m_answers;
    QSet<QWidget*> m_shown;
};

// Answers for the program's windows.
ModalAnswers::Answer CloseMessage(QString* text = nullptr);
ModalAnswers::Answer ChooseSeries(const QString& listed);
ModalAnswers::Answer CancelChooser();

// The six windows over a test's program folder.
struct GameUnderTest {
    GameUnderTest();
    ~GameUnderTest();

    // Creates the windows without showing any.
    void Create();
    // Shows the main window and waits until its first activation has run its course.
    void Activate();
    // Writes the series `folder`, chooses it when the first activation opens the chooser, and
    // waits until its board is dealt.
    void ActivateWithSeries(const QString& folder);
    // Waits until every answer is given, no modal window is open and neither a deal nor the
    // high-score check is under way.
    void WaitUntilSettled();

    TestProgramFolder folder;
    ModalAnswers answers;
    std::unique_ptr<AppWindows> windows;
    // The sounds the game played, in order: the windows play into this list, not the speaker.
    QList<SoundKind> soundsPlayed;
};

// Waits until the deal under way, if any, has ended: a deal reads its pictures while the
// window goes on answering.
void WaitForDeal();

// Playing the dealt board.

// The two cards that carry `picture`: one among 1..12, one among 13..24.
std::pair<int, int> CardsOfPicture(int picture);
void ClickCard(int card);
// Finds the pairs of pictures `from` to `to`, card by card.
void FindPairs(int from, int to);

// A picture of single-pixel black and white squares: smoothing turns it grey, a scaling by a
// whole number without smoothing keeps it black and white.
QImage Checkerboard(int side);
