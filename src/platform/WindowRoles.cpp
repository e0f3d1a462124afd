#include "platform/WindowRoles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace {

// Asked with each class name of the object in turn, most derived first: "QFrame" and "QWidget"
// come only to objects that no other factory has answered for under a more derived name.
QAccessibleInterface* CreateWindowRoleAccessible(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String("QWidget") && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QFrame"))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

} // namespace

void InstallWindowRoles() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(CreateWindowRoleAccessible);
        return true;
    }();
}
