#include "scores/score.h"

#include "game/SpokenWords.h"
#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FileJob.h"
#include "platform/PlatformErrors.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "series/SeriesFolders.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <sys/stat.h>

TScoreForm* ScoreForm = nullptr;

namespace {

// The family list that the list in use stands in for, until the player has been told.
QString g_familyListLeft;

// The job that reads the list in the folder `dir` and puts it in list order, for a worker.
auto ReadListJob(const QString& dir) {
    return [dir] {
        const QString path = TopListPathIn(dir);
        TopListLines lines = QFileInfo::exists(path) ? LoadTopList(path) : TopListLines();
        lines.SortInListOrder();
        return lines;
    };
}

} // namespace

TScoreForm::TScoreForm(QWidget* parent)
    : ProgramDialog(parent, Qt::WindowCloseButtonHint, tr("De bedste Kavoli'er"), QSize(318, 199))
    , m_load(this) {
    ScoreForm = this;
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(rect());
    Label2 = CreateLabel(Panel1, QRect(16, 16, 289, 16), tr("Point    Grad     Navn"));
    ListBox1 = new TopListBox(Panel1);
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
    // Emptied first, so a file that cannot be read leaves an empty list; the file is read on a
    // worker, and the list filled when it comes back, unless the window was closed meanwhile.
    ListBox1->Empty();
    m_load.Start(ReadListJob(Form1->GameState.Folders.TopListDir), [this](auto lines) {
        RunGuarded([&] {
            try {
                ListBox1->LoadInOrder(lines());
            } catch (const PlatformError&) {
                m_loadFailed = true;
                throw;
            }
        });
    });
}

void TScoreForm::BitBtn1Click() {
    close();
}

void TScoreForm::done(int result) {
    ProgramDialog::done(result);
    FormClose();
}

void TScoreForm::FormClose() {
    m_load.Forget();
    ListBox1->Empty();
}

QString TopListPath() {
    return TopListPathIn(Form1->GameState.Folders.TopListDir);
}

QString TopListPathIn(const QString& dir) {
    const QString name = QStringLiteral("Top.lst");
    // By its name first: a folder of many files is listed only when the list is not there
    // under this spelling.
    struct stat entry {};
    if (::lstat(QFile::encodeName(dir + name).constData(), &entry) == 0 && !S_ISDIR(entry.st_mode))
        return dir + name;
    return dir + FindEntryIgnoringAsciiCase(dir, name, EntryKind::File);
}

bool LeaveFamilyList() {
    GameFolders& folders = Form1->GameState.Folders;
    if (folders.FallbackTopListDir.isEmpty())
        return false;
    g_familyListLeft = folders.TopListDir + QStringLiteral("Top.lst");
    folders.TopListDir = folders.FallbackTopListDir;
    folders.FallbackTopListDir.clear();
    return true;
}

void LoadListForResult(QObject* context, std::function<void(bool loaded)> then) {
    // Emptied first, so a file that cannot be read leaves an empty list.
    ScoreForm->ListBox1->Empty();
    StartFileJob(context, ReadListJob(Form1->GameState.Folders.TopListDir),
                 [context, then = std::move(then)](auto lines) {
                     bool loaded = false;
                     bool familyListLeft = false;
                     RunGuarded([&] {
                         try {
                             ScoreForm->ListBox1->LoadInOrder(lines());
                             loaded = true;
                         } catch (const FileOpenError&) {
                             if (!LeaveFamilyList())
                                 throw;
                             familyListLeft = true;
                         }
                     });
                     if (familyListLeft)
                         LoadListForResult(context, then);
                     else
                         then(loaded);
                 });
}

QString TakeOwnListNotice() {
    if (g_familyListLeft.isEmpty())
        return {};
    const QString notice =
        QCoreApplication::translate("TScoreForm",
                                    "Familiens liste %1 kunne ikke bruges. Dit resultat er gemt "
                                    "i din egen liste: %2")
            .arg(g_familyListLeft, TopListPath());
    g_familyListLeft.clear();
    return notice;
}
