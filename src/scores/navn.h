#pragma once

#include "platform/FileJob.h"
#include "platform/ProgramDialog.h"

#include "scores/ResultSave.h"

#include <atomic>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QTimer;

// The name entry for a result that enters the high-score list: writes the entry to Top.lst
// and shows the list.
class TNavnForm : public ProgramDialog {
    Q_OBJECT
public:
    explicit TNavnForm(QWidget* parent);
    ~TNavnForm() override;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr; // "Færdig"
    QLabel* Label2 = nullptr;       // what a save waits for, while it waits

    void Edit1Enter();
    void Button1Click();

    // A save of "Færdig" is under way.
    bool Saving() const { return m_save.Busy(); }

    // Escape and the close box: while a save is under way, the player is asked first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Saves the entry of the last "Færdig" on a worker, waiting there for another copy's save.
    void SaveEntry();
    // The save's result, back on the window's thread.
    void SaveDone(const ResultSave& done);
    void ShowSavedList(const ResultSave& done);
    void AskBeforeDropping();
    // The save has come back: the note and the question go.
    void EndWaiting();

    bool m_shownBefore = false;
    bool m_saved = false;                          // this showing's result is saved
    QString m_entry;                               // the line being saved
    LatestFileJob m_save;                          // the save of the last "Færdig"
    std::shared_ptr<std::atomic<bool>> m_stopSave; // set to stop the save under way
    QTimer* m_waitNote = nullptr;                  // shows Label2 when a save is slow to come back
    QMessageBox* m_dropQuestion = nullptr;         // while it is open
};

extern TNavnForm* NavnForm;
