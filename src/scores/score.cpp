#include "scores/score.h"

#include "game/vend.h"
#include "platform/EventGuard.h"
#include "platform/Glyphs.h"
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
    Label2 = new QLabel(QStringLiteral("Point    Grad     Navn"), Panel1);
    Label2->setGeometry(16, 16, 289, 16);
    ListBox1 = new SortedListBox(Panel1);
    ListBox1->setGeometry(16, 32, 289, 105);
    BitBtn1 = new QPushButton(Panel1);
    BitBtn1->setGeometry(120, 152, 73, 33);
    BitBtn1->setIcon(DrawGlyph(Glyph::ArrowIntoOval));
    BitBtn1->setIconSize(DrawGlyph(Glyph::ArrowIntoOval).size());
    BitBtn1->setToolTip(QStringLiteral("Tilbage til spillet"));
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
    ScoreForm->ListBox1->clear();
    const QString path = TopListPath();
    if (QFileInfo::exists(path))
        ScoreForm->ListBox1->LoadSorted(LoadTopList(path));
}
