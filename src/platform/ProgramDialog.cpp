#include "platform/ProgramDialog.h"

#include "platform/AppLook.h"

#include <QKeyEvent>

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

void ProgramDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_escape == EscapeKey::DoesNothing)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}
