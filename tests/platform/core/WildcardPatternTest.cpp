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
    {"*.*", "README", true},  // also names without a dot
    {"*.*", "a.b.c", true},
    {"*.*", ".hidden", true},
    {"*.txt", "a.txt", true},
    {"*.txt", "A.TXT", true},  // letters without case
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
    {"??", "a", true},  // "?" also matches nothing at the end
    {"a??", "a", true},
    {"a??", "abcd", false},
    {"???.txt", "ab.txt", true},  // ... and before a dot
    {"???.txt", "abcd.txt", false},
    {"a?c", "a.c", false},  // "?" never matches a dot
    {"a?c", "abc", true},
    {"*.", "README", true},  // names without a dot
    {"*.", "a.txt", false},
    {"readme.*", "readme", true},  // dot before "*" matches the end
    {"readme.*", "readme.md", true},
    {"readme.*", "readmex", false},
    {"a.?", "a", true},
    {"*.b*", "a.txt.bak", true},
    {"x", "X", true},
    {"ä*", "Ärger", true},  // Unicode case folding
    {"*.ｔｘｔ", "a.ＴＸＴ", true},
    {"abc", "abc", true},
    {"abc", "abcd", false},
    {"日本*", "日本語.txt", true},
    // Runs of stars are one star; a star before a dot still stops short of
    // the last dot.
    {"a***c", "abbbc", true},
    {"a***c", "abbbd", false},
    {"***.txt", "a.b.txt", true},
    {"***.txt", "a.txt.bak", false},
    {"**.", "README", true},
    {"**.", "a.b", true},  // the first star may eat the dot
    {"*?*?*", "a", true},
    {"*.*.*", "a.b", true},
    {"a*.b*.c", "ax.by.c", true},
    {"a*.b*.c", "ax.by.d", false},
};
INSTANTIATE_TEST_SUITE_P(Table, Wildcard, ::testing::ValuesIn(matchCases), [](const auto& info) {
    return testkit::nameFrom(info.param.mask) + "On" + testkit::nameFrom(info.param.name);
});

TEST(WildcardPatternBytes, NameThatIsNotUtf8NeverMatchesUnlessAll)
{
    EXPECT_FALSE(WildcardPattern(QStringLiteral("*x"))
                     .matches(std::string_view("\xff"
                                               "x")));
    EXPECT_TRUE(WildcardPattern(QStringLiteral("*.*")).matchesAll());
}

// A pattern of thousands of tokens over a long name: each token takes one
// pass over the name, so this ends at once instead of running for minutes.
TEST(WildcardPatternLength, LongPatternsOverLongNamesAreMatchedInOnePassPerToken)
{
    const std::string name = std::string(4000, 'a') + ".txt";
    QString stars(5000, u'*');
    EXPECT_TRUE(WildcardPattern(stars + QStringLiteral("a.txt")).matches(std::string_view(name)));
    EXPECT_FALSE(WildcardPattern(stars + QStringLiteral("b.txt")).matches(std::string_view(name)));

    QString mixed;
    for (int i = 0; i < 3000; ++i)
        mixed += QStringLiteral("*?");
    EXPECT_TRUE(WildcardPattern(mixed + QStringLiteral(".txt")).matches(std::string_view(name)));
    EXPECT_FALSE(WildcardPattern(mixed + QStringLiteral("b.txt")).matches(std::string_view(name)));
    // More "?" than the name has characters before its dot: "?" may match
    // nothing only at a dot or at the end, and here each is followed by a star.
    QString tooMany;
    for (int i = 0; i < 5000; ++i)
        tooMany += QStringLiteral("?*");
    EXPECT_TRUE(WildcardPattern(tooMany + QStringLiteral(".txt")).matches(std::string_view(name)));
}

}  // namespace
