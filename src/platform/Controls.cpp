#include "platform/Controls.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <qdrawutil.h>

#include <cmath>

QLabel* CreateLabel(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    // Text stands at the top of its box, as the windows are laid out: labels side by side have
    // boxes of different heights, and centred text would stand at different heights.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* CreateCounter(QWidget* parent, QPoint position) {
    auto* counter = CreateLabel(parent, QRect(position, QSize(25, 17)), QString());
    counter->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    counter->setAlignment(Qt::AlignCenter);
    return counter;
}

namespace {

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

QProgressBar* CreateProgressBar(QWidget* parent, const QRect& geometry, int maximum) {
    auto* bar = new PlainProgressBar(parent);
    bar->setGeometry(geometry);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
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

// A label for a picture of pixels, such as a card's: on a screen of a whole number of device
// pixels to a pixel each pixel becomes a sharp square, where smoothing would blur the picture.
class PixelPictureLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal ratio = devicePixelRatioF();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
        style()->drawItemPixmap(&painter, contentsRect(), alignment(), pixmap());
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
    auto* button = CreateTextButton(parent, geometry, QString(), hint);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(GlyphSize(glyph));
    return button;
}

QPushButton* CreateTextButton(QWidget* parent, const QRect& geometry, const QString& caption,
                              const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setToolTip(hint);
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
    return bar;
}

QRadioButton* CreateRadioButton(QWidget* parent, const QRect& geometry, const QString& caption,
                                const QString& hint) {
    auto* button = new QRadioButton(caption, parent);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    return button;
}
