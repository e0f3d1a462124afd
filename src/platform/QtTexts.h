#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The languages the program speaks besides Danish, its own: one for each kavoli_<language>.qm
// in `translationsDir` ("en" for kavoli_en.qm).
QStringList AvailableTranslations(const QString& translationsDir);

// Installs the texts of `language` ("da", or one of AvailableTranslations). Danish is the
// program's own language: only Qt's own texts (the standard buttons, the file dialog) need
// Danish translations, from the system's Qt. For another language, the program's texts from
// `translationsDir` and Qt's own texts in that language.
void LoadTranslations(QCoreApplication& app, const QString& language,
                      const QString& translationsDir);

// The language the desktop asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), loaded; Danish
// where no translation answers it. Returns the language.
QString LoadDesktopLanguage(QCoreApplication& app, const QString& translationsDir);
