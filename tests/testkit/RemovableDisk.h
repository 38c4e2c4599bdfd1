#pragma once
// A real removable disk for tests: a fresh image of a FAT, exFAT or NTFS
// file system, mounted through FUSE and mapped under a drive letter as a
// removable drive. These drives lack what Linux's own file systems give:
//
//                  RENAME_NOREPLACE  hard links  O_TMPFILE  chmod 0444   names differing in case
//   FAT (fusefat)  no (EINVAL)       no (EPERM)  no         ENOSYS       one name
//   exFAT          no (EINVAL)       no (EPERM)  no         not kept     one name
//   NTFS (ntfs-3g) no (EINVAL)       yes         no         not kept     kept apart
//
//   testkit::DriveFixture drives("C");
//   testkit::RemovableDisk disk(u'R', testkit::DiskKind::ExFat);
//   TAVO_REQUIRE_DISK(disk);
//   ASSERT_TRUE(core::writeFileAtomically(QStringLiteral("R:\\a.txt"), "hello"));
//   EXPECT_EQ(drives.read(QStringLiteral("R:\\a.txt")), "hello");
//
// The test program must run in a private mount namespace (tavo_test's
// PRIVATE_MOUNTS): nothing it mounts then shows outside it, and a killed
// test leaves no mount behind. The file-system program runs as a child of
// the test process's thread that made the disk and is killed when that
// thread ends; the image and its mount point lie in a fresh temporary folder.
#include <QChar>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DriveMap.h"
#include "platform/core/OwnedFd.h"
#include "tests/testkit/FuseMounting.h"

namespace testkit {

enum class DiskKind { Fat, ExFat, Ntfs };

// "Fat", "ExFat", "Ntfs": for test names and messages.
std::string diskKindName(DiskKind kind);
std::ostream& operator<<(std::ostream& out, DiskKind kind);
// Every kind, for a table with one case per kind.
const std::vector<DiskKind>& allDiskKinds();
// The name generator of a test parameterised by DiskKind alone.
struct DiskKindTestName {
    std::string operator()(const testing::TestParamInfo<DiskKind>& info) const { return diskKindName(info.param); }
};

class RemovableDisk {
public:
    // Formats a fresh image of `bytes`, mounts it and maps it under letter
    // as a removable drive (type 2) labelled "TAVODISK". Never fails the
    // test itself: TAVO_REQUIRE_DISK does, or skips.
    RemovableDisk(QChar letter, DiskKind kind, int64_t bytes = int64_t(64) << 20);
    // Puts back what the letter mapped before (or unmaps it), unmounts, ends
    // the file-system program, detaches its loop device and removes the
    // image and folders. Files left open on the disk do not hold it up.
    ~RemovableDisk();
    RemovableDisk(const RemovableDisk&) = delete;
    RemovableDisk& operator=(const RemovableDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why the disk could not be mounted, with the file-system program's output.
    const std::string& why() const { return why_; }
    // True only when this user cannot open /dev/fuse (or, for exFAT, cannot
    // set up a loop device because it is not root).
    bool skippable() const { return skippable_; }
    // The Linux folder of the mounted disk.
    std::string root() const { return point_; }
    DiskKind kind() const { return kind_; }

private:
    bool canUseFuse();
    bool makeImage(int64_t bytes);
    bool format();
    bool attachLoop();
    bool startFileSystem();
    bool waitForMount();
    void unmount();
    bool fail(const std::string& reason, bool skippable = false);

    QChar letter_;
    DiskKind kind_;
    std::string folder_;  // the fixture's own: the image, the mount point, the log
    std::string image_;
    std::string point_;
    std::string log_;
    std::string device_;  // the loop device (exFAT only)
    core::OwnedFd loop_;  // held until teardown: the device clears itself when its last holder closes it
    Child daemon_;        // the file-system program
    bool mounted_ = false;
    bool skippable_ = false;
    MappedLetter mapping_;
    std::string why_;
};

// Detaches loop devices left by killed test runs: those whose backing file
// is one of these disks' images whose process is gone or whose file is
// deleted. Never touches another loop device. Done once per process when
// the first disk is made.
void detachStaleTestLoops();

}  // namespace testkit

// Skips the test (saying why) only where this user cannot open /dev/fuse;
// any other failed mount fails it.
#define TAVO_REQUIRE_DISK(disk)                                                                                        \
    do {                                                                                                               \
        if (!(disk).mounted()) {                                                                                       \
            if ((disk).skippable())                                                                                    \
                GTEST_SKIP() << (disk).why();                                                                          \
            FAIL() << (disk).why();                                                                                    \
        }                                                                                                              \
    } while (false)
