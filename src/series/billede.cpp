#include "series/billede.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/SortedListBox.h"
#include "series/SeriesFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>

TBilledSerieForm* BilledSerieForm = nullptr;

namespace {

// While the folder is read, waiting events are handled as often as a screen shows frames:
// handling them after every entry would take longer than reading it.
constexpr qint64 kWaitingEventsEveryMs = 16;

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

// Lists the series folders afresh at every showing.
void TBilledSerieForm::FormActivate() {
    Form1->GameState.SeriesChosen = false;
    SeriesAvailable = true;
    Button1->setEnabled(true);

    // The names are gathered first and sorted once: a sorted insert per folder would copy the
    // whole list each time.
    QStringList listed;
    QSet<QString> listedNames;
    QElapsedTimer sinceWaitingEvents;
    sinceWaitingEvents.start();
    // An installed game lists the player's own series and the shipped ones: a name held by
    // both is one line, and the deal takes the player's.
    for (const QString& root : Form1->GameState.Folders.SeriesRoots()) {
        ForEachFolderEntry(root, [&](const QString& name, bool isFolder) {
            const QString series = SeriesListingName(name, isFolder);
            // Folders whose names differ only in case are one series.
            if (!series.isEmpty() && !listedNames.contains(series)) {
                listedNames.insert(series);
                listed.append(series);
            }
            // Lets waiting events (the clock, the music) be handled while a large folder is read;
            // the player's input waits until the list is whole.
            if (sinceWaitingEvents.elapsed() >= kWaitingEventsEveryMs) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceWaitingEvents.start();
            }
        });
    }
    ListBox1->LoadSorted(listed);

    if (ListBox1->count() == 0) {
        BitBtn1->setEnabled(true);
        Button1->setEnabled(false);
        ListBox1->AddSorted(tr("Ingen billedeserier."));
        SeriesAvailable = false;
    }
    ListBox1->setCurrentRow(0);
}

void TBilledSerieForm::ListBox1DblClick() {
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
}
