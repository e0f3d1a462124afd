#include "scores/navn.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FileJob.h"
#include "platform/MessageBoxes.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "scores/score.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TNavnForm* NavnForm = nullptr;

TNavnForm::TNavnForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint,
                    tr("Du har fået plads hos: De bedste Kavoli'er - Tillykke!"), QSize(487, 62)) {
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

    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TNavnForm::~TNavnForm() {
    NavnForm = nullptr;
}

void TNavnForm::showEvent(QShowEvent* event) {
    ProgramDialog::showEvent(event);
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
    // A save under way is not started twice.
    if (m_saving)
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
    m_saving = true;
    m_stopSave = std::make_shared<std::atomic<bool>>(false);
    const int save = ++m_saveNumber;
    StartFileJob(
        this,
        [folders = Form1->GameState.Folders, entry = m_entry, stop = m_stopSave,
         shown = ScoreForm->ListBox1->ShownLines()] {
            return SaveResult(ResultListsIn(folders), entry, shown, kSaveLockWait, stop.get());
        },
        [this, save](auto done) {
            if (save == m_saveNumber)
                RunGuarded([&] { SaveDone(done()); });
        });
}

void TNavnForm::SaveDone(const ResultSave& done) {
    m_saving = false;
    // A single list that failed tells why by its error; anything else by a message.
    if (done.KeepNameDialogOpen() && done.message.isEmpty())
        SavedLinesOrThrow(done.save, done.path);
    if (!done.message.isEmpty())
        ShowPlainMessage(done.message);
    if (done.KeepNameDialogOpen())
        return;
    ScoreForm->ShowListIn(QFileInfo(done.path).path() + u'/');
    ScoreForm->ListBox1->LoadInOrder(done.save.lines);
    ScoreForm->show();
    ScoreForm->raise();
    ScoreForm->activateWindow();
    accept();
}

void TNavnForm::hideEvent(QHideEvent* event) {
    // Closed by its close box during a save: the save stops before its next try, and its
    // result is not shown.
    if (m_saving) {
        *m_stopSave = true;
        ++m_saveNumber;
        m_saving = false;
    }
    ProgramDialog::hideEvent(event);
}
