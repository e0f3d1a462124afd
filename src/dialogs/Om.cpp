#include "dialogs/Om.h"

#include "platform/AppLook.h"

TOmForm* OmForm = nullptr;

TOmForm::TOmForm(QWidget* parent)
    : QDialog(parent) {
    OmForm = this;
    setWindowTitle(QStringLiteral("Kavoli Version 1.0"));
    setFont(DesignFont());
    setFixedSize(348, 200);
}

TOmForm::~TOmForm() {
    OmForm = nullptr;
}

void TOmForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}
