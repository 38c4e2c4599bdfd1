// The drive fixture mounts nothing in a test program that shares the
// machine's mount namespace: such a test fails instead.
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ownMountTable()
{
    std::ifstream in("/proc/self/mountinfo");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DriveFixtureOutsideAPrivateNamespace, MountsNothingAndFailsTheTest)
{
    using Mount = testkit::DriveFixture::Mount;
    testkit::DriveFixture drives{QStringLiteral("CA")};
    const std::string before = ownMountTable();
    for (const Mount kind : {Mount::OtherFileSystem, Mount::SameFileSystem}) {
        std::string point = "unset";
        EXPECT_NONFATAL_FAILURE(point = drives.mountAt(QStringLiteral("C:\\mnt"), kind), "PRIVATE_MOUNTS");
        EXPECT_EQ(point, "");
    }
    std::string disk = "unset";
    EXPECT_NONFATAL_FAILURE(disk = drives.swapSmallDisk(u'A', 100000), "PRIVATE_MOUNTS");
    EXPECT_EQ(disk, "");
    EXPECT_EQ(ownMountTable(), before);
}

}  // namespace
