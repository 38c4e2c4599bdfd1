// Tests that mount folders or mount over them. They run in a mount
// namespace of the test program's own (tavo_test's PRIVATE_MOUNTS), as root
// or, where the kernel allows user namespaces, as an ordinary user; what
// they mount goes with the program however it ends.
#include "platform/core/AttributeStore.h"
#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PrivateMounts.h"
#include "tests/testkit/SwappedLink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Mount = testkit::DriveFixture::Mount;

std::string mountTable(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/mountinfo");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DriveFixtureMounts, StayInsideTheTestProgram)
{
    testkit::DriveFixture drives{QStringLiteral("C")};
    const std::string point = drives.mountAt(QStringLiteral("C:\\mnt"), Mount::OtherFileSystem);
    if (point.empty())
        GTEST_SKIP() << "this machine refuses to mount: " << testkit::privateMountsProblem();
    EXPECT_THAT(mountTable(::getpid()), testing::HasSubstr(point));
    EXPECT_THAT(mountTable(::getppid()), testing::Not(testing::HasSubstr(point)));
}

// A disk or share mounted inside the tree: another file system, or
// another mount of the same one (one device: only the mount id tells).
class MountedInside : public ::testing::TestWithParam<Mount> {
protected:
    MountedInside()
    {
        drives.build({QStringLiteral("C:\\top\\a.txt=a"), QStringLiteral("C:\\top\\sub\\b.txt=b"),
                      QStringLiteral("C:\\top\\sub\\deep\\c.txt=c")});
    }
    testkit::DriveFixture drives{QStringLiteral("C")};
    QStringList full, rel;
};

TEST_P(MountedInside, AWalkThatStopsAtMountPointsNeverGoesBelowOneWhileOtherWalksGoThrough)
{
    const QString mnt = QStringLiteral("C:\\top\\sub\\mnt");
    if (drives.mountAt(mnt, GetParam()).empty())
        GTEST_SKIP() << "this machine refuses to mount";
    drives.build({QStringLiteral("C:\\top\\sub\\mnt\\m.txt=m"), QStringLiteral("C:\\top\\sub\\mnt\\inner\\i.txt=i")});
    struct stat holder {
    }, mounted{};
    ASSERT_EQ(::stat(drives.native(QStringLiteral("C:\\top\\sub")).c_str(), &holder), 0);
    ASSERT_EQ(::stat(drives.native(mnt).c_str(), &mounted), 0);
    ASSERT_EQ(holder.st_dev == mounted.st_dev, GetParam() == Mount::SameFileSystem);

    core::FolderWalk through(QStringLiteral("C:\\top"));
    EXPECT_EQ(through.list(QStringLiteral("top"), full, rel), 5);
    EXPECT_NE(through.open(QStringLiteral("C:\\top\\sub\\mnt\\inner")), nullptr);

    core::FolderWalk deleting(QStringLiteral("C:\\top"));
    deleting.stopAtMountPoints();
    EXPECT_EQ(deleting.list(QStringLiteral("top"), full, rel), 4);
    EXPECT_EQ(full.last(), mnt);
    EXPECT_NE(deleting.open(QStringLiteral("C:\\top\\sub\\deep")), nullptr);
    for (const QString& path : {mnt, mnt + QStringLiteral("\\inner")}) {
        core::Error err;
        EXPECT_EQ(deleting.open(path, &err), nullptr) << path.toStdString();
        EXPECT_TRUE(core::isMountPoint(err));
        EXPECT_EQ(err.path, mnt);
    }

    // A mount point as the top itself, by its path or within its open parent.
    core::FolderWalk byPath(mnt);
    core::FolderWalk within(core::Folder::open(QStringLiteral("C:\\top\\sub"), false), "mnt");
    for (core::FolderWalk* walk : {&byPath, &within}) {
        walk->stopAtMountPoints();
        core::Error err;
        EXPECT_EQ(walk->open(mnt + QStringLiteral("\\inner"), &err), nullptr);
        EXPECT_TRUE(core::isMountPoint(err));
        EXPECT_EQ(err.path, mnt);
    }
    EXPECT_EQ(drives.read(QStringLiteral("C:\\top\\sub\\mnt\\inner\\i.txt")), "i");

    // The open folder tells it itself, opened by its path or in its parent.
    const auto sub = core::Folder::open(QStringLiteral("C:\\top\\sub"), false);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isMountPoint());
    EXPECT_FALSE(sub->openSub("deep")->isMountPoint());
    EXPECT_TRUE(sub->openSub("mnt")->isMountPoint());
    EXPECT_TRUE(core::Folder::open(mnt, false)->isMountPoint());
    EXPECT_TRUE(core::Folder::openForRenames(mnt)->isMountPoint());
    EXPECT_FALSE(core::Folder::openForRenames(mnt + QStringLiteral("\\inner"))->isMountPoint());
}

INSTANTIATE_TEST_SUITE_P(Mounts, MountedInside, ::testing::Values(Mount::OtherFileSystem, Mount::SameFileSystem),
                         [](const auto& info) { return std::string(testkit::nameOf(info.param)); });

// Without /proc the C library cannot change a mode without following the
// name: the change is refused rather than made through the name.
class AttributeTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
};

TEST_F(AttributeTest, WithoutProcReadOnlyStaysRatherThanAModeChangeThatFollowsLinks)
{
    drives.build({"C:\\f=x"});
    const std::string native = drives.native("C:\\f");
    ASSERT_EQ(::chmod(native.c_str(), 0444), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // /proc goes in a namespace of the child's own, so that the other
        // tests keep it. 2: no mount name space of its own here; the test
        // is skipped.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
            ::_exit(2);
        ::_exit(core::setAttributes(QStringLiteral("C:\\f"), core::AttrArchive) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "no mount name space of its own";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testkit::marksOf(native).mode, 0444u);
}

// Between two file systems the first try of a move between letters fails as
// the kernel says (EXDEV) and leaves both sides as they were, so that the
// move goes on by copying.
TEST(RenameAcrossDrives, BetweenTwoFileSystemsFailsAndLeavesBothSides)
{
    testkit::DriveFixture drives{QStringLiteral("CD")};
    drives.build({QStringLiteral("C:\\b=B"), QStringLiteral("D:\\")});
    if (drives.mountAt(QStringLiteral("D:\\other"), Mount::OtherFileSystem).empty())
        GTEST_SKIP() << "this machine refuses to mount: " << testkit::privateMountsProblem();
    core::Error err;
    EXPECT_FALSE(core::renameAcrossDrives(QStringLiteral("C:\\b"), QStringLiteral("D:\\other\\b"), &err));
    EXPECT_EQ(err.code, core::FsError::Io);
    EXPECT_EQ(err.sysErrno, EXDEV);
    EXPECT_EQ(drives.read("C:\\b"), "B");
    EXPECT_FALSE(drives.exists("D:\\other\\b"));
}

}  // namespace
