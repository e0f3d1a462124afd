#include "platform/SortedListBox.h"

#include "platform/ListOrder.h"

#include <QAccessible>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kItemHeight = 13;
// As many lines as go into or out of the box within a few milliseconds.
constexpr qsizetype kLinesAtOnce = 500;

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// A line that works out what a screen reader says for it when asked, not when it is made: a list
// of many thousand lines goes in faster, and holds each line's text once.
class ListLine : public QListWidgetItem {
public:
    ListLine(const QString& text, const std::function<QString(const QString&)>& spoken)
        : QListWidgetItem(text)
        , m_spoken(spoken) {}

    QVariant data(int role) const override {
        if (role == Qt::AccessibleTextRole && m_spoken)
            return m_spoken(text());
        return QListWidgetItem::data(role);
    }

private:
    const std::function<QString(const QString&)>& m_spoken; // the box's, which outlives its lines
};

} // namespace

SortedListBox::SortedListBox(QWidget* parent)
    : QListWidget(parent) {
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_loading.clear();
        m_loaded = 0;
        ++m_loadings;
    });
    // Lines that arrive while the box has the focus (read from a file meanwhile) give it a
    // chosen line, told as the focus would have told it.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this] {
        if (hasFocus() && currentRow() < 0) {
            setCurrentRow(0);
            TellChosenLineSoon();
        }
    });
}

// The model outlives the box's own part of the destruction and announces its reset as it goes;
// by then no handler of the box may run.
SortedListBox::~SortedListBox() {
    disconnect(model(), nullptr, this, nullptr);
}

void SortedListBox::AddSorted(const QString& line) {
    insertItem(static_cast<int>(SortedInsertIndex(Lines(), line)), NewItem(line));
}

void SortedListBox::LoadInOrder(QStringList lines) {
    m_loading = std::move(lines);
    m_loaded = 0;
    LoadPart(++m_loadings);
}

void SortedListBox::Empty() {
    LoadInOrder({});
}

void SortedListBox::LoadPart(int loading) {
    if (loading != m_loadings)
        return;
    qsizetype budget = kLinesAtOnce;
    // The lines there before go first, from the end, so the rows above stay where they are.
    for (; budget > 0 && count() > m_loaded; --budget)
        delete takeItem(count() - 1);
    for (; budget > 0 && m_loaded < m_loading.size(); --budget)
        addItem(NewItem(m_loading[m_loaded++]));
    if (count() > m_loaded || m_loaded < m_loading.size()) {
        QTimer::singleShot(0, this, [this, loading] { LoadPart(loading); });
        return;
    }
    m_loading.clear();
}

void SortedListBox::SetSpokenLine(std::function<QString(const QString&)> spoken) {
    m_spokenLine = std::move(spoken);
}

QListWidgetItem* SortedListBox::NewItem(const QString& line) const {
    return new ListLine(line, m_spokenLine);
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
