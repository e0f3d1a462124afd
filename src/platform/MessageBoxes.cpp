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

QString DefaultErrorText(const QString& message) {
    return message.endsWith(u'.') ? message : message + QLatin1Char('.');
}

// Modal over the whole program without a loop of its own: `closed` runs once the box has
// closed, unless `context` has gone by then.
void OpenMessageBox(std::unique_ptr<QMessageBox> owned, QObject* context,
                    std::function<void()> closed) {
    QMessageBox* box = owned.release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    ConnectGuarded(box, &QDialog::finished, context, std::move(closed));
    // A box whose reader has gone would answer no one.
    QObject::connect(context, &QObject::destroyed, box, &QObject::deleteLater);
    box->show();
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
    OpenMessageBox(NewPlainMessage(text), context, std::move(closed));
}

void ShowDefaultErrorBox(const QString& message) {
    NewMessageBox(QMessageBox::Critical, kApplicationTitle, DefaultErrorText(message))->exec();
}

void OpenDefaultErrorBox(QObject* context, const QString& message, std::function<void()> closed) {
    OpenMessageBox(
        NewMessageBox(QMessageBox::Critical, kApplicationTitle, DefaultErrorText(message)), context,
        std::move(closed));
}

void ShowErrorDialog(const QString& text) {
    NewMessageBox(QMessageBox::Critical, QCoreApplication::translate("MessageBoxes", "Error"), text)
        ->exec();
}
