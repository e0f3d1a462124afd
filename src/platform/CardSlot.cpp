#include "platform/CardSlot.h"

#include <QMouseEvent>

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
