#pragma once

#include "platform/ProgramDialog.h"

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

private:
    void FocusChanged(QWidget* from, QWidget* to);

    bool m_shownBefore = false;
};

extern TNavnForm* NavnForm;
