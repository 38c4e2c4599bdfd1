// The split writer: through the binder with a scripted disk prompt, and
// directly where memory shortage has to be staged.
#include "app/fshelpbind/FshelpLibrary.h"
#include "SplitWriter.h"

#include "platform/core/ContentChecksum.h"
#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/SourceChange.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string>

namespace {

// Runs splits on fixture drives and compares the pieces, joined again in order, with the source
// bytes. A positive result is the number of pieces and a negative one tells which step failed.
// Piece 1 is written without asking; a disk prompt comes before each later piece, where 1 goes on
// and 2 cancels. The library instance is shared, so a prompt registered by one test stays until it
// is replaced or cleared. Tests that need an allocation gate or small slices drive the writer
// directly instead.
FshelpLibrary& lib()
{
    return FshelpLibrary::instance();
}

// Tests call this again to get the expected bytes, so equal sizes must give equal content.
std::string pattern(size_t bytes) { return testkit::patternBytes(bytes, 12345); }

// Records every prompt and answers from a script (OK once the script runs out).
class ScriptedPrompt {
public:
    // The registered callback holds this object's address, so the object must stay where it was
    // built for as long as it is registered. A second instance takes over the registration, and
    // the first then records nothing more.
    explicit ScriptedPrompt(std::deque<int> answers = {}) : answers_(std::move(answers))
    {
        lib().setDiskPrompt([this](const QString& text, const QString& caption) {
            texts.push_back(text.toStdString());
            captions.push_back(caption.toStdString());
            if (answers_.empty())
                return 1;
            const int answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    // The library instance outlives this object; without clearing, a later split would call into a
    // destroyed prompt.
    ~ScriptedPrompt() { lib().setDiskPrompt({}); }

    std::vector<std::string> texts;
    std::vector<std::string> captions;

private:
    std::deque<int> answers_;
};

// The text the user should see before piece n; tests compare it byte for byte.
std::string prompt(int n)
{
    return "No" + std::to_string(n) + ":ディスクを入れて下さい！！";
}

class Split : public ::testing::Test {
protected:
    // A missing piece counts as size_t(-1), which keeps it apart from an empty piece of size 0.
    std::vector<size_t> pieceSizes(int count)
    {
        std::vector<size_t> sizes;
        for (int n = 1; n <= count; ++n) {
            const auto piece = drives.read(QString("C:\\out\\big.%1").arg(n));
            sizes.push_back(piece ? piece->size() : size_t(-1));
        }
        return sizes;
    }
    // A missing piece adds a marker text instead of nothing, so a gap cannot pass for an empty
    // piece in the comparison.
    std::string joined(int count)
    {
        std::string all;
        for (int n = 1; n <= count; ++n)
            all += drives.read(QString("C:\\out\\big.%1").arg(n)).value_or("<missing>");
        return all;
    }

    // Built anew for each test. The table tests make their own fixture per row, so that pieces of
    // one row cannot satisfy the next.
    testkit::DriveFixture drives{"C"};
};

TEST_F(Split, PieceSizesAndPromptsTable)
{
    const struct {
        size_t source;
        int32_t result;
        std::vector<size_t> pieces;
    } cases[] = {
        {2500000, 3, {1200000, 1200000, 100000}},
        {2400000, 3, {1200000, 1200000, 0}},   // a whole multiple ends with an empty piece
        {1200001, 2, {1200000, 1}},
        {1199999, 1, {1199999}},
        {0, 1, {0}},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        const std::string data = pattern(c.source);
        fresh.build({"C:\\out\\"});
        fresh.write("C:\\big.bin", data);
        ScriptedPrompt prompts;
        // The count is source / piece size + 1 in whole numbers: 2,500,000 / 1,200,000 gives 2 + 1
        // = 3, and an empty source 0 + 1 = 1.
        EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1200000), c.result) << c.source;
        std::vector<std::string> expectedPrompts;
        // Starts at 2 because piece 1 has no prompt; a result of 1 therefore expects an empty
        // list.
        for (int n = 2; n <= c.result; ++n)
            expectedPrompts.push_back(prompt(n));
        EXPECT_EQ(prompts.texts, expectedPrompts);
        for (const auto& caption : prompts.captions)
            EXPECT_EQ(caption, "分　割　中");
        std::vector<size_t> sizes;
        std::string all;
        for (int n = 1; n <= c.result; ++n) {
            const auto piece = fresh.read(QString("C:\\out\\big.%1").arg(n));
            ASSERT_TRUE(piece) << n;
            sizes.push_back(piece->size());
            all += *piece;
        }
        EXPECT_EQ(sizes, c.pieces);
        EXPECT_EQ(all, data);
        // The name after the last counted piece must be free, or the result would be smaller than
        // the set on the disk.
        EXPECT_FALSE(fresh.exists(QString("C:\\out\\big.%1").arg(c.result + 1)));
        // The checksum of the bytes that went into the pieces.
        EXPECT_EQ(lib().splitChecksum(), core::ContentChecksum::of(data)) << c.source;
        EXPECT_EQ(lib().splitBytes(), int64_t(c.source));
    }
}

// Another program writes to the source while the split waits at the disk-2
// prompt: the pieces would join to no version of it, so the split fails as
// a source that cannot be read, and the last piece is not written.
TEST_F(Split, ASourceChangedDuringTheSplitFailsAsASourceNotRead)
{
    for (const auto change : testkit::allSourceChanges()) {
        SCOPED_TRACE(testkit::nameOf(change));
        testkit::DriveFixture fresh("C");
        fresh.build({"C:\\out\\"});
        const std::string data = pattern(3000000);
        fresh.write("C:\\big.bin", data);
        int prompts = 0;
        lib().setDiskPrompt([&](const QString&, const QString&) {
            // The change comes once, at the first prompt, when piece 1 is complete and 1,900,000
            // of the 3,000,000 bytes are still to be copied.
            if (++prompts == 1)
                testkit::changeFile(fresh.native("C:\\big.bin"), change);
            return 1;
        });
        EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1100000), -4);
        // The callback refers to locals of this loop round, so it has to go before they do.
        lib().setDiskPrompt({});
        EXPECT_GE(prompts, 1);
        EXPECT_FALSE(lib().splitChecksum());
        EXPECT_FALSE(lib().splitBytes());
        EXPECT_EQ(fresh.read("C:\\out\\big.1"), data.substr(0, 1100000));
        // The change may be noticed in piece 2 or only later, so the test goes by the prompts
        // seen: after one prompt big.2 must be absent, after two big.3.
        EXPECT_FALSE(fresh.exists(QString("C:\\out\\big.%1").arg(prompts + 1)));
    }
}

TEST_F(Split, CancelKeepsTheCompletePieces)
{
    drives.build({"C:\\out\\"});
    const std::string data = pattern(2500000);
    drives.write("C:\\big.bin", data);
    // The single scripted answer 2 meets the prompt for piece 2, so the split ends before that
    // piece is begun.
    ScriptedPrompt prompts({2});
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1200000), -6);
    EXPECT_EQ(prompts.texts, std::vector<std::string>{prompt(2)});
    EXPECT_EQ(drives.read("C:\\out\\big.1"), data.substr(0, 1200000));
    EXPECT_FALSE(drives.exists("C:\\out\\big.2"));
    // A cancelled split reports no checksum, although piece 1 was finished and stays.
    EXPECT_FALSE(lib().splitChecksum());
}

TEST_F(Split, WithoutARegisteredPromptTheAnswerIsCancel)
{
    drives.build({"C:\\out\\"});
    drives.write("C:\\big.bin", pattern(1500));
    lib().setDiskPrompt({});
    // 1,500 bytes need a second piece of 500; the missing prompt matters only then, so piece 1 is
    // already in place when -6 comes back.
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1000), -6);
    EXPECT_EQ(pieceSizes(1), std::vector<size_t>{1000});
}

TEST_F(Split, PieceThatCannotBeCreatedBringsThePromptBack)
{
    drives.build({"C:\\out\\"});
    const std::string data = pattern(2500000);
    drives.write("C:\\big.bin", data);
    // Two attempts to create piece 2 fail. With the regular prompt before the first attempt that
    // makes three prompts for disk 2, then one for disk 3, and the data must still join without
    // loss or repetition.
    core::faults().failOn(core::FsOp::OpenWrite, "C:\\out\\big.2", core::FsError::NotReady, 2);
    ScriptedPrompt prompts;
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1200000), 3);
    EXPECT_EQ(prompts.texts, (std::vector<std::string>{prompt(2), prompt(2), prompt(2), prompt(3)}));
    EXPECT_EQ(joined(3), data);
}

TEST_F(Split, NoPieceEverReplacesTheSource)
{
    // Piece 1 would be the source itself.
    drives.write("C:\\data.1", pattern(3000));
    ScriptedPrompt prompts;
    // There is no prompt before piece 1 to return to, so the clash ends the split at once with the
    // code for a first piece that cannot be created.
    EXPECT_EQ(lib().FileSeparateGo("C:\\data.1", "C:\\data.", 1000), -3);
    EXPECT_EQ(drives.read("C:\\data.1"), pattern(3000));
    // A later piece would be the source, spelt another way: the prompt comes back.
    drives.write("C:\\s\\x.2", pattern(3000));
    ScriptedPrompt again({1, 1, 2});
    // Piece 2 is spelt C:\s\.\x.2, which is the source C:\s\x.2, so comparing the path texts would
    // not notice it. The answers 1, 1, 2 mean two refused attempts and then a cancel, hence three
    // equal prompts and -6.
    EXPECT_EQ(lib().FileSeparateGo("C:\\s\\x.2", "C:\\s\\.\\x.", 1000), -6);
    EXPECT_EQ(again.texts, (std::vector<std::string>{prompt(2), prompt(2), prompt(2)}));
    EXPECT_EQ(drives.read("C:\\s\\x.2"), pattern(3000));
    EXPECT_EQ(drives.read("C:\\s\\x.1"), pattern(3000).substr(0, 1000));
}

TEST_F(Split, FailuresTable)
{
    const struct {
        const char* name;
        core::FsOp op;
        const char* path;
        int32_t result;
        bool firstPieceExists;
    } cases[] = {
        {"source cannot be opened", core::FsOp::OpenRead, "C:\\big.bin", -2, false},
        {"first piece cannot be created", core::FsOp::OpenWrite, "C:\\out\\big.1", -3, false},
        // An incomplete piece never stands under its name.
        {"reading fails", core::FsOp::Read, "C:\\big.bin", -4, false},
        {"writing fails", core::FsOp::Write, "C:\\out\\big.1", -5, false},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.build({"C:\\out\\"});
        fresh.write("C:\\big.bin", pattern(5000));
        core::faults().failOn(c.op, c.path, core::FsError::Io);
        ScriptedPrompt prompts;
        EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 2000), c.result) << c.name;
        // 5,000 bytes in pieces of 2,000 would prompt for disk 2, but each of these failures ends
        // the split before piece 1 is done.
        EXPECT_TRUE(prompts.texts.empty()) << c.name;
        EXPECT_EQ(fresh.exists("C:\\out\\big.1"), c.firstPieceExists) << c.name;
        // The whole folder has to be empty, which also rules out a leftover temporary under some
        // other name.
        EXPECT_TRUE(fresh.names("C:\\out").empty()) << c.name;
        EXPECT_EQ(fresh.read("C:\\big.bin"), pattern(5000));
        EXPECT_FALSE(lib().splitChecksum()) << c.name;
    }
    ScriptedPrompt prompts;
    EXPECT_EQ(lib().FileSeparateGo("C:\\nothing.bin", "C:\\out\\big.", 2000), -2);
    // A piece size of 0 is refused with -1, a different code from the -2 for a source that cannot
    // be opened.
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 0), -1);
}

// Memory shortage is staged through the writer's allocation gate.
TEST_F(Split, ShrunkenTransferBufferTable)
{
    // The buffer request starts at the piece size and drops by 100,000 after each refusal, down to
    // 100,000. Granted at 900,000, the split works as usual. Granted only at 100,000 it still
    // fails, with -10, while no grant at all gives -1.
    const struct {
        int64_t largestGranted;
        int32_t result;
        std::vector<int64_t> tried;
    } cases[] = {
        {900000, 3, {1200000, 1100000, 1000000, 900000}},   // two transfers per piece, same pieces
        {100000, -10, {1200000, 1100000, 1000000, 900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000,
                       100000}},
        {0, -1, {1200000, 1100000, 1000000, 900000, 800000, 700000, 600000, 500000, 400000, 300000, 200000,
                 100000}},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.build({"C:\\out\\"});
        const std::string data = pattern(2500000);
        fresh.write("C:\\big.bin", data);
        std::vector<int64_t> tried;
        fshelp::SplitWriter writer([](const std::string&, const std::string&) { return 1; });
        writer.setAllocationGate([&](int64_t size) {
            tried.push_back(size);
            // Returning false plays the part of a failed allocation of that size, and the recorded
            // sizes show the order of the attempts.
            return size <= c.largestGranted;
        });
        EXPECT_EQ(writer.run("C:\\big.bin", "C:\\out\\big.", 1200000), c.result) << c.largestGranted;
        EXPECT_EQ(tried, c.tried);
        if (c.result > 0) {
            std::string all;
            for (int n = 1; n <= c.result; ++n)
                all += fresh.read(QString("C:\\out\\big.%1").arg(n)).value_or("");
            EXPECT_EQ(all, data);
        } else {
            // Both shortage results must come before anything is written to the target folder.
            EXPECT_TRUE(fresh.names("C:\\out").empty());
        }
    }
}

TEST_F(Split, SlicesSmallerThanTheBufferChangeNothing)
{
    drives.build({"C:\\out\\"});
    const std::string data = pattern(10007);
    drives.write("C:\\big.bin", data);
    fshelp::SplitWriter writer([](const std::string&, const std::string&) { return 1; });
    // 1,000 is not a multiple of 7 (142 * 7 = 994), so a slice has to be cut short at the end of
    // each full piece or bytes would spill over the limit.
    writer.setSliceBytes(7);
    // 10,007 bytes give ten pieces of 1,000 and a last one of 7.
    EXPECT_EQ(writer.run("C:\\big.bin", "C:\\out\\big.", 1000), 11);
    EXPECT_EQ(joined(11), data);
    EXPECT_EQ(writer.checksum(), core::ContentChecksum::of(data));
    EXPECT_EQ(pieceSizes(11).back(), 7u);
}

TEST_F(Split, AFailedPieceLeavesTheOlderPieceOfThatNameAsItWas)
{
    drives.build({"C:\\out\\"});
    const std::string data = pattern(2500000);
    drives.write("C:\\big.bin", data);
    drives.write("C:\\out\\big.2", "an older set's piece 2");
    // Opening piece 2 works and writing it fails, so the older file survives only if the new bytes
    // are kept away from it until they are complete.
    core::faults().failOn(core::FsOp::Write, "C:\\out\\big.2", core::FsError::Io);
    ScriptedPrompt prompts;
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1200000), -5);
    EXPECT_EQ(drives.read("C:\\out\\big.2"), "an older set's piece 2");
    // Piece 1 of the new split stays, and no half-written temporary is left beside the two.
    EXPECT_EQ(drives.names("C:\\out"), (std::vector<std::string>{"big.1", "big.2"}));
}

TEST_F(Split, ALinkAtAPiecesNameIsReplacedNotWrittenThrough)
{
    drives.build({"C:\\out\\"});
    drives.write("C:\\victim.txt", "keep me");
    // The link is made with native paths, since symlink knows nothing of the fixture's drive
    // letters.
    ASSERT_EQ(::symlink(drives.native("C:\\victim.txt").c_str(), drives.native("C:\\out\\big.1").c_str()), 0);
    drives.write("C:\\big.bin", pattern(1500));
    ScriptedPrompt prompts;
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1000), 2);
    EXPECT_EQ(drives.read("C:\\victim.txt"), "keep me");
    struct stat st;
    // lstat looks at the name itself. stat would follow a surviving link to victim.txt and report
    // a regular file either way.
    ASSERT_EQ(::lstat(drives.native("C:\\out\\big.1").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(joined(2), pattern(1500));
}

// Forced onto named temporaries, as on FAT, exFAT and NTFS through FUSE:
// the pieces' folder keeps the pieces and no stale temporary.
TEST_F(Split, APieceStagedUnderATemporaryNameRemovesTheStaleOnesOfItsFolder)
{
    drives.build({"C:\\out\\"});
    const std::string data = pattern(1500);
    drives.write("C:\\big.bin", data);
    const testkit::PlantedTemporaries planted(drives.native("C:\\out"));
    // The pattern covers any path, so no piece can be staged without a name. The planted files
    // must be in the folder before the split starts for their removal to show.
    core::faults().failOn(core::FsOp::OpenUnnamed, "*", core::FsError::Io);
    ScriptedPrompt prompts;
    EXPECT_EQ(lib().FileSeparateGo("C:\\big.bin", "C:\\out\\big.", 1000), 2);
    EXPECT_EQ(joined(2), data);
    EXPECT_EQ(drives.names("C:\\out"), planted.keptWith({"big.1", "big.2"}));
}

}  // namespace
