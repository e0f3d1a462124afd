#pragma once

#include <QGroupBox>

#include <functional>

// What the game knows of a face-up card.
struct CardFace {
    QString picture;    // the picture's spoken name; empty while no game is dealt
    bool found = false; // the player found its pair
};

// A card's place on the board: an empty frame that reports clicks. The card's picture lies
// inside it and lets clicks through to it; the card is face up while its picture is shown.
//
// The keyboard reaches the board as one Tab stop, the slot focused last. Space and Enter click
// the focused slot; arrow keys are reported for the board to move the focus. A slot shows a
// frame in the highlight colour while it has the focus, unless the focus came by the mouse.
//
// A screen reader hears the slot as "Kort 7" with the card's state, and hears it again when
// that changes while the slot has the focus. Its press is a click, once no modal window is open.
class CardSlot : public QGroupBox {
    Q_OBJECT
public:
    // `spokenNumber` is the slot's number for the ear; `face` tells what the face-up card shows.
    CardSlot(QWidget* parent, int spokenNumber, std::function<CardFace()> face);

    // `picture` is the card's picture, a child of the slot.
    void SetPicture(QWidget* picture);
    bool FaceUp() const;
    // "Kort 7: skjult", "Kort 7: billede 4" or "Kort 7: løve", "Kort 7: løve, fundet".
    QString AccessibleName() const;
    // Makes this the slot that Tab reaches on the board.
    void MakeBoardTabStop();
    // Takes the focus as the program gives it, after a deal: the frame shows to a player on the
    // keyboard, also when the slot had the focus already.
    void TakeFocus();
    // Whether the focus frame shows.
    bool ShowsFocusFrame() const;

signals:
    void clicked();
    void arrowPressed(Qt::Key arrow);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool HandleKey(const QKeyEvent& key);
    QList<CardSlot*> BoardSlots() const;
    void AnnounceBoardChanges();
    void AnnounceNameIfChanged();
    void TellFocusAnew();

    int m_spokenNumber;
    std::function<CardFace()> m_face;
    QWidget* m_picture = nullptr;
    bool m_pressed = false;
    bool m_focusFromMouse = false;
    // The name a screen reader was last told, to tell it only of changes; the name itself is
    // worked out from the board whenever it is asked for.
    QString m_announcedName;
};
