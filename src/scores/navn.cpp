#include "scores/navn.h"

#include "platform/AppLook.h"

TNavnForm* NavnForm = nullptr;

TNavnForm::TNavnForm(QWidget* parent)
    : QDialog(parent) {
    NavnForm = this;
    setWindowTitle(QStringLiteral("Du har fået plads hos: De bedste Kavoli'er - Tillykke!"));
    setFont(DesignFont());
    setFixedSize(487, 62);
}

TNavnForm::~TNavnForm() {
    NavnForm = nullptr;
}

void TNavnForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}
