#include "platform/MessageBoxes.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMessageBox>

namespace {

const char* const kPlainMessageProperty = "plainMessage";

// A message to the player, a win among them, is a dialog to a screen reader, not an alert that
// it would open with "warning"; it reads the dialog's text with it.
QAccessibleInterface* CreatePlainMessageAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QMessageBox") ||
        !object->property(kPlainMessageProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
}

void ShowMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                    bool plain = false) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok);
    box.setProperty(kPlainMessageProperty, plain);
    box.exec();
}

} // namespace

void ShowPlainMessage(const QString& text) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreatePlainMessageAccessible);
        return true;
    }();
    ShowMessageBox(QMessageBox::NoIcon, kApplicationTitle, text, true);
}
void ShowDefaultErrorBox(const QString& message) {
    ShowMessageBox(QMessageBox::Critical, kApplicationTitle,
                   message.endsWith(u'.') ? message : message + QLatin1Char('.'));
}

void ShowErrorDialog(const QString& text) {
    ShowMessageBox(QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Error"),
                   text);
}
