/*
 * Checks ListTextLess, the order of top-list lines, on pairs that must sort one way and not the
 * other. It also checks SortedInsertIndex, the place where a line goes in a list that is already
 * sorted.
 */
#include "platform/ListOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

struct OrderCase {
    const char* name;
    QString before;
    QString after;
};

void PrintTo(const OrderCase& c, std::ostream* out) {
    *out << c.name;
}

class ListOrderPairs : public testing::TestWithParam<OrderCase> {};

TEST_P(ListOrderPairs, sortInThisOrder) {
    // Both directions are checked, so a pair that compares equal fails as well.
    EXPECT_TRUE(ListTextLess(GetParam().before, GetParam().after));
    EXPECT_FALSE(ListTextLess(GetParam().after, GetParam().before));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ListOrderPairs,
    testing::Values(OrderCase{"empty first", "", " "}, OrderCase{"blank before digit", " 9", "0"},
                    OrderCase{"digit before letter", "9", "A"},
                    OrderCase{"letters ignore case", "apple", "BANANA"},
                    OrderCase{"points then grade", "0037   0200     Zoe", "0037   0300     Anna"},
                    OrderCase{"fewer points first", "0009   0400     X", "0010   0002     A"}),
    [](const auto& info) {
        std::string name = info.param.name;
        // Spaces become underscores, since parameter names in Google Test may hold only letters,
        // digits and underscores.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ListOrder, namesEqualButForCaseKeepTheOrderTheyCameIn) {
    QStringList lines;
    for (const QString& line :
         {QStringLiteral("anna"), QStringLiteral("Bo"), QStringLiteral("ANNA")})
        lines.insert(SortedInsertIndex(lines, line), line);
    // "ANNA" compares equal to "anna" and goes after it, so the index lies past any equal lines.
    EXPECT_EQ(lines, (QStringList{"anna", "ANNA", "Bo"}));
}
