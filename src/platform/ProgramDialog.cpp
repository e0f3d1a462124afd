/*
 * Shows the program's fixed-size dialogs in the design font, centres them again at every showing,
 * and sets what a bare Escape does: QDialog's own closing, or a click of the button given to
 * SetCancelButton.
 */
#include "platform/ProgramDialog.h"

#include "platform/AppLook.h"

#include <QKeyEvent>
#include <QPushButton>

ProgramDialog::ProgramDialog(QWidget* parent, Qt::WindowFlags flags, const QString& caption,
                             QSize clientSize, EscapeKey escape)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | flags)
    , m_escape(escape) {
    setWindowTitle(caption);
    setFont(DesignFont());
    setFixedSize(clientSize);
}

void ProgramDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void ProgramDialog::SetCancelButton(QPushButton* button) {
    m_cancelButton = button;
}

void ProgramDialog::keyPressEvent(QKeyEvent* event) {
    const bool escape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
    if (!escape || m_escape == EscapeKey::Closes) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Accepting the event without calling QDialog keeps the dialog open; with no enabled cancel
    // button, Escape then does nothing.
    event->accept();
    if (m_cancelButton && m_cancelButton->isEnabled())
        m_cancelButton->click();
}
