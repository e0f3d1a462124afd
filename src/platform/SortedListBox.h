#pragma once

#include <QListWidget>
#include <QStringList>

#include <functional>

// A list box that keeps its lines in the program's list order, each line 13 pixels high.
class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent);
    ~SortedListBox() override;

    // Puts the line at its sorted place, after the lines equal to it.
    void AddSorted(const QString& line);
    // Empties the box and fills it with `lines`, which are in sorted order. A long list goes
    // out and in a part at a time, one part each turn of the event loop, so the window answers
    // meanwhile. A later load, or clear(), stops a loading under way.
    void LoadInOrder(QStringList lines);
    // Empties the box as LoadInOrder does: a long list a part at a time.
    void Empty();
    // Adds `lines`, which are in sorted order and sort after every line in the box already.
    void AppendInOrder(const QStringList& lines);
    QStringList Lines() const;
    // What a screen reader says for each line, where the line's own text reads badly aloud.
    void SetSpokenLine(std::function<QString(const QString&)> spoken);

signals:
    // A double click anywhere in the box, on a line or not.
    void doubleClickedAnywhere();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QListWidgetItem* NewItem(const QString& line) const;
    // Tells a screen reader the chosen line, after the news of the moment.
    void TellChosenLineSoon();
    void LoadPart(int loading);

    QStringList m_loading;  // the lines LoadInOrder puts into the box
    qsizetype m_loaded = 0; // how many of them are in the box
    int m_loadings = 0;

    std::function<QString(const QString&)> m_spokenLine;
};
