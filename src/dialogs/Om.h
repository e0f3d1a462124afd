#pragma once

#include <QDialog>

// The About box: the logo and the credits.
class TOmForm : public QDialog {
    Q_OBJECT
public:
    explicit TOmForm(QWidget* parent);
    ~TOmForm() override;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TOmForm* OmForm;
