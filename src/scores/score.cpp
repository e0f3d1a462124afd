#include "scores/score.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/SortedListBox.h"
#include "scores/TopList.h"
#include "series/SeriesFolders.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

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

// Every time the list becomes the active window it shows the file as it is now.
bool TScoreForm::event(QEvent* event) {
    const bool handled = ProgramDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        RunGuarded([this] { FormActivate(); });
    return handled;
}

void TScoreForm::FormActivate() {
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
    const QString path = TopListPath();
    ScoreForm->ListBox1->LoadSorted(QFileInfo::exists(path) ? LoadTopList(path) : QStringList());
}
