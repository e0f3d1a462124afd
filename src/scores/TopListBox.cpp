/*
 * Shows a list's stored lines in a list view through a model that decodes each line only when its
 * display or accessible text is asked for. Replacing the lines resets the model, so the view
 * rebuilds its rows. The box passes loading, emptying, counting and the spoken-text function to
 * the model, and on taking focus asks for the chosen line to be told.
 */
#include "scores/TopListBox.h"

#include "platform/ListBoxLines.h"

#include <QAbstractListModel>

// The lines of one list, for the box that shows them.
class TopListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void Replace(TopListLines lines) {
        // The reset tells the view to drop its rows and selection; without it the view could ask
        // for rows that are gone.
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    const TopListLines& Lines() const { return m_lines; }
    void SetSpokenLine(std::function<QString(const QString&)> spoken) {
        m_spoken = std::move(spoken);
    }

    int rowCount(const QModelIndex& parent) const override {
        // A flat list: only the root has rows.
        return parent.isValid() ? 0 : static_cast<int>(m_lines.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        // A row past the end gives an empty value instead of a read outside the lines.
        if (!index.isValid() || index.row() >= m_lines.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_lines.Line(index.row());
        // With no spoken function set, the accessible text falls through to an empty value.
        if (role == Qt::AccessibleTextRole && m_spoken)
            return m_spoken(m_lines.Line(index.row()));
        return {};
    }

private:
    TopListLines m_lines;
    std::function<QString(const QString&)> m_spoken;
};

TopListBox::TopListBox(QWidget* parent)
    : QListView(parent)
    , m_lines(new TopListModel(this)) {
    setModel(m_lines);
    UseListBoxLines(this);
    setEditTriggers(NoEditTriggers);
    ChooseFirstLineOnArrival(this);
}

// The model goes after the box's own part of the destruction; by then no handler of the box may
// hear from it.
TopListBox::~TopListBox() {
    disconnect(m_lines, nullptr, this, nullptr);
}

void TopListBox::LoadInOrder(TopListLines lines) {
    m_lines->Replace(std::move(lines));
}

void TopListBox::Empty() {
    LoadInOrder({});
}

int TopListBox::count() const {
    // The empty index is the root, so this counts every line.
    return m_lines->rowCount({});
}

const TopListLines& TopListBox::ShownLines() const {
    return m_lines->Lines();
}

QStringList TopListBox::Lines() const {
    return m_lines->Lines().Strings();
}

void TopListBox::SetSpokenLine(std::function<QString(const QString&)> spoken) {
    m_lines->SetSpokenLine(std::move(spoken));
}

void TopListBox::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    TellChosenLineSoon(this);
}
