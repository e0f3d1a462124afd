#pragma once

#include "platform/ProgramDialog.h"

#include <QDeadlineTimer>
#include <QTimer>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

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

    void Edit1Enter();
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FocusChanged(QWidget* from, QWidget* to);
    // Tries to save the entry of the last "Færdig", again and again while another program
    // holds the list's lock, so that the window goes on answering meanwhile.
    void SaveEntry();

    bool m_shownBefore = false;
    QString m_entry;               // the line being saved
    QString m_savePath;            // where, looked up once for all its tries
    QDeadlineTimer m_saveDeadline; // when waiting for the lock ends
    QTimer m_saveRetry;
};

extern TNavnForm* NavnForm;
