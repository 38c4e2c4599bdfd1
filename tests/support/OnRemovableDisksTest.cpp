// The writers of the support library on small and real removable disks: a
// tmpfs of limited size, and FAT, exFAT and NTFS images mounted through
// FUSE, which have no unnamed files, so every writer stages a named
// temporary there.
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FileServiceDetail.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/RemovableDisk.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <sys/statvfs.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using testkit::DiskKind;

FshelpLibrary& lib() { return FshelpLibrary::instance(); }

std::string pattern(size_t bytes) { return testkit::patternBytes(bytes, 12345); }

// Answers every next-disk prompt with OK while it lives.
class AnswerOk {
public:
    AnswerOk()
    {
        lib().setDiskPrompt([](const QString&, const QString&) { return 1; });
    }
    ~AnswerOk() { lib().setDiskPrompt({}); }
};

// ---- a split onto a nearly full disk ----

// A small disk behind A: holds an older file under piece 1's name (and
// others): a split of 1,500,000 bytes in 1,100,000-byte pieces removes it
// to make room only when its size, the bytes of the piece already written
// and the free space hold the piece.
enum class Medium { Tmpfs, Fat };
enum class Older { File, LinkElsewhere, HardLinked };
struct SmallDiskCase {
    const char* name;
    int64_t diskBytes;
    Older older;
    size_t olderBytes;
    size_t otherBytes;  // another file on the disk
    int32_t result;
};

void PrintTo(const SmallDiskCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Medium medium, std::ostream* os) { *os << (medium == Medium::Fat ? "Fat" : "Tmpfs"); }

// Whole files compared without printing megabytes when they differ.
::testing::AssertionResult sameBytes(const std::optional<std::string>& got, const std::string& wanted)
{
    if (got == wanted)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (got ? std::to_string(got->size()) + " bytes" : std::string("no file"))
                                         << " that are not the " << wanted.size() << " wanted";
}

const SmallDiskCase olderFileCases[] = {
    {"RoomOnceTheOlderPieceIsGone", 1600000, Older::File, 1000000, 0, 2},
    {"NoRoomEvenWithoutTheOlderPiece", 800000, Older::File, 500000, 0, -5},
    // 600,000 bytes under the name, about 196,608 free: it would go for nothing.
    {"OtherFilesLeaveTooLittleRoom", 1200000, Older::File, 600000, 400000, -5},
};
// Neither frees room: the bytes stay where they are. (FAT has neither.)
const SmallDiskCase linkCases[] = {
    {"ALinkFreesNoRoom", 1200000, Older::LinkElsewhere, 600000, 600000, -5},
    {"AHardLinkedFileFreesNoRoom", 1200000, Older::HardLinked, 600000, 0, -5},
};

class SmallDisk : public ::testing::TestWithParam<std::tuple<Medium, SmallDiskCase>> {};

TEST_P(SmallDisk, AnOlderFileUnderThePiecesNameGoesOnlyWhenThatMakesRoom)
{
    const auto& [medium, c] = GetParam();
    testkit::DriveFixture drives("AC");
    std::optional<testkit::RemovableDisk> fat;
    if (medium == Medium::Fat) {
        fat.emplace(u'A', DiskKind::Fat, c.diskBytes);
        TAVO_REQUIRE_DISK(*fat);
    } else if (drives.swapSmallDisk('A', c.diskBytes).empty()) {
        GTEST_SKIP() << "cannot mount a small disk here (needs root)";
    }
    const std::string data = pattern(1500000);
    drives.write("C:\\big.bin", data);
    const std::string older = pattern(c.olderBytes).substr(7);
    if (c.otherBytes > 0)
        drives.write("A:\\other.bin", pattern(c.otherBytes));
    switch (c.older) {
    case Older::File: drives.write("A:\\big.1", older); break;
    case Older::LinkElsewhere:
        drives.write("C:\\victim.bin", older);
        ASSERT_EQ(::symlink(drives.native("C:\\victim.bin").c_str(), drives.native("A:\\big.1").c_str()), 0);
        break;
    case Older::HardLinked:
        drives.write("A:\\keep.bin", older);
        ASSERT_EQ(::link(drives.native("A:\\keep.bin").c_str(), drives.native("A:\\big.1").c_str()), 0);
        break;
    }
    const std::vector<std::string> before = drives.names("A:\\");
    const AnswerOk prompts;
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "A:\\big.", 1100000), c.result);
    if (c.result > 0) {
        EXPECT_TRUE(sameBytes(drives.read("A:\\big.1").value_or("") + drives.read("A:\\big.2").value_or(""), data));
    } else {
        EXPECT_EQ(drives.names("A:\\"), before);
        EXPECT_TRUE(sameBytes(drives.read("A:\\big.1"), older));
        EXPECT_EQ(drives.isLink("A:\\big.1"), c.older == Older::LinkElsewhere);
    }
    EXPECT_TRUE(sameBytes(drives.read("C:\\big.bin"), data));
}

std::string smallDiskName(const ::testing::TestParamInfo<std::tuple<Medium, SmallDiskCase>>& info)
{
    return std::string(std::get<1>(info.param).name) + (std::get<0>(info.param) == Medium::Fat ? "OnFat" : "OnTmpfs");
}

INSTANTIATE_TEST_SUITE_P(Split, SmallDisk,
                         ::testing::Combine(::testing::Values(Medium::Tmpfs, Medium::Fat),
                                            ::testing::ValuesIn(olderFileCases)),
                         smallDiskName);
INSTANTIATE_TEST_SUITE_P(SplitOverLinks, SmallDisk,
                         ::testing::Combine(::testing::Values(Medium::Tmpfs), ::testing::ValuesIn(linkCases)),
                         smallDiskName);

// ---- the temporaries of a killed run ----

// A killed unscrambling left a complete temporary that fills the disk. The
// next unscrambling onto that disk removes it (its process is gone), so
// that it succeeds and leaves its one file; a move's temporary, which may
// hold the only copy of a file, stays.
class KilledRun : public ::testing::TestWithParam<DiskKind> {};

TEST_P(KilledRun, TheNextUnscramblingRemovesItsStaleTemporaryAndSucceeds)
{
    testkit::DriveFixture drives("C");
    testkit::RemovableDisk disk(u'R', GetParam(), int64_t(16) << 20);
    TAVO_REQUIRE_DISK(disk);
    const std::string plain = testkit::patternBytes(3000000, 99);
    drives.write("C:\\p\\doc.txt", plain);
    ASSERT_EQ(lib().AngoGo("C:\\p\\doc.txt", "C:\\p\\doc.TPF", "txt", " 32", "", "pw"), 0);
    drives.write("R:\\doc.TPF", *drives.read("C:\\p\\doc.TPF"));

    const std::string restored = disk.root() + "/doc.txt";
    const std::string move = testkit::leftByAKilledWriter(restored, "move", 100);
    struct statvfs vfs;
    ASSERT_EQ(::statvfs(disk.root().c_str(), &vfs), 0);
    const int64_t freeBytes = int64_t(vfs.f_bavail) * int64_t(vfs.f_frsize);
    // Less than a megabyte left beside it: no room for the restored file.
    const std::string part = testkit::leftByAKilledWriter(restored, "part", freeBytes - (1 << 20));
    ASSERT_FALSE(part.empty());
    core::detail::forgetSweptFolders();  // as in the next run

    EXPECT_EQ(lib().UnAngoGo("R:\\doc.TPF", "pw"), 0);
    EXPECT_TRUE(sameBytes(drives.read("R:\\doc.txt"), plain));
    const std::string moveName = move.substr(move.rfind('/') + 1);
    EXPECT_EQ(drives.names("R:\\"), (std::vector<std::string>{moveName, "doc.TPF", "doc.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, KilledRun, ::testing::ValuesIn(testkit::allDiskKinds()), testkit::DiskKindTestName());

}  // namespace
