#pragma once

#include <QGroupBox>

// A card's place on the board: an empty frame that reports clicks. The card's picture lies
// inside it and lets clicks through to it.
class CardSlot : public QGroupBox {
    Q_OBJECT
public:
    explicit CardSlot(QWidget* parent);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};
