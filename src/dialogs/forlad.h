#pragma once

#include <QDialog>

// The quit confirmation.
class TAfslutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAfslutForm(QWidget* parent);
    ~TAfslutForm() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TAfslutForm* AfslutForm;
