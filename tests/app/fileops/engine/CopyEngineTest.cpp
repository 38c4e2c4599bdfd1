// The copy and move engines on drive letters over temporary folders: the
// overwrite policy, safe copies under faults, moves, refusals, links and
// special files in trees.
#include "EngineTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

#include "tests/testkit/CancelQuestionScene.h"
#include "tests/testkit/SourceChange.h"
#include "tests/testkit/TemporaryNames.h"

#include <QSet>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace fileops;

namespace {

const QString Src = QStringLiteral("C:\\src\\a.txt");
const QString Dst = QStringLiteral("D:\\dst\\a.txt");

// ---- the overwrite answers against the target's state ----

enum class TargetState { Missing, Existing, SizeUnreadable };

struct OverwriteCase {
    const char* name;
    TargetState target;
    std::optional<OverwriteAnswerCode> answer;  // empty: no question expected
    bool copied;
    ItemOutcome outcome;
    OverwriteAnswerCode answerAfter;  // "cancel all" leaves none in force: it stops
};
void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.name; }

class OverwriteTable : public EngineTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTable, AnswerDecidesAndTheOldTargetStaysUnlessOverwritten)
{
    const OverwriteCase& c = GetParam();
    drives.build({"C:\\src\\a.txt=new", "D:\\dst\\"});
    if (c.target != TargetState::Missing)
        drives.write(Dst, "old");
    if (c.target == TargetState::SizeUnreadable)
        core::faults().failOn(core::FsOp::Stat, Dst, core::FsError::Io);
    if (c.answer)
        questions.overwriteAnswers.push_back(*c.answer);

    const FileResult r = CopyMoveFile(*ctx, Src, Dst, false);

    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(questions.asked.size(), c.answer ? 1u : 0u);
    const std::string expected = c.copied ? "new" : (c.target == TargetState::Missing ? "" : "old");
    EXPECT_EQ(drives.read(Dst).value_or(""), expected);
    EXPECT_EQ(drives.read(Src), "new");
    EXPECT_EQ(ctx->OverwriteAnswer, c.answerAfter);
    EXPECT_EQ(bool(ctx->CancelRequested), c.outcome == ItemOutcome::Cancelled);
    EXPECT_EQ(names(QStringLiteral("D:\\dst")).size(), c.target == TargetState::Missing && !c.copied ? 0u : 1u);
}

constexpr auto Missing = TargetState::Missing;
constexpr auto Existing = TargetState::Existing;
constexpr auto Unreadable = TargetState::SizeUnreadable;

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteTable,
    ::testing::Values(
        OverwriteCase{"MissingNoQuestion", Missing, {}, true, ItemOutcome::Copied, AnswerOverwrite},
        OverwriteCase{"ExistingOverwrite", Existing, AnswerOverwrite, true, ItemOutcome::Copied, AnswerOverwrite},
        OverwriteCase{"ExistingSkip", Existing, AnswerSkip, false, ItemOutcome::Skipped, AnswerSkip},
        OverwriteCase{"ExistingOverwriteAll", Existing, AnswerOverwriteAll, true, ItemOutcome::Copied,
                      AnswerOverwriteAll},
        OverwriteCase{"ExistingSkipAll", Existing, AnswerSkipAll, false, ItemOutcome::Skipped, AnswerSkipAll},
        OverwriteCase{"ExistingCancelAll", Existing, AnswerCancelAll, false, ItemOutcome::Cancelled, AnswerNone},
        // A window closed without any answer stops; it never acts on an older answer.
        OverwriteCase{"ExistingNoAnswer", Existing, AnswerNone, false, ItemOutcome::Cancelled, AnswerNone},
        // A target whose size cannot be read is asked about like any existing one.
        OverwriteCase{"UnreadableOverwrite", Unreadable, AnswerOverwrite, true, ItemOutcome::Copied, AnswerOverwrite},
        OverwriteCase{"UnreadableSkip", Unreadable, AnswerSkip, false, ItemOutcome::Skipped, AnswerSkip},
        OverwriteCase{"UnreadableOverwriteAll", Unreadable, AnswerOverwriteAll, true, ItemOutcome::Copied,
                      AnswerOverwriteAll},
        OverwriteCase{"UnreadableSkipAll", Unreadable, AnswerSkipAll, false, ItemOutcome::Skipped, AnswerSkipAll},
        OverwriteCase{"UnreadableCancelAll", Unreadable, AnswerCancelAll, false, ItemOutcome::Cancelled, AnswerNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, OverwriteQuestionShowsBothFilesSizesAndUnreadableTargetAsUnknown)
{
    drives.build({"C:\\src\\a.txt=12345", "D:\\dst\\a.txt=12"});
    core::faults().failOn(core::FsOp::Stat, Dst, core::FsError::Io);
    questions.overwriteAnswers = {AnswerSkip};
    CopyMoveFile(*ctx, Src, Dst, false);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].source.path, Src);
    EXPECT_EQ(questions.asked[0].source.size, 5);
    EXPECT_EQ(questions.asked[0].target.path, Dst);
    EXPECT_FALSE(questions.asked[0].target.size.has_value());
}

TEST_F(EngineTest, AllAnswersLastThroughMissingTargetsOfTheSameOperation)
{
    drives.build({"C:\\src\\1.txt=n1", "C:\\src\\2.txt=n2", "C:\\src\\3.txt=n3", "C:\\src\\4.txt=n4",
                  "D:\\dst\\1.txt=o1", "D:\\dst\\3.txt=o3", "D:\\dst\\4.txt=o4"});
    questions.overwriteAnswers = {AnswerSkipAll};
    for (const char* n : {"1", "2", "3"})
        CopyMoveFile(*ctx, QStringLiteral("C:\\src\\%1.txt").arg(n), QStringLiteral("D:\\dst\\%1.txt").arg(n), false);
    EXPECT_EQ(drives.read("D:\\dst\\1.txt"), "o1");
    EXPECT_EQ(drives.read("D:\\dst\\2.txt"), "n2");  // missing: copied in between
    EXPECT_EQ(drives.read("D:\\dst\\3.txt"), "o3");  // skipped without a question
    EXPECT_EQ(questions.asked.size(), 1u);

    // The next operation starts without the answer: it asks again.
    start();
    questions.overwriteAnswers = {AnswerOverwriteAll};
    CopyMoveFile(*ctx, "C:\\src\\4.txt", "D:\\dst\\4.txt", false);
    CopyMoveFile(*ctx, "C:\\src\\3.txt", "D:\\dst\\3.txt", false);
    EXPECT_EQ(drives.read("D:\\dst\\4.txt"), "n4");
    EXPECT_EQ(drives.read("D:\\dst\\3.txt"), "n3");
    EXPECT_EQ(questions.asked.size(), 2u);
}

TEST_F(EngineTest, SkipAsksAgainForTheNextClash)
{
    drives.build({"C:\\src\\1.txt=n1", "C:\\src\\2.txt=n2", "D:\\dst\\1.txt=o1", "D:\\dst\\2.txt=o2"});
    questions.overwriteAnswers = {AnswerSkip, AnswerOverwrite};
    CopyMoveFile(*ctx, "C:\\src\\1.txt", "D:\\dst\\1.txt", false);
    CopyMoveFile(*ctx, "C:\\src\\2.txt", "D:\\dst\\2.txt", false);
    EXPECT_EQ(drives.read("D:\\dst\\1.txt"), "o1");
    EXPECT_EQ(drives.read("D:\\dst\\2.txt"), "n2");
}

TEST_F(EngineTest, WithoutConfirmationReadOnlyTargetIsReplacedAndTakesTheSourceAttributes)
{
    ctx->ConfirmOverwrite = false;
    drives.build({"C:\\src\\a.txt=new", "D:\\dst\\a.txt=old"});
    ASSERT_TRUE(core::setAttributes(Src, core::AttrHidden | core::AttrArchive));
    ASSERT_TRUE(core::setAttributes(Dst, core::AttrReadOnly | core::AttrSystem));
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, false).outcome, ItemOutcome::Copied);
    EXPECT_EQ(drives.read(Dst), "new");
    EXPECT_EQ(core::getAttributes(Dst), core::getAttributes(Src));
    EXPECT_EQ(ctx->OverwriteAnswer, AnswerOverwrite);
}

// ---- faults half-way: nothing lost, nothing partial ----

struct FaultCase {
    const char* name;
    bool moving;
    bool oldTarget;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class FaultHalfway : public EngineTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultHalfway, SourceAndOldTargetSurviveAndNoPartialFileRemains)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const FaultCase& c = GetParam();
    const std::string data = bytes(20u << 20, 'x');  // several copy chunks
    drives.build({"D:\\dst\\"});
    drives.write(Src, data);
    if (c.oldTarget) {
        drives.write(Dst, "old target");
        questions.overwriteAnswers = {AnswerOverwrite};
    }
    // The engine yields after the question and after every chunk; the fault
    // fires on the chunk after the first one.
    dialogs.atYield(c.oldTarget ? 2 : 1, [] { core::faults().failOn(core::FsOp::Write, Dst, core::FsError::NoSpace); });
    dialogs.expectMsgBox(stopAfterFailureText(Src, Dst, c.moving), ui::vbOK).withStyle(ui::vbOKCancel);

    const FileResult r = CopyMoveFile(*ctx, Src, Dst, c.moving);

    EXPECT_EQ(r.outcome, ItemOutcome::Failed);
    EXPECT_TRUE(ctx->CancelRequested);
    EXPECT_TRUE(drives.read(Src) == data);
    if (c.oldTarget) {
        EXPECT_EQ(drives.read(Dst), "old target");
        EXPECT_EQ(names("D:\\dst"), std::vector<std::string>{"a.txt"});
    } else {
        EXPECT_TRUE(names("D:\\dst").empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultHalfway,
                         ::testing::Values(FaultCase{"CopyToNewTarget", false, false},
                                           FaultCase{"CopyOverOldTarget", false, true},
                                           FaultCase{"MoveToNewTarget", true, false},
                                           FaultCase{"MoveOverOldTarget", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FailedCopyAnsweredCancelGoesOnWithTheNextItem)
{
    drives.build({"C:\\src\\a.txt=data", "D:\\dst\\"});
    core::faults().failOn(core::FsOp::CopyFile, Dst, core::FsError::AccessDenied);
    dialogs.expectMsgBox(stopAfterFailureText(Src, Dst, false), ui::vbCancel);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, false).outcome, ItemOutcome::Failed);
    EXPECT_EQ(ctx->OverwriteAnswer, AnswerOverwrite);
    EXPECT_FALSE(ctx->CancelRequested);
}

// ---- moves ----

TEST_F(EngineTest, MoveWithinADriveIsARename)
{
    drives.build({"C:\\src\\a.txt=data", "C:\\dst\\"});
    const ino_t before = inode(Src);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, "C:\\dst\\a.txt", true).outcome, ItemOutcome::Moved);
    EXPECT_FALSE(drives.exists(Src));
    EXPECT_EQ(inode("C:\\dst\\a.txt"), before);
}

TEST_F(EngineTest, MoveAcrossLettersOnOneFileSystemCopiesThenDeletesTheReadOnlySource)
{
    drives.build({"C:\\src\\a.txt=data", "D:\\dst\\"});
    ASSERT_TRUE(core::setAttributes(Src, core::AttrReadOnly));
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, true).outcome, ItemOutcome::Moved);
    EXPECT_FALSE(drives.exists(Src));
    EXPECT_EQ(drives.read(Dst), "data");
    EXPECT_TRUE(dialogs.log().empty());  // a move that worked tells nothing
}

TEST_F(EngineTest, MoveOverAnExistingTargetReplacesItAndDeletesTheSource)
{
    drives.build({"C:\\src\\a.txt=new", "C:\\dst\\a.txt=old"});
    questions.overwriteAnswers = {AnswerOverwrite};
    EXPECT_EQ(CopyMoveFile(*ctx, Src, "C:\\dst\\a.txt", true).outcome, ItemOutcome::Moved);
    EXPECT_FALSE(drives.exists(Src));
    EXPECT_EQ(drives.read("C:\\dst\\a.txt"), "new");
}

TEST_F(EngineTest, MoveSkippedKeepsBothFiles)
{
    drives.build({"C:\\src\\a.txt=new", "D:\\dst\\a.txt=old"});
    questions.overwriteAnswers = {AnswerSkip};
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, true).outcome, ItemOutcome::Skipped);
    EXPECT_EQ(drives.read(Src), "new");
    EXPECT_EQ(drives.read(Dst), "old");
}

TEST_F(EngineTest, MoveWhoseSourceCannotBeDeletedTellsSoAndKeepsBoth)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\a.txt=data", "D:\\dst\\"});
    core::faults().failOn(core::FsOp::DeleteFile, Src, core::FsError::InUse);
    dialogs
        .expectMsgBox(
            Src + " -> " + Dst
                + "\rコピーは出来ましたが，移動元のファイルを削除できません．\r(書き込み禁止になっていませんか？)",
            ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, true).outcome, ItemOutcome::Copied);
    EXPECT_EQ(drives.read(Src), "data");
    EXPECT_EQ(drives.read(Dst), "data");
}

// A source written to after its copy is complete (the same length in the
// same second: only the modification time tells): the move keeps it as it
// is now and tells that the copy does not match.
TEST_F(EngineTest, AMovedFileWrittenToAfterItsCopyStaysAndIsTold)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\a.txt=data", "D:\\dst\\"});
    // As the copy is checked (the target's second look-up: the overwrite
    // decision made the first).
    core::faults().onCall(
        core::FsOp::Stat, Dst, [&] { drives.write(Src, "DATA"); }, 2);
    dialogs.expectMsgBox(Src + " -> " + Dst + "\rコピー先が移動元と一致しません．移動元はそのまま残します．", ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, true).outcome, ItemOutcome::Failed);
    EXPECT_EQ(drives.read(Src), "DATA");
    EXPECT_EQ(drives.read(Dst), "data");
}

TEST_F(EngineTest, AMovedFileWrittenToJustBeforeItsSourceIsDeletedStays)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\a.txt=data", "D:\\dst\\"});
    core::faults().onCall(core::FsOp::DeleteFile, Src, [&] { drives.write(Src, "DATA"); });
    dialogs.expectMsgBox(Src + " -> " + Dst + "\rコピー先が移動元と一致しません．移動元はそのまま残します．", ui::vbOK);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, true).outcome, ItemOutcome::Failed);
    EXPECT_EQ(drives.read(Src), "DATA");
}

// Another program saves a new version over the source, by renaming a new
// file over it as editors do, once the move has taken the copied source
// away and checked it (its second delete check): the new version stays.
TEST_F(EngineTest, AFileSavedOverAMovedSourceAsItGoesStays)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\src\\a.txt=old version", "D:\\dst\\"});
    core::faults().onCall(
        core::FsOp::DeleteFile, Src, [&] { drives.saveOver(Src, "new"); }, 2);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, true).outcome, ItemOutcome::Moved);
    EXPECT_EQ(drives.read(Src), "new");
    EXPECT_EQ(drives.read(Dst), "old version");
    EXPECT_EQ(names("C:\\src"), std::vector<std::string>{"a.txt"});
}

// Saved over before the move takes its source: the move takes the new file
// by mistake; when its name has been taken again by the time it would go
// back, it stays under the move's private name, and the message names it.
// Also from another file system of the same letter, where the move is the
// file service's own copy.
class TakenByMistake : public EngineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TakenByMistake, TheSourceStaysUnderTheNameTheMessageGives)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const bool sameLetter = GetParam();
    if (sameLetter && drives.linkToAnotherFileSystem("C:\\elsewhere").empty())
        GTEST_SKIP() << "no second file system at hand";
    const QString source = sameLetter ? QStringLiteral("C:\\elsewhere\\a.txt") : Src;
    const QString target = sameLetter ? QStringLiteral("C:\\a.txt") : Dst;
    testkit::FixedTemporaryNames fixed;
    const QString aside = fixed.beside(source, "move");
    drives.write(source, "old version");
    drives.build({"D:\\dst\\"});
    core::faults().onCall(core::FsOp::DeleteFile, source, [&] { drives.saveOver(source, "new"); });
    // The move's own check of its names comes first.
    core::faults().onCall(
        core::FsOp::Move, source, [&] { drives.saveOver(source, "newer"); }, 2);
    dialogs
        .expectMsgBox(source + " -> " + target
                          + "\rコピー先が移動元と一致しません．移動元はそのまま残します．\r(移動元は " + aside
                          + " の名前で残っています．)",
                      ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(CopyMoveFile(*ctx, source, target, true).outcome, ItemOutcome::Failed);
    EXPECT_EQ(drives.read(aside), "new");
    EXPECT_EQ(drives.read(source), "newer");
    EXPECT_EQ(drives.read(target), sameLetter ? std::nullopt : std::optional<std::string>("old version"));
}

INSTANTIATE_TEST_SUITE_P(Moves, TakenByMistake, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "OnOneLetter" : "AcrossLetters"); });

TEST_F(EngineTest, AFolderMoveNeverDeletesAFileSavedOverItsSourceAsItGoes)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=old a", "C:\\top\\b.txt=b", "D:\\"});
    core::faults().onCall(
        core::FsOp::DeleteFile, "C:\\top\\a.txt", [&] { drives.saveOver("C:\\top\\a.txt", "new a"); }, 2);
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top"), ui::vbOK).withStyle(ui::vbOKOnly);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "new a");
    EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "old a");
    EXPECT_EQ(drives.read("D:\\top\\b.txt"), "b");
}

// ---- a source changed by another program while it is copied ----

struct ChangedFileCase {
    testkit::SourceChange change;
    bool moving;
    bool oldTarget;
};
void PrintTo(const ChangedFileCase& c, std::ostream* os) { *os << testkit::nameOf(c.change); }

std::vector<ChangedFileCase> changedFileCases()
{
    std::vector<ChangedFileCase> cases;
    for (const testkit::SourceChange change : testkit::allSourceChanges())
        for (const bool moving : {false, true})
            for (const bool oldTarget : {false, true})
                cases.push_back({change, moving, oldTarget});
    return cases;
}

class FileChangedWhileCopied : public EngineTest, public ::testing::WithParamInterface<ChangedFileCase> {};

// Changed once the copy has opened it (before its first chunk): told as a
// copy that failed; the source stays as the other program left it, and no
// fragment of it stands under the target's name.
TEST_P(FileChangedWhileCopied, FailsAsAnyFailedCopyAndLeavesTheOldTargetOrNothing)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const ChangedFileCase& c = GetParam();
    drives.build({"C:\\src\\a.txt=the data of the source", "D:\\dst\\"});
    if (c.oldTarget) {
        drives.write(Dst, "old target");
        questions.overwriteAnswers = {AnswerOverwrite};
    }
    const auto left = testkit::changeAtWrite(Dst, drives.native(Src), c.change);
    dialogs.expectMsgBox(stopAfterFailureText(Src, Dst, c.moving), ui::vbOK).withStyle(ui::vbOKCancel);

    EXPECT_EQ(CopyMoveFile(*ctx, Src, Dst, c.moving).outcome, ItemOutcome::Failed);

    ASSERT_TRUE(left->has_value());
    EXPECT_EQ(drives.read(Src), *left);
    if (c.oldTarget) {
        EXPECT_EQ(drives.read(Dst), "old target");
    }
    EXPECT_EQ(names("D:\\dst"), c.oldTarget ? std::vector<std::string>{"a.txt"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Changes, FileChangedWhileCopied, ::testing::ValuesIn(changedFileCases()),
                         [](const auto& info) {
                             const ChangedFileCase& c = info.param;
                             return std::string(c.moving ? "Move" : "Copy") + testkit::nameOf(c.change)
                                    + (c.oldTarget ? "OverAnOldTarget" : "");
                         });

// ---- refusals before anything is touched ----

struct SelfCase {
    const char* name;
    bool moving;
    bool hardLink;
};
void PrintTo(const SelfCase& c, std::ostream* os) { *os << c.name; }

class FileOntoItself : public EngineTest, public ::testing::WithParamInterface<SelfCase> {};

TEST_P(FileOntoItself, IsRefusedWithAMessageAndNothingChanges)
{
    const SelfCase& c = GetParam();
    drives.build({"C:\\src\\a.txt=data"});
    ASSERT_TRUE(core::setAttributes(Src, core::AttrReadOnly));
    QString target = Src;
    if (c.hardLink) {
        target = QStringLiteral("C:\\src\\b.txt");
        ASSERT_EQ(::link(drives.native(Src).c_str(), drives.native(target).c_str()), 0);
    }
    dialogs
        .expectMsgBox(Src
                          + (c.moving ? "\r送りと受け側が同じファイルです．移動できません．"
                                      : "\r送りと受け側が同じファイルです．コピーできません．"),
                      ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(CopyMoveFile(*ctx, Src, target, c.moving).outcome, ItemOutcome::Refused);
    EXPECT_EQ(drives.read(Src), "data");
    EXPECT_EQ(drives.read(target), "data");
    EXPECT_EQ(core::getAttributes(Src) & core::AttrReadOnly, core::AttrReadOnly);
    EXPECT_TRUE(questions.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FileOntoItself,
                         ::testing::Values(SelfCase{"CopySamePath", false, false},
                                           SelfCase{"MoveSamePath", true, false},
                                           SelfCase{"CopyOntoHardLink", false, true},
                                           SelfCase{"MoveOntoHardLink", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntoItselfCase {
    const char* name;
    bool moving;
    const char* targetPrefix;
};
void PrintTo(const IntoItselfCase& c, std::ostream* os) { *os << c.name; }

class FolderIntoItself : public EngineTest, public ::testing::WithParamInterface<IntoItselfCase> {};

TEST_P(FolderIntoItself, IsRefusedAndNothingIsMade)
{
    const IntoItselfCase& c = GetParam();
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\deep\\b.txt=b"});
    dialogs.expectMsgBox(c.moving ? "配下ホルダーへの移動は出来ません" : "配下ホルダーへのコピーは出来ません", ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    bool refused;
    if (c.moving) {
        const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", c.targetPrefix);
        refused = r.how == FolderMoveResult::NotMoved && r.copy.refused;
    } else {
        refused = CopyFolderTree(*ctx, "C:\\top", "top", c.targetPrefix).refused;
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(names("C:\\top"), (std::vector<std::string>{"a.txt", "sub"}));
    EXPECT_EQ(names("C:\\top\\sub"), std::vector<std::string>{"deep"});
    EXPECT_EQ(names("C:\\top\\sub\\deep"), std::vector<std::string>{"b.txt"});
    EXPECT_TRUE(progress.items.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderIntoItself,
                         ::testing::Values(IntoItselfCase{"CopyIntoItself", false, "C:\\top\\"},
                                           IntoItselfCase{"CopyIntoSubFolder", false, "C:\\top\\sub\\deep\\"},
                                           IntoItselfCase{"CopyOntoItself", false, "C:\\"},
                                           IntoItselfCase{"MoveIntoItself", true, "C:\\top\\"},
                                           IntoItselfCase{"MoveIntoSubFolder", true, "C:\\top\\sub\\"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, FolderIntoItsSubFolderThroughAnotherLetterIsRefused)
{
    // D: shows the same folder as C:\top: the refusal is decided on the entries.
    drives.build({"C:\\top\\sub\\a.txt=a"});
    core::setDriveMap(core::DriveMap(
        {{u'C', drives.root(u'C'), core::DriveFixed, {}}, {u'D', drives.native("C:\\top"), core::DriveFixed, {}}}));
    dialogs.expectMsgBox("配下ホルダーへのコピーは出来ません", ui::vbOK);
    EXPECT_TRUE(CopyFolderTree(*ctx, "C:\\top", "top", "D:\\sub\\").refused);
    EXPECT_EQ(names("C:\\top\\sub"), std::vector<std::string>{"a.txt"});
}

// ---- folder trees ----

TEST_F(EngineTest, TreeCopyCountsFoldersAndCopiesHiddenFilesAndEmptyFolders)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\x\\x1\\", "C:\\top\\y\\y1\\h.txt=h", "D:\\"});
    ASSERT_TRUE(core::setAttributes("C:\\top\\y\\y1\\h.txt", core::AttrHidden | core::AttrSystem));
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, 5);
    EXPECT_TRUE(drives.exists("D:\\top\\x\\x1"));
    EXPECT_EQ(drives.read("D:\\top\\y\\y1\\h.txt"), "h");
    EXPECT_EQ(core::getAttributes("D:\\top\\y\\y1\\h.txt"), core::getAttributes("C:\\top\\y\\y1\\h.txt"));
    EXPECT_EQ(r.createdFolders.size(), 5);
    EXPECT_TRUE(r.copiedSources.isEmpty());         // a plain copy lists nothing a move could delete
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "a");  // a copy keeps its sources
}

TEST_F(EngineTest, TreeCopyMergesIntoAnExistingFolderUnderTheOverwritePolicy)
{
    drives.build({"C:\\top\\a.txt=new a", "C:\\top\\b.txt=new b", "D:\\top\\a.txt=old a", "D:\\top\\c.txt=c"});
    questions.overwriteAnswers = {AnswerSkip};
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, 1);
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "old a");
    EXPECT_EQ(drives.read("D:\\top\\b.txt"), "new b");
    EXPECT_EQ(drives.read("D:\\top\\c.txt"), "c");
    EXPECT_TRUE(r.createdFolders.isEmpty());
}

TEST_F(EngineTest, CancelAllAtTheQuestionStopsTheTreeAtOnceKeepingWhatWasCopied)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\b.txt=b", "C:\\top\\c.txt=c", "D:\\top\\b.txt=old"});
    questions.overwriteAnswers = {AnswerCancelAll};
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, -1);
    EXPECT_TRUE(ctx->CancelRequested);
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "a");
    EXPECT_EQ(drives.read("D:\\top\\b.txt"), "old");
    EXPECT_FALSE(drives.exists("D:\\top\\c.txt"));
}

// Each file's copy waits at its first write until the progress has named
// it, so that a file the progress names is one a copy thread has begun and
// not finished at that moment. A name shown for a file not in hand lets
// every copy go (the test has failed by then).
class HeldUntilNamed {
public:
    explicit HeldUntilNamed(const std::vector<std::pair<QString, QString>>& copies)
    {
        for (const auto& [source, target] : copies)
            core::faults().onCall(core::FsOp::Write, target, [this, source = source] { hold(source); });
    }
    ~HeldUntilNamed() { letAllGo(); }
    HeldUntilNamed(const HeldUntilNamed&) = delete;
    HeldUntilNamed& operator=(const HeldUntilNamed&) = delete;

    // The progress names item: true when its copy is in hand; it goes on.
    bool named(const QString& item)
    {
        std::lock_guard lock(mutex_);
        const bool inHand = held_.contains(item);
        named_.insert(item);
        letGo_ = letGo_ || !inHand;
        changed_.notify_all();
        return inHand;
    }
    void letAllGo()
    {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        changed_.notify_all();
    }

private:
    void hold(const QString& source)
    {
        std::unique_lock lock(mutex_);
        held_.insert(source);
        // Only a safety net: a name never shown fails the test instead of hanging it.
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return letGo_ || named_.contains(source); });
        held_.remove(source);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    QSet<QString> held_, named_;
    bool letGo_ = false;
};

TEST_F(EngineTest, TheProgressNamesOnlyFilesACopyThreadHasInHand)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\b.txt=b", "C:\\top\\c.txt=c", "C:\\top\\d.txt=d", "D:\\"});
    const QStringList files = {"C:\\top\\a.txt", "C:\\top\\b.txt", "C:\\top\\c.txt", "C:\\top\\d.txt"};
    std::vector<std::pair<QString, QString>> copies;
    for (const QString& f : files)
        copies.emplace_back(f, "D:\\top\\" + f.section(u'\\', -1));
    HeldUntilNamed held(copies);
    QStringList namedFiles;
    progress.onItem = [&](int, const QString& item) {
        if (item.endsWith(u'\\'))
            return;  // a folder
        EXPECT_TRUE(held.named(item)) << item.toStdString() << " named while its copy was not under way";
        namedFiles << item;
    };
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, 1);
    // One folder's files are copied one after another, each named while it is copied.
    EXPECT_EQ(namedFiles, files);
    for (const QString& f : files)
        EXPECT_EQ(drives.read("D:\\top\\" + f.section(u'\\', -1)), drives.read(f));
}

TEST_F(EngineTest, CancelButtonDuringTheTreeStopsItWithoutPartialFiles)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\b.txt=b", "C:\\top\\c.txt=c", "D:\\"});
    // b.txt is under way when the progress names it; the cancel comes there.
    HeldUntilNamed held({{QStringLiteral("C:\\top\\b.txt"), QStringLiteral("D:\\top\\b.txt")}});
    progress.onItem = [&](int, const QString& item) {
        if (item != "C:\\top\\b.txt")
            return;
        ctx->CancelRequested = true;
        held.named(item);
    };
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.folders, -1);
    EXPECT_TRUE(ctx->CancelRequested);  // the caller's loop stops too
    // The file in hand had all its data written, so it ends as copied;
    // nothing after it began, nothing is half written.
    EXPECT_EQ(names("D:\\top"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(drives.read("D:\\top\\b.txt"), "b");
    EXPECT_EQ(drives.read("C:\\top\\c.txt"), "c");
}

TEST_F(EngineTest, TreeCopyFailureTellsTheFileAndStops)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
    core::faults().failOn(core::FsOp::CopyFile, "D:\\top\\a.txt", core::FsError::NoSpace);
    dialogs.expectMsgBox(treeCopyFailedText("C:\\top\\a.txt", "D:\\top\\a.txt"), ui::vbOK).withStyle(ui::vbOKOnly);
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, -1);
    EXPECT_TRUE(ctx->CancelRequested);
    EXPECT_FALSE(drives.exists("D:\\top\\a.txt"));
    for (const std::string& n : names("D:\\top"))
        EXPECT_EQ(n.rfind(".tavo-", 0), std::string::npos) << n;
}

TEST_F(EngineTest, TreeCopyFailureIsNamedByTheProgressWhenTold)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\b.txt=b", "C:\\top\\c.txt=c", "C:\\top\\d.txt=d",
                  "C:\\top\\sub\\e.txt=e", "D:\\"});
    core::faults().failOn(core::FsOp::CopyFile, "D:\\top\\b.txt", core::FsError::NoSpace);
    QString namedWhenTold;
    dialogs.expectMsgBox(treeCopyFailedText("C:\\top\\b.txt", "D:\\top\\b.txt"), ui::vbOK)
        .withStyle(ui::vbOKOnly)
        .then([&] { namedWhenTold = progress.items.value(progress.items.size() - 1); });
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, -1);
    EXPECT_EQ(namedWhenTold, "C:\\top\\b.txt");
    EXPECT_FALSE(drives.exists("D:\\top\\c.txt"));
}

TEST_F(EngineTest, CancelWhileALargeCopyRunsCutsItAndLeavesNoPartialFile)
{
    drives.build({"C:\\top\\", "D:\\"});
    drives.write("C:\\top\\big.bin", bytes(64u << 20, 'b'));
    drives.write("C:\\top\\small.txt", "s");
    // Yields: each file named, then the folder named once its copies are
    // under way; the cancel comes there.
    dialogs.atYield(dialogs.yieldCount() + 3, [&] { ctx->CancelRequested = true; });
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(drives.exists("D:\\top\\big.bin"));
    for (const std::string& n : names("D:\\top"))
        EXPECT_EQ(n.rfind(".tavo-", 0), std::string::npos) << n;
}

// ---- the progress window's cancel question while the copy threads run ----

class CancelQuestion : public EngineTest, public ::testing::WithParamInterface<testkit::CancelQuestionCase> {};

TEST_P(CancelQuestion, TheCopyStandsStillWhileAskedThenStopsWithoutATraceOrGoesOn)
{
    const bool yes = GetParam().yes;
    testkit::CancelQuestionScene scene(drives, GetParam(), "C:\\top", "D:\\top");
    ctx->ConfirmOverwrite = false;
    // The top folder's copies are under way; sub is not reached yet.
    scene.cancelAt(progress, "C:\\top\\");
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.cancelled, yes);
    EXPECT_EQ(r.folders, yes ? -1 : 2);
    scene.expectOutcome();
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelQuestion, ::testing::ValuesIn(testkit::cancelQuestionCases()),
                         testkit::cancelQuestionName);

TEST_F(EngineTest, TargetFolderThatCannotBeMadeIsToldAndTheCopyStops)
{
    drives.build({"C:\\top\\sub\\a.txt=a", "D:\\"});
    core::faults().failOn(core::FsOp::CreateFolder, "D:\\top\\sub", core::FsError::AccessDenied);
    dialogs.expectMsgBox(
        "D:\\top\\sub\rフォルダが作れませんでした．コピーを中止します．\r(ドライブが書き込み禁止になっていませんか)",
        ui::vbOK);
    EXPECT_EQ(CopyFolderTree(*ctx, "C:\\top", "top", "D:\\").folders, -1);
    EXPECT_TRUE(ctx->CancelRequested);
}

TEST_F(EngineTest, LinksInATreeAreCopiedAsLinksAndFifosAreSkippedAndTold)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\", "D:\\"});
    const std::string top = drives.native("C:\\top");
    ASSERT_EQ(::symlink(".", (top + "/loop").c_str()), 0);            // a link loop
    ASSERT_EQ(::symlink("nowhere", (top + "/dangling").c_str()), 0);  // a dangling link
    ASSERT_EQ(::symlink("a.txt", (top + "/sub/toa").c_str()), 0);
    ASSERT_EQ(::mkfifo((top + "/pipe").c_str(), 0600), 0);
    dialogs.expectMsgBox(specialsPassedOverText("C:\\top"), ui::vbOK);

    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");

    EXPECT_EQ(r.folders, 2);
    const std::string copy = drives.native("D:\\top");
    char text[64] = {};
    ASSERT_EQ(::readlink((copy + "/loop").c_str(), text, sizeof text - 1), 1);
    EXPECT_STREQ(text, ".");
    std::fill(std::begin(text), std::end(text), 0);
    ASSERT_GT(::readlink((copy + "/dangling").c_str(), text, sizeof text - 1), 0);
    EXPECT_STREQ(text, "nowhere");
    std::fill(std::begin(text), std::end(text), 0);
    ASSERT_GT(::readlink((copy + "/sub/toa").c_str(), text, sizeof text - 1), 0);
    EXPECT_STREQ(text, "a.txt");
    EXPECT_FALSE(drives.exists("D:\\top\\pipe"));
    EXPECT_EQ(names("D:\\top"), (std::vector<std::string>{"a.txt", "dangling", "loop", "sub"}));
}

// Names a program path cannot hold are never listed, so never copied nor
// touched: the copy says which folder holds them and goes on; a move keeps
// them with their folder and tells it.
struct UnlistableCase {
    const char* label;
    const char* name;
};
void PrintTo(const UnlistableCase& c, std::ostream* os) { *os << c.label; }

class UnlistableName : public EngineTest, public ::testing::WithParamInterface<UnlistableCase> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
        odd = drives.native("C:\\top\\sub") + "/" + GetParam().name;
        std::ofstream(odd) << "odd";
    }
    std::string readOdd() const
    {
        std::ifstream in(odd);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string odd;
};

TEST_P(UnlistableName, AFolderCopyTellsTheFolderThatHoldsItAndCopiesTheRest)
{
    dialogs.expectMsgBox(namesPassedOverText("C:\\top\\sub"), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbExclamation);
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, 2);
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "a");
    EXPECT_EQ(names("D:\\top\\sub"), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(readOdd(), "odd");
}

TEST_P(UnlistableName, AFolderMoveKeepsItWithItsFolderAndTellsTheFolder)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    // Everything else went.
    EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"sub"});
    EXPECT_EQ(names("C:\\top\\sub"), std::vector<std::string>{GetParam().name});
    EXPECT_EQ(readOdd(), "odd");
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
}

INSTANTIATE_TEST_SUITE_P(Names, UnlistableName,
                         ::testing::Values(UnlistableCase{"Newline", "new\nline.txt"},
                                           UnlistableCase{"Backslash", "back\\slash.txt"},
                                           UnlistableCase{"NotUtf8", "\x82\xa0sjis.txt"}),
                         [](const auto& info) { return std::string(info.param.label); });

// FIFOs, sockets and devices (and links to one) are never listed, so never
// copied: the copy says which folder holds them and goes on.
TEST_F(EngineTest, AFolderCopyTellsTheFolderThatHoldsSpecialFiles)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "C:\\top\\sub\\deep\\c.txt=c", "D:\\"});
    const std::string sub = drives.native("C:\\top\\sub");
    ASSERT_EQ(::mkfifo((sub + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("pipe", (sub + "/topipe").c_str()), 0);
    // A device where this machine lets one be made.
    ::mknod((drives.native("C:\\top\\sub\\deep") + "/null").c_str(), S_IFCHR | 0600, makedev(1, 3));
    const bool device = drives.exists("C:\\top\\sub\\deep\\null");
    dialogs.expectMsgBox(specialsPassedOverText("C:\\top\\sub"), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbExclamation);
    if (device)
        dialogs.expectMsgBox(specialsPassedOverText("C:\\top\\sub\\deep"), ui::vbOK);
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.folders, 3);
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "a");
    EXPECT_EQ(names("D:\\top\\sub"), (std::vector<std::string>{"b.txt", "deep"}));
    EXPECT_EQ(names("D:\\top\\sub\\deep"), std::vector<std::string>{"c.txt"});
    EXPECT_EQ(dialogs.pending(), 0);
}

// ---- moves between two letters ----

// C: and D: over folders of one file system: a move between them is one
// rename, as within a drive. Nothing is copied (a copy would fail here),
// the entry keeps its inode, and nothing is asked.
struct LetterMoveCase {
    const char* name;
    bool folder;
};
void PrintTo(const LetterMoveCase& c, std::ostream* os) { *os << c.name; }

class MoveBetweenLettersOnOneFileSystem : public EngineTest, public ::testing::WithParamInterface<LetterMoveCase> {};

TEST_P(MoveBetweenLettersOnOneFileSystem, IsOneRenameThatAsksNothing)
{
    const bool folder = GetParam().folder;
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\dst\\"});
    const QString source = folder ? QStringLiteral("C:\\top") : QStringLiteral("C:\\top\\a.txt");
    const QString target = folder ? QStringLiteral("D:\\dst\\top") : QStringLiteral("D:\\dst\\a.txt");
    const ino_t before = inode(source);
    core::faults().failOn(core::FsOp::CopyFile, "*", core::FsError::Io);
    if (folder)
        EXPECT_EQ(MoveFolder(*ctx, source, "top", "D:\\dst\\").how, FolderMoveResult::Renamed);
    else
        EXPECT_EQ(CopyMoveFile(*ctx, source, target, true).outcome, ItemOutcome::Moved);
    EXPECT_EQ(inode(target), before);
    EXPECT_FALSE(drives.exists(source));
    EXPECT_EQ(drives.read(target + (folder ? "\\sub\\b.txt" : "")), folder ? "b" : "a");
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_TRUE(dialogs.log().empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveBetweenLettersOnOneFileSystem,
                         ::testing::Values(LetterMoveCase{"AFile", false}, LetterMoveCase{"AFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The overwrite question comes before the rename, as it did before the
// copy; the rename never replaces, so the target agreed to goes the copy way.
struct LetterOverwriteCase {
    const char* name;
    OverwriteAnswerCode answer;
    ItemOutcome outcome;
    const char* target;                 // what D:\a.txt holds afterwards
    std::optional<std::string> source;  // what C:\a.txt holds afterwards
};

class MoveBetweenLettersOntoAFile : public EngineTest, public ::testing::WithParamInterface<LetterOverwriteCase> {};

TEST_P(MoveBetweenLettersOntoAFile, AsksFirstAndReplacesOnlyWhatTheUserAgreedTo)
{
    const LetterOverwriteCase& c = GetParam();
    drives.build({"C:\\a.txt=new", "D:\\a.txt=old"});
    questions.overwriteAnswers = {c.answer};
    EXPECT_EQ(CopyMoveFile(*ctx, "C:\\a.txt", "D:\\a.txt", true).outcome, c.outcome);
    EXPECT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(drives.read("D:\\a.txt"), c.target);
    EXPECT_EQ(drives.read("C:\\a.txt"), c.source);
    EXPECT_EQ(drives.temporaries("D:"), 0);
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveBetweenLettersOntoAFile,
                         ::testing::Values(LetterOverwriteCase{"Overwrite", AnswerOverwrite, ItemOutcome::Moved, "new",
                                                               std::nullopt},
                                           LetterOverwriteCase{"Skip", AnswerSkip, ItemOutcome::Skipped, "old", "new"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder of the name on the other letter is merged into, as before: its
// tree copied, then the copied sources deleted once the user agrees.
TEST_F(EngineTest, AFolderMovedBetweenLettersOntoAFolderOfItsNameMergesIntoIt)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\top\\old.txt=old"});
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_TRUE(r.sourceRemoved);
    EXPECT_FALSE(drives.exists("C:\\top"));
    EXPECT_EQ(names("D:\\top"), (std::vector<std::string>{"a.txt", "old.txt", "sub"}));
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
}

// ---- folder moves ----

TEST_F(EngineTest, FolderMoveWithinADriveIsARenameWhateverItHolds)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "C:\\dst\\"});
    const ino_t before = inode("C:\\top");
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "C:\\dst\\");
    EXPECT_EQ(r.how, FolderMoveResult::Renamed);
    EXPECT_EQ(inode("C:\\dst\\top"), before);
    EXPECT_FALSE(drives.exists("C:\\top"));
    EXPECT_TRUE(progress.items.empty());
}

TEST_F(EngineTest, FolderMoveAcrossDrivesCopiesAndRemovesTheSourceAfterAsking)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK)
        .withStyle(ui::vbOKCancel | ui::vbCritical);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_TRUE(r.sourceRemoved);
    EXPECT_FALSE(drives.exists("C:\\top"));
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
}

TEST_F(EngineTest, SkipInsideAFolderMoveKeepsTheSkippedSourceWithItsFolder)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=new b", "C:\\top\\sub\\c.txt=c", "C:\\top\\other\\d.txt=d",
                  "D:\\top\\sub\\b.txt=old b"});
    questions.overwriteAnswers = {AnswerSkip};
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("C:\\top\\sub\\b.txt"), "new b");
    EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"sub"});
    EXPECT_EQ(names("C:\\top\\sub"), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "old b");
    EXPECT_EQ(drives.read("D:\\top\\sub\\c.txt"), "c");
    EXPECT_EQ(drives.read("D:\\top\\other\\d.txt"), "d");
    EXPECT_FALSE(progress.isOpen());
}

// Made in the source while the tree is copied: no copied source, so it
// stays with its folder, and the move says which folder stayed.
struct Appearing {
    const char* name;
    const char* made;   // a line of DriveFixture::build
    const char* stays;  // the folder told
};
void PrintTo(const Appearing& c, std::ostream* os) { *os << c.name; }

class AppearsDuringAMove : public EngineTest, public ::testing::WithParamInterface<Appearing> {};

TEST_P(AppearsDuringAMove, StaysInTheSourceAndTheMoveTellsItsFolder)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
    progress.onItem = [&](int, const QString& item) {
        // The top folder is listed and its copies under way.
        if (item == "C:\\top\\")
            drives.build({GetParam().made});
    };
    const QString stays = GetParam().stays;
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText(stays), ui::vbOK).withStyle(ui::vbOKOnly);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    const QString made = QString::fromUtf8(GetParam().made).section(u'=', 0, 0);
    EXPECT_TRUE(drives.exists(made));
    EXPECT_FALSE(drives.exists("D:\\" + made.mid(3)));
    EXPECT_FALSE(drives.exists("C:\\top\\a.txt"));
    EXPECT_FALSE(drives.exists("C:\\top\\sub\\b.txt"));
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
    EXPECT_FALSE(progress.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Sources, AppearsDuringAMove,
                         ::testing::Values(Appearing{"AFile", "C:\\top\\late.txt=late", "C:\\top"},
                                           Appearing{"AFolderBelow", "C:\\top\\sub\\late\\", "C:\\top\\sub"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, AFolderMoveKeepsAFileEditedAfterItWasCopiedWithItsFolder)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "C:\\top\\sub\\c.txt=c", "D:\\"});
    // Edited while the move asks before it deletes its sources.
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK).then([&] {
        drives.write("C:\\top\\sub\\b.txt", "B");
    });
    dialogs.expectMsgBox(
        "C:\\top\\sub\\b.txt -> D:\\top\\sub\\b.txt\rコピー先が移動元と一致しません．移動元はそのまま残します．",
        ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("C:\\top\\sub\\b.txt"), "B");
    EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"sub"});
    EXPECT_EQ(names("C:\\top\\sub"), std::vector<std::string>{"b.txt"});
    EXPECT_EQ(drives.read("D:\\top\\sub\\c.txt"), "c");
}

// The sources of a large tree go in parts, side by side, and each part's
// outcome is settled in its folder: a source changed after its copy stays
// and is told once; one that will not go stops the deletion with its
// folder named, the folders below it gone.
enum class SourceTrouble { None, Changed, WillNotGo };
struct ManySourcesCase {
    const char* name;
    SourceTrouble trouble;
};
void PrintTo(const ManySourcesCase& c, std::ostream* os) { *os << c.name; }

class FolderMoveOfManySources : public EngineTest, public ::testing::WithParamInterface<ManySourcesCase> {
protected:
    // Files anywhere below the folder.
    size_t filesBelow(const QString& folder) const
    {
        size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(drives.native(folder)))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }
};

TEST_P(FolderMoveOfManySources, SettlesEverySourceInItsFolder)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const SourceTrouble trouble = GetParam().trouble;
    QStringList lines{"D:\\"};
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("C:\\top\\f%1=top %1").arg(i) << QStringLiteral("C:\\top\\sub\\f%1=sub %1").arg(i);
    lines << "C:\\top\\sub\\deep\\f=deep";
    drives.build(lines);
    const QString odd = "C:\\top\\sub\\f150";
    auto& question = dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    if (trouble == SourceTrouble::Changed) {
        question.then([&] { drives.write(odd, "changed"); });
        dialogs.expectMsgBox(odd + " -> D:\\top\\sub\\f150\rコピー先が移動元と一致しません．移動元はそのまま残します．",
                             ui::vbOK);
    } else if (trouble == SourceTrouble::WillNotGo) {
        core::faults().failOn(core::FsOp::DeleteFile, odd, core::FsError::InUse);
        dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub"), ui::vbOK);
    }

    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");

    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_EQ(r.sourceRemoved, trouble == SourceTrouble::None);
    EXPECT_EQ(r.sourceDeletionFailed, trouble == SourceTrouble::WillNotGo);
    EXPECT_EQ(filesBelow("D:\\top"), 601u);
    EXPECT_FALSE(drives.exists("C:\\top\\sub\\deep"));
    if (trouble == SourceTrouble::None) {
        EXPECT_FALSE(drives.exists("C:\\top"));
    } else {
        EXPECT_TRUE(drives.exists(odd));
        EXPECT_EQ(drives.temporaries("C:\\top\\sub"), 0);
    }
    if (trouble == SourceTrouble::Changed) {
        EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"sub"});
        EXPECT_EQ(names("C:\\top\\sub"), std::vector<std::string>{"f150"});
    }
    EXPECT_FALSE(progress.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Moves, FolderMoveOfManySources,
                         ::testing::Values(ManySourcesCase{"AllGo", SourceTrouble::None},
                                           ManySourcesCase{"OneChangedAfterItsCopy", SourceTrouble::Changed},
                                           ManySourcesCase{"OneThatWillNotGo", SourceTrouble::WillNotGo}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder the copy has just made holds nothing: its targets are not looked
// at one by one (on a slow share each look costs a request), so a look that
// would fail is never made and nothing is asked.
TEST_F(EngineTest, AFolderTheCopyMakesHasItsFilesCopiedWithoutALookAtTheirTargets)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
    core::faults().failOn(core::FsOp::Stat, "D:\\top\\sub\\b.txt", core::FsError::Io);
    const TreeCopyResult r = CopyFolderTree(*ctx, "C:\\top", "top", "D:\\");
    core::faults().clear();
    EXPECT_TRUE(r.complete());
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
}

TEST_F(EngineTest, AFolderMoveKeepsAFileWrittenToAfterItsCopyAndGoesOn)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
    // Written to once its copy is complete, as the copy is checked (the
    // target's first look-up: in the folder the move has just made, the
    // overwrite decision looks at nothing).
    core::faults().onCall(
        core::FsOp::Stat, "D:\\top\\a.txt", [&] { drives.write("C:\\top\\a.txt", "A"); }, 1);
    dialogs.expectMsgBox("C:\\top\\a.txt -> D:\\top\\a.txt\rコピー先が移動元と一致しません．移動元はそのまま残します．",
                         ui::vbOK);
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "A");
    EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
}

struct ChangedInTreeCase {
    testkit::SourceChange change;
    bool oldTarget;
};
void PrintTo(const ChangedInTreeCase& c, std::ostream* os) { *os << testkit::nameOf(c.change); }

std::vector<ChangedInTreeCase> changedInTreeCases()
{
    std::vector<ChangedInTreeCase> cases;
    for (const testkit::SourceChange change : testkit::allSourceChanges())
        for (const bool oldTarget : {false, true})
            cases.push_back({change, oldTarget});
    return cases;
}

class FolderMoveWithAFileChangedWhileCopied : public EngineTest,
                                              public ::testing::WithParamInterface<ChangedInTreeCase> {};

// Changed once its copy has opened it: the tree's copy fails and is told,
// the move deletes nothing, and no fragment stands under the target's name.
TEST_P(FolderMoveWithAFileChangedWhileCopied, StopsAsAFailedTreeCopyAndKeepsTheWholeSource)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    const ChangedInTreeCase& c = GetParam();
    drives.build({"C:\\top\\a.txt=the data of the source", "C:\\top\\sub\\b.txt=b", "D:\\"});
    if (c.oldTarget) {
        drives.write("D:\\top\\a.txt", "old target");
        questions.overwriteAnswers = {AnswerOverwrite};
    }
    const auto left = testkit::changeAtWrite("D:\\top\\a.txt", drives.native("C:\\top\\a.txt"), c.change);
    dialogs.expectMsgBox(treeCopyFailedText("C:\\top\\a.txt", "D:\\top\\a.txt"), ui::vbOK).withStyle(ui::vbOKOnly);

    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");

    EXPECT_EQ(r.how, FolderMoveResult::NotMoved);
    EXPECT_FALSE(r.sourceRemoved);
    ASSERT_TRUE(left->has_value());
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), *left);
    EXPECT_EQ(drives.read("C:\\top\\sub\\b.txt"), "b");
    if (c.oldTarget) {
        EXPECT_EQ(drives.read("D:\\top\\a.txt"), "old target");
    } else {
        EXPECT_FALSE(drives.exists("D:\\top\\a.txt"));
    }
    EXPECT_EQ(drives.temporaries("D:\\top"), 0);
}

INSTANTIATE_TEST_SUITE_P(Changes, FolderMoveWithAFileChangedWhileCopied, ::testing::ValuesIn(changedInTreeCases()),
                         [](const auto& info) {
                             return std::string(testkit::nameOf(info.param.change))
                                    + (info.param.oldTarget ? "OverAnOldTarget" : "");
                         });

// Two names of one file: deleting one as a copied source is no change of
// the other, so the whole source goes without a word.
TEST_F(EngineTest, AFolderMoveOfTwoHardLinksOfOneFileRemovesTheWholeSource)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\h1=shared", "C:\\top\\sub\\", "D:\\"});
    ASSERT_EQ(::link(drives.native("C:\\top\\h1").c_str(), drives.native("C:\\top\\sub\\h2").c_str()), 0);
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_TRUE(r.sourceRemoved);
    EXPECT_FALSE(drives.exists("C:\\top"));
    EXPECT_EQ(drives.read("D:\\top\\h1"), "shared");
    EXPECT_EQ(drives.read("D:\\top\\sub\\h2"), "shared");
    EXPECT_EQ(dialogs.log().size(), 1u);  // the delete question alone
}

TEST_F(EngineTest, FolderMoveWhoseSourceCannotBeRemovedTellsSoAndKeepsBothSides)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\"});
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\top\\sub\\b.txt", core::FsError::InUse);
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("C:\\top\\sub\\b.txt"), "b");
    EXPECT_EQ(drives.read("D:\\top\\sub\\b.txt"), "b");
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "a");
}

TEST_F(EngineTest, FolderMoveSourceDeclinedKeepsTheSourceAndTheCopy)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    drives.build({"C:\\top\\a.txt=a", "D:\\"});
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbCancel);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "a");
    EXPECT_EQ(drives.read("D:\\top\\a.txt"), "a");
}

TEST_F(EngineTest, AFolderThatBecomesALinkDuringAMoveIsMovedAsTheLinkAndWhatItPointsAtStays)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub2\\f2.txt=2", "C:\\outside\\o.txt=o", "C:\\dst\\"});
    // One letter, another file system: the tree is copied, then its sources go.
    core::faults().failOn(core::FsOp::Move, "C:\\top", core::FsError::Io, 1, EXDEV);
    // Listed as a folder; a link takes its place while the folder before it is copied.
    bool swapped = false;
    progress.onItem = [&](int, const QString& item) {
        if (item == "C:\\top\\" && !std::exchange(swapped, true))
            drives.swapForLink("C:\\top\\sub2", "C:\\outside");
    };
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "C:\\dst\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_TRUE(r.sourceRemoved);
    EXPECT_FALSE(drives.exists("C:\\top"));
    EXPECT_EQ(drives.read("C:\\dst\\top\\a.txt"), "a");
    EXPECT_TRUE(drives.isLink("C:\\dst\\top\\sub2"));
    EXPECT_EQ(names("C:\\outside"), std::vector<std::string>{"o.txt"});
    EXPECT_EQ(drives.read("C:\\outside\\o.txt"), "o");
}

TEST_F(EngineTest, FolderMoveWhoseCopyStoppedDeletesNothing)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\b.txt=b", "D:\\top\\b.txt=old"});
    questions.overwriteAnswers = {AnswerCancelAll};
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::NotMoved);
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "a");
    EXPECT_EQ(drives.read("C:\\top\\b.txt"), "b");
}

}  // namespace
