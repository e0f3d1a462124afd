/*
 * Finds the program's translations by their kavoli_ file names, picks one for the desktop's locale
 * through ChooseUiLanguage, and installs it along with Qt's own texts for that language. Each
 * translator belongs to the application and is installed only if its file loads, so a missing file
 * leaves the texts as they were.
 */
#include "platform/QtTexts.h"

#include "platform/UiLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString kProgramTexts = QStringLiteral("kavoli_");

void Install(QCoreApplication& app, const QString& file, const QString& dir) {
    auto* translator = new QTranslator(&app);
    if (translator->load(file, dir))
        app.installTranslator(translator);
    else
        delete translator;
}

} // namespace

QStringList AvailableTranslations(const QString& translationsDir) {
    QStringList languages;
    const QStringList files =
        QDir(translationsDir)
            .entryList({kProgramTexts + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        languages << file.mid(kProgramTexts.size()).chopped(3);
    return languages;
}

void LoadTranslations(QCoreApplication& app, const QString& language,
                      const QString& translationsDir) {
    // No kavoli_da file is looked for, because the program's source texts are Danish.
    if (language != u"da")
        Install(app, kProgramTexts + language, translationsDir);
    // Qt's own texts are English without a translation; where it has none for a language
    // (qtbase_en is nearly empty), they stay English.
    Install(app, QStringLiteral("qtbase_") + language,
            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString LoadDesktopLanguage(QCoreApplication& app, const QString& translationsDir) {
    const QString language =
        ChooseUiLanguage(LocaleEnvironmentOfProcess(), AvailableTranslations(translationsDir));
    LoadTranslations(app, language, translationsDir);
    return language;
}
