#include "platform/CardSlot.h"

#include "game/SpokenWords.h"
#include "platform/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// A slot is named by what lies in it. Its role is one whose name Orca does not speak (AT-SPI's
// "filler"): the player hears the card, not "button" after every move; it presses as a button.
class CardSlotAccessible : public QAccessibleWidget {
public:
    explicit CardSlotAccessible(CardSlot* slot)
        : QAccessibleWidget(slot, QAccessible::Client) {}

    QString text(QAccessible::Text text) const override {
        return text == QAccessible::Name ? Slot()->AccessibleName() : QAccessibleWidget::text(text);
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    // The press is answered at once and clicks afterwards, as Qt's own buttons do: a click may
    // open a modal window, whose loop must not run inside the screen reader's call.
    void doAction(const QString& action) override {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        QMetaObject::invokeMethod(
            Slot(),
            [slot = Slot()] {
                if (!BlockedByModalWindow(slot))
                    emit slot->clicked();
            },
            Qt::QueuedConnection);
    }

private:
    CardSlot* Slot() const { return static_cast<CardSlot*>(widget()); }
};

QAccessibleInterface* CreateCardSlotAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(CardSlot::staticMetaObject.className()))
        return new CardSlotAccessible(static_cast<CardSlot*>(object));
    return nullptr;
}

// The one-pixel line around the edge of `box`, inside it, as four filled strips: filling is
// many times quicker than stroking with a pen, and the board draws 24 frames as it first shows.
void DrawOutline(QPainter& painter, const QRect& box, const QColor& colour) {
    painter.fillRect(QRect(box.topLeft(), QSize(box.width(), 1)), colour);
    painter.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), colour);
    painter.fillRect(QRect(box.topLeft(), QSize(1, box.height())), colour);
    painter.fillRect(QRect(box.right(), box.top(), 1, box.height()), colour);
}

// Whether the player last used the mouse rather than the keyboard, anywhere in the program. A
// focus that the program moves (as a deal puts it on the first card) shows its frame only to a
// player on the keyboard.
class InputWatch : public QObject {
public:
    static bool LastInputByMouse() { return Instance().m_byMouse; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // A key that a shortcut takes comes as a shortcut override alone.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            m_byMouse = false;
        else if (event->type() == QEvent::MouseButtonPress)
            m_byMouse = true;
        return false;
    }

private:
    static InputWatch& Instance() {
        static InputWatch* watch = [] {
            auto* created = new InputWatch;
            created->setParent(qApp);
            qApp->installEventFilter(created);
            return created;
        }();
        return *watch;
    }

    bool m_byMouse = false;
};

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

CardSlot::CardSlot(QWidget* parent, int spokenNumber, std::function<CardFace()> face)
    : QGroupBox(parent)
    , m_spokenNumber(spokenNumber)
    , m_face(std::move(face)) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(CreateCardSlotAccessible);
        InputWatch::LastInputByMouse();
        return true;
    }();
    // Tab reaches one slot of the board only: MakeBoardTabStop chooses it.
    setFocusPolicy(Qt::ClickFocus);
}

void CardSlot::SetPicture(QWidget* picture) {
    m_picture = picture;
    picture->installEventFilter(this);
    m_announcedName = CardName();
}

void CardSlot::SetSpokenPlace(int spokenNumber, int columns) {
    m_spokenNumber = spokenNumber;
    m_columns = columns;
}

bool CardSlot::FaceUp() const {
    return m_picture && !m_picture->isHidden();
}

QString CardSlot::AccessibleName() const {
    return m_news.isEmpty() ? CardName() : m_news;
}

QString CardSlot::CardName() const {
    return SpokenCard(m_spokenNumber, Face(), m_columns);
}

QString CardSlot::DealNews() const {
    return SpokenDeal(m_spokenNumber, m_columns);
}

CardFace CardSlot::Face() const {
    if (!FaceUp())
        return {};
    CardFace face = m_face();
    face.faceUp = true;
    return face;
}

void CardSlot::Tell(const QString& news) {
    if (!hasFocus() || news.isEmpty())
        return;
    m_news = news;
    m_newsPending = true;
    QMetaObject::invokeMethod(this, &CardSlot::AnnounceBoardChanges, Qt::QueuedConnection);
}

QList<CardSlot*> CardSlot::BoardSlots() const {
    return parentWidget()->findChildren<CardSlot*>(Qt::FindDirectChildrenOnly);
}

void CardSlot::MakeBoardTabStop() {
    for (CardSlot* slot : BoardSlots())
        slot->setFocusPolicy(slot == this ? Qt::StrongFocus : Qt::ClickFocus);
}

// A card that turns may change the name of another, its pair's partner, as well. The names are
// told once the event that turned it is over, when the game has counted the turn.
bool CardSlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        QMetaObject::invokeMethod(this, &CardSlot::AnnounceBoardChanges, Qt::QueuedConnection);
    }
    return false;
}

void CardSlot::AnnounceBoardChanges() {
    for (CardSlot* slot : BoardSlots())
        slot->AnnounceNameIfChanged();
}

void CardSlot::AnnounceNameIfChanged() {
    // News is heard on the slot with the focus only: one that a window not active still holds
    // is old once the board changes.
    if (!hasFocus())
        m_news.clear();
    const QString name = CardName();
    if (name == m_announcedName && !m_newsPending)
        return;
    m_announcedName = name;
    m_newsPending = false;
    if (hasFocus()) {
        // The event of a name change does not carry the new name: a screen reader may take it
        // for no news on the object it is on.
        ::TellFocusAnew(this);
        return;
    }
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void CardSlot::focusInEvent(QFocusEvent* event) {
    // Coming back to the window leaves the frame as it was.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        m_focusFromMouse = reason == Qt::MouseFocusReason ||
                           (reason == Qt::OtherFocusReason && InputWatch::LastInputByMouse());
    MakeBoardTabStop();
    QGroupBox::focusInEvent(event);
}

void CardSlot::focusOutEvent(QFocusEvent* event) {
    m_news.clear();
    m_newsPending = false;
    QGroupBox::focusOutEvent(event);
}

// The keys come before the group box's own handling, which would take Space for itself.
bool CardSlot::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QGroupBox::event(event);
}

bool CardSlot::HandleKey(const QKeyEvent& event) {
    const int key = event.key();
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The news was heard: the slot is read by its name alone again.
    m_news.clear();
    if (plain && key == Qt::Key_T) {
        if (!event.isAutoRepeat())
            emit timeAsked();
        return true;
    }
    if (plain && key == Qt::Key_P) {
        if (!event.isAutoRepeat())
            Tell(SpokenCardPlace(m_spokenNumber, m_columns));
        return true;
    }
    const bool click = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!plain || !(click || IsArrow(key)))
        return false;
    m_focusFromMouse = false;
    update();
    if (IsArrow(key))
        emit arrowPressed(Qt::Key(key));
    else if (!event.isAutoRepeat())
        emit clicked();
    return true;
}

void CardSlot::mousePressEvent(QMouseEvent* event) {
    // As a key does, a click ends the news, which a window not active may still hold.
    m_news.clear();
    m_pressed = event->button() == Qt::LeftButton;
    m_focusFromMouse = true;
    update();
}

// A click is a press and a release of the left button within the slot.
void CardSlot::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void CardSlot::TakeFocus(const QString& news) {
    m_focusFromMouse = InputWatch::LastInputByMouse();
    update();
    if (hasFocus()) {
        Tell(news);
        return;
    }
    // The focus arriving reads the news; a window not active yet reads it once it is.
    m_news = news;
    m_newsPending = false;
    m_announcedName = CardName();
    setFocus(Qt::OtherFocusReason);
}

bool CardSlot::ShowsFocusFrame() const {
    return hasFocus() && !m_focusFromMouse;
}

// An etched frame, as a group box without caption has: a dark line with a light one beside it,
// starting half a text line down. It has to stand out from the window, since a face-down card
// is nothing but this frame. The keyboard's focus covers it with a wider line in the highlight
// colour, outside the picture, so it shows on face-up cards too.
void CardSlot::paintEvent(QPaintEvent*) {
    constexpr int kFrameTop = 5;
    constexpr int kFocusLineWidth = 2;
    QPainter painter(this);
    const QRect frame(0, kFrameTop, width() - 1, height() - kFrameTop - 1);
    DrawOutline(painter, frame.translated(1, 1), palette().color(QPalette::Light));
    DrawOutline(painter, frame, palette().color(QPalette::Dark));
    if (ShowsFocusFrame())
        qDrawPlainRect(&painter, QRect(0, kFrameTop, width(), height() - kFrameTop),
                       palette().color(QPalette::Highlight), kFocusLineWidth);
}
