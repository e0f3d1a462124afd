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

    static constexpr int kFullBoardColumns = 6;
    // Where the slot lies on a board of `columns` columns, for the ear: a board of fewer pairs
    // numbers its cards anew.
    void SetSpokenPlace(int spokenNumber, int columns);
    // `picture` is the card's picture, a child of the slot.
    void SetPicture(QWidget* picture);
    bool FaceUp() const;
    // "Kort 7: skjult, række 2, kolonne 1", "Kort 7: løve, fundet, række 2, kolonne 1"; news
    // told to the player on this slot comes first: "Tid: 45 af 100. Kort 7: ...".
    QString AccessibleName() const;
    // Tells a screen reader `news` on this slot, if it has the focus: the slot is read afresh
    // with the news before its name, until the focus leaves it or a key is pressed on it.
    void Tell(const QString& news);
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
    // The player asks for the time left (the key T).
    void timeAsked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool HandleKey(const QKeyEvent& key);
    QList<CardSlot*> BoardSlots() const;
    void AnnounceBoardChanges();
    void AnnounceNameIfChanged();
    QString CardName() const;

    int m_spokenNumber;
    int m_columns = kFullBoardColumns;
    std::function<CardFace()> m_face;
    QWidget* m_picture = nullptr;
    bool m_pressed = false;
    bool m_focusFromMouse = false;
    // The name a screen reader was last told, to tell it only of changes; the name itself is
    // worked out from the board whenever it is asked for.
    QString m_announcedName;
    QString m_news;             // told before the name while the slot keeps the focus
    bool m_newsPending = false; // not yet told
};
