#include "platform/MessageBoxes.h"

#include "platform/EventGuard.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMessageBox>

#include <memory>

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

std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& caption,
                                           const QString& text, bool plain = false) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, QMessageBox::Ok);
    box->setProperty(kPlainMessageProperty, plain);
    return box;
}

std::unique_ptr<QMessageBox> NewPlainMessage(const QString& text) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreatePlainMessageAccessible);
        return true;
    }();
    return NewMessageBox(QMessageBox::NoIcon, kApplicationTitle, text, true);
}

} // namespace

void ShowPlainMessage(const QString& text) {
    NewPlainMessage(text)->exec();
}

void OpenPlainMessage(QObject* context, const QString& text, std::function<void()> closed) {
    QMessageBox* box = NewPlainMessage(text).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    ConnectGuarded(box, &QDialog::finished, context, std::move(closed));
    // A message whose reader has gone would answer no one.
    QObject::connect(context, &QObject::destroyed, box, &QObject::deleteLater);
    box->show();
}

void ShowDefaultErrorBox(const QString& message) {
    NewMessageBox(QMessageBox::Critical, kApplicationTitle,
                  message.endsWith(u'.') ? message : message + QLatin1Char('.'))
        ->exec();
}

void ShowErrorDialog(const QString& text) {
    NewMessageBox(QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Error"), text)
        ->exec();
}
