#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.exec();
}

} // namespace

void ShowPlainMessage(const QString& text) {
    ShowMessageBox(QMessageBox::NoIcon, kApplicationTitle, text);
}

void ShowDefaultErrorBox(const QString& message) {
    ShowMessageBox(QMessageBox::Critical, kApplicationTitle,
                   message.endsWith(u'.') ? message : message + QLatin1Char('.'));
}

void ShowErrorDialog(const QString& text) {
    ShowMessageBox(QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Error"),
                   text);
}
