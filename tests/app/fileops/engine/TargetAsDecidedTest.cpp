// The copy engines hold each target to what their decision saw: a file that
// another program puts at a missing target while the copy runs is asked
// about, never replaced unasked; and a target that is a file the same run
// placed (as two names that a case-folding drive takes for one) is passed
// over whatever answer is in force, with its source kept and its folder told.
#include "EngineTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/engine/OverwriteDecision.h"

#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

using namespace fileops;

namespace {

// ---- a file that appears at the target while the copy runs ----

enum class Engine { OneFile, TreeCopy, TreeMove };
const char* nameOf(Engine e)
{
    switch (e) {
    case Engine::OneFile: return "OneFile";
    case Engine::TreeCopy: return "TreeCopy";
    case Engine::TreeMove: return "TreeMove";
    }
    return "";
}

struct AppearedCase {
    Engine engine;
    OverwriteAnswerCode answer;
};
std::string nameOf(const AppearedCase& c)
{
    return std::string(nameOf(c.engine)) + (c.answer == AnswerSkip ? "Skipped" : "Replaced");
}
void PrintTo(const AppearedCase& c, std::ostream* os) { *os << nameOf(c); }

class TargetAppears : public EngineTest, public ::testing::WithParamInterface<AppearedCase> {
protected:
    const QString source = QStringLiteral("C:\\top\\a.txt");
    const QString target = QStringLiteral("D:\\top\\a.txt");
    const std::string data = bytes(3 << 20, 'a');

    void run(Engine engine)
    {
        switch (engine) {
        case Engine::OneFile: CopyMoveFile(*ctx, source, target, false); break;
        case Engine::TreeCopy: CopyFolderTree(*ctx, "C:\\top", "top", "D:\\"); break;
        case Engine::TreeMove:
            dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
            MoveFolder(*ctx, "C:\\top", "top", "D:\\");
            break;
        }
    }
};

// Another program writes a small file under the target's name while the
// copy writes its data: the question comes with that file's facts, and
// only the answer replaces it.
TEST_P(TargetAppears, AndIsAskedAboutAsAnyExistingTarget)
{
    const AppearedCase& c = GetParam();
    drives.build({"D:\\top\\"});
    drives.write(source, data);
    core::faults().onCall(core::FsOp::Write, target, [&] { drives.write(target, "their"); });
    questions.overwriteAnswers = {c.answer};

    run(c.engine);

    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].target.path, target);
    EXPECT_EQ(questions.asked[0].target.size, 5);
    const bool replaced = c.answer == AnswerOverwrite;
    EXPECT_EQ(drives.read(target), replaced ? data : "their");
    EXPECT_EQ(drives.read(source), c.engine == Engine::TreeMove && replaced ? std::nullopt : std::optional(data));
    EXPECT_EQ(drives.temporaries("D:\\top"), 0);
}

std::vector<AppearedCase> appearedCases()
{
    std::vector<AppearedCase> cases;
    for (const Engine e : {Engine::OneFile, Engine::TreeCopy, Engine::TreeMove})
        for (const OverwriteAnswerCode a : {AnswerSkip, AnswerOverwrite})
            cases.push_back({e, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engines, TargetAppears, ::testing::ValuesIn(appearedCases()),
                         [](const auto& info) { return nameOf(info.param); });

// ---- a file the run placed itself ----

// How the run stands towards existing targets when the twin comes.
enum class Standing { Asking, OverwriteAll, Unconfirmed };
const char* nameOf(Standing s)
{
    switch (s) {
    case Standing::Asking: return "Asking";
    case Standing::OverwriteAll: return "UnderOverwriteAll";
    case Standing::Unconfirmed: return "WithoutConfirmation";
    }
    return "";
}

struct TwinCase {
    Engine engine;
    Standing standing;
};
std::string nameOf(const TwinCase& c) { return std::string(nameOf(c.engine)) + nameOf(c.standing); }
void PrintTo(const TwinCase& c, std::ostream* os) { *os << nameOf(c); }

class TwinOfAPlacedFile : public EngineTest, public ::testing::WithParamInterface<TwinCase> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        drives.build({"C:\\top\\a.txt=first", "C:\\top\\b.txt=second", "D:\\"});
        switch (GetParam().standing) {
        case Standing::Asking: break;
        case Standing::OverwriteAll: ctx->OverwriteAnswer = AnswerOverwriteAll; break;
        case Standing::Unconfirmed: ctx->ConfirmOverwrite = false; break;
        }
    }
    // What a drive that takes "b.txt" for "a.txt" does: the name b.txt
    // reaches the entry placed as a.txt.
    void foldOntoTheFirst(const QString& folder)
    {
        ASSERT_EQ(::link(drives.native(folder + "\\a.txt").c_str(), drives.native(folder + "\\b.txt").c_str()), 0);
    }
};

// The second name meets the entry the first one's copy made, after the
// second's own look found nothing there: no question, nothing replaced, the
// second's source kept (a move deletes only the first's), the folder told.
TEST_P(TwinOfAPlacedFile, IsPassedOverAndItsFolderTold)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const TwinCase& c = GetParam();
    const bool moving = c.engine == Engine::TreeMove;
    dialogs.expectMsgBox(namesPassedOverText("C:\\top"), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbExclamation);
    if (c.engine == Engine::OneFile) {
        drives.build({"D:\\top\\"});
        EXPECT_EQ(CopyMoveFile(*ctx, "C:\\top\\a.txt", "D:\\top\\a.txt", false).outcome, ItemOutcome::Copied);
        foldOntoTheFirst("D:\\top");
        EXPECT_EQ(CopyMoveFile(*ctx, "C:\\top\\b.txt", "D:\\top\\b.txt", false).outcome, ItemOutcome::Skipped);
    } else {
        core::faults().onCall(core::FsOp::Write, "D:\\top\\b.txt", [&] { foldOntoTheFirst("D:\\top"); });
        if (moving) {
            dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
            const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
            EXPECT_FALSE(r.sourceRemoved);
        } else {
            EXPECT_TRUE(CopyFolderTree(*ctx, "C:\\top", "top", "D:\\").complete());
        }
    }
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "first");
    EXPECT_EQ(drives.read("D:\\top\\b.txt"), "first");
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), moving ? std::nullopt : std::optional<std::string>("first"));
    EXPECT_EQ(drives.read("C:\\top\\b.txt"), "second");
    EXPECT_EQ(drives.temporaries("D:\\top"), 0);
}

std::vector<TwinCase> twinCases()
{
    std::vector<TwinCase> cases;
    for (const Engine e : {Engine::OneFile, Engine::TreeCopy, Engine::TreeMove})
        for (const Standing s : {Standing::Asking, Standing::OverwriteAll, Standing::Unconfirmed})
            cases.push_back({e, s});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Engines, TwinOfAPlacedFile, ::testing::ValuesIn(twinCases()),
                         [](const auto& info) { return nameOf(info.param); });

// Two twins in one folder and one in another: each folder is told once.
TEST_F(EngineTest, EachFolderOfPassedOverTwinsIsToldOnce)
{
    drives.build({"C:\\top\\a.txt=1", "C:\\top\\b.txt=2", "C:\\top\\c.txt=3", "C:\\top\\sub\\a.txt=4",
                  "C:\\top\\sub\\b.txt=5", "D:\\"});
    const auto fold = [&](const char* from, const char* to) {
        return [&, from, to] {
            ASSERT_EQ(
                ::link(drives.native(QString::fromUtf8(from)).c_str(), drives.native(QString::fromUtf8(to)).c_str()),
                0);
        };
    };
    core::faults().onCall(core::FsOp::Write, "D:\\top\\b.txt", fold("D:\\top\\a.txt", "D:\\top\\b.txt"));
    core::faults().onCall(core::FsOp::Write, "D:\\top\\c.txt", fold("D:\\top\\a.txt", "D:\\top\\c.txt"));
    core::faults().onCall(core::FsOp::Write, "D:\\top\\sub\\b.txt", fold("D:\\top\\sub\\a.txt", "D:\\top\\sub\\b.txt"));
    dialogs.expectMsgBox(namesPassedOverText("C:\\top"), ui::vbOK);
    dialogs.expectMsgBox(namesPassedOverText("C:\\top\\sub"), ui::vbOK);
    EXPECT_TRUE(CopyFolderTree(*ctx, "C:\\top", "top", "D:\\").complete());
    EXPECT_EQ(drives.read("D:\\top\\c.txt"), "1");
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "4");
}

// The same file given twice (a row named twice) meets its own copy: that is
// no twin, and nothing is told.
TEST_F(EngineTest, TheSameSourceMeetingItsOwnCopyIsNoTwin)
{
    drives.build({"C:\\top\\a.txt=once", "D:\\top\\"});
    EXPECT_EQ(CopyMoveFile(*ctx, "C:\\top\\a.txt", "D:\\top\\a.txt", false).outcome, ItemOutcome::Copied);
    EXPECT_EQ(CopyMoveFile(*ctx, "c:\\top\\a.txt", "D:\\top\\a.txt", false).outcome, ItemOutcome::Skipped);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "once");
}

// A target that changes under every copy ends as a failed copy, not in a
// loop: after a few decisions the item is told as not copied.
TEST_F(EngineTest, ATargetThatKeepsChangingUnderItsCopiesFailsInTheEnd)
{
    drives.build({"C:\\top\\a.txt=new", "D:\\top\\a.txt=old"});
    ctx->ConfirmOverwrite = false;
    int saves = 0;
    for (int nth = 1; nth <= DecisionsPerItem; ++nth)
        core::faults().onCall(
            core::FsOp::Write, "D:\\top\\a.txt",
            [&] { drives.saveOver("D:\\top\\a.txt", "saved " + std::to_string(++saves)); }, nth);
    dialogs.expectMsgBox(stopAfterFailureText("C:\\top\\a.txt", "D:\\top\\a.txt", false), ui::vbCancel);
    EXPECT_EQ(CopyMoveFile(*ctx, "C:\\top\\a.txt", "D:\\top\\a.txt", false).outcome, ItemOutcome::Failed);
    EXPECT_EQ(saves, DecisionsPerItem);
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "saved " + std::to_string(DecisionsPerItem));
    EXPECT_EQ(drives.temporaries("D:\\top"), 0);
}

}  // namespace
