/*
 * Checks which file patterns the list accepts: wildcards, blanks, Japanese text and an empty
 * pattern pass, while path separators, a double quote and control characters are refused.
 */
#include "app/main/logic/ListPatternRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RuleCase {
    const char* name;
    QString pattern;
    bool acceptable;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class ListPatternRuleTable : public ::testing::TestWithParam<RuleCase> {};

// A separator would let the pattern reach into another folder, so either kind of slash is enough
// to refuse it.
TEST_P(ListPatternRuleTable, NamesOnlyFilesOfTheFolderInHand)
{
    EXPECT_EQ(isAcceptableListPattern(GetParam().pattern), GetParam().acceptable);
}

// The empty row passes a null QString. The control characters are tried at the end and in the
// middle, and include 0x7F, which lies above the printable ASCII range.
INSTANTIATE_TEST_SUITE_P(
    ListPatternRule, ListPatternRuleTable,
    ::testing::Values(
        RuleCase{"AllFiles", QStringLiteral("*.*"), true}, RuleCase{"Extension", QStringLiteral("*.BMP"), true},
        RuleCase{"Question", QStringLiteral("a?c.*"), true}, RuleCase{"Japanese", QStringLiteral("資料*.txt"), true},
        RuleCase{"Blank", QStringLiteral("my file*"), true}, RuleCase{"Empty", QString(), true},
        RuleCase{"Backslash", QStringLiteral("sub\\*.*"), false}, RuleCase{"Parent", QStringLiteral("..\\*.*"), false},
        RuleCase{"Slash", QStringLiteral("sub/*.*"), false}, RuleCase{"Quote", QStringLiteral("\"*.*"), false},
        RuleCase{"LineFeed", QStringLiteral("*.*\n"), false},
        RuleCase{"CarriageReturn", QStringLiteral("*\r.*"), false}, RuleCase{"Tab", QStringLiteral("*\t"), false},
        RuleCase{"Delete", QStringLiteral("a\x7f"), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
