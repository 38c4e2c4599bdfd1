#pragma once
// The 17-byte date text of a listed file.
#include <cstdint>

namespace fshelp {

class FileDateText {
public:
    static constexpr int kBytes = 17;

    // Writes exactly 17 bytes: "YYYY/MM/DD hh:mm" in local time and a NUL,
    // or 17 "?" (no NUL) for a time of zero, before 1970 or beyond the
    // signed 32-bit second count.
    void write(int64_t secondsSince1970, char* out);

private:
    // Consecutive files mostly share their day: the local day of the last
    // conversion, valid while its UTC offset holds over the whole day.
    int64_t dayStart_ = 1;
    int64_t dayEnd_ = 0;
    char dayText_[10] = {};
};

}  // namespace fshelp
