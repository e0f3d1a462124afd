#pragma once

#include <QDialog>

// The name entry for a new high score.
class TNavnForm : public QDialog {
    Q_OBJECT
public:
    explicit TNavnForm(QWidget* parent);
    ~TNavnForm() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TNavnForm* NavnForm;
