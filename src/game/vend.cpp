#include "game/vend.h"

#include "dialogs/Om.h"
#include "dialogs/forlad.h"
#include "game/BoardShape.h"
#include "game/DealReader.h"
#include "game/GameFlow.h"
#include "game/SpokenWords.h"
#include "platform/AppLook.h"
#include "platform/CardPicture.h"
#include "platform/CardSlot.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FirstPaint.h"
#include "platform/Glyphs.h"
#include "platform/MessageBoxes.h"
#include "platform/PlatformErrors.h"
#include "platform/SynthSounds.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "scores/navn.h"
#include "scores/score.h"
#include "series/PictureNames.h"
#include "series/SeriesFolders.h"
#include "series/billede.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <utility>

TForm1* Form1 = nullptr;

namespace {

constexpr int kToolBarHeight = 38;
constexpr int kDealSteps = 40;

// The bar repaints itself at once, not at the next paint cycle, when the step shows.
void StepProgressBar(QProgressBar* bar) {
    bar->setValue(bar->value() + 1);
}

} // namespace

TForm1::TForm1(const QString& programFilePath, MediaPlayer::Output musicOutput) {
    Form1 = this;
    setWindowTitle(kApplicationTitle);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(DesignFont());
    resize(kSmallClientSize);

    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    CreateToolBar();
    CreateBoard();
    CreateSettingsPanel();
    CreatePlayerChoices();
    ProgressBar3 = CreateQuietProgressBar(Panel1, QRect(30, 420, 564, 9), GameFlow::kClockSteps,
                                          ClockBarName());
    CreateFlow();
    CreateMediaPlayer(musicOutput);
    // The sounds go where the music goes, on its synthesizer; they load once the chooser that
    // the first activation opens is drawn (FormActivate).
    if (musicOutput == MediaPlayer::Output::AudioDevice) {
        auto sounds = std::make_unique<SynthSounds>(MediaPlayer1->SharedSynthesizer());
        m_synthSounds = sounds.get();
        m_sounds = std::move(sounds);
    } else {
        m_sounds = std::make_unique<NoSounds>();
    }
    CreateDealReader();

    GameState.ProgramDir = ProgramDirOf(programFilePath);
    GameState.Folders = GameFoldersOf(GameState.ProgramDir);
    FormCreate();
    ReadPlayerChoices();
}

TForm1::~TForm1() {
    Form1 = nullptr;
}

void TForm1::SetSounds(std::unique_ptr<GameSounds> sounds) {
    m_synthSounds = nullptr;
    m_sounds = std::move(sounds);
}

void TForm1::PlaySound(SoundKind kind) {
    if (CheckBox1->isChecked())
        m_sounds->Play(kind);
}

void TForm1::TellOnBoard(const QString& news) {
    for (int card = 1; card <= kCardCount; ++card) {
        if (GroupBox[card]->hasFocus())
            GroupBox[card]->Tell(news);
    }
}

void TForm1::TellTimeLeft() {
    // A game of several players is untimed, as one with the clock switched off.
    TellOnBoard(GameState.ClockOff || !m_flow->Timed() ? tr("Tiden er slået fra")
                                                       : SpokenClock(m_flow->ClockCount()));
}

void TForm1::CreateToolBar() {
    Panel2 = new QFrame(Panel1);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Bevel1 = new QFrame(Panel2);
    Bevel1->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    Bevel1->setGeometry(223, 0, 2, kToolBarHeight);
    Label2 = new QLabel(Panel2);
    Label2->move(88, 8);
    Label3 = new QLabel(Panel2);
    Label3->setGeometry(63, 4, 150, 14);
    Label3->hide();
    ProgressBar1 = CreateQuietProgressBar(Panel2, QRect(62, 21, 150, 12), 33, QString());
    StatusBar2 = CreateCounter(Panel2, QPoint(577, 11), ClockCounterName());

    const struct {
        QPushButton*& button;
        int left;
        const char* hint;
        Glyph glyph;
    } buttons[] = {
        {BitBtn1, 8, QT_TR_NOOP("Bland billederne og start nyt spil"), Glyph::EmptyBoard},
        {BitBtn2, 232, QT_TR_NOOP("Vis alle billederne nu"), Glyph::ColouredBoard},
        {BitBtn14, 280, QT_TR_NOOP("Musik"), Glyph::MusicCrossedOut},
        {BitBtn7, 280, "", Glyph::Music},
        {BitBtn6, 328, QT_TR_NOOP("Indstillinger"), Glyph::ControlPanel},
        {BitBtn12, 376, QT_TR_NOOP("Vælg billedeserie"), Glyph::BoardWithArrow},
        {BitBtn13, 424, QT_TR_NOOP("De bedste Kavoli'er"), Glyph::Podium},
        {BitBtn3, 472, QT_TR_NOOP("Om Kavoli"), Glyph::Smiley},
        {BitBtn4, 520, QT_TR_NOOP("Afslut Kavoli"), Glyph::OpenDoor},
    };
    for (const auto& b : buttons)
        b.button = CreateGlyphButton(Panel2, QRect(b.left, 3, 41, 33), b.glyph, tr(b.hint));
    BitBtn7->hide();
    BitBtn7->setEnabled(false);
    // The two music buttons look alike to the ear but for this: which state the music is in.
    BitBtn14->setAccessibleDescription(tr("Musikken er slået fra"));
    BitBtn7->setAccessibleDescription(tr("Musikken spiller"));

    const std::pair<QPushButton*, void (TForm1::*)()> handlers[] = {
        {BitBtn1, &TForm1::BitBtn1Click},   {BitBtn2, &TForm1::BitBtn2Click},
        {BitBtn12, &TForm1::BitBtn12Click}, {BitBtn13, &TForm1::BitBtn13Click},
        {BitBtn3, &TForm1::BitBtn3Click},   {BitBtn4, &TForm1::BitBtn4Click},
        {BitBtn6, &TForm1::BitBtn6Click},   {BitBtn14, &TForm1::BitBtn14Click},
        {BitBtn7, &TForm1::BitBtn7Click},
    };
    for (const auto& [button, handler] : handlers)
        ForwardClicks(button, handler);
    GiveShortcuts();
}

void TForm1::ForwardClicks(QAbstractButton* button, void (TForm1::*handler)()) {
    ConnectGuarded(button, &QAbstractButton::clicked, this, [this, button, handler] {
        // While a modal window is open only a screen reader's press reaches the button.
        if (BlockedByModalWindow(button)) {
            if (button->isCheckable())
                button->toggle();
            return;
        }
        // A click that waited finds the button as the deal or the end of the game left it.
        m_inputHold.RunWhenFree([this, button, handler] {
            if (button->isEnabled())
                (this->*handler)();
        });
    });
}

// The keys that desktop games have for a new game and for quitting; a disabled button's key
// does nothing.
void TForm1::GiveShortcuts() {
    BitBtn1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    BitBtn4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

QString TForm1::ClockBarName() {
    return tr("Tid");
}

QString TForm1::ClockCounterName() {
    //: What a screen reader says of the clock counter; %1 is the count.
    return tr("Tid: %1 af 100");
}

void TForm1::CreateBoard() {
    for (int card = 1; card <= kCardCount; ++card) {
        auto* slot = new CardSlot(Panel1, SlotInReadingOrder(card),
                                  [this, card] { return CardFaceOf(card); });
        const int width = card == kCardCount ? kDesignedLastSlotWidth : kLargeSlotSize.width();
        slot->setGeometry(QRect(LargeSlotPosition(card), QSize(width, kLargeSlotSize.height())));
        auto* image = CreatePixelPictureLabel(
            slot, QRect(kImageInSlot, QSize(kLargeImageSide, kLargeImageSide)));
        image->setAttribute(Qt::WA_TransparentForMouseEvents);
        image->hide();
        slot->SetPicture(image);
        GroupBox[card] = slot;
        Image[card] = image;
        ConnectGuarded(slot, &CardSlot::clicked, this, [this, card] {
            m_inputHold.RunWhenFree([this, card] { GroupBoxClick(card); });
        });
        connect(slot, &CardSlot::arrowPressed, this,
                [this, card](Qt::Key arrow) { MoveCardFocus(card, arrow); });
        connect(slot, &CardSlot::timeAsked, this, [this] { TellTimeLeft(); });
    }
    GroupBox[1]->MakeBoardTabStop();
}

CardSlot* TForm1::BoardTabStop() const {
    for (int card = 1; card <= kCardCount; ++card) {
        if (GroupBox[card]->focusPolicy() == Qt::StrongFocus)
            return GroupBox[card];
    }
    return GroupBox[1];
}

void TForm1::MoveCardFocus(int fromCard, Qt::Key arrow) {
    const int pairs = m_boardPairs;
    const int toCard = pairs == kCardsPerDeck ? SlotAfterArrow(fromCard, arrow)
                                              : GentleSlotAfterArrow(pairs, fromCard, arrow);
    if (toCard == fromCard)
        PlaySound(SoundKind::BoardEdge);
    GroupBox[toCard]->setFocus(Qt::OtherFocusReason);
}

CardFace TForm1::CardFaceOf(int card) const {
    const int picture = GameState.PictureOfCard(card);
    if (picture == 0)
        return {};
    return {!Image[card]->isHidden(), PictureName(m_pictureNames, picture),
            GameState.PairFoundByPlayer(card)};
}

void TForm1::CreateMediaPlayer(MediaPlayer::Output output) {
    MediaPlayer1 = new MediaPlayer(output, QString::fromUtf8(MediaPlayer::DefaultSoundFont), this);
    MediaPlayer1->SetEnabled(false);
    ConnectGuarded(MediaPlayer1, &MediaPlayer::Notify, this, [this] { MediaPlayer1Notify(); });
}

void TForm1::CreateDealReader() {
    m_dealReader = new DealReader(this);
    connect(m_dealReader, &DealReader::CardRead, this, &TForm1::ShowDealtCard);
    connect(m_dealReader, &DealReader::Failed, this,
            [this] { RunGuarded([this] { DealFailed(); }); });
    connect(m_dealReader, &DealReader::Done, this, [this](const QStringList& pictureNames) {
        RunGuarded([this, pictureNames] { DealSucceeded(pictureNames); });
    });
}

// The flow owns the game: this window shows what it tells and forwards the player to it.
void TForm1::CreateFlow() {
    m_flow = new GameFlow(GameState, this);
    Timer1 = m_flow->TurnBackTimer();
    Timer2 = m_flow->Clock();
    m_flow->SetPictureSpeed(kDefaultSpeed);
    connect(m_flow, &GameFlow::CardFaceChanged, this,
            [this](int card, bool faceUp) { Image[card]->setVisible(faceUp); });
    connect(m_flow, &GameFlow::ClockCountChanged, this, &TForm1::ShowClockBars);
    connect(m_flow, &GameFlow::ClockStepped, this, &TForm1::TellClockWarning);
    connect(m_flow, &GameFlow::PairFound, this, [this](int pairsFound) {
        PlaySound(pairsFound == m_flow->Pairs() ? SoundKind::GameWon : SoundKind::PairFound);
        ShowTurns();
    });
    connect(m_flow, &GameFlow::NotAPair, this, [this] { PlaySound(SoundKind::NotAPair); });
    connect(m_flow, &GameFlow::TurnedBack, this, &TForm1::TellTurnPassed);
    connect(m_flow, &GameFlow::AllShown, this, [this] {
        BitBtn2->setEnabled(false);
        RepaintCards();
    });
    connect(m_flow, &GameFlow::GameWon, this, [this] { RunGuarded([this] { EndGame(); }); });
    connect(m_flow, &GameFlow::TimeUp, this, [this] { RunGuarded([this] { EndTimeUp(); }); });
}

GameFlow& TForm1::Flow() const {
    return *m_flow;
}

void TForm1::FormCreate() {
    GameState.SeriesName.clear();
    setWindowTitle(QStringLiteral("Kavoli version 1.0"));
    ProgressBar1->setToolTip(tr("Indlæst billedeserie: Ingen"));
    GameState.MusicOn = false;
    GameState.ClockOff = false;
    GameState.FirstActivation = true;
    GameState.MusicTrack = 0;
    GameState.PictureOffset = 12;
    GameState.LayoutChanged = false;
    TrackBar2->setValue(kDefaultDifficulty);
    TrackBar2Change();
    ResetClockDisplay();
    SetPanel3Height(0);
    GameState.FirstPick = 0;
    GameState.SecondPick = 0;
    ApplySmallLayout();
}

bool TForm1::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunGuarded([this] { FormActivate(); });
    return handled;
}

void TForm1::FormActivate() {
    if (!GameState.FirstActivation)
        return;
    // Cleared first: closing the chooser below activates this window again.
    GameState.FirstActivation = false;
    // The sounds load on a thread of their own once the chooser is drawn: their loading would
    // hold its first frame up.
    if (m_synthSounds)
        AfterFirstPaint(BilledSerieForm, this, [this] {
            if (m_synthSounds)
                m_synthSounds->Prepare();
        });
    PlaceCentredOnScreen(this, kSmallClientSize);
    BitBtn12->setEnabled(false);
    BilledSerieForm->BitBtn1->setEnabled(false);
    BilledSerieForm->exec();
    if (GameState.SeriesChosen)
        NewGame();
    // A failed first deal opens the chooser again with "Fortryd" still off.
    WhenDealEnds([this] {
        BitBtn12->setEnabled(true);
        BilledSerieForm->BitBtn1->setEnabled(true);
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A close during the end of a game comes after it: the result is not lost.
    if (m_ending) {
        event->ignore();
        m_inputHold.RunWhenFree([this] { close(); });
        return;
    }
    m_flow->StopClock();
    event->accept();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    DockPanels();
}

// The board panel fills the window, the tool bar keeps to its top and the settings panel,
// at whatever height it has, to its bottom.
void TForm1::DockPanels() {
    Panel1->setGeometry(rect());
    const int inner = Panel1->width() - 2;
    Panel2->setGeometry(1, 1, inner, kToolBarHeight);
    const int settingsHeight = Panel3->height();
    Panel3->setGeometry(1, Panel1->height() - 1 - settingsHeight, inner, settingsHeight);
}

void TForm1::RepaintCards() {
    for (int card = 1; card <= kCardCount; ++card)
        Image[card]->repaint();
}

// The bars repaint themselves at once, not at the next paint cycle, when the count changes.
void TForm1::ShowClockBars(int count) {
    ProgressBar2->setValue(count);
    ProgressBar3->setValue(count);
    ShowClockCount();
}

void TForm1::ShowClockCount() {
    for (QLabel* counter : {StatusBar1, StatusBar2}) {
        counter->setText(QString::number(m_flow->ClockCount()));
        counter->repaint();
    }
}

void TForm1::ResetClockDisplay() {
    m_flow->ResetClock();
}

void TForm1::RunModalPausingClock(QAbstractButton* ownButton,
                                  const std::function<bool()>& showAndAct) {
    // While the settings panel is open it holds the clock paused and remembers whether it ran;
    // a window opened meanwhile leaves both to the panel.
    const bool panelHoldsClock = SettingsPanelOpen();
    if (ownButton)
        ownButton->setEnabled(false);
    if (!panelHoldsClock) {
        GameState.ClockWasRunning = m_flow->ClockRunning();
        m_flow->StopClock();
    }
    if (!showAndAct())
        return;
    if (!panelHoldsClock && GameState.ClockWasRunning)
        m_flow->StartClock();
    if (ownButton)
        ownButton->setEnabled(true);
    RepaintCards();
}

void TForm1::BitBtn3Click() {
    RunModalPausingClock(nullptr, [] {
        OmForm->exec();
        return true;
    });
}

void TForm1::BitBtn4Click() {
    RunModalPausingClock(nullptr, [this] {
        AfslutForm->exec();
        if (!GameState.QuitConfirmed)
            return true;
        close();
        return false;
    });
}

void TForm1::BitBtn1Click() {
    NewGame();
}

void TForm1::BitBtn12Click() {
    RunModalPausingClock(BitBtn12, [this] {
        BilledSerieForm->exec();
        if (GameState.SeriesChosen)
            NewGame();
        return true;
    });
}

void TForm1::NewGame() {
    // A deal asked for during another, or during the check of a finished game, comes after it,
    // as a click on "new game" does.
    m_inputHold.RunWhenFree([this] {
        m_dealing = true;
        DealCards();
    });
}

bool TForm1::Dealing() const {
    return m_dealing;
}

bool TForm1::EndingGame() const {
    return m_ending;
}

void TForm1::WhenDealEnds(std::function<void()> next) {
    if (m_dealing)
        m_whenDealEnds.push_back(std::move(next));
    else
        next();
}

// One deal: face down, shuffle, then the pictures are read off the window's thread; the deal
// goes on as they come (ShowDealtCard), and ends in DealSucceeded or DealFailed.
void TForm1::DealCards() {
    m_flow->BeginDeal(GameState.Choices.Pairs, GameState.Choices.Players);
    PlaceBoardForGame();
    Label3->show();
    SetLabel3Text(tr("Indlæser billederne, Vent..."));
    ProgressBar1->setMaximum(kDealSteps);
    ProgressBar1->setValue(0);

    for (int slot = 0; slot < kCardsPerDeck; ++slot) {
        GameState.DeckA[slot] = 0;
        GameState.DeckB[slot] = 0;
        StepProgressBar(ProgressBar1);
    }
    m_random.Reseed(TimeOfDaySeed());
    const auto step = [this] { StepProgressBar(ProgressBar1); };
    const int pairs = m_flow->Pairs();
    if (pairs == kCardsPerDeck) {
        ShuffleDeck(GameState.DeckA, m_random, step);
        ShuffleDeck(GameState.DeckB, m_random, step);
    } else {
        DealPairs(pairs, GameState.DeckA, GameState.DeckB, m_random);
        ProgressBar1->setValue(ProgressBar1->value() + 2 * kCardsPerDeck);
    }

    DealRequest request;
    request.seriesRoots = GameState.Folders.SeriesRoots();
    request.seriesName = GameState.SeriesName;
    for (const int card : CardsInPlay(pairs))
        request.fileNumbers[card] = GameState.PictureOfCard(card) + GameState.PictureOffset;
    // Cards that grow are drawn from the pictures' double copies, as on a sharper screen.
    request.screenRatio = devicePixelRatioF() * CardGrowth();
    request.shownSize = PictureSizeShown() / CardGrowth();
    m_dealReader->Start(request);
    ShowTurns();
}

// The cards' pictures come in the order of the cards; the bar steps after cards 5, 10, 15
// and 20.
void TForm1::ShowDealtCard(int card, const CardPicture& picture) {
    QPixmap shown = QPixmap::fromImage(picture.shown);
    shown.setDevicePixelRatio(shown.devicePixelRatio() / CardGrowth());
    Image[card]->setPixmap(shown);
    Image[card]->resize(picture.size * CardGrowth());
    if (card % 5 == 0 && card <= 20)
        StepProgressBar(ProgressBar1);
}

void TForm1::DealSucceeded(const QStringList& pictureNames) {
    m_pictureNames = pictureNames;
    m_flow->DealSucceeded();
    ShowTurns();
    BitBtn2->setEnabled(true);
    ShowDealEnded();
    GroupBox[1]->TakeFocus(DealNews());
    EndDeal(true);
}

// A failed deal is reported, and the player may choose another series, which is dealt anew.
void TForm1::DealFailed() {
    ClearBoard();
    ShowPlainMessage(
        tr("Fejl ved indlæsning af .BMP filer, fra  kataloget: %1").arg(GameState.SeriesName));
    ShowDealEnded();
    // A failed deal's message takes away what waited for it.
    m_inputHold.Drop();
    BilledSerieForm->exec();
    if (GameState.SeriesChosen)
        DealCards();
    else
        EndDeal(false);
}

void TForm1::ShowDealEnded() {
    ProgressBar1->setValue(0);
    ShowClockCount();
    SetLabel3Text(QString());
}

// What waited for the deal runs now: first the rest of what started it, then the input.
void TForm1::EndDeal(bool dealt) {
    m_dealing = false;
    const auto next = std::exchange(m_whenDealEnds, {});
    emit DealEnded(dealt);
    for (const auto& step : next)
        RunGuarded(step);
    m_inputHold.RunHeld(RunGuarded);
}

// The most of a card's picture that a slot shows: a picture reaching past its slot's edge is
// clipped there.
QSize TForm1::PictureSizeShown() const {
    QSize shown;
    for (int card = 1; card <= kCardCount; ++card) {
        const QSize inSlot = GroupBox[card]->size() - QSize(Image[card]->x(), Image[card]->y());
        shown = shown.expandedTo(inSlot);
    }
    return shown;
}

// What a failed deal leaves: no game until a deal succeeds. No card keeps a picture, of this
// deal or the last; the decks are empty, as before the first deal; show-all is off.
void TForm1::ClearBoard() {
    m_flow->DealFailed();
    for (int card = 1; card <= kCardCount; ++card)
        Image[card]->clear();
    BitBtn2->setEnabled(false);
}

void TForm1::SetLabel3Text(const QString& text) {
    Label3->setText(text);
    Label3->repaint();
}

void TForm1::GroupBoxClick(int card) {
    if (!m_flow->TurnUp(card))
        return;
    PlaySound(SoundKind::CardTurned);
    PickCard(card);
    // The last pair is told by the end of the game, on a board of fewer pairs too.
    if (GameState.PairsFound < m_flow->Pairs())
        GroupBox[card]->Tell(SpokenTurn(CardFaceOf(card)));
}

void TForm1::PickCard(int card) {
    m_flow->PickCard(card);
}

// The last pair: the clock has stopped, and the player hears how it went. A result is taken
// as its message closes, and the check follows; until the end has run its course, the board,
// the buttons and a close of this window wait, so nothing changes the count meanwhile.
void TForm1::EndGame() {
    BitBtn2->setEnabled(false);
    m_ending = true;
    if (!m_flow->GivesResult()) {
        OpenPlainMessage(this, EndOfGameMessage(), [this] {
            ResetClockDisplay();
            FinishGameEnd();
        });
        return;
    }
    OpenPlainMessage(this, tr("Bravo... Tid: %1 ud af 100").arg(m_flow->ClockCount()), [this] {
        m_flow->TakeResult();
        CheckHighScore();
    });
}

void TForm1::Timer1Timer() {
    m_flow->TurnBack();
}

void TForm1::Timer2Timer() {
    m_flow->ClockStep();
}

// Each step of the clock: at three quarters and at nine tenths the player hears how far it is.
void TForm1::TellClockWarning(int count) {
    const QString warning = ClockWarningAt(count);
    if (warning.isEmpty())
        return;
    PlaySound(SoundKind::ClockWarning);
    TellOnBoard(warning);
}

void TForm1::EndTimeUp() {
    PlaySound(SoundKind::TimeUp);
    m_ending = true;
    OpenPlainMessage(
        this, tr("Desværre! Tiden er gået! Du fandt: %1 par").arg(GameState.PairsFound), [this] {
            ResetClockDisplay();
            ShowAllCards();
            FinishGameEnd();
        });
}

void TForm1::BitBtn2Click() {
    ShowAllCards();
}

void TForm1::ShowAllCards() {
    m_flow->ShowAllCards();
}

// A timed result enters the list when the list is short or some entry has more points. The
// list is read on a worker, and the check goes on when it comes back. A list that could not be
// read, or an entry that is no number, ends the check there: the count stays.
void TForm1::CheckHighScore() {
    LoadListForResult(this, [this](bool loaded) {
        if (!loaded) {
            EndCheck(false);
            return;
        }
        bool admitted = false;
        try {
            admitted = m_flow->AdmitResult(ScoreForm->ListBox1->ShownLines());
        } catch (const PlatformError& error) {
            OpenDefaultErrorBox(this, error.Message(), [this] { EndCheck(false); });
            return;
        }
        if (admitted)
            ShowNameDialog();
        else
            EndCheck(true);
    });
}

// Modal, as a name dialog is, but without a loop of its own: the check ends as it closes.
void TForm1::ShowNameDialog() {
    connect(
        NavnForm, &QDialog::finished, this, [this] { EndCheck(true); }, Qt::SingleShotConnection);
    NavnForm->setWindowModality(Qt::ApplicationModal);
    NavnForm->show();
}

void TForm1::EndCheck(bool checked) {
    if (checked)
        ResetClockDisplay();
    FinishGameEnd();
}

void TForm1::FinishGameEnd() {
    m_ending = false;
    m_inputHold.RunHeld(RunGuarded);
}

void TForm1::BitBtn13Click() {
    RunModalPausingClock(BitBtn13, [] {
        // The list may still be open beside the game; it is shown modally all the same.
        ScoreForm->hide();
        ScoreForm->exec();
        return true;
    });
}
