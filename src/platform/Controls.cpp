#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolTip>
#include <qdrawutil.h>

QLabel* CreateLabel(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

namespace {

// A number that means nothing to a screen reader without saying what it counts.
class Counter : public QLabel {
public:
    Counter(QWidget* parent, const QString& spokenName)
        : QLabel(parent)
        , m_spokenName(spokenName) {}

    QString SpokenName() const { return m_spokenName.arg(text()); }

private:
    QString m_spokenName;
};

class CounterAccessible : public QAccessibleWidget {
public:
    explicit CounterAccessible(Counter* counter)
        : QAccessibleWidget(counter, QAccessible::StaticText) {}

    QString text(QAccessible::Text text) const override {
        return text == QAccessible::Name ? static_cast<Counter*>(widget())->SpokenName()
                                         : QAccessibleWidget::text(text);
    }
};

// Counter has no meta-object of its own, so it is asked for as a QLabel.
QAccessibleInterface* CreateCounterAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel")) {
        if (auto* counter = dynamic_cast<Counter*>(object))
            return new CounterAccessible(counter);
    }
    return nullptr;
}

// A button that shows a picture in place of a caption: its hint is its name.
class GlyphButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTipChange)
            setAccessibleName(toolTip());
        if (event->type() == QEvent::ToolTip && !shortcut().isEmpty() && !toolTip().isEmpty()) {
            const QString keys = shortcut().toString(QKeySequence::NativeText);
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               toolTip() + QStringLiteral(" (") + keys + u')', this, QRect(),
                               toolTipDuration());
            return true;
        }
        return QPushButton::event(event);
    }
};

void PlaceButton(QPushButton* button, const QRect& geometry, const QString& hint) {
    button->setGeometry(geometry);
    button->setToolTip(hint);
}

QString GroupCaption(const QWidget* control) {
    const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget());
    return group ? group->title().trimmed() : QString();
}

// A progress bar drawn plainly: a sunken box filled from the left. The style's own bar is drawn
// with rounded, smoothed edges, which is slow for bars that step many times a second and paint
// at once at every step.
class PlainProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect box = rect();
        qDrawShadePanel(&painter, box, palette(), true, 1);
        const QRect inside = box.adjusted(1, 1, -1, -1);
        const int span = maximum() - minimum();
        const int filled = span > 0 ? inside.width() * (value() - minimum()) / span : 0;
        painter.fillRect(inside, palette().color(QPalette::Base));
        painter.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())),
                         palette().color(QPalette::Highlight));
    }
};

} // namespace

QLabel* CreateCounter(QWidget* parent, QPoint position, const QString& spokenName) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreateCounterAccessible);
        return true;
    }();
    auto* counter = new Counter(parent, spokenName);
    counter->setGeometry(QRect(position, QSize(25, 17)));
    counter->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    counter->setAlignment(Qt::AlignCenter);
    return counter;
}

QProgressBar* CreateProgressBar(QWidget* parent, const QRect& geometry, int maximum) {
    auto* bar = new PlainProgressBar(parent);
    bar->setGeometry(geometry);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QPushButton* CreateGlyphButton(QWidget* parent, const QRect& geometry, Glyph glyph,
                               const QString& hint) {
    auto* button = new GlyphButton(parent);
    PlaceButton(button, geometry, hint);
    const QPixmap picture = DrawGlyph(glyph);
    button->setIcon(picture);
    button->setIconSize(picture.size());
    return button;
}

QPushButton* CreateTextButton(QWidget* parent, const QRect& geometry, const QString& caption,
                              const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    PlaceButton(button, geometry, hint);
    return button;
}

QGroupBox* CreateGroupBox(QWidget* parent, const QRect& geometry, const QString& caption) {
    auto* box = new QGroupBox(caption, parent);
    box->setGeometry(geometry);
    return box;
}

QSlider* CreateTrackBar(QWidget* parent, const QRect& geometry, int minimum, int maximum,
                        int tickInterval) {
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setGeometry(geometry);
    bar->setRange(minimum, maximum);
    bar->setTickInterval(tickInterval);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setAccessibleName(GroupCaption(bar));
    return bar;
}

QRadioButton* CreateRadioButton(QWidget* parent, const QRect& geometry, const QString& caption,
                                const QString& hint) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    button->setAccessibleName(GroupCaption(button) + QStringLiteral(": ") + caption);
    return button;
}
