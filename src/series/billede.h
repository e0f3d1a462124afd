#pragma once

#include "platform/ProgramDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class SortedListBox;

// The picture-series chooser: lists the series folders beside the program and hands the
// player's choice to the main window through SeriesName and SeriesChosen.
class TBilledSerieForm : public ProgramDialog {
    Q_OBJECT
public:
    explicit TBilledSerieForm(QWidget* parent);
    ~TBilledSerieForm() override;

    QFrame* Panel4 = nullptr;
    QLabel* Label1 = nullptr;
    SortedListBox* ListBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Fortryd"
    QPushButton* Button1 = nullptr; // "Vælg"

    // The last listing found at least one series.
    bool SeriesAvailable = false;

    void FormActivate();
    void ListBox1DblClick();
    void BitBtn1Click();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TBilledSerieForm* BilledSerieForm;
