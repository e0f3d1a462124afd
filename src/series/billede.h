#pragma once

#include "platform/FileJob.h"
#include "platform/ProgramDialog.h"

#include <QStringList>
#include <QThreadPool>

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
    // The series folders are being read for this showing; the list fills when they are.
    bool Listing() const { return m_listing; }
    void ListBox1DblClick();
    void BitBtn1Click();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillList(const QStringList& names, qsizetype from);
    void EndListing();

    // The folders are read on a thread of their own, not on Qt's shared pool: a program folder
    // may hold thousands, and their listing neither waits behind the high-score list's file
    // work there nor holds it up.
    QThreadPool m_listers;
    // A listing read for a showing that has ended is dropped (Forget).
    LatestFileJob m_listingJob{this, &m_listers};
    bool m_listing = false;
    bool m_chooseWhenListed = false; // "Vælg" came while the list was being read
};

extern TBilledSerieForm* BilledSerieForm;
