#include "series/billede.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/SortedListBox.h"
#include "series/SeriesFolders.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <utility>

TBilledSerieForm* BilledSerieForm = nullptr;

namespace {

// Lines put into the list in one go: a few milliseconds' work.
constexpr qsizetype kLinesAtOnce = 2000;

} // namespace

TBilledSerieForm::TBilledSerieForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowStaysOnTopHint, QStringLiteral("Kavoli"), QSize(186, 148),
                    EscapeKey::PressesCancelButton) {
    BilledSerieForm = this;

    Panel4 = new QFrame(this);
    Panel4->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel4->setGeometry(rect());
    Label1 = CreateLabel(Panel4, QRect(8, 7, 169, 16), tr("Vælg BilledeSerie"));
    ListBox1 = new SortedListBox(Panel4);
    ListBox1->setGeometry(8, 24, 169, 73);
    ListBox1->setToolTip(tr("Dobbeltklik på billedserien"));
    // A screen reader names the list by the prompt above it, as the eye reads it.
    ListBox1->setAccessibleName(Label1->text());
    BitBtn1 = CreateTextButton(Panel4, QRect(23, 112, 65, 22), tr("Fortryd"),
                               tr("Behold den indlæste billedeserie"));
    Button1 = CreateTextButton(Panel4, QRect(96, 112, 65, 22), tr("Vælg"),
                               tr("Indlæs den valgte billedeserie"));
    Button1->setDefault(true);
    SetCancelButton(BitBtn1);
    setTabOrder(ListBox1, BitBtn1);
    setTabOrder(BitBtn1, Button1);

    ConnectGuarded(ListBox1, &SortedListBox::doubleClickedAnywhere, this,
                   [this] { ListBox1DblClick(); });
    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { ListBox1DblClick(); });
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TBilledSerieForm::~TBilledSerieForm() {
    BilledSerieForm = nullptr;
}

void TBilledSerieForm::showEvent(QShowEvent* event) {
    ProgramDialog::showEvent(event);
    ListBox1->setFocus();
    RunGuarded([this] { FormActivate(); });
}

// Lists the series folders afresh at every showing. They are read off the window's thread, and
// the window answers meanwhile: "Fortryd" closes it, and "Vælg" (or Enter) chooses the first
// line once the list is there.
void TBilledSerieForm::FormActivate() {
    Form1->GameState.SeriesChosen = false;
    SeriesAvailable = true;
    Button1->setEnabled(true);

    m_listing = true;
    // An installed game lists the player's own series and the shipped ones.
    const QStringList roots = Form1->GameState.Folders.SeriesRoots();
    m_listingJob.Start([roots] { return ListSeriesNames(roots); },
                       [this](auto names) { RunGuarded([&] { FillList(names(), 0); }); });
}

// Thousands of lines go into the list a part at a time, so the window answers meanwhile.
void TBilledSerieForm::FillList(const QStringList& names, qsizetype from) {
    ListBox1->AppendInOrder(names.mid(from, kLinesAtOnce));
    if (from == 0)
        ListBox1->setCurrentRow(0);
    if (from + kLinesAtOnce < names.size()) {
        QTimer::singleShot(0, this, m_listingJob.WhileLatest([this, names, from] {
            RunGuarded([&] { FillList(names, from + kLinesAtOnce); });
        }));
        return;
    }
    EndListing();
}

void TBilledSerieForm::EndListing() {
    m_listing = false;
    const bool choose = std::exchange(m_chooseWhenListed, false);
    if (ListBox1->count() == 0) {
        BitBtn1->setEnabled(true);
        Button1->setEnabled(false);
        ListBox1->AddSorted(tr("Ingen billedeserier."));
        SeriesAvailable = false;
        ListBox1->setCurrentRow(0);
    }
    if (choose)
        ListBox1DblClick();
}

void TBilledSerieForm::ListBox1DblClick() {
    if (m_listing) {
        m_chooseWhenListed = true;
        return;
    }
    if (!SeriesAvailable || !ListBox1->currentItem())
        return;
    TGameState& state = Form1->GameState;
    state.SeriesName = ListBox1->currentItem()->text();
    Form1->ProgressBar1->setToolTip(tr("Indlæst billedeserie: %1").arg(state.SeriesName));
    state.SeriesChosen = true;
    accept();
}

void TBilledSerieForm::BitBtn1Click() {
    Form1->GameState.SeriesChosen = false;
    reject();
}

void TBilledSerieForm::done(int result) {
    ProgramDialog::done(result);
    FormClose();
}

void TBilledSerieForm::FormClose() {
    ListBox1->clear();
    m_listingJob.Forget();
    m_listing = false;
    m_chooseWhenListed = false;
}
