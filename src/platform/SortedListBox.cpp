#include "platform/SortedListBox.h"

#include "platform/ListOrder.h"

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
}

void SortedListBox::AddSorted(const QString& line) {
    insertItem(static_cast<int>(SortedInsertIndex(Lines(), line)), line);
}

void SortedListBox::LoadSorted(QStringList lines) {
    clear();
    SortInListOrder(lines);
    addItems(lines);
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
