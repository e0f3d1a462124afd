#pragma once

#include "scores/TopListText.h"

#include <QListView>

#include <functional>

class TopListModel;

// The high-score list's box: shows the lines of a list, one line 13 pixels high. The lines stay
// as their file holds them and are made into text only as they are shown or heard, so a list of
// any length goes in at once and takes little more than its file.
class TopListBox : public QListView {
    Q_OBJECT
public:
    explicit TopListBox(QWidget* parent);
    ~TopListBox() override;

    // Shows `lines`, which are in list order, in place of those shown.
    void LoadInOrder(TopListLines lines);
    void Empty();
    int count() const;
    QStringList Lines() const;
    const TopListLines& ShownLines() const;
    // What a screen reader says for each line, where the line's own text reads badly aloud.
    void SetSpokenLine(std::function<QString(const QString&)> spoken);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TopListModel* m_lines;
};
