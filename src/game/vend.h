#pragma once

#include "game/GameRandom.h"
#include "game/GameState.h"
#include "game/InputHold.h"
#include "game/PlayerChoices.h"
#include "game/Playlist.h"
#include "game/SlotLayout.h"
#include "platform/GameSounds.h"
#include "platform/MediaPlayer.h"
#include "series/SeriesFolders.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CardSlot;
struct CardFace;
struct CardPicture;
class DealReader;
class GameFlow;
class SynthSounds;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QTimer;

// The main window: the tool bar, the board of 24 card slots, the game clock and the settings
// panel. Its controls keep their designer names; a card is face up while its image is visible.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `programFilePath` is the program file's full path; its folder holds the picture series.
    // The music goes to the audio device, or, for tests, nowhere until they render it.
    explicit TForm1(const QString& programFilePath,
                    MediaPlayer::Output musicOutput = MediaPlayer::Output::AudioDevice);
    ~TForm1() override;

    TGameState GameState;

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr; // the tool bar
    QFrame* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;             // the deal's text
    QProgressBar* ProgressBar1 = nullptr; // the deal's progress; its tooltip names the series
    QLabel* StatusBar2 = nullptr;         // clock counter of the small layout
    QPushButton* BitBtn1 = nullptr;       // new game
    QPushButton* BitBtn2 = nullptr;       // show all cards
    QPushButton* BitBtn14 = nullptr;      // music on
    QPushButton* BitBtn7 = nullptr;       // music off, in the same place
    QPushButton* BitBtn6 = nullptr;       // settings
    QPushButton* BitBtn12 = nullptr;      // choose a picture series
    QPushButton* BitBtn13 = nullptr;      // high scores
    QPushButton* BitBtn3 = nullptr;       // about
    QPushButton* BitBtn4 = nullptr;       // quit
    std::array<CardSlot*, kCardCount + 1> GroupBox{}; // GroupBox[1]..GroupBox[24]
    std::array<QLabel*, kCardCount + 1> Image{};      // Image[1]..Image[24]
    QFrame* Panel3 = nullptr;                         // the settings panel
    QProgressBar* ProgressBar2 = nullptr;             // the clock count: the one to read
    QLabel* StatusBar1 = nullptr;                     // clock counter of the large layout
    QGroupBox* GroupBox26 = nullptr;                  // picture speed
    QSlider* TrackBar1 = nullptr;                     // a mismatch shows for its position x 20 ms
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* BitBtn5 = nullptr;  // picture speed as it was
    QGroupBox* GroupBox25 = nullptr; // difficulty
    QSlider* TrackBar2 = nullptr;    // a clock step lasts its position x 10 ms
    QLabel* Label4 = nullptr;        // the scale under TrackBar2
    QLabel* Label1 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* BitBtn8 = nullptr;       // clock off and on
    QPushButton* BitBtn9 = nullptr;       // reset the clock
    QPushButton* BitBtn10 = nullptr;      // difficulty as it was
    QGroupBox* GroupBox27 = nullptr;      // screen size
    QRadioButton* RadioButton1 = nullptr; // 640x480
    QRadioButton* RadioButton2 = nullptr; // 800x600
    QPushButton* BitBtn11 = nullptr;      // closes the panel
    QCheckBox* CheckBox1 = nullptr;       // "Lyde": the sounds on or off
    QGroupBox* GroupBox28 = nullptr;
    QLabel* Image25 = nullptr;      // the logo, in sight in the large layout only
    QFrame* Panel4 = nullptr;       // the family's choices, under the clock bar
    QLabel* Label9 = nullptr;       // "Spillere"
    QComboBox* ComboBox1 = nullptr; // the number of players taking turns
    QLabel* Label10 = nullptr;      // "Antal par"
    QComboBox* ComboBox2 = nullptr; // the number of pairs on the board
    std::array<QLineEdit*, PlayerChoices::kMostPlayers + 1> Edit{}; // Edit[1]..: the names
    QProgressBar* ProgressBar3 = nullptr;                           // clock bar on the board
    QTimer* Timer1 = nullptr;            // turns a mismatched pair back: the flow's
    QTimer* Timer2 = nullptr;            // the game clock: the flow's
    MediaPlayer* MediaPlayer1 = nullptr; // plays the background music

    // Where the sounds go: the synthesizer, loaded after the first frame; tests put their own.
    void SetSounds(std::unique_ptr<GameSounds> sounds);

    // The game's course, which the board and the clock show.
    GameFlow& Flow() const;

    void NewGame();
    // A deal reads its pictures while the window goes on answering; it ends with DealEnded.
    bool Dealing() const;
    // Runs `next` once the deal under way, with any deal after it failed, has ended; at once
    // when no deal is under way.
    void WhenDealEnds(std::function<void()> next);
    // The end of a game is under way: from its last pair or the end of its time until its
    // message has closed and the high-score check, if the game gives a result, has ended.
    bool EndingGame() const;
    void PickCard(int card);
    void ShowAllCards();
    void CheckHighScore();
    void RepaintCards();
    void ApplySmallLayout();
    void ApplyLargeLayout();
    void ShowClockCount();
    void ResetClockDisplay();

    void FormCreate();
    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn12Click();
    void BitBtn13Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn11Click();
    void TrackBar1Change();
    void TrackBar2Change();
    void BitBtn5Click();
    void BitBtn10Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void RadioButton1Click();
    void RadioButton2Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void EditChange(int player);
    // Player 1..4 as the screen shows them: the typed name, or "Spiller 1" ...
    QString PlayerName(int player) const;
    void BitBtn14Click();
    void BitBtn7Click();
    void MediaPlayer1Notify();
    void PlayMusic(const QString& trackName);
    void GroupBoxClick(int card); // GroupBox1Click .. GroupBox24Click
    void Timer1Timer();
    void Timer2Timer();

signals:
    // A deal has ended: `dealt` when it succeeded, false when it failed (the chooser that a
    // failure opens comes after).
    void DealEnded(bool dealt);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr QSize kSmallClientSize{640, 433};
    static constexpr QSize kLargeClientSize{800, 553};
    static constexpr int kDefaultSpeed = 50;
    static constexpr int kDefaultDifficulty = 100;

    void CreateToolBar();
    // A click of `button` runs `handler`, as a click of a tool-bar button does: ignored while a
    // modal window is open, as only a screen reader's press can come then, and waiting while a
    // deal or the end of a game is under way.
    void ForwardClicks(QAbstractButton* button, void (TForm1::*handler)());
    void CreateBoard();
    void CreateSettingsPanel();
    void CreateFlow();
    void CreatePlayerChoices();
    // The slots of the game about to be dealt: the full board, or a gentle one of fewer,
    // larger cards; the cards out of play are hidden.
    void PlaceBoardForGame();
    // How much larger than on the full board the cards of the game are drawn: 1 on it.
    qreal CardGrowth() const;
    // In the tool bar: whose turn it is and each player's pairs, in a game of several.
    void ShowTurns();
    void TellTurnPassed();
    QString DealNews() const;
    QString EndOfGameMessage() const;
    void ReadPlayerChoices();
    void ShowPlayerChoices();
    void SavePlayerChoices();
    void CreateMediaPlayer(MediaPlayer::Output output);
    void CreateDealReader();
    void GiveShortcuts();
    void DockPanels();
    void SetPanel3Height(int height);
    bool SettingsPanelOpen() const;
    void ShowSettingsControls(bool shown);
    void MoveSlots(int direction, QSize slotSize, int imageSide);
    void SwitchLayout(bool large);
    void ShowMusicSwitchedOn(bool on);
    void ShowMusicError();
    void ShowMusicStateToTheEar();

    void EndGame();
    void EndTimeUp();
    void ShowClockBars(int count);
    void TellClockWarning(int count);
    CardFace CardFaceOf(int card) const;
    void MoveCardFocus(int fromCard, Qt::Key arrow);
    // The card that Tab reaches on the board: the one the player was on last.
    CardSlot* BoardTabStop() const;
    static QString ClockBarName();
    static QString ClockCounterName();
    void DealCards();
    void ShowDealtCard(int card, const CardPicture& picture);
    void DealSucceeded(const QStringList& pictureNames);
    void DealFailed();
    void ShowDealEnded();
    void EndDeal(bool dealt);
    void ShowNameDialog();
    // After the check, unless it failed, the clock display goes back to 0; then what waited.
    void EndCheck(bool checked);
    // The end of the game has run its course: what waited for it runs now.
    void FinishGameEnd();
    QSize PictureSizeShown() const;
    void ClearBoard();
    void SetLabel3Text(const QString& text);
    void PlaySound(SoundKind kind);
    // Tells a screen reader `news` on the card that has the focus, if one has.
    void TellOnBoard(const QString& news);
    void TellTimeLeft();

    // Pauses the game clock while `showAndAct` shows a modal window and acts on its answer.
    // `ownButton`, if given, stays disabled meanwhile. When `showAndAct` returns false the
    // program is ending, and nothing more is done.
    void RunModalPausingClock(QAbstractButton* ownButton, const std::function<bool()>& showAndAct);

    GameRandom m_random;
    TrackFailures m_trackFailures;
    QStringList m_pictureNames; // of the series dealt, as a screen reader says them
    std::unique_ptr<GameSounds> m_sounds;
    SynthSounds* m_synthSounds = nullptr; // m_sounds while it is the synthesizer's
    GameFlow* m_flow = nullptr;
    int m_boardPairs = kCardsPerDeck; // the pairs the slots stand for
    DealReader* m_dealReader = nullptr;
    bool m_dealing = false; // from NewGame until its deal, or the last one after a failure, ends
    bool m_ending = false;  // from a game's end until its message and its check are done
    // What reaches the board, the buttons or the window's close during a deal or the end of a
    // game.
    InputHold m_inputHold{[this] { return m_dealing || m_ending; }};
    std::vector<std::function<void()>> m_whenDealEnds;
    QString m_choicesPath; // the file that keeps the family's choices for the account
    // What the file holds, or is being written with; a change saves once the last save is done.
    PlayerChoices m_savedChoices;
    bool m_savingChoices = false;
    bool m_choicesSaved = false; // a save has begun: the file's older choices no longer count
};

extern TForm1* Form1;
