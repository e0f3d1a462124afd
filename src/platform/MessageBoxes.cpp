#include "platform/MessageBoxes.h"

#include <QMessageBox>

namespace {

void ShowMessageBox(QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, kApplicationTitle, text, QMessageBox::Ok);
    box.exec();
}

} // namespace

void ShowPlainMessage(const QString& text) {
    ShowMessageBox(QMessageBox::NoIcon, text);
}

void ShowDefaultErrorBox(const QString& message) {
    ShowMessageBox(QMessageBox::Critical,
                   message.endsWith(u'.') ? message : message + QLatin1Char('.'));
}
