#include "scores/score.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/SortedListBox.h"
#include "scores/TopList.h"
#include "series/SeriesFolders.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TScoreForm* ScoreForm = nullptr;

TScoreForm::TScoreForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint, QStringLiteral("De bedste Kavoli'er"),
                    QSize(318, 199)) {
    ScoreForm = this;
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Label2 = CreateLabel(Panel1, QRect(16, 16, 289, 16), QStringLiteral("Point    Grad     Navn"));
    ListBox1 = new SortedListBox(Panel1);
    ListBox1->setGeometry(16, 32, 289, 105);
    BitBtn1 = CreateGlyphButton(Panel1, QRect(120, 152, 73, 33), Glyph::ArrowIntoOval,
                                QStringLiteral("Tilbage til spillet"));
    BitBtn1->setDefault(true);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TScoreForm::~TScoreForm() {
    ScoreForm = nullptr;
}

// Every opening of the list shows the file as it is then. Only the opening loads it, not each
// activation: the box that reports an unreadable file gives the activation back on closing.
void TScoreForm::showEvent(QShowEvent* event) {
    ProgramDialog::showEvent(event);
    // A spontaneous showing is the window system's, such as a restore, and no new opening.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TScoreForm::FormShow() {
    LoadScoreList();
}

void TScoreForm::BitBtn1Click() {
    close();
}

void TScoreForm::done(int result) {
    ProgramDialog::done(result);
    FormClose();
}

void TScoreForm::FormClose() {
    ListBox1->clear();
}

QString TopListPath() {
    const QString& programDir = Form1->GameState.ProgramDir;
    return programDir +
           FindEntryIgnoringAsciiCase(programDir, QStringLiteral("Top.lst"), EntryKind::File);
}

void LoadScoreList() {
    // Emptied first, so a file that cannot be read leaves an empty list.
    ScoreForm->ListBox1->clear();
    const QString path = TopListPath();
    ScoreForm->ListBox1->LoadSorted(QFileInfo::exists(path) ? LoadTopList(path) : QStringList());
}
