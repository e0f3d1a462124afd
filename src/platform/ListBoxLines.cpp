/*
 * Fixes list rows at one height through a delegate, and has a screen reader hear the current row
 * by a queued focus event, sent also when lines arriving in a focused box choose the first.
 */
#include "platform/ListBoxLines.h"

#include <QAccessible>
#include <QListView>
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

void UseListBoxLines(QListView* box) {
    box->setItemDelegate(new FixedHeightDelegate(box));
    // Fits because the delegate gives every row kItemHeight, so the view may measure one row and
    // take it for all.
    box->setUniformItemSizes(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TellChosenLineSoon(QListView* box) {
    // Told after the list's own focus, which a screen reader would take for the newer news.
    QMetaObject::invokeMethod(
        box,
        [box] {
            const int row = box->currentIndex().row();
            // Checked when the queued call runs: by then the focus may have left or the list
            // emptied.
            if (!QAccessible::isActive() || !box->hasFocus() || row < 0)
                return;
            QAccessibleEvent current(box, QAccessible::Focus);
            current.setChild(row);
            QAccessible::updateAccessibility(&current);
        },
        Qt::QueuedConnection);
}

void ChooseFirstLineOnArrival(QListView* box) {
    const auto choose = [box] {
        QAbstractItemModel* lines = box->model();
        if (box->hasFocus() && !box->currentIndex().isValid() && lines->rowCount() > 0) {
            box->setCurrentIndex(lines->index(0, 0));
            TellChosenLineSoon(box);
        }
    };
    // The connections follow the model the box has now; a model set later gets none.
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, box, choose);
    QObject::connect(box->model(), &QAbstractItemModel::modelReset, box, choose);
}
