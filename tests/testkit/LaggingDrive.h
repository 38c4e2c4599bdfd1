#pragma once
// A drive that answers late or not at all, as a slow link, a sleeping NAS or
// a dead share does: a fresh backing folder passed through the test file
// system lagfs (tests/testkit/lagfs/), mounted through FUSE and mapped under
// a drive letter, a network drive by default.
//
//   testkit::DriveFixture drives("C");
//   testkit::LaggingDrive share(u'N');
//   TAVO_REQUIRE_LAGGING(share);
//   std::ofstream(share.backing() + "/a.txt") << "hello";   // straight to the folder, no delay
//   share.setDelay(200ms);          // every request now waits 200 ms
//   share.hold();                   // every request from now on waits
//   std::thread probe([] { ... stat of N:\a.txt ... });
//   share.waitUntilHeld(1);         // the probe is stuck in the kernel
//   share.release();
//   probe.join();
//
// As RemovableDisk, it needs a test program with tavo_test's PRIVATE_MOUNTS.
// The commands and waits are for one thread at a time; a failed one fails
// the test. The destructor lets held requests go before it unmounts, so a
// request still held at the end does not hold up the teardown.
#include <QChar>
#include <QString>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/OwnedFd.h"
#include "tests/testkit/FuseMounting.h"

namespace testkit {

// Every name below a folder, relative to it and sorted: read through a
// share's backing folder, never the mount, which a held share would hold.
std::vector<std::string> namesBelow(const std::string& folder);

class LaggingDrive {
public:
    // A fresh backing folder, mounted through lagfs and mapped under letter
    // with the given drive type (4 network, 2 removable) and label. Never
    // fails the test itself: TAVO_REQUIRE_LAGGING does, or skips.
    explicit LaggingDrive(QChar letter, int driveType = 4, const QString& label = QStringLiteral("SHARE"));
    // Puts back what the letter mapped, releases held requests, unmounts,
    // ends lagfs and removes the folders. A request that a killed or stopped
    // lagfs will never answer fails (ECONNABORTED); a released one keeps its
    // answer.
    ~LaggingDrive();
    LaggingDrive(const LaggingDrive&) = delete;
    LaggingDrive& operator=(const LaggingDrive&) = delete;

    bool mounted() const { return mounted_; }
    // Why the drive could not be mounted, with lagfs's output.
    const std::string& why() const { return why_; }
    // True only when this user cannot open /dev/fuse.
    bool skippable() const { return skippable_; }
    // The mount point: everything under it goes through lagfs.
    std::string root() const { return point_; }
    // The folder behind it: trees built here are there at once, without delay.
    std::string backing() const { return backing_; }
    // lagfs's process id, for a test that stops or kills it as a server goes away.
    pid_t programPid() const { return daemon_.pid; }

    // Each returns once lagfs has it in force.
    void setDelay(std::chrono::milliseconds delay);
    void hold();
    void release();
    // Returns once at least n requests are held since the last hold.
    void waitUntilHeld(int n);

private:
    bool canUseFuse();
    bool makeFolders();
    bool startFileSystem();
    bool waitForMount();
    void command(const std::string& line);
    std::optional<std::string> readLine();
    bool answers() const;
    void releaseQuietly();
    void unmount(bool answering);
    void abortConnection();
    void endProgram(bool answering);
    bool fail(const std::string& reason, bool skippable = false);

    QChar letter_;
    std::string folder_;  // the fixture's own: the backing folder, the mount point, the log
    std::string backing_;
    std::string point_;
    std::string log_;
    Child daemon_;           // lagfs
    core::OwnedFd control_;  // a socket: lagfs's stdin and stdout
    std::string pending_;    // what lagfs said past the last whole line
    int held_ = 0;
    unsigned connection_ = 0;  // the FUSE connection's number under /sys/fs/fuse/connections
    bool mounted_ = false;
    bool skippable_ = false;
    MappedLetter mapping_;
    std::string why_;
};

}  // namespace testkit

// Skips the test (saying why) only where this user cannot open /dev/fuse;
// any other failed mount fails it.
#define TAVO_REQUIRE_LAGGING(drive)                                                                                    \
    do {                                                                                                               \
        if (!(drive).mounted()) {                                                                                      \
            if ((drive).skippable())                                                                                   \
                GTEST_SKIP() << (drive).why();                                                                         \
            FAIL() << (drive).why();                                                                                   \
        }                                                                                                              \
    } while (false)
