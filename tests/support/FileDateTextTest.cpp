#include "FileDateText.h"

#include "ZoneGuard.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

using fshelp::FileDateText;

int64_t utc(int year, int month, int day, int hour, int minute, int second)
{
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return static_cast<int64_t>(timegm(&t));
}

// The 17 bytes written, with the canary byte after them.
std::string written(FileDateText& text, int64_t t)
{
    char buffer[20];
    std::memset(buffer, '#', sizeof buffer);
    text.write(t, buffer);
    return std::string(buffer, 18);
}

TEST(FileDateText, LocalTimeAndQuestionMarksTable)
{
    ZoneGuard zone("JST-9");
    const std::string unknown = std::string(17, '?') + "#";
    const struct {
        int64_t t;
        std::string bytes;
    } cases[] = {
        {utc(1997, 3, 7, 0, 5, 30), std::string("1997/03/07 09:05\0#", 18)},   // 09:05:30 local
        {utc(1999, 12, 31, 15, 0, 0), std::string("2000/01/01 00:00\0#", 18)},
        {1, std::string("1970/01/01 09:00\0#", 18)},
        {INT32_MAX, std::string("2038/01/19 12:14\0#", 18)},
        {0, unknown},
        {-1, unknown},
        {utc(1965, 6, 1, 12, 0, 0), unknown},
        {int64_t(INT32_MAX) + 1, unknown},
        {utc(2100, 1, 1, 0, 0, 0), unknown},
    };
    for (const auto& c : cases) {
        FileDateText text;
        EXPECT_EQ(written(text, c.t), c.bytes) << c.t;
    }
}

TEST(FileDateText, ConsecutiveEntriesAcrossDaysAndClockChanges)
{
    // US Eastern: clocks went forward at 02:00 local on 2021-03-14.
    ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
    FileDateText text;   // one object, as an enumeration uses it
    const struct {
        int64_t t;
        const char* local;
    } sequence[] = {
        {utc(2021, 3, 13, 15, 0, 0), "2021/03/13 10:00"},
        {utc(2021, 3, 14, 4, 59, 59), "2021/03/13 23:59"},
        {utc(2021, 3, 14, 5, 0, 0), "2021/03/14 00:00"},
        {utc(2021, 3, 14, 6, 30, 0), "2021/03/14 01:30"},
        {utc(2021, 3, 14, 7, 30, 0), "2021/03/14 03:30"},
        {utc(2021, 3, 14, 3, 0, 0), "2021/03/13 22:00"},
        {utc(2021, 3, 15, 3, 59, 0), "2021/03/14 23:59"},
        {utc(2021, 3, 15, 4, 0, 0), "2021/03/15 00:00"},
        {utc(2021, 3, 15, 14, 7, 0), "2021/03/15 10:07"},
        {0, nullptr},
        {utc(2021, 3, 15, 14, 8, 0), "2021/03/15 10:08"},
    };
    for (const auto& s : sequence) {
        const std::string bytes = written(text, s.t);
        const std::string expected = s.local ? std::string(s.local) + std::string("\0#", 2) : std::string(17, '?') + "#";
        EXPECT_EQ(bytes, expected) << s.t;
    }
}

}  // namespace
