#pragma once

#include <QDialog>

// A window of the program beside the main window: a fixed client size, the program's font,
// centred on the screen at every showing.
class ProgramDialog : public QDialog {
    Q_OBJECT
public:
    // Dialogs without a cancel button have no cancel key either.
    enum class EscapeKey { Closes, DoesNothing };

    ProgramDialog(QWidget* parent, Qt::WindowFlags flags, const QString& caption, QSize clientSize,
                  EscapeKey escape = EscapeKey::Closes);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EscapeKey m_escape;
};
