/*
 * Builds the quit confirmation: a panel with the question and two buttons. Each button writes its
 * answer to Form1->GameState.QuitConfirmed and then accepts. AfslutForm points at the dialog while
 * it exists.
 */
#include "dialogs/forlad.h"

#include "game/vend.h"
#include "platform/Controls.h"
#include "platform/EventGuard.h"

#include <QLabel>
#include <QPushButton>

TAfslutForm* AfslutForm = nullptr;

TAfslutForm::TAfslutForm(QWidget* parent)
    : ProgramDialog(parent, {}, tr("Afslut"), QSize(174, 79), EscapeKey::PressesCancelButton) {
    AfslutForm = this;

    Panel1 = new QFrame(this);
    // rect() here is the size the base constructor gave the dialog, so the panel covers all of it.
    Panel1->setGeometry(rect());
    Label1 = CreateLabel(Panel1, QRect(16, 8, 85, 16), tr("Vil du afslutte?"));
    Button1 = CreateTextButton(Panel1, QRect(16, 40, 65, 25), tr("Nej"), tr("Spil videre"));
    Button1->setDefault(true);
    Button2 = CreateTextButton(Panel1, QRect(96, 40, 65, 25), tr("Ja"),
                               tr("Nu har vi det lige så sjovt"));
    // With the EscapeKey option passed to the base, Escape is meant to act as the cancel button,
    // here "Nej".
    SetCancelButton(Button1);
    setTabOrder(Button1, Button2);

    ConnectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ConnectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

TAfslutForm::~TAfslutForm() {
    AfslutForm = nullptr;
}

// Every showing starts on "Nej", whichever button closed it last: Space or Enter straight away
// never quits.
void TAfslutForm::showEvent(QShowEvent* event) {
    ProgramDialog::showEvent(event);
    Button1->setFocus(Qt::OtherFocusReason);
}

void TAfslutForm::Button1Click() {
    // Both buttons accept, so the dialog's result code cannot tell the answers apart: callers must
    // read QuitConfirmed.
    Form1->GameState.QuitConfirmed = false;
    accept();
}

void TAfslutForm::Button2Click() {
    Form1->GameState.QuitConfirmed = true;
    accept();
}
