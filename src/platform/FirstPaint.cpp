/*
 * Installs a filter object on the widget, as the widget's child, that waits for the first paint
 * event; it then queues the action on the context's event loop, removes itself and deletes itself.
 */
#include "platform/FirstPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* widget, QObject* context, std::function<void()> action)
        : QObject(widget)
        , m_context(context)
        , m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_context) {
            QTimer::singleShot(0, m_context, std::move(m_action));
            watched->removeEventFilter(this);
            deleteLater();
        }
        // Returning false lets the paint itself go on. While the context is gone, the watcher
        // stays installed and never runs the action.
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_action;
};

} // namespace

void AfterFirstPaint(QWidget* widget, QObject* context, std::function<void()> action) {
    widget->installEventFilter(new FirstPaintWatch(widget, context, std::move(action)));
}
