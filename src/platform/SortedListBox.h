#pragma once

#include <QListWidget>
#include <QStringList>

// A list box that keeps its lines in the program's list order, each line 13 pixels high.
class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent);
    ~SortedListBox() override;

    // Puts the line at its sorted place, after the lines equal to it.
    void AddSorted(const QString& line);
    // Adds `lines`, which are in sorted order and sort after every line in the box already.
    void AppendInOrder(const QStringList& lines);
    QStringList Lines() const;

signals:
    // A double click anywhere in the box, on a line or not.
    void doubleClickedAnywhere();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};
