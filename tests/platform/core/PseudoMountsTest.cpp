// Which folders lie in a pseudo file system, decided by the nearest mount
// point at or above each: a real file system mounted inside a pseudo one
// is searched, and a pseudo one inside a real one is not.
#include "platform/core/PseudoMounts.h"

#include <gtest/gtest.h>

namespace {

// One machine's mount table: devtmpfs on /dev with tmpfs on /dev/shm inside,
// proc with binfmt_misc inside, sysfs with cgroup2 inside, tmpfs on /run and
// a run user's tmpfs inside it, and proc mounted over by tmpfs at one place.
constexpr const char* MountTable = "20 1 8:1 / / rw - ext4 /dev/vda rw\n"
                                   "21 20 0:5 / /dev rw - devtmpfs udev rw\n"
                                   "22 21 0:23 / /dev/shm rw - tmpfs tmpfs rw\n"
                                   "23 21 0:24 / /dev/pts rw - devpts devpts rw\n"
                                   "24 20 0:21 / /proc rw - proc proc rw\n"
                                   "25 24 0:30 / /proc/sys/fs/binfmt_misc rw - binfmt_misc binfmt_misc rw\n"
                                   "26 20 0:22 / /sys rw - sysfs sysfs rw\n"
                                   "27 26 0:25 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                                   "28 20 0:26 / /run rw - tmpfs tmpfs rw\n"
                                   "29 28 0:27 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                                   "30 20 0:40 / /mnt/over rw - proc proc rw\n"
                                   "31 30 0:41 / /mnt/over rw - tmpfs tmpfs rw\n";

struct CoverCase {
    const char* name;
    const char* folder;
    bool covered;
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class PseudoMountCover : public ::testing::TestWithParam<CoverCase> {};

TEST_P(PseudoMountCover, TheNearestMountPointDecides)
{
    const CoverCase& c = GetParam();
    EXPECT_EQ(core::PseudoMounts::parse(MountTable).covers(c.folder), c.covered) << c.folder;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PseudoMountCover,
    ::testing::Values(CoverCase{"Root", "/", false}, CoverCase{"HomeOnRoot", "/home/me/work", false},
                      CoverCase{"Devtmpfs", "/dev", true}, CoverCase{"InsideDevtmpfs", "/dev/block", true},
                      CoverCase{"TmpfsInsideDevtmpfs", "/dev/shm", false},
                      CoverCase{"BelowTmpfsInsideDevtmpfs", "/dev/shm/work/deep", false},
                      CoverCase{"DevptsInsideDevtmpfs", "/dev/pts", true}, CoverCase{"InsideProc", "/proc/1/fd", true},
                      CoverCase{"PseudoInsideProc", "/proc/sys/fs/binfmt_misc", true},
                      CoverCase{"CgroupInsideSysfs", "/sys/fs/cgroup/user.slice", true},
                      CoverCase{"TmpfsOnRoot", "/run/lock", false},
                      CoverCase{"TmpfsInsideTmpfs", "/run/user/1000/doc", false},
                      CoverCase{"TmpfsMountedOverProc", "/mnt/over/x", false},
                      CoverCase{"NameStartingLikeAMount", "/devices/x", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PseudoMounts, ListOnlyThePseudoMountPointsAsTheyShowNow)
{
    EXPECT_EQ(
        core::PseudoMounts::parse(MountTable).mountPoints(),
        (std::set<std::string>{"/dev", "/dev/pts", "/proc", "/proc/sys/fs/binfmt_misc", "/sys", "/sys/fs/cgroup"}));
}

}  // namespace
