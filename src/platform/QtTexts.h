#pragma once

class QCoreApplication;

// Qt's own texts in Danish (the standard buttons, the file dialog), from the translations the
// system's Qt brings. Without them Qt's texts stay English.
void LoadQtDanishTexts(QCoreApplication& app);
