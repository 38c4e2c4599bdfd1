// The copy and move engines onto and off real FAT, exFAT and NTFS disks
// (mounted through FUSE by the test, in its own mount namespace), as USB
// sticks and Windows disks are mounted: names that differ only in case may
// be one name there, and neither RENAME_NOREPLACE nor (but on NTFS) hard
// links are at hand. Nothing is lost on any of them.
#include "EngineTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

#include "platform/core/ProgramPath.h"
#include "tests/testkit/JustBeforeNameGoes.h"
#include "tests/testkit/RemovableDisk.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace fileops;
using testkit::DiskKind;

namespace {

// Every content in the folder (not below it).
std::multiset<std::string> contentsOf(const testkit::DriveFixture& drives, const QString& folder)
{
    std::multiset<std::string> contents;
    for (const std::string& name : drives.names(folder))
        if (const auto bytes = drives.read(folder + u'\\' + QString::fromStdString(name)))
            contents.insert(*bytes);
    return contents;
}

// E: is the disk.
class OnRemovableDisk : public EngineTest, public ::testing::WithParamInterface<DiskKind> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        disk = std::make_unique<testkit::RemovableDisk>(u'E', GetParam());
    }
    void TearDown() override { disk.reset(); }

    std::unique_ptr<testkit::RemovableDisk> disk;
};

// ---- names that differ only in case ----

enum class Twins { TreeCopy, TreeMove, RowsCopied, RowsMoved };
const char* nameOf(Twins t)
{
    switch (t) {
    case Twins::TreeCopy: return "TreeCopy";
    case Twins::TreeMove: return "TreeMove";
    case Twins::RowsCopied: return "RowsCopied";
    case Twins::RowsMoved: return "RowsMoved";
    }
    return "";
}

struct TwinCase {
    DiskKind kind;
    Twins how;
    bool fullWidth = false;  // the names in full-width letters, which exFAT folds and FAT does not
};
std::string nameOf(const TwinCase& c)
{
    return testkit::diskKindName(c.kind) + nameOf(c.how) + (c.fullWidth ? "FullWidth" : "");
}
void PrintTo(const TwinCase& c, std::ostream* os) { *os << nameOf(c); }

class CaseTwins : public EngineTest, public ::testing::WithParamInterface<TwinCase> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        disk = std::make_unique<testkit::RemovableDisk>(u'E', GetParam().kind);
    }
    void TearDown() override { disk.reset(); }
    std::unique_ptr<testkit::RemovableDisk> disk;
};

// Four files, two pairs of names that differ only in case, four contents:
// copied or moved onto the disk, every content is somewhere afterwards.
// Where the disk folds case the second of each pair is passed over without
// a question, the folder is told once, and a move keeps those two sources.
TEST_P(CaseTwins, NoContentIsLostAndThePassedOverAreTold)
{
    const TwinCase& c = GetParam();
    TAVO_REQUIRE_DISK(*disk);
    // Told by what the drive does, not by a rule of ours: FAT and exFAT fold
    // ASCII letters, exFAT full-width ones too, NTFS (ntfs-3g) none.
    const bool folds = c.fullWidth ? c.kind == DiskKind::ExFat : c.kind != DiskKind::Ntfs;
    const bool moving = c.how == Twins::TreeMove || c.how == Twins::RowsMoved;
    const std::vector<std::pair<const char*, const char*>> files =
        c.fullWidth ? std::vector<std::pair<const char*, const char*>>{{"ｒｅａｄｍｅ.txt", "first readme"},
                                                                       {"ＲＥＡＤＭＥ.txt", "second README"},
                                                                       {"ａ.txt", "small a"},
                                                                       {"Ａ.txt", "capital A"}}
                    : std::vector<std::pair<const char*, const char*>>{{"Readme.txt", "first readme"},
                                                                       {"README.TXT", "second README"},
                                                                       {"a.txt", "small a"},
                                                                       {"A.txt", "capital A"}};
    for (const auto& [name, content] : files)
        drives.write(QStringLiteral("C:\\cf\\") + QString::fromUtf8(name), content);
    if (folds)
        dialogs.expectMsgBox(namesPassedOverText("C:\\cf"), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbExclamation);

    switch (c.how) {
    case Twins::TreeCopy: EXPECT_TRUE(CopyFolderTree(*ctx, "C:\\cf", "cf", "E:\\").complete()); break;
    case Twins::TreeMove:
        dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\cf"), ui::vbOK);
        EXPECT_EQ(MoveFolder(*ctx, "C:\\cf", "cf", "E:\\").sourceRemoved, !folds);
        break;
    case Twins::RowsCopied:
    case Twins::RowsMoved:
        ASSERT_TRUE(core::createFolder("E:\\cf"));
        // One drop of the four rows: one run.
        for (const auto& [name, content] : files)
            CopyMoveFile(*ctx, QStringLiteral("C:\\cf\\") + QString::fromUtf8(name),
                         QStringLiteral("E:\\cf\\") + QString::fromUtf8(name), moving);
        break;
    }

    EXPECT_TRUE(questions.asked.empty());
    std::multiset<std::string> everywhere = contentsOf(drives, "E:\\cf");
    EXPECT_EQ(everywhere.size(), folds ? 2u : 4u);
    for (const std::string& kept : contentsOf(drives, "C:\\cf"))
        everywhere.insert(kept);
    std::multiset<std::string> all;
    for (const auto& [name, content] : files)
        all.insert(content);
    if (moving)
        EXPECT_EQ(everywhere, all);  // each content once: on the disk, or kept at its source
    else
        EXPECT_EQ(std::set<std::string>(everywhere.begin(), everywhere.end()),
                  std::set<std::string>(all.begin(), all.end()));
    EXPECT_EQ(drives.names("C:\\cf").size(), moving ? (folds ? 2u : 0u) : 4u);
    EXPECT_EQ(drives.temporaries("E:\\cf"), 0);
}

std::vector<TwinCase> twinCases()
{
    std::vector<TwinCase> cases;
    for (const DiskKind kind : testkit::allDiskKinds())
        for (const Twins how : {Twins::TreeCopy, Twins::TreeMove, Twins::RowsCopied, Twins::RowsMoved})
            for (const bool fullWidth : {false, true})
                // FAT through FUSE takes no name outside ASCII at all.
                if (!(fullWidth && kind == DiskKind::Fat))
                    cases.push_back({kind, how, fullWidth});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Disks, CaseTwins, ::testing::ValuesIn(twinCases()),
                         [](const auto& info) { return nameOf(info.param); });

// ---- a file that another program creates at the target meanwhile ----

// A 3 MB copy onto the disk where the file is missing; another program
// writes five bytes under its name as the copy writes its data. The
// overwrite question is asked; Skip keeps the other program's file.
TEST_P(OnRemovableDisk, AFileCreatedAtTheTargetDuringTheCopyIsAskedAbout)
{
    TAVO_REQUIRE_DISK(*disk);
    const std::string data = bytes(3 << 20, 'b');
    drives.write("C:\\big", data);
    drives.write("C:\\top\\big", data);
    for (const char* target : {"E:\\big", "E:\\top\\big"}) {
        SCOPED_TRACE(target);
        core::faults().onCall(core::FsOp::Write, QString::fromUtf8(target),
                              [&, target] { drives.write(QString::fromUtf8(target), "12345"); });
        questions.overwriteAnswers = {AnswerSkip};
        if (std::string(target) == "E:\\big")
            EXPECT_EQ(CopyMoveFile(*ctx, "C:\\big", "E:\\big", false).outcome, ItemOutcome::Skipped);
        else
            EXPECT_TRUE(CopyFolderTree(*ctx, "C:\\top", "top", "E:\\").complete());
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].target.size, 5);
        EXPECT_EQ(drives.read(QString::fromUtf8(target)), "12345");
        questions.asked.clear();
        start();
    }
    EXPECT_EQ(drives.temporaries("E:\\"), 0);
    EXPECT_EQ(drives.temporaries("E:\\top"), 0);
}

// ---- a new version saved over a moved source as the move takes it away ----

// An editor saves a new version of E:\doc, by renaming it over the old one,
// just as the move takes the copied source's name away: the new version is
// never the one deleted; the move keeps its source and says so.
TEST_P(OnRemovableDisk, ANewVersionSavedOverAMovedSourceAsItIsTakenAwayStays)
{
    TAVO_REQUIRE_DISK(*disk);
    const std::string old = bytes(5 << 20, 'd');
    drives.write("E:\\doc", old);
    drives.write("E:\\top\\doc", old);
    for (const bool wholeFolder : {false, true}) {
        SCOPED_TRACE(wholeFolder ? "a folder move" : "a file move");
        const QString source = wholeFolder ? "E:\\top\\doc" : "E:\\doc";
        const QString target = wholeFolder ? "C:\\top\\doc" : "C:\\doc";
        // Each save is a version of its own: the last one must be there.
        int saves = 0;
        const auto latest = [&] { return "new version " + std::to_string(saves); };
        testkit::JustBeforeNameGoes save("doc", [&] {
            ++saves;
            drives.saveOver(source, latest());
        });
        const QString kept = source + " -> " + target + "\rコピー先が移動元と一致しません．移動元はそのまま残します．";
        if (wholeFolder) {
            dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "E:\\top"), ui::vbOK);
            dialogs.expectMsgBox(kept, ui::vbOK);
            EXPECT_FALSE(MoveFolder(*ctx, "E:\\top", "top", "C:\\").sourceRemoved);
        } else {
            dialogs.expectMsgBox(kept, ui::vbOK);
            EXPECT_EQ(CopyMoveFile(*ctx, source, target, true).outcome, ItemOutcome::Failed);
        }
        EXPECT_GE(save.fired(), 1);
        EXPECT_EQ(drives.read(source), latest());
        EXPECT_TRUE(drives.read(target) == old) << "the copy holds the version it read";
        EXPECT_EQ(drives.temporaries(core::parentOf(source)), 0);
        start();
    }
}

// Without anyone saving over it, the source of a move off the disk goes,
// and nothing is left beside it.
TEST_P(OnRemovableDisk, AMoveOffTheDiskDeletesItsSourceAndLeavesNothing)
{
    TAVO_REQUIRE_DISK(*disk);
    drives.write("E:\\doc", "text");
    EXPECT_EQ(CopyMoveFile(*ctx, "E:\\doc", "C:\\doc", true).outcome, ItemOutcome::Moved);
    EXPECT_FALSE(drives.exists("E:\\doc"));
    EXPECT_EQ(drives.read("C:\\doc"), "text");
    EXPECT_EQ(drives.temporaries("E:\\"), 0);
}

// An agreed replace on the disk: the old file goes only once the new one
// stands under its name.
TEST_P(OnRemovableDisk, AnAgreedTargetIsReplacedAndNothingIsLeftBeside)
{
    TAVO_REQUIRE_DISK(*disk);
    drives.write("C:\\a.txt", "new");
    drives.write("E:\\a.txt", "old");
    questions.overwriteAnswers = {AnswerOverwrite};
    EXPECT_EQ(CopyMoveFile(*ctx, "C:\\a.txt", "E:\\a.txt", false).outcome, ItemOutcome::Copied);
    EXPECT_EQ(drives.read("E:\\a.txt"), "new");
    EXPECT_EQ(drives.temporaries("E:\\"), 0);
}

INSTANTIATE_TEST_SUITE_P(Disks, OnRemovableDisk, ::testing::ValuesIn(testkit::allDiskKinds()),
                         testkit::DiskKindTestName());

}  // namespace
