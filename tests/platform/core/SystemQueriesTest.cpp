/*
 * Checks the answers given to programs that ask about processor, system version, memory and
 * Windows folder, here worked out from Linux sources. The parsing functions take their text as
 * arguments, so the tables can feed them machines and kernels other than the one running the
 * tests. The functions without arguments read the live system, and for them mostly ranges are
 * checked. The Windows folder comes from an environment variable holding a native path, which is
 * turned back into a drive path.
 */
#include "platform/core/SystemQueries.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ProcessorType, IntelFamiliesAndOtherMachines)
{
    // The "cpu family" line decides where there is one, and families above 5 are still reported as
    // 586. Without it the machine name decides; machines that are not Intel-compatible give 0.
    const struct {
        const char* machine;
        const char* cpuInfo;
        int32_t type;
    } cases[] = {
        {"x86_64", "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n", 586},
        {"x86_64", "processor\t: 0\ncpu family\t: 25\n", 586},
        {"i686", "cpu family\t: 5\n", 586},
        {"i486", "cpu family\t: 4\n", 486},
        {"i386", "cpu family\t: 3\n", 386},
        {"i386", "", 386},
        {"x86_64", "", 586},   // no cpuinfo at all (some containers)
        {"aarch64", "processor\t: 0\nCPU implementer\t: 0x41\n", 0},
        {"riscv64", "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorTypeFrom(QString::fromLatin1(c.machine), QString::fromLatin1(c.cpuInfo)), c.type)
            << c.machine << " / " << c.cpuInfo;
}

TEST(OSVersionText, MajorPointMinorFromTheRelease)
{
    // Only the first two numbers count. A missing minor becomes 0, so "6" gives "6.0", and text
    // without a leading number gives "0.0".
    const struct {
        const char* release;
        const char* text;
    } cases[] = {
        {"6.1.0-18-amd64", "6.1"}, {"5.15.0", "5.15"}, {"4.10", "4.10"}, {"6", "6.0"}, {"weird", "0.0"}, {"", "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OSVersionTextFrom(QString::fromLatin1(c.release)), QString::fromLatin1(c.text)) << c.release;
}

TEST(MemoryStatus, FromMeminfoIn64Bits)
{
    const auto s = MemoryStatusFromMeminfo(QStringLiteral("MemTotal:       16777216 kB\n"
                                                          "MemFree:         1000000 kB\n"
                                                          "MemAvailable:    4194304 kB\n"
                                                          "Buffers:          100000 kB\n"));
    ASSERT_TRUE(s);
    // 16777216 kB times 1024 is 2^34 bytes. With 4 of 16 GB available, 12 are in use, which is a
    // load of 75.
    EXPECT_EQ(s->totalBytes, uint64_t(16) << 30);   // beyond 32 bits
    EXPECT_EQ(s->availableBytes, uint64_t(4) << 30);
    EXPECT_EQ(MemoryLoadOf(*s), 75);

    // Kernels without MemAvailable: free + buffers + cached.
    const auto old = MemoryStatusFromMeminfo(QStringLiteral("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\n"
                                                            "Cached: 150 kB\n"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->availableBytes, 300u * 1024);
    EXPECT_EQ(MemoryLoadOf(*old), 70);

    EXPECT_FALSE(MemoryStatusFromMeminfo(QString()));
    // A total of zero gives a load of 0 instead of a division by zero.
    EXPECT_EQ(MemoryLoadOf({}), 0);
    EXPECT_EQ(MemoryLoadOf({3, 2}), 33);   // 33.3 rounds down
    EXPECT_EQ(MemoryLoadOf({3, 1}), 67);   // 66.7 rounds up
}

TEST(SystemQueries, LiveValuesAreSane)
{
    EXPECT_EQ(GetOSPlatformName(), QStringLiteral("WIN32_NT"));
    EXPECT_GT(GetTotalPhysMemory(), 0u);
    const int32_t load = GetMemoryLoad();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    EXPECT_TRUE(GetOSVersionText().contains(u'.'));
    const int32_t cpu = GetProcessorType();
    EXPECT_TRUE(cpu == 0 || cpu == 386 || cpu == 486 || cpu == 586) << cpu;
}

TEST(WindowsDirEnv, AProgramPathWithoutTrailingBackslash)
{
    testkit::DriveFixture drives(QStringLiteral("CD"));
    drives.build({QStringLiteral("D:\\WINDOWS\\Recent\\")});
    testkit::ScopedEnvironment env;
    env.set("TAVO_WINDIR", drives.root(QChar(u'D')) + "/WINDOWS");
    EXPECT_EQ(GetWindowsDir(), QStringLiteral("D:\\WINDOWS"));

    // A drive's root also loses its backslash: "C:", not "C:\", so callers can append "\" and a
    // name in both cases.
    env.set("TAVO_WINDIR", drives.root(QChar(u'C')));
    EXPECT_EQ(GetWindowsDir(), QStringLiteral("C:"));
}

}  // namespace
