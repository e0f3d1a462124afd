#include "platform/SortedListBox.h"

#include "platform/ListOrder.h"

#include <QAccessible>
#include <QStyledItemDelegate>

namespace {

constexpr int kItemHeight = 13;

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

} // namespace

SortedListBox::SortedListBox(QWidget* parent)
    : QListWidget(parent) {
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines that arrive while the box has the focus (read from a file meanwhile) give it a
    // chosen line, told as the focus would have told it.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (hasFocus() && currentRow() < 0) {
            setCurrentRow(0);
            TellChosenLineSoon();
        }
    });
}

void SortedListBox::AddSorted(const QString& line) {
    insertItem(static_cast<int>(SortedInsertIndex(Lines(), line)), NewItem(line));
}

void SortedListBox::LoadSorted(QStringList lines) {
    clear();
    SortInListOrder(lines);
    for (const QString& line : std::as_const(lines))
        addItem(NewItem(line));
}

void SortedListBox::SetSpokenLine(std::function<QString(const QString&)> spoken) {
    m_spokenLine = std::move(spoken);
}

QListWidgetItem* SortedListBox::NewItem(const QString& line) const {
    auto* item = new QListWidgetItem(line);
    if (m_spokenLine)
        item->setData(Qt::AccessibleTextRole, m_spokenLine(line));
    return item;
}

void SortedListBox::AppendInOrder(const QStringList& lines) {
    addItems(lines);
}

QStringList SortedListBox::Lines() const {
    QStringList lines;
    lines.reserve(count());
    for (int row = 0; row < count(); ++row)
        lines.append(item(row)->text());
    return lines;
}

void SortedListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    emit doubleClickedAnywhere();
}

// A screen reader told only that the list has the focus says its name and how many lines it
// has, not which line is chosen; Enter then takes a line unheard. The chosen line is told too.
// It is told after the list's own focus, which a screen reader would take for the newer news.
void SortedListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    TellChosenLineSoon();
}

void SortedListBox::TellChosenLineSoon() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!QAccessible::isActive() || !hasFocus() || currentRow() < 0)
                return;
            QAccessibleEvent current(this, QAccessible::Focus);
            current.setChild(currentRow());
            QAccessible::updateAccessibility(&current);
        },
        Qt::QueuedConnection);
}
