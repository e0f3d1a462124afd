#include "platform/SortedListBox.h"

#include "platform/ListBoxLines.h"
#include "platform/ListOrder.h"

SortedListBox::SortedListBox(QWidget* parent)
    : QListWidget(parent) {
    UseListBoxLines(this);
    ChooseFirstLineOnArrival(this);
}

// The model outlives the box's own part of the destruction and announces its reset as it goes;
// by then no handler of the box may run.
SortedListBox::~SortedListBox() {
    disconnect(model(), nullptr, this, nullptr);
}

void SortedListBox::AddSorted(const QString& line) {
    insertItem(static_cast<int>(SortedInsertIndex(Lines(), line)), line);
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

void SortedListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    TellChosenLineSoon(this);
}
