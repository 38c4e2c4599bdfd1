/*
 * Pins how byte counts become display text, as megabytes of 1,000,000 bytes and as thousands of
 * bytes with a file count. Megabytes go through seven digits and are then cut, not rounded, after
 * the second decimal, and the drive text adds only the unit. The folder total keeps up to fifteen
 * digits and does round.
 */
#include "app/shared/logic/SizeTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(MegabyteText, SevenDigitsCutAfterTheSecondDecimal)
{
    // 1457664 bytes are 1.457664 and read 1.45, where rounding would give 1.46. The cut leaves 999
    // bytes as 0.00, while an exact zero is plain 0.
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {123456789, "123.45"},
        {500000000, "500"},
        {1457664, "1.45"},
        {2146959360, "2146.95"},
        {4294967296, "4294.96"},
        {1024000000, "1024"},
        {0, "0"},
        {1500000, "1.5"},
        {1000000, "1"},
        {500000, "0.5"},          // below one megabyte: a zero before the point
        {123456, "0.12"},
        {999, "0.00"},
        {999999900000, "999999.9"},   // seven digits leave one decimal
        {999999999999, "1000000"},    // single precision rounds up
        {9999999000000, "9999999"},
        {10000000000000, "10000000"},          // from here on: whole megabytes
        {123456789012345678, "123456789012"},
        {UINT64_MAX, "18446744073709"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MegabyteText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(MegabyteText, DriveVolumeAddsMB)
{
    EXPECT_EQ(DriveVolumeText(123456789), QStringLiteral("123.45MB"));
    EXPECT_EQ(DriveVolumeText(500000000), QStringLiteral("500MB"));
    EXPECT_EQ(DriveVolumeText(0), QStringLiteral("0MB"));
    EXPECT_EQ(DriveVolumeText(5000000000000), QStringLiteral("5000000MB"));   // above 2 GB and 4 GB alike
}

TEST(FolderTotalText, ThousandsWithoutTrailingZeros)
{
    // 1234567890123456 has sixteen digits, so its thousands, 1234567890123.456, lose the last one
    // and end in .46. INT64_MAX fills its last place with a zero.
    const struct {
        int64_t total;
        int64_t count;
        const char16_t* text;
    } cases[] = {
        {1500, 2, u"1.5KB  (ﾌｧｲﾙ: 2 )"},
        {0, 0, u"0KB  (ﾌｧｲﾙ: 0 )"},
        {1000, 1, u"1KB  (ﾌｧｲﾙ: 1 )"},
        {1, 1, u"0.001KB  (ﾌｧｲﾙ: 1 )"},
        {123456789, 3, u"123456.789KB  (ﾌｧｲﾙ: 3 )"},
        {7294967295, 2, u"7294967.295KB  (ﾌｧｲﾙ: 2 )"},   // beyond 32 bits
        {999999999999999, 1, u"999999999999.999KB  (ﾌｧｲﾙ: 1 )"},   // fifteen digits exactly
        {1234567890123456, 1, u"1234567890123.46KB  (ﾌｧｲﾙ: 1 )"},   // rounded to fifteen
        {INT64_MAX, 100000, u"9223372036854780KB  (ﾌｧｲﾙ: 100000 )"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FolderTotalText(c.total, c.count), QString::fromUtf16(c.text)) << c.total;
}

}  // namespace
