#include "platform/UiLanguage.h"

#include <optional>

namespace {

const QString kSourceLanguage = QStringLiteral("da");

// "en_GB.UTF-8@euro" -> "en_GB": the locale name without its code set and modifier.
QString WithoutCodeSet(const QString& locale) {
    return locale.section(u'.', 0, 0).section(u'@', 0, 0);
}

bool IsCLocale(const QString& locale) {
    const QString name = WithoutCodeSet(locale);
    return name == u"C" || name == u"POSIX";
}

// The translation for one asked-for language: the same language and country first, then the
// language alone. Empty when there is none; the source language asks for no translation.
std::optional<QString> TranslationFor(const QString& locale, const QStringList& available) {
    const QString name = WithoutCodeSet(locale);
    const QString language = name.section(u'_', 0, 0);
    if (language == kSourceLanguage)
        return kSourceLanguage;
    for (const QString& candidate : {name, language}) {
        if (available.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

LocaleEnvironment LocaleEnvironmentOfProcess() {
    return {qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
            qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG")};
}

QString ChooseUiLanguage(const LocaleEnvironment& environment, const QStringList& available) {
    QString locale;
    for (const QString& setting : {environment.LcAll, environment.LcMessages, environment.Lang}) {
        if (!setting.isEmpty()) {
            locale = setting;
            break;
        }
    }
    if (locale.isEmpty() || IsCLocale(locale))
        return kSourceLanguage;
    // LANGUAGE lists languages by preference; the first one there is a translation of wins.
    for (const QString& asked : environment.Language.split(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<QString> chosen = TranslationFor(asked, available))
            return *chosen;
    }
    return TranslationFor(locale, available).value_or(kSourceLanguage);
}
