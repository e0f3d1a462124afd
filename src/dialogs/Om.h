#pragma once

#include "platform/ProgramDialog.h"

class QFrame;
class QLabel;
class QPushButton;

// The About box: the logo and who made the game.
class TOmForm : public ProgramDialog {
    Q_OBJECT
public:
    explicit TOmForm(QWidget* parent);
    ~TOmForm() override;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr; // the programmers
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr; // the pictures
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr; // the music
    QLabel* Label9 = nullptr; // the key that says the time
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel2 = nullptr;
    QPushButton* BitBtn1 = nullptr;

    void BitBtn1Click();
};

extern TOmForm* OmForm;
