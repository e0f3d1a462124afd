#include "dialogs/forlad.h"

#include "platform/AppLook.h"

TAfslutForm* AfslutForm = nullptr;

TAfslutForm::TAfslutForm(QWidget* parent)
    : QDialog(parent) {
    AfslutForm = this;
    setWindowTitle(QStringLiteral("Afslut"));
    setFont(DesignFont());
    setFixedSize(174, 79);
}

TAfslutForm::~TAfslutForm() {
    AfslutForm = nullptr;
}

void TAfslutForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}
