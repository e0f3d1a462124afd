#pragma once

#include <QString>
#include <QStringList>

// The desktop's language settings, as the environment gives them (empty where unset).
struct LocaleEnvironment {
    QString Language;   // LANGUAGE: a list of languages by preference, "en_GB:da"
    QString LcAll;      // LC_ALL
    QString LcMessages; // LC_MESSAGES
    QString Lang;       // LANG
};

// The environment of the running program.
LocaleEnvironment LocaleEnvironmentOfProcess();

// The language the program speaks: the first of `available` (translations other than Danish,
// as "en" or "pt_BR") that the desktop asks for, by the order gettext reads the settings in:
// LANGUAGE, then the first set of LC_ALL, LC_MESSAGES and LANG. Danish, the language the texts
// are written in, where none is asked for; so is the C locale, whatever LANGUAGE says.
// The result is "da" or one of `available`.
QString ChooseUiLanguage(const LocaleEnvironment& environment, const QStringList& available);
