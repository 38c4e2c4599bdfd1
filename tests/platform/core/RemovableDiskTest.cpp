// The real-disk fixture, and what FAT, exFAT and NTFS disks do through FUSE
// (so that later readers see what the copy engines and tools must live with).
#include "tests/testkit/RemovableDisk.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/core/OwnedFd.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PatternBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testkit::DiskKind;
using testkit::RemovableDisk;

constexpr QChar diskLetter = u'R';

// ---- the fixture ----

class RemovableDiskTest : public testing::TestWithParam<DiskKind> {};

TEST_P(RemovableDiskTest, MapsItsLetterAsRemovableAndGivesItBack)
{
    testkit::DriveFixture drives(QStringLiteral("CR"));
    const std::string fixedFolder = drives.root(diskLetter);
    {
        RemovableDisk disk(diskLetter, GetParam());
        TAVO_REQUIRE_DISK(disk);
        EXPECT_EQ(core::driveMap().driveType(diskLetter), core::DriveRemovable);
        EXPECT_EQ(core::driveMap().folder(diskLetter), disk.root());
        EXPECT_EQ(core::driveMap().label(diskLetter), QStringLiteral("TAVODISK"));
        EXPECT_TRUE(core::driveMap().isReady(diskLetter));
    }
    EXPECT_EQ(core::driveMap().driveType(diskLetter), core::DriveFixed);
    EXPECT_EQ(core::driveMap().folder(diskLetter), fixedFolder);
}

TEST_P(RemovableDiskTest, FileServiceWritesAndReadsBack)
{
    testkit::DriveFixture drives;
    RemovableDisk disk(diskLetter, GetParam());
    TAVO_REQUIRE_DISK(disk);
    const std::string bytes = testkit::patternBytes(300000, 7);
    core::Error err;
    ASSERT_TRUE(core::writeFileAtomically(QStringLiteral("R:\\note.txt"), bytes, &err)) << err.message().toStdString();
    EXPECT_EQ(core::readWholeFile(QStringLiteral("R:\\note.txt")), bytes);
    EXPECT_EQ(drives.names(QStringLiteral("R:\\")), std::vector<std::string>{"note.txt"});
}

// A file left open on the disk does not hold up the teardown: nothing of the
// disk is left, and no file-system program runs on.
TEST_P(RemovableDiskTest, TeardownEndsWithAFileLeftOpen)
{
    auto disk = std::make_unique<RemovableDisk>(diskLetter, GetParam());
    TAVO_REQUIRE_DISK(*disk);
    const fs::path root = disk->root();
    core::OwnedFd held(::open((root / "held.txt").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644));
    ASSERT_TRUE(held.isOpen());
    ASSERT_EQ(::write(held.fd(), "x", 1), 1);

    disk.reset();

    EXPECT_FALSE(fs::exists(root.parent_path())) << "image or mount point left in " << root.parent_path();
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a file-system program is left";
    EXPECT_EQ(errno, ECHILD);
}

// What the formatting program says about an image too small for its file system.
const char* tooSmallComplaint(DiskKind kind)
{
    switch (kind) {
    case DiskKind::Fat: return "too small";
    case DiskKind::ExFat: return "format fail";
    case DiskKind::Ntfs: return "too small";
    }
    return "";
}

// Only an unusable /dev/fuse skips; any other failure fails the test, and
// says why in the program's own words.
TEST_P(RemovableDiskTest, TellsAFailureWithTheProgramsOutput)
{
    testkit::DriveFixture drives;
    RemovableDisk disk(diskLetter, GetParam(), 4096);
    if (disk.skippable())
        GTEST_SKIP() << disk.why();
    EXPECT_FALSE(disk.mounted());
    EXPECT_THAT(disk.why(), testing::HasSubstr(tooSmallComplaint(GetParam())));
    EXPECT_FALSE(core::driveMap().find(diskLetter));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovableDiskTest, testing::ValuesIn(testkit::allDiskKinds()),
                         testkit::DiskKindTestName());

TEST(RemovableDiskFixtureTest, UnmapsALetterThatWasFree)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    {
        RemovableDisk disk(diskLetter, DiskKind::Fat);
        TAVO_REQUIRE_DISK(disk);
        EXPECT_TRUE(core::driveMap().find(diskLetter));
    }
    EXPECT_FALSE(core::driveMap().find(diskLetter));
    EXPECT_TRUE(core::driveMap().find(u'C'));
}

std::string mountTable(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/mountinfo");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(RemovableDiskFixtureTest, MountsOnlyInsideTheTestProgram)
{
    testkit::DriveFixture drives;
    RemovableDisk disk(diskLetter, DiskKind::Fat);
    TAVO_REQUIRE_DISK(disk);
    EXPECT_THAT(mountTable(::getpid()), testing::HasSubstr(disk.root()));
    EXPECT_THAT(mountTable(::getppid()), testing::Not(testing::HasSubstr(disk.root())));
}

// ---- what the drives do ----

struct DriveTraits {
    DiskKind kind;
    bool hardLinks;
    bool foldsCase;  // names differing only in case are one name
    int chmodErrno;  // 0: a read-only mode is accepted but not kept
};

std::ostream& operator<<(std::ostream& out, const DriveTraits& traits) { return out << traits.kind; }

const DriveTraits driveTraits[] = {
    {DiskKind::Fat, false, true, ENOSYS},
    {DiskKind::ExFat, false, true, 0},
    {DiskKind::Ntfs, true, false, 0},
};

class RemovableDriveTraitsTest : public testing::TestWithParam<DriveTraits> {
protected:
    void SetUp() override { disk_ = std::make_unique<RemovableDisk>(diskLetter, GetParam().kind); }
    std::string path(const char* name) const { return disk_->root() + "/" + name; }
    // A new file; false when it exists (or cannot be made).
    bool create(const char* name) const
    {
        core::OwnedFd fd(::open(path(name).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644));
        return fd.isOpen();
    }
    testkit::DriveFixture drives_;
    std::unique_ptr<RemovableDisk> disk_;
};

TEST_P(RemovableDriveTraitsTest, RefusesRenameWithoutReplace)
{
    TAVO_REQUIRE_DISK(*disk_);
    ASSERT_TRUE(create("a"));
    errno = 0;
    EXPECT_EQ(::renameat2(AT_FDCWD, path("a").c_str(), AT_FDCWD, path("b").c_str(), RENAME_NOREPLACE), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(fs::exists(path("a")));
}

TEST_P(RemovableDriveTraitsTest, HardLinksAsTheDriveAllows)
{
    TAVO_REQUIRE_DISK(*disk_);
    ASSERT_TRUE(create("a"));
    errno = 0;
    const int linked = ::link(path("a").c_str(), path("b").c_str());
    if (GetParam().hardLinks) {
        EXPECT_EQ(linked, 0) << std::strerror(errno);
    } else {
        EXPECT_EQ(linked, -1);
        EXPECT_EQ(errno, EPERM);
    }
    EXPECT_EQ(fs::exists(path("b")), GetParam().hardLinks);
}

TEST_P(RemovableDriveTraitsTest, RefusesUnnamedFiles)
{
    TAVO_REQUIRE_DISK(*disk_);
    errno = 0;
    core::OwnedFd unnamed(::open(disk_->root().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
    EXPECT_FALSE(unnamed.isOpen());
    EXPECT_EQ(errno, EOPNOTSUPP);
}

TEST_P(RemovableDriveTraitsTest, NamesDifferingInCaseAsTheDriveKeepsThem)
{
    TAVO_REQUIRE_DISK(*disk_);
    ASSERT_TRUE(create("Case.txt"));
    EXPECT_EQ(create("CASE.TXT"), !GetParam().foldsCase);
    EXPECT_EQ(drives_.names(QStringLiteral("R:\\")).size(), GetParam().foldsCase ? 1u : 2u);
}

TEST_P(RemovableDriveTraitsTest, ReadOnlyModeDoesNotTake)
{
    TAVO_REQUIRE_DISK(*disk_);
    ASSERT_TRUE(create("a"));
    errno = 0;
    const int changed = ::chmod(path("a").c_str(), 0444);
    if (GetParam().chmodErrno == 0) {
        EXPECT_EQ(changed, 0) << std::strerror(errno);
    } else {
        EXPECT_EQ(changed, -1);
        EXPECT_EQ(errno, GetParam().chmodErrno);
    }
    struct stat st {};
    ASSERT_EQ(::stat(path("a").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0200, 0u) << "the owner's write bit went";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovableDriveTraitsTest, testing::ValuesIn(driveTraits),
                         [](const testing::TestParamInfo<DriveTraits>& info) {
                             return testkit::diskKindName(info.param.kind);
                         });

// ---- loop devices left by killed runs ----

struct LeftLoop {
    const char* name;
    bool fixtureName;  // named as the fixture names its images
    bool ownerGone;    // named after a process that has ended, else after this one
    bool deleted;      // the image deleted while attached
    bool detached;
};

std::ostream& operator<<(std::ostream& out, const LeftLoop& left) { return out << left.name; }

const LeftLoop leftLoops[] = {
    {"OwnerGone", true, true, false, true},
    {"ImageDeleted", true, false, true, true},
    {"OwnerRunning", true, false, false, false},
    {"AnotherImageOfAGoneProcess", false, true, false, false},
    {"AnotherImageDeleted", false, true, true, false},
};

pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// What /sys says of a loop device ("loopN"): "backing_file", "autoclear";
// empty when the device has no backing file.
std::string loopAttribute(const std::string& device, const char* name)
{
    std::ifstream in("/sys/block/" + device + "/loop/" + name);
    std::string line;
    std::getline(in, line);
    return line;
}

// An image attached to a loop device the way losetup leaves one: without
// clearing itself. Detached at the end, while it is still this image's.
class LeftLoopDevice {
public:
    explicit LeftLoopDevice(const std::string& image) : image_(image)
    {
        std::FILE* out = ::popen(("losetup --find --show " + image).c_str(), "r");
        if (!out)
            return;
        char line[64] = {};
        if (std::fgets(line, sizeof line, out))
            device_ = fs::path(std::string(line, std::strcspn(line, "\n"))).filename().string();
        ::pclose(out);
    }
    ~LeftLoopDevice()
    {
        if (attached())
            std::system(("losetup --detach /dev/" + device_).c_str());
    }
    const std::string& device() const { return device_; }
    bool attached() const { return !device_.empty() && loopAttribute(device_, "backing_file").starts_with(image_); }
    // Attached and left alone. A detach while another program has the
    // device open (another test program's sweep, looking at it) only marks
    // it to clear itself when the last holder closes it.
    bool leftAlone() const { return attached() && loopAttribute(device_, "autoclear") == "0"; }

private:
    std::string image_;
    std::string device_;
};

class StaleLoopTest : public testing::TestWithParam<LeftLoop> {};

TEST_P(StaleLoopTest, DetachesOnlyTheTestsOwnLeftovers)
{
    if (::access("/dev/loop-control", R_OK | W_OK) != 0)
        GTEST_SKIP() << "attaching a loop device needs root";
    testkit::DriveFixture drives;
    const LeftLoop& leftover = GetParam();
    const std::string pid = std::to_string(leftover.ownerGone ? endedProcess() : ::getpid());
    const std::string name = leftover.fixtureName ? "tavo-test-disk-" + pid + "-9000.img" : "disk-" + pid + "-9000.img";
    const std::string image = drives.scratch() + "/" + name;
    std::ofstream(image).close();
    fs::resize_file(image, 1 << 20);
    LeftLoopDevice loop(image);
    // Not loop.attached(): another test program's sweep may be quicker than this one's.
    ASSERT_FALSE(loop.device().empty()) << "losetup did not attach " << image;
    if (leftover.deleted)
        fs::remove(image);

    testkit::detachStaleTestLoops();

    EXPECT_EQ(loop.leftAlone(), !leftover.detached)
        << loop.device() << ": " << loopAttribute(loop.device(), "backing_file");
}

INSTANTIATE_TEST_SUITE_P(Cases, StaleLoopTest, testing::ValuesIn(leftLoops),
                         [](const testing::TestParamInfo<LeftLoop>& info) { return std::string(info.param.name); });

}  // namespace
