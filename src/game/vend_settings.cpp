// The main window's settings panel and its two board layouts.

#include "game/vend.h"

#include "game/GameFlow.h"
#include "game/SpokenWords.h"
#include "platform/AppLook.h"
#include "platform/CardSlot.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/Glyphs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace {

constexpr int kOpenPanelHeight = 180;
constexpr int kLargeLayoutPanelHeight = 28;
constexpr int kSmallClockBarWidth = 564;
constexpr int kLargeClockBarWidth = 680;

} // namespace

void TForm1::CreateSettingsPanel() {
    Panel3 = new QFrame(Panel1);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setAutoFillBackground(true); // it lies over the board when open
    ProgressBar2 =
        CreateQuietProgressBar(Panel3, QRect(48, 9, 553, 9), GameFlow::kClockSteps, ClockBarName());
    StatusBar1 = CreateCounter(Panel3, QPoint(16, 4), ClockCounterName());
    StatusBar1->hide();

    GroupBox26 = CreateGroupBox(Panel3, QRect(8, 40, 193, 105), tr(" Billede hastighed "));
    TrackBar1 = CreateTrackBar(GroupBox26, QRect(10, 24, 169, 20), 1, 100, 2);
    TrackBar1->setValue(kDefaultSpeed);
    SpeakSliderValueAs(TrackBar1, SpokenPictureSpeed);
    Label6 = CreateLabel(GroupBox26, QRect(8, 48, 73, 25), tr("Hurtigt"));
    Label7 = CreateLabel(GroupBox26, QRect(133, 48, 56, 33), tr("Langsomt"));
    BitBtn5 = CreateGlyphButton(GroupBox26, QRect(45, 72, 97, 22), Glyph::SliderToCentre,
                                tr("Sæt hastigheden som den var"));

    GroupBox25 = CreateGroupBox(Panel3, QRect(208, 40, 321, 105), tr(" Sværhedsgrad "));
    TrackBar2 = CreateTrackBar(GroupBox25, QRect(6, 24, 313, 20), 2, 400, 4);
    SpeakSliderValueAs(TrackBar2, SpokenDifficulty);
    const QString blanks22(22, u' ');
    const QString blanks23(23, u' ');
    Label4 =
        CreateLabel(GroupBox25, QRect(10, 48, 306, 16),
                    u'0' + blanks22 + u'1' + blanks23 + u'2' + blanks23 + u'3' + blanks22 + u'4');
    Label1 = CreateLabel(GroupBox25, QRect(24, 48, 57, 17), tr("Øvede"));
    Label8 = CreateLabel(GroupBox25, QRect(248, 48, 57, 16), tr("Begynder"));
    BitBtn8 = CreateGlyphButton(GroupBox25, QRect(48, 72, 73, 22), Glyph::WatchStruck,
                                tr("Slå tiden fra"));
    // Pressed in while the clock is off, and told so to a screen reader.
    BitBtn8->setCheckable(true);
    BitBtn9 = CreateGlyphButton(GroupBox25, QRect(128, 72, 73, 22), Glyph::BarBackToStart,
                                tr("Nulstil tiden"));
    BitBtn10 = CreateGlyphButton(GroupBox25, QRect(208, 72, 73, 22), Glyph::SliderToCentre,
                                 tr("Sæt sværhedsgraden som den var"));

    GroupBox27 = CreateGroupBox(Panel3, QRect(536, 40, 87, 105), tr(" Skærm "));
    RadioButton1 = CreateRadioButton(GroupBox27, QRect(8, 32, 65, 17), QStringLiteral("640x480"),
                                     tr("Hvis din skærmopløsning er 640x480"));
    RadioButton1->setChecked(true);
    RadioButton2 = CreateRadioButton(GroupBox27, QRect(8, 64, 65, 17), QStringLiteral("800x600"),
                                     tr("Hvis din skærmopløsning er 800x600 eller mere"));

    BitBtn11 = CreateTextButton(Panel3, QRect(192, 152, 257, 22),
                                tr("Tryk her når du er færdig med at indstille"),
                                tr("Tilbage til spillet"));
    // In the free strip beside the closing button, after it in the tab order.
    CheckBox1 = new QCheckBox(tr("Lyde"), Panel3);
    CheckBox1->setGeometry(464, 154, 65, 17);
    CheckBox1->setToolTip(tr("Lyde når kort vendes, par findes og tiden løber"));
    CheckBox1->setChecked(true);
    GroupBox28 = CreateGroupBox(Panel3, QRect(640, 40, 137, 129), QString());
    Image25 = CreatePictureLabel(GroupBox28, QRect(19, 18, 100, 100), LogoIcon());

    ConnectGuarded(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    ConnectGuarded(TrackBar2, &QSlider::valueChanged, this, [this] { TrackBar2Change(); });
    ForwardClicks(BitBtn5, &TForm1::BitBtn5Click);
    ForwardClicks(BitBtn8, &TForm1::BitBtn8Click);
    ForwardClicks(BitBtn9, &TForm1::BitBtn9Click);
    ForwardClicks(BitBtn10, &TForm1::BitBtn10Click);
    ForwardClicks(BitBtn11, &TForm1::BitBtn11Click);
    // Each runs when its button becomes the selected one.
    ConnectGuarded(RadioButton1, &QRadioButton::toggled, this, [this] {
        if (RadioButton1->isChecked())
            RadioButton1Click();
    });
    ConnectGuarded(RadioButton2, &QRadioButton::toggled, this, [this] {
        if (RadioButton2->isChecked())
            RadioButton2Click();
    });
}

void TForm1::SetPanel3Height(int height) {
    Panel3->resize(Panel3->width(), height);
    DockPanels();
    ShowSettingsControls(height == kOpenPanelHeight);
}

// The closed panel shows no more than its top strip with the clock. The controls below that
// strip are hidden with it, so that neither a key nor a screen reader reaches what is not seen.
void TForm1::ShowSettingsControls(bool shown) {
    for (QWidget* control : {static_cast<QWidget*>(GroupBox26), static_cast<QWidget*>(GroupBox25),
                             static_cast<QWidget*>(GroupBox27), static_cast<QWidget*>(GroupBox28),
                             static_cast<QWidget*>(BitBtn11), static_cast<QWidget*>(CheckBox1),
                             static_cast<QWidget*>(Panel4)})
        control->setVisible(shown);
}

bool TForm1::SettingsPanelOpen() const {
    return Panel3->height() == kOpenPanelHeight;
}

void TForm1::BitBtn6Click() {
    if (GameState.PictureOffset == 12)
        ProgressBar3->hide();
    SetPanel3Height(kOpenPanelHeight);
    for (QPushButton* button : {BitBtn6, BitBtn1, BitBtn12})
        button->setEnabled(false);
    GameState.ClockWasRunning = m_flow->ClockRunning();
    m_flow->StopClock();
    TrackBar1->setFocus(Qt::TabFocusReason);
    RepaintCards();
}

void TForm1::BitBtn11Click() {
    TGameState& state = GameState;
    if (state.LayoutChanged) {
        if (RadioButton1->isChecked() && state.PictureOffset == 0)
            SwitchLayout(false);
        else if (RadioButton2->isChecked() && state.PictureOffset == 12)
            SwitchLayout(true);
    }
    if (state.PictureOffset != 0) {
        SetPanel3Height(0);
        ProgressBar3->show();
    } else {
        SetPanel3Height(kLargeLayoutPanelHeight);
    }
    for (QPushButton* button : {BitBtn6, BitBtn1, BitBtn12})
        button->setEnabled(true);
    // Back on the card the player left, not on the tool bar: the board is one Tab stop away
    // from nothing then. A new deal below puts it on the first card anyway.
    BoardTabStop()->TakeFocus();
    if (state.ClockWasRunning)
        m_flow->StartClock();
    // Other players or another number of pairs make another game.
    if (state.LayoutChanged || state.ChoicesChanged)
        NewGame();
    state.LayoutChanged = false;
    state.ChoicesChanged = false;
    SavePlayerChoices();
    RepaintCards();
}

void TForm1::TrackBar1Change() {
    m_flow->SetPictureSpeed(TrackBar1->value());
}

void TForm1::TrackBar2Change() {
    m_flow->SetDifficulty(TrackBar2->value());
}

void TForm1::BitBtn5Click() {
    TrackBar1->setValue(kDefaultSpeed);
    TrackBar1Change();
}

void TForm1::BitBtn10Click() {
    TrackBar2->setValue(kDefaultDifficulty);
    TrackBar2Change();
}

void TForm1::BitBtn8Click() {
    for (QWidget* control : {static_cast<QWidget*>(TrackBar2), static_cast<QWidget*>(BitBtn9),
                             static_cast<QWidget*>(BitBtn10)})
        control->setEnabled(!control->isEnabled());
    ResetClockDisplay();
    GameState.ClockOff = !GameState.ClockOff;
    BitBtn8->setChecked(GameState.ClockOff);
    // Off keeps the clock stopped when the panel closes; on again lets it run from 0.
    GameState.ClockWasRunning = !GameState.ClockOff;
}

void TForm1::BitBtn9Click() {
    ResetClockDisplay();
    m_flow->StopClock();
}

void TForm1::RadioButton1Click() {
    GameState.LayoutChanged = true;
}

void TForm1::RadioButton2Click() {
    GameState.LayoutChanged = true;
}

void TForm1::ApplySmallLayout() {
    MoveSlots(-1, kSmallSlotSize, kSmallImageSide);
}

void TForm1::ApplyLargeLayout() {
    MoveSlots(+1, kLargeSlotSize, kLargeImageSide);
}

// The slots move relative to where they stand, by the small layout's shift forwards (+1) or
// back (-1): each layout only ever follows the other.
void TForm1::MoveSlots(int direction, QSize slotSize, int imageSide) {
    for (int card = 1; card <= kCardCount; ++card) {
        CardSlot* slot = GroupBox[card];
        slot->setGeometry(QRect(slot->pos() + direction * SmallLayoutShift(card), slotSize));
        Image[card]->resize(imageSide, imageSide);
    }
}

// The large layout shows the clock's count in the settings strip under a wider bar; the small
// one shows it in the tool bar, with a clock bar on the board.
void TForm1::SwitchLayout(bool large) {
    if (large)
        ApplyLargeLayout();
    else
        ApplySmallLayout();
    ProgressBar2->resize(large ? kLargeClockBarWidth : kSmallClockBarWidth, ProgressBar2->height());
    ProgressBar3->setVisible(!large);
    StatusBar2->setVisible(!large);
    StatusBar1->setVisible(large);
    PlaceCentredOnScreen(this, large ? kLargeClientSize : kSmallClientSize);
    GameState.PictureOffset = large ? 0 : 12;
}
