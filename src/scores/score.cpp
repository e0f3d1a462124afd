#include "scores/score.h"

#include "platform/AppLook.h"

TScoreForm* ScoreForm = nullptr;

TScoreForm::TScoreForm(QWidget* parent)
    : QDialog(parent) {
    ScoreForm = this;
    setWindowTitle(QStringLiteral("De bedste Kavoli'er"));
    setFont(DesignFont());
    setFixedSize(318, 199);
}

TScoreForm::~TScoreForm() {
    ScoreForm = nullptr;
}

void TScoreForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}
