#include "scores/score.h"

#include "game/SpokenWords.h"
#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"
#include "platform/FileJob.h"
#include "platform/GameFolders.h"
#include "platform/PlatformErrors.h"
#include "scores/ResultSave.h"
#include "scores/TopList.h"
#include "scores/TopListBox.h"
#include "series/SeriesFolders.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include <memory>
#include <sys/stat.h>

TScoreForm* ScoreForm = nullptr;

namespace {

// The job that reads the list in the folder `dir` and puts it in list order, for a worker.
auto ReadListJob(const QString& dir) {
    return [dir] {
        // No list at all: nothing to show.
        if (dir.isEmpty())
            return TopListLines();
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
    m_load.Start(ReadListJob(ListDir()), [this](auto lines) {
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
    m_listDir.clear();
}

void TScoreForm::ShowListIn(const QString& dir) {
    m_listDir = dir;
}

QString TScoreForm::ListDir() const {
    return m_listDir.isEmpty() ? Form1->GameState.Folders.TopListDir : m_listDir;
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

namespace {

// For a finished game: shows the list in the folder `dir`, read on a worker; where it cannot be
// read and there is a `fallbackDir`, the list there instead. Then calls `then` as
// LoadListForResult does.
void LoadResultListFrom(QObject* context, const QString& dir, const QString& fallbackDir,
                        std::function<void(bool loaded)> then) {
    ScoreForm->ShowListIn(dir);
    // Emptied first, so a file that cannot be read leaves an empty list.
    ScoreForm->ListBox1->Empty();
    StartFileJob(context, ReadListJob(dir),
                 [context, fallbackDir, then = std::move(then)](auto lines) mutable {
                     enum class Read { Failed, Loaded, NotOpened };
                     auto read = std::make_shared<Read>(Read::Failed);
                     RunGuardedThen(
                         context,
                         [&] {
                             try {
                                 ScoreForm->ListBox1->LoadInOrder(lines());
                                 *read = Read::Loaded;
                             } catch (const FileOpenError&) {
                                 if (fallbackDir.isEmpty())
                                     throw;
                                 *read = Read::NotOpened;
                             }
                         },
                         [context, fallbackDir, read, then]() mutable {
                             if (*read == Read::NotOpened)
                                 LoadResultListFrom(context, fallbackDir, QString(),
                                                    std::move(then));
                             else
                                 then(*read == Read::Loaded);
                         });
                 });
}

} // namespace

void LoadListForResult(QObject* context, std::function<void(bool loaded)> then) {
    const GameFolders& folders = Form1->GameState.Folders;
    if (folders.TopListDir.isEmpty()) {
        RunGuardedThen(
            context,
            [&] {
                throw FileCreateError(
                    QCoreApplication::translate(
                        "TScoreForm", "Dit resultat kan ikke gemmes: du har ingen hjemmemappe og "
                                      "derfor ingen egen liste, og du kan ikke skrive i familiens "
                                      "liste %1. Sæt HOME til din hjemmemappe.")
                        .arg(folders.FamilyDir + QStringLiteral("Top.lst")));
            },
            [then = std::move(then)] { then(false); });
        return;
    }
    // The list the result is meant for, tried anew at every game's end.
    LoadResultListFrom(context, folders.TopListDir, folders.FallbackTopListDir, std::move(then));
}

ResultLists ResultListsIn(const GameFolders& folders) {
    const bool noHome = folders.Installed && folders.OwnDir.isEmpty();
    return {TopListPathIn(folders.TopListDir),
            folders.FallbackTopListDir.isEmpty() ? QString()
                                                 : TopListPathIn(folders.FallbackTopListDir),
            noHome};
}
