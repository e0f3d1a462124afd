#include "scores/navn.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FileJob.h"
#include "platform/MessageBoxes.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "scores/score.h"

#include <QAccessible>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

// A save that has not come back by then waits for another copy of the game.
constexpr int kWaitNoteDelayMs = 500;

} // namespace

TNavnForm* NavnForm = nullptr;

TNavnForm::TNavnForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint,
                    tr("Du har fået plads hos: De bedste Kavoli'er - Tillykke!"), QSize(487, 62))
    , m_save(this) {
    NavnForm = this;
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Label1 = CreateLabel(Panel1, QRect(8, 23, 89, 17), tr("Skriv dit navn:"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setGeometry(96, 20, 297, 21);
    Edit1->setMaxLength(kMaxNameLength);
    Button1 = CreateTextButton(Panel1, QRect(400, 18, 73, 25), tr("Færdig"),
                               tr("Færdig med, at skrive dit navn"));
    Button1->setDefault(true);
    setTabOrder(Edit1, Button1);
    Label2 = CreateLabel(Panel1, QRect(8, 44, 471, 14),
                         tr("Venter på listen: en anden kopi af Kavoli gemmer. Op til %1 sekunder.")
                             .arg(kSaveLockWait.count()));
    Label2->hide();
    m_waitNote = new QTimer(this);
    m_waitNote->setSingleShot(true);
    m_waitNote->setInterval(kWaitNoteDelayMs);
    connect(m_waitNote, &QTimer::timeout, this, [this] {
        Label2->show();
        QAccessibleEvent shown(Label2, QAccessible::Alert);
        QAccessible::updateAccessibility(&shown);
    });

    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TNavnForm::~TNavnForm() {
    NavnForm = nullptr;
}

void TNavnForm::showEvent(QShowEvent* event) {
    ProgramDialog::showEvent(event);
    m_saved = false;
    // The first showing puts the focus into the name box; later ones give it back to
    // whichever control had it, and the name typed last time stays. The box is emptied only
    // here: moving back into it from "Færdig" keeps what the player typed.
    if (!m_shownBefore) {
        m_shownBefore = true;
        Edit1->setFocus();
        Edit1Enter();
    }
}

void TNavnForm::Edit1Enter() {
    Edit1->clear();
}

void TNavnForm::Button1Click() {
    // A save under way, or one that has been made, is not started again.
    if (m_save.Busy() || m_saved)
        return;
    TGameState& state = Form1->GameState;
    state.PlayerName = CleanPlayerName(Edit1->text());
    m_entry = EntryLine(state.ScorePoints, state.ScoreGrade, state.PlayerName);
    SaveEntry();
}

void TNavnForm::SaveEntry() {
    // The line joins the file as it is now, entries of another running copy included, and the
    // list shows that. A failed save adds the line nowhere, so pressing again after editing the
    // name still gives one entry for the one result. The save, and its wait for another
    // copy's, run on a worker while the dialog keeps answering.
    m_stopSave = std::make_shared<std::atomic<bool>>(false);
    m_waitNote->start();
    m_save.Start(
        [folders = Form1->GameState.Folders, entry = m_entry, stop = m_stopSave,
         shown = ScoreForm->ListBox1->ShownLines()] {
            return SaveResult(ResultListsIn(folders), entry, shown, kSaveLockWait, stop.get());
        },
        [this](auto done) {
            RunGuardedThen(
                this, [&] { SaveDone(done()); }, [] {});
        });
}

void TNavnForm::SaveDone(const ResultSave& done) {
    EndWaiting();
    // A single list that failed tells why by its error; anything else by a message.
    if (done.KeepNameDialogOpen() && done.message.isEmpty())
        SavedLinesOrThrow(done.save, done.path);
    m_saved = !done.KeepNameDialogOpen();
    if (done.message.isEmpty())
        ShowSavedList(done);
    else
        OpenPlainMessage(this, done.message, [this, done] {
            if (m_saved)
                ShowSavedList(done);
        });
}

// The list that took the result, beside the game, as the dialog closes.
void TNavnForm::ShowSavedList(const ResultSave& done) {
    ScoreForm->ShowListIn(QFileInfo(done.path).path() + u'/');
    ScoreForm->ListBox1->LoadInOrder(done.save.lines);
    ScoreForm->show();
    ScoreForm->raise();
    ScoreForm->activateWindow();
    accept();
}

void TNavnForm::EndWaiting() {
    m_waitNote->stop();
    Label2->hide();
    if (m_dropQuestion)
        m_dropQuestion->done(QMessageBox::Cancel);
}

void TNavnForm::reject() {
    if (m_save.Busy())
        AskBeforeDropping();
    else
        ProgramDialog::reject();
}

// The question is asked once for a save, and its answer comes by a signal: the save goes on
// meanwhile, and when it comes back first the question goes.
void TNavnForm::AskBeforeDropping() {
    if (m_dropQuestion)
        return;
    auto* box = new QMessageBox(QMessageBox::Question, kApplicationTitle,
                                tr("Dit resultat er ikke gemt endnu. Vil du lukke uden at gemme "
                                   "det?"),
                                QMessageBox::NoButton, this);
    QPushButton* drop = box->addButton(tr("Luk uden at gemme"), QMessageBox::DestructiveRole);
    QPushButton* wait = box->addButton(tr("Vent på listen"), QMessageBox::RejectRole);
    box->setDefaultButton(wait);
    box->setEscapeButton(wait);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_dropQuestion = box;
    connect(box, &QMessageBox::finished, this, [this, box, drop] {
        m_dropQuestion = nullptr;
        if (box->clickedButton() == drop && m_save.Busy())
            ProgramDialog::reject();
    });
    box->open();
}

void TNavnForm::hideEvent(QHideEvent* event) {
    // Closed by its close box during a save: the save stops before its next try, and its
    // result is not shown.
    if (m_save.Busy()) {
        *m_stopSave = true;
        m_save.Forget();
        EndWaiting();
    }
    ProgramDialog::hideEvent(event);
}
