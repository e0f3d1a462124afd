#pragma once

#include "game/SpokenWords.h"

#include <QGroupBox>

#include <functional>

// A card's place on the board: an empty frame that reports clicks. The card's picture lies
// inside it and lets clicks through to it; the card is face up while its picture is shown.
//
// The keyboard reaches the board as one Tab stop, the slot focused last. Space and Enter click
// the focused slot; arrow keys are reported for the board to move the focus. A slot shows a
// frame in the highlight colour while it has the focus, unless the focus came by the mouse.
//
// A screen reader hears the slot by its short place and what it shows ("B2 løve"), with no role
// word and no description (Orca reads a description after the name), and hears the news of the
// slot while it has the focus; the key P tells the place in full. Its press is a click, once no
// modal window is open.
class CardSlot : public QGroupBox {
    Q_OBJECT
public:
    // `spokenNumber` is the slot's number for the ear; `face` tells what the card shows when up.
    CardSlot(QWidget* parent, int spokenNumber, std::function<CardFace()> face);

    static constexpr int kFullBoardColumns = kSpokenBoardColumns;
    // Where the slot lies on a board of `columns` columns, for the ear: a board of fewer pairs
    // numbers its cards anew.
    void SetSpokenPlace(int spokenNumber, int columns);
    // `picture` is the card's picture, a child of the slot.
    void SetPicture(QWidget* picture);
    bool FaceUp() const;
    // "A2", "A2 løve", "A2 fundet"; news told to the player on this slot instead, until it
    // was heard: "Tid 45 af 100".
    QString AccessibleName() const;
    // That a new deal lies on the board, with the focus on this slot: "Kortene er delt ud, A1".
    QString DealNews() const;
    // Tells a screen reader `news` on this slot, if it has the focus: the slot is read afresh
    // by the news alone, until the focus leaves it or a key is pressed on it.
    void Tell(const QString& news);
    // Makes this the slot that Tab reaches on the board.
    void MakeBoardTabStop();
    // Takes the focus as the program gives it, after a deal, and tells `news` with it: the frame
    // shows to a player on the keyboard, also when the slot had the focus already.
    void TakeFocus(const QString& news = {});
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
    CardFace Face() const;

    int m_spokenNumber;
    int m_columns = kFullBoardColumns;
    std::function<CardFace()> m_face;
    QWidget* m_picture = nullptr;
    bool m_pressed = false;
    bool m_focusFromMouse = false;
    // The name a screen reader was last told, to tell it only of changes; the name itself is
    // worked out from the board whenever it is asked for.
    QString m_announcedName;
    QString m_news;             // told instead of the name until heard
    bool m_newsPending = false; // not yet told
};
