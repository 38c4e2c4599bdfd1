// The program's temporary names, and the stale ones that killed runs left
// on drives without unnamed files, cleared by the next writer in a folder.
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "platform/core/FileServiceDetail.h"
#include "platform/core/ReplacingFile.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace core;

namespace {

class TemporaryNamesTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
};

// A file that is missing or empty gives an empty string, so callers test the length before they
// use the text.
std::string firstLine(const char* file)
{
    std::string line;
    std::ifstream in(file);
    std::getline(in, line);
    return line;
}

// Builds a name, then parses it back, so that the writer and the reader of temporary names are
// held to the same form.
TEST_F(TemporaryNamesTest, ANameTellsItsKindMachineBootAndProcess)
{
    const std::string name = detail::temporarySibling("/some/folder/file.txt", "part");
    // rfind with a start of 0 can match only at the front, so this is a prefix check: the
    // temporary lies in the target's own folder and begins with a dot.
    ASSERT_EQ(name.rfind("/some/folder/.tavo-part-", 0), 0u) << name;
    const std::string bare = name.substr(name.rfind('/') + 1);
    EXPECT_LE(bare.size(), 70u) << bare;
    const auto owner = detail::temporaryOwner(bare);
    ASSERT_TRUE(owner) << bare;
    EXPECT_EQ(owner->tag, "part");
    EXPECT_EQ(owner->pid, int(::getpid()));
    const std::string machineId = firstLine("/etc/machine-id");
    // Where the machine has no such id, or a shorter one, there is nothing to compare with and the
    // check is skipped.
    if (machineId.size() >= 12) {
        EXPECT_EQ(owner->machine, machineId.substr(0, 12));
    }
    std::string bootId = firstLine("/proc/sys/kernel/random/boot_id");
    // The boot id is a UUID with a dash after its first eight digits. The dashes must go before
    // the cut, or the twelve characters would include one.
    bootId.erase(std::remove(bootId.begin(), bootId.end(), '-'), bootId.end());
    if (bootId.size() >= 12) {
        EXPECT_EQ(owner->boot, bootId.substr(0, 12));
    }
    // An older version's name reads back without machine and boot.
    const auto older = detail::temporaryOwner(".tavo-copy-4242-00000000deadbeef.tmp");
    ASSERT_TRUE(older);
    EXPECT_EQ(older->tag, "copy");
    EXPECT_EQ(older->pid, 4242);
    EXPECT_TRUE(older->machine.empty());
    EXPECT_TRUE(older->boot.empty());
    // Empty ids are left out of the name altogether, not written as empty fields, and the number
    // is padded to sixteen hex digits. The older form thus survives a round trip unchanged.
    EXPECT_EQ(detail::temporaryName(*older, 0xdeadbeef), ".tavo-copy-4242-00000000deadbeef.tmp");
}

// ---- which temporaries are stale ----

enum class Owner { GoneThisBoot, LiveThisBoot, OtherBoot, OtherMachine, UnknownIds, OlderVersion };
// The last three shapes each break the form in one place, so the owner's state must not matter for
// them.
enum class Shape { Exact, WithSuffix, ShortMachineId, WithoutDot };
enum class Entry { File, Link, Folder };

// One planted entry and whether the sweep must remove it. An hoursUntouched of 0 leaves the entry
// with its fresh time.
struct StalenessCase {
    const char* name;
    const char* tag;
    Owner owner;
    int hoursUntouched;
    Entry entry;
    Shape shape;
    bool removed;
};
// GoogleTest picks this up for its messages, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const StalenessCase& c, std::ostream* os) { *os << c.name; }

// Gives a well-formed id of twelve characters that differs from the one passed in, even if that
// happens to equal the first constant. A malformed id would test the form of the name instead of
// its owner.
std::string otherId(const std::string& id) { return id == "123456789abc" ? "cba987654321" : "123456789abc"; }

// Starts from the owner this very process would write, then changes only what the case is about. A
// wrong id length goes in before the name is built; a suffix or a missing dot is applied to the
// finished text.
std::string nameFor(const StalenessCase& c)
{
    detail::TemporaryOwner owner = testkit::ownTemporaryOwner(c.tag);
    switch (c.owner) {
    case Owner::GoneThisBoot: owner.pid = testkit::goneProcessId(); break;
    case Owner::LiveThisBoot: break;
    // This process's own number: a process of another boot or machine with
    // it is another process.
    case Owner::OtherBoot: owner.boot = otherId(owner.boot); break;
    // The process number stays that of this live process. Since it is only meaningful on its own
    // machine, the result depends on the age alone.
    case Owner::OtherMachine: owner.machine = otherId(owner.machine); break;
    case Owner::UnknownIds:
        owner.machine = owner.boot = "000000000000";
        owner.pid = testkit::goneProcessId();
        break;
    // Without ids, a process number unknown here could still be alive on another machine. The
    // table therefore keeps such a file while it is fresh and lets it go after 25 hours.
    case Owner::OlderVersion:
        owner.machine.clear();
        owner.boot.clear();
        owner.pid = testkit::goneProcessId();
        break;
    }
    if (c.shape == Shape::ShortMachineId)
        owner.machine.pop_back();
    const std::string name = detail::temporaryName(owner, 0x1234);
    switch (c.shape) {
    case Shape::WithSuffix: return name + ".bak";
    case Shape::WithoutDot: return name.substr(1);
    default: return name;
    }
}

class Staleness : public TemporaryNamesTest, public ::testing::WithParamInterface<StalenessCase> {};

TEST_P(Staleness, OnlyAStaleFileOfExactlyTheFormOfAStagingKindGoes)
{
    const StalenessCase& c = GetParam();
    // "victim" is the target of the planted link and "other.txt" an ordinary neighbour. Both must
    // outlast every case.
    drives.build({"C:\\t\\victim=kept", "C:\\t\\other.txt=kept"});
    const std::string folder = drives.native("C:\\t");
    const std::string name = nameFor(c);
    const std::string entry = folder + "/" + name;
    switch (c.entry) {
    case Entry::File: std::ofstream(entry) << "left behind"; break;
    // The link's target is relative, so it leads to "victim" in the same folder.
    case Entry::Link: ASSERT_EQ(::symlink("victim", entry.c_str()), 0); break;
    case Entry::Folder: ASSERT_EQ(::mkdir(entry.c_str(), 0755), 0); break;
    }
    // Has to follow the creation of the entry, which would otherwise set the time anew.
    if (c.hoursUntouched > 0)
        testkit::makeUntouchedFor(entry, c.hoursUntouched);

    // A folder is swept once per run, and all cases share one process. Forgetting the earlier
    // folders makes sure that this sweep really takes place.
    detail::forgetSweptFolders();
    // "new.txt" does not exist; the path only tells which folder to sweep.
    detail::sweepStaleTemporaries(detail::placeOf(folder + "/new.txt"));

    std::vector<std::string> expected{"other.txt", "victim"};
    if (!c.removed)
        expected.push_back(name);
    // Where a name belongs depends on its shape: ".tavo-…" comes before "other.txt", while
    // "tavo-…" without the dot falls between "other.txt" and "victim".
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drives.names("C:\\t"), expected) << name;
    // Catches a sweep that follows the link and harms its target, which the list of names alone
    // would not show.
    EXPECT_EQ(drives.read("C:\\t\\victim"), "kept");
}

// On this machine and boot the process decides: gone means removed at once, alive means kept even
// after 25 hours. Another boot of this machine has no live processes, so its files go at once too.
// For other machines, unknown ids and the older form only age counts, with rows at 23 and 25 hours
// on either side of a day. Files tagged "move" or with an unknown tag stay, as do links, folders
// and near misses of the form.
INSTANTIATE_TEST_SUITE_P(
    Temporaries, Staleness,
    ::testing::Values(
        StalenessCase{"GoneProcessOfThisBoot", "part", Owner::GoneThisBoot, 0, Entry::File, Shape::Exact, true},
        StalenessCase{"LiveProcessOfThisBoot", "part", Owner::LiveThisBoot, 25, Entry::File, Shape::Exact, false},
        StalenessCase{"AnotherBootOfThisMachine", "copy", Owner::OtherBoot, 0, Entry::File, Shape::Exact, true},
        StalenessCase{"AnotherMachineFresh", "copy", Owner::OtherMachine, 0, Entry::File, Shape::Exact, false},
        StalenessCase{"AnotherMachineLessThanADay", "copy", Owner::OtherMachine, 23, Entry::File, Shape::Exact, false},
        StalenessCase{"AnotherMachine25HoursOld", "copy", Owner::OtherMachine, 25, Entry::File, Shape::Exact, true},
        StalenessCase{"UnknownIdsFresh", "part", Owner::UnknownIds, 0, Entry::File, Shape::Exact, false},
        StalenessCase{"UnknownIds25HoursOld", "part", Owner::UnknownIds, 25, Entry::File, Shape::Exact, true},
        StalenessCase{"OlderVersionFresh", "save", Owner::OlderVersion, 0, Entry::File, Shape::Exact, false},
        StalenessCase{"OlderVersion25HoursOld", "save", Owner::OlderVersion, 25, Entry::File, Shape::Exact, true},
        StalenessCase{"MoveOfAGoneProcess", "move", Owner::GoneThisBoot, 25, Entry::File, Shape::Exact, false},
        StalenessCase{"MoveOfAnotherBoot", "move", Owner::OtherBoot, 25, Entry::File, Shape::Exact, false},
        StalenessCase{"AnUnknownKind", "temp", Owner::GoneThisBoot, 25, Entry::File, Shape::Exact, false},
        StalenessCase{"ALinkOfTheForm", "part", Owner::GoneThisBoot, 25, Entry::Link, Shape::Exact, false},
        StalenessCase{"AFolderOfTheForm", "part", Owner::GoneThisBoot, 25, Entry::Folder, Shape::Exact, false},
        StalenessCase{"LooksSimilarWithASuffix", "part", Owner::GoneThisBoot, 25, Entry::File, Shape::WithSuffix,
                      false},
        StalenessCase{"LooksSimilarWithAShortId", "part", Owner::GoneThisBoot, 25, Entry::File, Shape::ShortMachineId,
                      false},
        StalenessCase{"LooksSimilarWithoutTheDot", "part", Owner::GoneThisBoot, 25, Entry::File, Shape::WithoutDot,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the writers that stage a named temporary sweep its folder ----

enum class Writer { Copy, NewStagedFile, ReplacingFile, DataFile, MoveTakeAway };
// Names a way of writing and tells whether it must clear its folder of stale temporaries.
struct SweepCase {
    const char* name;
    Writer writer;
    bool sweeps;
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class WriterSweep : public TemporaryNamesTest, public ::testing::WithParamInterface<SweepCase> {};

// Forced onto named temporaries, as on FAT, exFAT, NTFS through FUSE and
// network drives: the writer leaves its file and no stale temporary; a
// move's take-away stages nothing and sweeps nothing.
TEST_P(WriterSweep, AWriterThatStagesANamedTemporaryRemovesTheStaleOnesOfItsFolder)
{
    const SweepCase& c = GetParam();
    drives.build({"C:\\src=new data", "C:\\out\\old=old data"});
    const std::string out = drives.native("C:\\out");
    FileIdentity copied;
    // Taking a source away needs the identity recorded when it was copied, so a real copy is made
    // first. It goes to the drive's root and before anything is planted, so that it cannot sweep
    // the folder under test.
    if (c.writer == Writer::MoveTakeAway) {
        CopyOptions options;
        options.copied = &copied;
        ASSERT_TRUE(copyFile("C:\\out\\old", "C:\\src.copy", options));
    }
    const testkit::PlantedTemporaries planted(out);
    // Creating an unnamed file fails for every path from here on, which leaves the writers only
    // the named kind.
    faults().failOn(FsOp::OpenUnnamed, "*", FsError::Io);
    Error err;
    // Collects the names the writer should leave. "old" is added after the switch unless it was
    // taken away.
    std::vector<std::string> made{"result"};
    switch (c.writer) {
    case Writer::Copy: EXPECT_TRUE(copyFile("C:\\src", "C:\\out\\result", CopyOptions{}, &err)); break;
    case Writer::NewStagedFile: {
        StagedFile staged = StagedFile::create("C:\\out\\result", &err);
        EXPECT_EQ(staged.file().write("new", 3), 3);
        EXPECT_TRUE(staged.commit(false, true, &err));
        break;
    }
    // Writes over "old" and adds no name, so the expected list starts empty here.
    case Writer::ReplacingFile: {
        ReplacingFile replacing = ReplacingFile::create("C:\\out\\old", &err);
        EXPECT_EQ(replacing.file().write("new", 3), 3);
        EXPECT_TRUE(replacing.commit(&err));
        made = {};
        break;
    }
    case Writer::DataFile: EXPECT_TRUE(writeFileAtomically("C:\\out\\result", "new", &err)); break;
    // Deletes "old" itself, so nothing but planted names can remain.
    case Writer::MoveTakeAway:
        EXPECT_TRUE(deleteCopiedSource("C:\\out\\old", copied, &err));
        made = {};
        break;
    }
    EXPECT_EQ(err.code, FsError::None) << err.message().toStdString();
    if (c.writer != Writer::MoveTakeAway)
        made.push_back("old");
    // A writer that does not sweep must leave the stale ones in place as well.
    if (!c.sweeps)
        made.insert(made.end(), planted.stale().begin(), planted.stale().end());
    EXPECT_EQ(drives.names("C:\\out"), planted.keptWith(made));
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterSweep,
                         ::testing::Values(SweepCase{"Copy", Writer::Copy, true},
                                           SweepCase{"NewStagedFile", Writer::NewStagedFile, true},
                                           SweepCase{"ReplacingFile", Writer::ReplacingFile, true},
                                           SweepCase{"DataFile", Writer::DataFile, true},
                                           SweepCase{"MoveTakeAway", Writer::MoveTakeAway, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The sweep reads the folder once per run: a temporary left there later
// (by another run that was killed meanwhile) waits for the next run.
TEST_F(TemporaryNamesTest, AFolderIsSweptOncePerRun)
{
    drives.build({"C:\\src=data", "C:\\out\\"});
    const std::string out = drives.native("C:\\out");
    // A copy of this boot whose process is gone counts as stale whatever its age, so no file time
    // has to be set back.
    detail::TemporaryOwner killed = testkit::ownTemporaryOwner("copy");
    killed.pid = testkit::goneProcessId();
    detail::forgetSweptFolders();
    faults().failOn(FsOp::OpenUnnamed, "*", FsError::Io);

    // Planted before the first write to the folder, so the sweep that comes with that write finds
    // it and only "a" is left.
    testkit::plantTemporary(out, killed);
    ASSERT_TRUE(copyFile("C:\\src", "C:\\out\\a", CopyOptions{}));
    EXPECT_EQ(drives.names("C:\\out"), std::vector<std::string>{"a"});

    // Just as stale as the first, but the folder already counts as swept, so it survives the copy
    // to "b". It leads the list because a dot sorts before the letters.
    const std::string later = testkit::plantTemporary(out, killed);
    ASSERT_TRUE(copyFile("C:\\src", "C:\\out\\b", CopyOptions{}));
    EXPECT_EQ(drives.names("C:\\out"), (std::vector<std::string>{later, "a", "b"}));

    detail::forgetSweptFolders();  // as in the next run
    ASSERT_TRUE(copyFile("C:\\src", "C:\\out\\c", CopyOptions{}));
    // Once the folder is forgotten, the next copy removes the leftover, which shows that it was
    // only waiting and not exempt.
    EXPECT_EQ(drives.names("C:\\out"), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
