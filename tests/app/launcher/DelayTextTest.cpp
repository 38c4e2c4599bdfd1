// The options dialog's seconds text.
#include "app/launcher/logic/DelayText.h"

#include "tests/testkit/PrintableText.h"

#include <gtest/gtest.h>

namespace {

// Checks both directions between the stored milliseconds and the seconds a user reads and types.
// The two do not round alike: showing cuts 7500 down to 7, while reading rounds to the nearest
// second with halves going to the even one.
TEST(DelayText, ShownAsWholeSecondsWithTheBlankOfANumber)
{
    EXPECT_EQ(delaytext::secondsText(20000), QStringLiteral(" 20"));
    EXPECT_EQ(delaytext::secondsText(7500), QStringLiteral(" 7"));
    EXPECT_EQ(delaytext::secondsText(65000), QStringLiteral(" 65"));
}

// An empty delay means the text is refused, which is not the same as 0, a valid delay.
struct TakeCase {
    const char* text;
    std::optional<int> delay;
};
void PrintTo(const TakeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DelayTextTaken : public ::testing::TestWithParam<TakeCase> {};

TEST_P(DelayTextTaken, RoundedHalvesToEvenAndCappedAt65Seconds)
{
    EXPECT_EQ(delaytext::delayFromSeconds(QString::fromUtf8(GetParam().text)), GetParam().delay) << GetParam().text;
}

// 2.5 goes down to 2 and 3.5 up to 4, both even. 1e9 seconds would overflow an int as
// milliseconds, so the cap has to come before the conversion. -0.4 would round to zero but is
// still refused, so the sign counts before rounding. Blanks inside a number are dropped: " 1 0 "
// is 10.
INSTANTIATE_TEST_SUITE_P(Table, DelayTextTaken,
                         ::testing::Values(TakeCase{" 20", 20000}, TakeCase{"7", 7000}, TakeCase{"2.5", 2000},
                                           TakeCase{"3.5", 4000}, TakeCase{"65", 65000}, TakeCase{"90", 65000},
                                           TakeCase{"65.4", 65000}, TakeCase{"0", 0}, TakeCase{" 1 0 ", 10000},
                                           TakeCase{"1e9", 65000}, TakeCase{"", std::nullopt},
                                           TakeCase{"abc", std::nullopt}, TakeCase{"12秒", std::nullopt},
                                           TakeCase{"-3", std::nullopt}, TakeCase{"-0.4", std::nullopt}),
                         [](const auto& info) { return "Seconds" + testkit::nameFrom(info.param.text); });

}  // namespace
