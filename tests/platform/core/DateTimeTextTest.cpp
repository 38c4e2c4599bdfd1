/*
 * Checks the text made from a Unix time in a zone nine hours ahead of UTC; the fixture sets TZ
 * before each test and restores it afterwards.
 */
#include "platform/core/DateTimeText.h"

#include "tests/testkit/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Local time: the test pins the zone so the texts are known.
class DateTimeTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.set("TZ", "Asia/Tokyo");
        tzset();
    }
    void TearDown() override
    {
        env.restore();
        // Without this the C library could keep the pinned zone for later tests in this process.
        tzset();
    }
    testkit::ScopedEnvironment env;
};

TEST_F(DateTimeTextTest, IsYearMonthDayAndTimeInLocalTime)
{
    EXPECT_EQ(core::dateTimeText(894166496), QStringLiteral("1998/05/03 12:34:56"));   // 03:34:56 UTC
    EXPECT_EQ(core::dateTimeText(0), QStringLiteral("1970/01/01 09:00:00"));
    EXPECT_EQ(core::dateTimeText(-157766400), QStringLiteral("1965/01/01 09:00:00"));
}

}  // namespace
