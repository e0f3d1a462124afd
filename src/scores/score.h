#pragma once

#include <QDialog>

// The high-score list.
class TScoreForm : public QDialog {
    Q_OBJECT
public:
    explicit TScoreForm(QWidget* parent);
    ~TScoreForm() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TScoreForm* ScoreForm;
