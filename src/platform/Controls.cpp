#include "platform/Controls.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

QLabel* CreateLabel(QWidget* parent, const QRect& geometry, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QLabel* CreateCounter(QWidget* parent, QPoint position) {
    auto* counter = CreateLabel(parent, QRect(position, QSize(25, 17)), QString());
    counter->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    counter->setAlignment(Qt::AlignCenter);
    return counter;
}

QProgressBar* CreateProgressBar(QWidget* parent, const QRect& geometry, int maximum) {
    auto* bar = new QProgressBar(parent);
    bar->setGeometry(geometry);
    bar->setRange(0, maximum);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QPushButton* CreateGlyphButton(QWidget* parent, const QRect& geometry, Glyph glyph,
                               const QString& hint) {
    auto* button = CreateTextButton(parent, geometry, QString(), hint);
    const QPixmap picture = DrawGlyph(glyph);
    button->setIcon(picture);
    button->setIconSize(picture.size());
    return button;
}

QPushButton* CreateTextButton(QWidget* parent, const QRect& geometry, const QString& caption,
                              const QString& hint) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setToolTip(hint);
    return button;
}
