/*
 * Checks how byte counts become the texts of the system-information window. Drive figures and
 * memory figures follow different rules: drives are counted in units of 1,000,000 bytes and cut to
 * two decimals, memory in units of 1024 bytes, rounded and grouped by commas. A drive without
 * figures gets a row of fixed texts instead.
 */
#include "app/tools/sysinfo/SysInfoTexts.h"

#include <gtest/gtest.h>

namespace {

using namespace sysinfo;

TEST(SysInfoTexts, DriveRowMegabytes)
{
    const struct {
        uint64_t total, free;
        const char *totalText, *usedText, *freeText;
    } cases[] = {
        {1024000000, 0, "1024", "1024", "0"},              // whole: no point
        {1457664, 1457664, "1.45", "0", "1.45"},           // two digits behind the point
        {2146959360, 1000000, "2146.95", "2145.95", "1"},
        {4294967296, 4294967296, "4294.96", "0", "4294.96"},   // past 32 bits
        {500000, 0, "0.5", "0.5", "0"},                    // below 1 MB: a zero before the point
        {20000000000000, 0, "20000000", "20000000", "0"},   // never an exponent
    };
    for (const auto& c : cases) {
        // DiskSpace takes the free bytes before the total, the reverse of the table's order.
        const DriveRow row = driveRow(QStringLiteral("c: [HOME]"), core::DiskSpace{c.free, c.total, 4096});
        EXPECT_EQ(row.name, QStringLiteral("c: [HOME]"));
        EXPECT_EQ(row.total, QString::fromLatin1(c.totalText)) << c.total;
        EXPECT_EQ(row.used, QString::fromLatin1(c.usedText)) << c.total;
        EXPECT_EQ(row.free, QString::fromLatin1(c.freeText)) << c.total;
    }
}

// The drive's own name gives way to the "no disk" text too, so the row no longer tells which
// letter it stands for.
TEST(SysInfoTexts, DriveNotReady)
{
    const DriveRow row = driveRow(QStringLiteral("a: <FD>"), std::nullopt);
    EXPECT_EQ(row.name, QStringLiteral("ﾃﾞｨｽｸ無し"));
    EXPECT_EQ(row.total, QStringLiteral("***"));
    EXPECT_EQ(row.used, QStringLiteral("***"));
    EXPECT_EQ(row.free, QStringLiteral("***"));
}

TEST(SysInfoTexts, KilobytesRoundedWithGroups)
{
    // Halves round up: 511 bytes give 0 and 512 give 1. The largest value rounds up to 2^54 KB;
    // adding 512 before dividing would overflow 64 bits and give 0.
    const struct {
        uint64_t bytes;
        const char* text;
    } cases[] = {
        {33554432, "32,768KB"},
        {3221225472, "3,145,728KB"},
        {17179869184, "16,777,216KB"},   // 16 GiB: no 32-bit wrap
        {0, "0KB"},
        {511, "0KB"},
        {512, "1KB"},
        {1024 * 999, "999KB"},
        {1024 * 1000, "1,000KB"},
        {UINT64_MAX, "18,014,398,509,481,984KB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KilobyteWithCommas(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
    EXPECT_EQ(memoryLabel(3221225472), QStringLiteral("[RAM容量]    :3,145,728KB"));
}

}  // namespace
