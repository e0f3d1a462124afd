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

    void done(int result) override;

protected:
    bool event(QEvent* event) override;

private:
    bool m_loadFailed = false; // this showing's load failed and was reported
    LatestFileJob m_load;      // the list's read for this showing
};

extern TScoreForm* ScoreForm;

// The high-score file in use, and the one in the folder `dir`: "Top.lst", or where that is not
// there, an entry of that name in another letter case. Looks in the folder: not on a window's
// thread for TopListPathIn.
QString TopListPath();
QString TopListPathIn(const QString& dir);

// Leaves the family list, which cannot take a result, for the player's own, for the rest of the
// run, so that the list window shows the list the result went into. False where there is no
// other list to go to.
bool LeaveFamilyList();

// For a finished game: empties the list and fills it from the high-score file, if there is one,
// read on a worker; where the family list cannot be read, from the player's own. Then calls
// `then` on the thread of `context`, unless `context` is gone: `loaded` is false when the file
// could not be read, which the default error box has reported, and the list is empty.
void LoadListForResult(QObject* context, std::function<void(bool loaded)> then);

// Once a result is saved: what tells the player that it went to their own list, and where,
// because the family list could not take it; empty when it went where it should.
QString TakeOwnListNotice();
