#include "scores/score.h"

#include "game/SpokenWords.h"
#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/PlatformErrors.h"
#include "platform/SortedListBox.h"
#include "scores/TopList.h"
#include "series/SeriesFolders.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

TScoreForm* ScoreForm = nullptr;

TScoreForm::TScoreForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint, tr("De bedste Kavoli'er"), QSize(318, 199)) {
    ScoreForm = this;
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Label2 = CreateLabel(Panel1, QRect(16, 16, 289, 16), tr("Point    Grad     Navn"));
    ListBox1 = new SortedListBox(Panel1);
    ListBox1->setGeometry(16, 32, 289, 105);
    // The columns line up for the eye; the ear hears "45 point, sværhedsgrad 1, Søren".
    ListBox1->SetSpokenLine(SpokenTopListEntry);
    BitBtn1 = CreateGlyphButton(Panel1, QRect(120, 152, 73, 33), Glyph::ArrowIntoOval,
                                tr("Tilbage til spillet"));
    BitBtn1->setDefault(true);
    ConnectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TScoreForm::~TScoreForm() {
    ScoreForm = nullptr;
}

// Every time the list becomes the active window it shows the file as it is now. After a load
// that failed, not again until the window has been hidden: the box that reported the failure
// gives the activation back as it closes, and would report it again, forever.
bool TScoreForm::event(QEvent* event) {
    const bool handled = ProgramDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !m_loadFailed)
        RunGuarded([this] { FormActivate(); });
    else if (event->type() == QEvent::Hide)
        m_loadFailed = false;
    return handled;
}

void TScoreForm::FormActivate() {
    try {
        LoadScoreList();
    } catch (const PlatformError&) {
        m_loadFailed = true;
        throw;
    }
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
    const QString& dir = Form1->GameState.Folders.TopListDir;
    return dir + FindEntryIgnoringAsciiCase(dir, QStringLiteral("Top.lst"), EntryKind::File);
}

void LoadScoreList() {
    // Emptied first, so a file that cannot be read leaves an empty list.
    ScoreForm->ListBox1->clear();
    const QString path = TopListPath();
    ScoreForm->ListBox1->LoadSorted(QFileInfo::exists(path) ? LoadTopList(path) : QStringList());
}
