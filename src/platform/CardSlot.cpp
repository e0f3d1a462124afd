#include "platform/CardSlot.h"

#include <QMouseEvent>
#include <QPainter>

CardSlot::CardSlot(QWidget* parent)
    : QGroupBox(parent) {}

void CardSlot::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
}

// A click is a press and a release of the left button within the slot.
void CardSlot::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

// An etched frame, as a group box without caption has: a dark line with a light one beside it,
// starting half a text line down. It has to stand out from the window, since a face-down card
// is nothing but this frame.
void CardSlot::paintEvent(QPaintEvent*) {
    constexpr int kFrameTop = 5;
    QPainter painter(this);
    const QRect frame(0, kFrameTop, width() - 1, height() - kFrameTop - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1).adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
