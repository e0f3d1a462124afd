#pragma once

#include "platform/FileJob.h"
#include "platform/ProgramDialog.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TopListBox;

// The high-score list: shows Top.lst in list order. Shown modeless after a new entry, beside
// the game, and modally from the tool bar.
class TScoreForm : public ProgramDialog {
    Q_OBJECT
public:
    explicit TScoreForm(QWidget* parent);
    ~TScoreForm() override;

    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    TopListBox* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void FormActivate();
    void FormClose();
    void BitBtn1Click();

    // This showing shows the list in the folder `dir`: the one a result was read from or went
    // into. Closing the window ends it; then the list shown is the one tried first.
    void ShowListIn(const QString& dir);
    QString ListDir() const;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    bool m_loadFailed = false; // this showing's load failed and was reported
    LatestFileJob m_load;      // the list's read for this showing
    QString m_listDir;         // the folder of the list shown; empty: the one tried first
};

extern TScoreForm* ScoreForm;

// The high-score file in the folder `dir`: "Top.lst", or where that is not there, an entry of
// that name in another letter case. Looks in the folder: not on a window's thread.
QString TopListPathIn(const QString& dir);

// For a finished game: empties the list and fills it from the list the result is meant for,
// tried anew each time, read on a worker; where that cannot be read, from the player's own.
// Then calls `then` on the thread of `context`, unless `context` is gone: `loaded` is false when
// no list could be read, which the default error box has reported (where the player has no list
// at all, it says where results can go), and the list is empty.
void LoadListForResult(QObject* context, std::function<void(bool loaded)> then);

// The lists that a result may go to, for SaveResult. Looks in the folders: only on a worker.
struct GameFolders;
struct ResultLists;
ResultLists ResultListsIn(const GameFolders& folders);
