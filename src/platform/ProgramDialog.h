#pragma once

#include <QDialog>

class QPushButton;

// A window of the program beside the main window: a fixed client size, the program's font,
// centred on the screen at every showing.
class ProgramDialog : public QDialog {
    Q_OBJECT
public:
    // Escape closes the dialog, or is left to its cancel button.
    enum class EscapeKey { Closes, PressesCancelButton };

    ProgramDialog(QWidget* parent, Qt::WindowFlags flags, const QString& caption, QSize clientSize,
                  EscapeKey escape = EscapeKey::Closes);

    // Escape presses `button`, as its click does, while it is enabled; otherwise it does nothing.
    void SetCancelButton(QPushButton* button);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EscapeKey m_escape;
    QPushButton* m_cancelButton = nullptr;
};
