#include "scores/navn.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/MessageBoxes.h"
#include "platform/SortedListBox.h"
#include "scores/TopList.h"
#include "scores/score.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TNavnForm* NavnForm = nullptr;

namespace {

constexpr std::chrono::milliseconds kSaveRetryInterval{20};

} // namespace

TNavnForm::TNavnForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint,
                    QStringLiteral("Du har fået plads hos: De bedste Kavoli'er - Tillykke!"),
                    QSize(487, 62)) {
    NavnForm = this;
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Label1 = CreateLabel(Panel1, QRect(8, 23, 89, 17), QStringLiteral("Skriv dit navn:"));
    Edit1 = new QLineEdit(Panel1);
    Edit1->setGeometry(96, 20, 297, 21);
    Edit1->setMaxLength(kMaxNameLength);
    Button1 = CreateTextButton(Panel1, QRect(400, 18, 73, 25), QStringLiteral("Færdig"),
                               QStringLiteral("Færdig med, at skrive dit navn"));
    Button1->setDefault(true);
    setTabOrder(Edit1, Button1);

    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    m_saveRetry.setSingleShot(true);
    m_saveRetry.setInterval(kSaveRetryInterval);
    ConnectGuarded(&m_saveRetry, &QTimer::timeout, this, [this] { SaveEntry(); });
    connect(qApp, &QApplication::focusChanged, this, &TNavnForm::FocusChanged);
}

TNavnForm::~TNavnForm() {
    NavnForm = nullptr;
}

void TNavnForm::showEvent(QShowEvent* event) {
    ProgramDialog::showEvent(event);
    // The first showing puts the focus into the name box; later ones give it back to
    // whichever control had it, and the name typed last time stays.
    if (!m_shownBefore) {
        m_shownBefore = true;
        Edit1->setFocus();
        Edit1Enter();
    }
}

void TNavnForm::FocusChanged(QWidget* from, QWidget* to) {
    if (to == Edit1 && from && isAncestorOf(from))
        RunGuarded([this] { Edit1Enter(); });
}

void TNavnForm::Edit1Enter() {
    Edit1->clear();
}

void TNavnForm::Button1Click() {
    // A save that waits for its turn is not started twice.
    if (m_saveRetry.isActive())
        return;
    TGameState& state = Form1->GameState;
    state.PlayerName = CleanPlayerName(Edit1->text());
    m_entry = EntryLine(state.ScorePoints, state.ScoreGrade, state.PlayerName);
    m_saveDeadline.setRemainingTime(kSaveLockWait);
    m_savePath = TopListPath();
    SaveEntry();
}

void TNavnForm::SaveEntry() {
    // The line joins the file as it is now, entries of another running copy included, and the
    // list shows that. A failed save adds the line nowhere, so pressing again after editing the
    // name still gives one entry for the one result.
    const QString& path = m_savePath;
    const TopListSave save = TryAddTopListEntry(path, m_entry);
    if (save.outcome == TopListSaveOutcome::Busy && !m_saveDeadline.hasExpired()) {
        m_saveRetry.start();
        return;
    }
    // What the family list cannot take goes to the player's own list.
    if (save.outcome != TopListSaveOutcome::Saved && LeaveFamilyList()) {
        m_saveDeadline.setRemainingTime(kSaveLockWait);
        m_savePath = TopListPath();
        SaveEntry();
        return;
    }
    const QStringList lines = SavedLinesOrThrow(save, path);
    if (const QString notice = TakeOwnListNotice(); !notice.isEmpty())
        ShowPlainMessage(notice);
    ScoreForm->ListBox1->LoadSorted(lines);
    ScoreForm->show();
    ScoreForm->raise();
    ScoreForm->activateWindow();
    accept();
}

void TNavnForm::hideEvent(QHideEvent* event) {
    // Closed by its close box while waiting: no entry.
    m_saveRetry.stop();
    ProgramDialog::hideEvent(event);
}
