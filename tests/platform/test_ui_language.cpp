/*
 * Checks ChooseUiLanguage, which picks the program's language from the environment's locale
 * settings and the names of the translations at hand. LC_ALL, LC_MESSAGES and LANG name the
 * locale, and the first one set wins. LANGUAGE, a colon-separated list tried in turn, comes before
 * that locale, but only when the locale is set and is neither C nor POSIX. Danish comes back
 * whenever nothing else fits, and it needs no entry in the available list. A country's own
 * translation goes before its language's.
 */
#include "platform/UiLanguage.h"

#include <gtest/gtest.h>

// `environment` is filled in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as the case names
// show; `{}` leaves all four empty.
struct LanguageCase {
    const char* name;
    LocaleEnvironment environment;
    QStringList available;
    // The expected choice, as UTF-8 text.
    const char* language;
};

// Prints a case by its name in googletest's messages.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    *out << c.name;
}

class UiLanguageChoice : public testing::TestWithParam<LanguageCase> {};

TEST_P(UiLanguageChoice, followsTheDesktopsSettingsInGettextsOrder) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(ChooseUiLanguage(c.environment, c.available), QString::fromUtf8(c.language));
}

// Only the English file is listed; Danish never appears in it, yet many cases expect it.
const QStringList kEnglish{"en"};

// Cases are named by index because googletest accepts only letters, digits and underscores in
// parameter names, and the descriptions hold spaces. For example, with "de_DE:en_GB" under a
// German locale, de has no translation, so en_GB is tried next and gives "en".
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLanguageChoice,
    testing::Values(
        LanguageCase{"nothing set: the C locale", {}, kEnglish, "da"},
        LanguageCase{"LANG British English", {"", "", "", "en_GB.UTF-8"}, kEnglish, "en"},
        LanguageCase{"LANG American English", {"", "", "", "en_US.UTF-8"}, kEnglish, "en"},
        LanguageCase{"LANG bare en", {"", "", "", "en"}, kEnglish, "en"},
        LanguageCase{"LANG with a modifier", {"", "", "", "en_IE@euro"}, kEnglish, "en"},
        LanguageCase{"LANG Danish", {"", "", "", "da_DK.UTF-8"}, kEnglish, "da"},
        LanguageCase{"LANG C.UTF-8", {"", "", "", "C.UTF-8"}, kEnglish, "da"},
        LanguageCase{"LANG POSIX", {"", "", "", "POSIX"}, kEnglish, "da"},
        LanguageCase{
            "LANG German, no German translation", {"", "", "", "de_DE.UTF-8"}, kEnglish, "da"},
        LanguageCase{
            "LANG English without the English file", {"", "", "", "en_GB.UTF-8"}, {}, "da"},
        LanguageCase{
            "LC_MESSAGES before LANG", {"", "", "en_GB.UTF-8", "da_DK.UTF-8"}, kEnglish, "en"},
        LanguageCase{
            "LC_ALL before LC_MESSAGES", {"", "da_DK.UTF-8", "en_GB.UTF-8", ""}, kEnglish, "da"},
        LanguageCase{
            "LC_ALL C overrides an English LANG", {"", "C", "", "en_GB.UTF-8"}, kEnglish, "da"},
        LanguageCase{"LANGUAGE before the locale", {"en", "", "", "da_DK.UTF-8"}, kEnglish, "en"},
        LanguageCase{"LANGUAGE Danish first", {"da:en", "", "", "en_GB.UTF-8"}, kEnglish, "da"},
        LanguageCase{"LANGUAGE skips a language without translation",
                     {"de_DE:en_GB", "", "", "de_DE.UTF-8"},
                     kEnglish,
                     "en"},
        LanguageCase{"LANGUAGE without a translation falls to the locale",
                     {"fr:de", "", "", "en_GB.UTF-8"},
                     kEnglish,
                     "en"},
        LanguageCase{
            "LANGUAGE ignored under the C locale", {"en", "", "", "C.UTF-8"}, kEnglish, "da"},
        LanguageCase{
            "LANGUAGE ignored with no locale at all", {"en_GB", "", "", ""}, kEnglish, "da"},
        LanguageCase{"a country's own translation first",
                     {"", "", "", "pt_BR.UTF-8"},
                     {"pt", "pt_BR"},
                     "pt_BR"},
        LanguageCase{"the language's translation for another country",
                     {"", "", "", "pt_PT.UTF-8"},
                     {"pt", "pt_BR"},
                     "pt"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });
