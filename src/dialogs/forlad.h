#pragma once

#include "platform/ProgramDialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The quit confirmation: "Nej" plays on, "Ja" ends the program. The answer is QuitConfirmed.
class TAfslutForm : public ProgramDialog {
    Q_OBJECT
public:
    explicit TAfslutForm(QWidget* parent);
    ~TAfslutForm() override;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr; // "Nej"
    QPushButton* Button2 = nullptr; // "Ja"

    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;
};

extern TAfslutForm* AfslutForm;
