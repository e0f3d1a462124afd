/*
 * Checks SeriesNameProblem, which returns an empty text for a name a new series may take and a
 * reason otherwise. It also checks that each accepted name is one SeriesListingName lists when its
 * second argument is true. All cases run as one value-parameterised suite over NameCase.
 */
#include "maker/SeriesName.h"
#include "series/SeriesFolders.h"

#include <gtest/gtest.h>

struct NameCase {
    const char* name;
    QString text;
    bool valid;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name;
}

class SeriesNames : public testing::TestWithParam<NameCase> {};

TEST_P(SeriesNames, validNamesAreOnesTheChooserLists) {
    const NameCase& c = GetParam();
    // The problem text is printed on failure, so a name that is wrongly refused shows its reason.
    EXPECT_EQ(SeriesNameProblem(c.text).isEmpty(), c.valid)
        << SeriesNameProblem(c.text).toStdString();
    // A name taken is always one the chooser shows as a series.
    if (c.valid) {
        EXPECT_FALSE(SeriesListingName(c.text, true).isEmpty());
    }
}

// The limit counts UTF-8 bytes, not letters. 'æ' takes two bytes, so 127 of them make 254 bytes
// and pass, while 128 make 256 and fail, as 256 'a' do. "snd" is refused in any letter case, while
// "snd2" passes.
INSTANTIATE_TEST_SUITE_P(
    Rules, SeriesNames,
    testing::Values(NameCase{"plain", QStringLiteral("Bedstemor"), true},
                    NameCase{"Danish letters and blanks", QStringLiteral("Øer og åer"), true},
                    NameCase{"digits only", QStringLiteral("2024"), true},
                    NameCase{"a dot inside", QStringLiteral("Ferie 2024.1"), true},
                    NameCase{"snd with more", QStringLiteral("snd2"), true},
                    NameCase{"empty", QString(), false},
                    NameCase{"slash", QStringLiteral("Hund/Kat"), false},
                    NameCase{"only a slash", QStringLiteral("/"), false},
                    NameCase{"dot", QStringLiteral("."), false},
                    NameCase{"dot dot", QStringLiteral(".."), false},
                    NameCase{"hidden", QStringLiteral(".skjult"), false},
                    NameCase{"sound folder", QStringLiteral("snd"), false},
                    NameCase{"sound folder upper", QStringLiteral("SND"), false},
                    NameCase{"sound folder mixed", QStringLiteral("sNd"), false},
                    NameCase{"255 bytes", QString(255, u'a'), true},
                    NameCase{"256 bytes", QString(256, u'a'), false},
                    NameCase{"254 bytes of æ", QString(127, u'æ'), true},
                    NameCase{"256 bytes of æ", QString(128, u'æ'), false}));
