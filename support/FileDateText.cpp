/*
 * Formats a file time as fixed-width text, calling localtime_r only when the time falls outside
 * the cached day. The cache is the date text together with the range of seconds it holds for, and
 * both must change together. Because write() updates them, one object must not be used from two
 * threads at once.
 */
#include "FileDateText.h"

#include <climits>
#include <cstring>
#include <ctime>

namespace fshelp {

static void twoDigits(char* out, int value)
{
    out[0] = static_cast<char>('0' + value / 10 % 10);
    out[1] = static_cast<char>('0' + value % 10);
}

void FileDateText::write(int64_t t, char* out)
{
    if (t <= 0 || t > INT32_MAX) {
        std::memset(out, '?', kBytes);
        return;
    }
    int hour, minute;
    // Within the cached day plain arithmetic is enough: 3725 seconds after midnight gives hour 1
    // and minute 62 % 60 = 2.
    if (t >= dayStart_ && t < dayEnd_) {
        const int64_t second = t - dayStart_;
        hour = static_cast<int>(second / 3600);
        minute = static_cast<int>(second / 60 % 60);
    } else {
        const time_t tt = static_cast<time_t>(t);
        struct tm local;
        if (!localtime_r(&tt, &local) || local.tm_year + 1900 > 9999) {
            // Returns before dayText_ is touched, so the cached day stays valid.
            std::memset(out, '?', kBytes);
            return;
        }
        hour = local.tm_hour;
        minute = local.tm_min;
        const int year = local.tm_year + 1900;
        twoDigits(dayText_, year / 100);
        twoDigits(dayText_ + 2, year % 100);
        dayText_[4] = '/';
        twoDigits(dayText_ + 5, local.tm_mon + 1);
        dayText_[7] = '/';
        twoDigits(dayText_ + 8, local.tm_mday);
        // Cache the day only when it runs 00:00:00 to 23:59:59 at one offset,
        // so a day with a clock change is converted entry by entry.
        const int64_t start = t - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
        const time_t first = static_cast<time_t>(start);
        const time_t last = static_cast<time_t>(start + 86399);
        struct tm a, b;
        if (localtime_r(&first, &a) && localtime_r(&last, &b) && a.tm_gmtoff == local.tm_gmtoff
            && b.tm_gmtoff == local.tm_gmtoff && a.tm_mday == local.tm_mday && b.tm_mday == local.tm_mday
            && a.tm_hour == 0 && a.tm_min == 0 && a.tm_sec == 0
            && b.tm_hour == 23 && b.tm_min == 59 && b.tm_sec == 59) {
            dayStart_ = start;
            dayEnd_ = start + 86400;
        } else {
            // dayText_ already holds the new day, so the old range must go; 1 to 0 is an empty
            // range that no time falls in.
            dayStart_ = 1;
            dayEnd_ = 0;
        }
    }
    std::memcpy(out, dayText_, 10);
    out[10] = ' ';
    twoDigits(out + 11, hour);
    out[13] = ':';
    twoDigits(out + 14, minute);
    out[16] = '\0';
}

}  // namespace fshelp
