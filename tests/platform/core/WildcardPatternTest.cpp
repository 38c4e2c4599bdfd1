#include "platform/core/FileService.h"
#include "platform/core/WildcardPattern.h"

#include "tests/testkit/PrintableText.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace core;

namespace {

struct MatchCase {
    const char* mask;
    const char* name;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << testkit::printable(c.mask) << " on " << testkit::printable(c.name);
}

class Wildcard : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Wildcard, MatchesAsWindowsDoes)
{
    const MatchCase& c = GetParam();
    EXPECT_EQ(wildcardMatch(QString::fromUtf8(c.mask), QString::fromUtf8(c.name)), c.matches)
        << "mask " << c.mask << " name " << c.name;
    EXPECT_EQ(WildcardPattern(QString::fromUtf8(c.mask)).matches(std::string_view(c.name)), c.matches)
        << "mask " << c.mask << " name " << c.name;
}

const MatchCase matchCases[] = {
    {"*", "README", true},
    {"*.*", "README", true},               // also names without a dot
    {"*.*", "a.b.c", true},
    {"*.*", ".hidden", true},
    {"*.txt", "a.txt", true},
    {"*.txt", "A.TXT", true},              // letters without case
    {"*.TXT", "a.txt", true},
    {"*.txt", "a.txt.bak", false},
    {"*.txt", "a.b.txt", true},
    {"*.txt", "txt", false},
    {"*.txt", ".txt", true},
    {"a*", "abc", true},
    {"a*", "bac", false},
    {"*b*", "abc", true},
    {"?", "a", true},
    {"?", "ab", false},
    {"??", "a", true},                     // "?" also matches nothing at the end
    {"a??", "a", true},
    {"a??", "abcd", false},
    {"???.txt", "ab.txt", true},           // ... and before a dot
    {"???.txt", "abcd.txt", false},
    {"a?c", "a.c", false},                 // "?" never matches a dot
    {"a?c", "abc", true},
    {"*.", "README", true},                // names without a dot
    {"*.", "a.txt", false},
    {"readme.*", "readme", true},          // dot before "*" matches the end
    {"readme.*", "readme.md", true},
    {"readme.*", "readmex", false},
    {"a.?", "a", true},
    {"*.b*", "a.txt.bak", true},
    {"x", "X", true},
    {"ä*", "Ärger", true},                 // Unicode case folding
    {"*.ｔｘｔ", "a.ＴＸＴ", true},
    {"abc", "abc", true},
    {"abc", "abcd", false},
    {"日本*", "日本語.txt", true},
};
INSTANTIATE_TEST_SUITE_P(Table, Wildcard, ::testing::ValuesIn(matchCases));

TEST(WildcardPatternBytes, NameThatIsNotUtf8NeverMatchesUnlessAll)
{
    EXPECT_FALSE(WildcardPattern(QStringLiteral("*x")).matches(std::string_view("\xff" "x")));
    EXPECT_TRUE(WildcardPattern(QStringLiteral("*.*")).matchesAll());
}

}  // namespace
