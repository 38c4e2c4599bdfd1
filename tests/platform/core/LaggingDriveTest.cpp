// The lagging-drive fixture: a passthrough that answers late, or not until
// it is released, and a teardown that a held request or a server gone away
// does not hold up.
#include "tests/testkit/LaggingDrive.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testkit::LaggingDrive;

constexpr QChar shareLetter = u'N';

std::string mountTable()
{
    std::ifstream in("/proc/self/mountinfo");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A stat through the mount on a thread of its own, which a held drive keeps.
class StatThread {
public:
    explicit StatThread(std::string path)
        : thread_([this, path] {
              struct stat st {};
              result_ = ::stat(path.c_str(), &st) == 0 ? 0 : errno;
              done_ = true;
          })
    {}
    ~StatThread() { join(); }
    bool done() const { return done_; }
    // 0, or the errno of the failed stat.
    int join()
    {
        if (thread_.joinable())
            thread_.join();
        return result_;
    }

private:
    std::atomic<bool> done_{false};
    int result_ = -1;
    std::thread thread_;
};

// ---- the drive ----

struct Mapping {
    const char* name;
    int type;
    const char* label;
};

std::ostream& operator<<(std::ostream& out, const Mapping& mapping) { return out << mapping.name; }

const Mapping mappings[] = {
    {"Network", core::DriveRemote, "SHARE"},
    {"Removable", core::DriveRemovable, "STICK"},
};

class LaggingDriveMappingTest : public testing::TestWithParam<Mapping> {};

TEST_P(LaggingDriveMappingTest, MapsItsLetterAndGivesItBack)
{
    testkit::DriveFixture drives(QStringLiteral("CN"));
    const std::string fixedFolder = drives.root(shareLetter);
    {
        LaggingDrive share(shareLetter, GetParam().type, QString::fromLatin1(GetParam().label));
        TAVO_REQUIRE_LAGGING(share);
        EXPECT_EQ(core::driveMap().driveType(shareLetter), GetParam().type);
        EXPECT_EQ(core::driveMap().folder(shareLetter), share.root());
        EXPECT_EQ(core::driveMap().label(shareLetter), QString::fromLatin1(GetParam().label));
    }
    EXPECT_EQ(core::driveMap().driveType(shareLetter), core::DriveFixed);
    EXPECT_EQ(core::driveMap().folder(shareLetter), fixedFolder);
}

INSTANTIATE_TEST_SUITE_P(Types, LaggingDriveMappingTest, testing::ValuesIn(mappings),
                         [](const testing::TestParamInfo<Mapping>& info) { return std::string(info.param.name); });

TEST(LaggingDriveTest, PassesFilesThroughBothWays)
{
    testkit::DriveFixture drives;
    LaggingDrive share(shareLetter);
    TAVO_REQUIRE_LAGGING(share);
    writeFile(share.backing() + "/from-backing.txt", "behind");
    EXPECT_EQ(core::readWholeFile(QStringLiteral("N:\\from-backing.txt")), "behind");

    core::Error err;
    ASSERT_TRUE(core::writeFileAtomically(QStringLiteral("N:\\through.txt"), "in front", &err))
        << err.message().toStdString();
    EXPECT_EQ(readFile(share.backing() + "/through.txt"), "in front");
    EXPECT_EQ(drives.names(QStringLiteral("N:\\")), (std::vector<std::string>{"from-backing.txt", "through.txt"}));
}

// Unlike the removable disks' file systems, a share keeps a rename from
// replacing what it finds.
TEST(LaggingDriveTest, RenameWithoutReplaceKeepsTheTarget)
{
    testkit::DriveFixture drives;
    LaggingDrive share(shareLetter);
    TAVO_REQUIRE_LAGGING(share);
    writeFile(share.backing() + "/a", "a");
    writeFile(share.backing() + "/b", "b");
    const std::string a = share.root() + "/a", b = share.root() + "/b";
    errno = 0;
    EXPECT_EQ(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_NOREPLACE), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(readFile(share.backing() + "/b"), "b");
    EXPECT_EQ(::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, (share.root() + "/c").c_str(), RENAME_NOREPLACE), 0);
    EXPECT_EQ(readFile(share.backing() + "/c"), "a");
}

// The one test of the kit that reads the clock: what it builds is lateness.
TEST(LaggingDriveTest, DelayedRequestsComeLate)
{
    testkit::DriveFixture drives;
    LaggingDrive share(shareLetter);
    TAVO_REQUIRE_LAGGING(share);
    writeFile(share.backing() + "/a.txt", "a");
    share.setDelay(50ms);
    struct stat st {};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::stat((share.root() + "/a.txt").c_str(), &st), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST(LaggingDriveTest, HeldRequestWaitsForRelease)
{
    testkit::DriveFixture drives;
    LaggingDrive share(shareLetter);
    TAVO_REQUIRE_LAGGING(share);
    writeFile(share.backing() + "/a.txt", "a");
    share.hold();
    StatThread probe(share.root() + "/a.txt");
    share.waitUntilHeld(1);
    EXPECT_FALSE(probe.done());
    share.release();
    EXPECT_EQ(probe.join(), 0);
}

// ---- the teardown ----

// After the fixture: no mount, no folder, no lagfs.
void expectNothingLeft(const std::string& root)
{
    EXPECT_THAT(mountTable(), testing::Not(testing::HasSubstr(root)));
    EXPECT_FALSE(fs::exists(fs::path(root).parent_path())) << "folders left in " << fs::path(root).parent_path();
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "lagfs is left";
    EXPECT_EQ(errno, ECHILD);
}

TEST(LaggingDriveTeardownTest, ReleasesARequestStillHeld)
{
    auto share = std::make_unique<LaggingDrive>(shareLetter);
    TAVO_REQUIRE_LAGGING(*share);
    const std::string root = share->root();
    share->hold();
    StatThread probe(root);
    share->waitUntilHeld(1);

    share.reset();

    EXPECT_EQ(probe.join(), 0);
    expectNothingLeft(root);
}

// The server goes away with a request held: killed, or stopped so that it
// answers nothing, not even the release. The held request fails as a lost
// connection fails.
struct GoneServer {
    const char* name;
    int signal;
};

std::ostream& operator<<(std::ostream& out, const GoneServer& gone) { return out << gone.name; }

const GoneServer goneServers[] = {
    {"Killed", SIGKILL},
    {"Stopped", SIGSTOP},
};

// Waits until the signal has taken: the program has ended or stopped.
void waitForSignal(pid_t pid, int signal)
{
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, pid, &info, (signal == SIGSTOP ? WSTOPPED : WEXITED) | WNOWAIT), 0);
}

class LaggingDriveGoneServerTest : public testing::TestWithParam<GoneServer> {};

TEST_P(LaggingDriveGoneServerTest, TeardownStillUnmounts)
{
    auto share = std::make_unique<LaggingDrive>(shareLetter);
    TAVO_REQUIRE_LAGGING(*share);
    const std::string root = share->root();
    share->hold();
    StatThread probe(root + "/missing");
    share->waitUntilHeld(1);
    ASSERT_EQ(::kill(share->programPid(), GetParam().signal), 0);
    waitForSignal(share->programPid(), GetParam().signal);

    share.reset();

    EXPECT_EQ(probe.join(), ECONNABORTED);
    expectNothingLeft(root);
}

INSTANTIATE_TEST_SUITE_P(Ways, LaggingDriveGoneServerTest, testing::ValuesIn(goneServers),
                         [](const testing::TestParamInfo<GoneServer>& info) { return std::string(info.param.name); });

}  // namespace
