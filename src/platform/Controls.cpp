#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QToolTip>
#include <qdrawutil.h>

#include <cmath>
#include <map>

bool BlockedByModalWindow(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != widget->window() && !modal->isAncestorOf(widget);
}

QLabel* CreateLabel(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    // Text stands at the top of its box, as the windows are laid out: labels side by side have
    // boxes of different heights, and centred text would stand at different heights.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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

    // A screen reader is told of each step of a bar, and reads a bar that steps every second
    // as "12 procent" whatever the player is doing. A quiet bar's steps are kept from it; it
    // reads the bar when asked.
    bool Quiet = false;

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

QAccessible::UpdateHandler g_updateHandlerBefore = nullptr;

void PassOnAllButQuietSteps(QAccessibleEvent* event) {
    if (event->type() == QAccessible::ValueChanged) {
        if (const auto* bar = dynamic_cast<const PlainProgressBar*>(event->object());
            bar && bar->Quiet)
            return;
    }
    if (g_updateHandlerBefore) {
        g_updateHandlerBefore(event);
        return;
    }
    // Without a handler of its own, Qt passes the event on to the screen reader itself.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnAllButQuietSteps);
}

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

QProgressBar* CreateQuietProgressBar(QWidget* parent, const QRect& geometry, int maximum,
                                     const QString& spokenName) {
    [[maybe_unused]] static const bool handlerInstalled = [] {
        g_updateHandlerBefore = QAccessible::installUpdateHandler(PassOnAllButQuietSteps);
        return true;
    }();
    auto* bar = static_cast<PlainProgressBar*>(CreateProgressBar(parent, geometry, maximum));
    bar->Quiet = true;
    bar->setAccessibleName(spokenName);
    return bar;
}

namespace {

// A label that shows an icon at its top left, drawn at the resolution of the screen it shows on
// when first painted.
class PictureLabel : public QLabel {
public:
    PictureLabel(const QIcon& picture, QWidget* parent)
        : QLabel(parent)
        , m_picture(picture) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_picture.paint(&painter, rect(), Qt::AlignLeft | Qt::AlignTop);
    }

private:
    QIcon m_picture;
};

} // namespace

QLabel* CreatePictureLabel(QWidget* parent, const QRect& geometry, const QIcon& picture) {
    auto* label = new PictureLabel(picture, parent);
    label->setGeometry(geometry);
    return label;
}

namespace {

// A label for a picture of pixels, such as a card's: where the screen has a whole number of
// device pixels to each of the picture's pixels, each becomes a sharp square (a picture at twice
// the pixels on a screen of ratio 2 is drawn pixel for pixel), where smoothing would blur it;
// otherwise it is scaled smoothly. The picture stands at the top left, and may be smaller than
// the label when it holds only the part of a larger picture that is shown.
class PixelPictureLabel : public QLabel {
public:
    explicit PixelPictureLabel(QWidget* parent)
        : QLabel(parent) {
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QPixmap picture = pixmap();
        const qreal scale = devicePixelRatioF() / picture.devicePixelRatio();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::floor(scale));
        style()->drawItemPixmap(&painter, contentsRect(), alignment(), picture);
    }
};

} // namespace

QLabel* CreatePixelPictureLabel(QWidget* parent, const QRect& geometry) {
    auto* label = new PixelPictureLabel(parent);
    label->setGeometry(geometry);
    return label;
}

QPushButton* CreateGlyphButton(QWidget* parent, const QRect& geometry, Glyph glyph,
                               const QString& hint) {
    auto* button = new GlyphButton(parent);
    PlaceButton(button, geometry, hint);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(GlyphSize(glyph));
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

namespace {

// A slider that speaks its position as words: it has no value to read out as a number.
class SpokenSliderAccessible : public QAccessibleWidget {
public:
    SpokenSliderAccessible(QSlider* slider, std::function<QString(int)> words)
        : QAccessibleWidget(slider, QAccessible::Slider)
        , m_words(std::move(words)) {}

    QString text(QAccessible::Text text) const override {
        if (text != QAccessible::Name)
            return QAccessibleWidget::text(text);
        return m_words(static_cast<QSlider*>(widget())->value());
    }

private:
    std::function<QString(int)> m_words;
};

using SliderWords = std::function<QString(int)>;

// The words of each spoken slider, for as long as it lives.
std::map<const QObject*, SliderWords>& SpokenSliders() {
    static std::map<const QObject*, SliderWords> sliders;
    return sliders;
}

QAccessibleInterface* CreateSpokenSliderAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QSlider"))
        return nullptr;
    const auto found = SpokenSliders().find(object);
    if (found == SpokenSliders().end())
        return nullptr;
    return new SpokenSliderAccessible(static_cast<QSlider*>(object), found->second);
}

} // namespace

void SpeakSliderValueAs(QSlider* slider, std::function<QString(int)> words) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreateSpokenSliderAccessible);
        return true;
    }();
    SpokenSliders()[slider] = std::move(words);
    // A screen reader may have asked for the slider already, and got it with its number.
    QAccessibleInterface* before = QAccessible::queryAccessibleInterface(slider);
    if (!dynamic_cast<SpokenSliderAccessible*>(before))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(before));
    QObject::connect(slider, &QObject::destroyed, [slider] { SpokenSliders().erase(slider); });
    QObject::connect(slider, &QSlider::valueChanged, slider, [slider] {
        if (slider->hasFocus())
            TellFocusAnew(slider);
    });
}

void TellFocusAnew(QWidget* widget) {
    if (!QAccessible::isActive())
        return;
    QAccessible::deleteAccessibleInterface(
        QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
    QAccessibleEvent focus(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}
