// The backup and restore runs without their window: two drives, scripted
// answers to the overwrite question and the message boxes, a recorded
// progress window.
#include "app/tools/backup/BackUpRun.h"
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "app/fileops/engine/MessageBoxQuestions.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "app/fileops/engine/OperationThread.h"

#include "platform/core/ProgramPath.h"
#include "platform/ui/Application.h"
#include "tests/testkit/CancelQuestionScene.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/StuckCall.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The backup's folder for both directions: a backup writes into it, a restore reads from it.
const QString Dest = QStringLiteral("D:\\bak");

// The kind decides how the run treats a row: BackUpFolderKind makes the path a folder to walk,
// another text a single file.
BackUpSourceRow folderRow(const QString& path) { return {path, BackUpFolderKind}; }
// The kind need not match the path's extension: big.bin goes through here as txt too.
BackUpSourceRow fileRow(const QString& path) { return {path, QStringLiteral("txt")}; }

// Two drives, a small source tree on C: and an empty D:\bak. A test scripts its answers, calls
// backUp or restore, which return when the run is over, and then compares the drives, the
// questions asked and the recorded progress window. Two sorts of question are kept apart:
// questions answers whether to replace a target, while backUpQuestions shows message boxes that
// dialogs answers.
class BackUpRunTest : public ::testing::Test {
protected:
    BackUpRunTest()
    {
        // The tree has a file at its top, a folder with a file, an empty folder that copying files
        // alone would lose, and a file beside the folder. D:\bak has to exist, as a run does not
        // make a missing destination.
        drives.build({QStringLiteral("C:\\src\\data\\a.txt=a"), QStringLiteral("C:\\src\\data\\sub\\b.txt=b"),
                      QStringLiteral("C:\\src\\data\\empty\\"), QStringLiteral("C:\\src\\note.txt=note"),
                      QStringLiteral("D:\\bak\\")});
    }
    // Faults are set for the whole process; one left behind would strike the next test.
    ~BackUpRunTest() override { core::faults().clear(); }

    BackUpRunResult run(BackUpDirection direction, const QList<BackUpSourceRow>& rows, const QString& dest = Dest)
    {
        return runBackUp(questions, backUpQuestions, progress, direction, rows, dest);
    }
    BackUpRunResult backUp(const QList<BackUpSourceRow>& rows, const QString& dest = Dest)
    {
        return run(BackUpDirection::Backup, rows, dest);
    }
    // The rows are the same as for the backup, the original places, and dest is where the backup
    // lies: C:\src\data comes back from D:\bak\data.
    BackUpRunResult restore(const QList<BackUpSourceRow>& rows, const QString& dest = Dest)
    {
        return run(BackUpDirection::Restore, rows, dest);
    }
    // The question at the start of a run: Yes asks before each existing target.
    void answerStart(bool confirm)
    {
        dialogs.expectMsgBox(backuptext::ConfirmQuestion, confirm ? ui::vbYes : ui::vbNo)
            .withStyle(ui::vbYesNo | ui::vbQuestion);
    }
    void expectInterrupted() { dialogs.expectMsgBox(backuptext::Interrupted, ui::vbOK).withStyle(ui::vbOKOnly); }
    // The text for a missing file keeps it apart from an empty one in a comparison.
    std::string read(const QString& path) const { return drives.read(path).value_or("<missing>"); }

    testkit::DriveFixture drives{QStringLiteral("CD")};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    MessageBoxBackUpQuestions backUpQuestions;
    // Keeps the captions and items the run showed and counts the openings. What the run ties to it
    // shows in attached, which has to be null again after the run, or the window would point at
    // something that is gone.
    testkit::RecordingProgress progress;
};

TEST_F(BackUpRunTest, ABackupCopiesEachFileAndFolderRowIntoTheDestination)
{
    // The hidden attribute on a source file shows that a copy carries attributes along, not just
    // content.
    core::setAttributes(QStringLiteral("C:\\src\\data\\a.txt"), core::AttrHidden | core::AttrArchive);
    answerStart(true);
    const BackUpRunResult r =
        backUp({folderRow(QStringLiteral("C:\\src\\data")), fileRow(QStringLiteral("C:\\src\\note.txt"))});

    EXPECT_EQ(r.kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\note.txt")), "note");
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\a.txt")), "a");
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\sub\\b.txt")), "b");
    EXPECT_TRUE(core::isFolder(QStringLiteral("D:\\bak\\data\\empty")));
    EXPECT_EQ(core::getAttributes(QStringLiteral("D:\\bak\\data\\a.txt")) & core::AttrHidden,
              uint32_t(core::AttrHidden));
    // The full list of names, so a temporary file left behind by a copy would show as well.
    EXPECT_EQ(drives.names(QStringLiteral("D:\\bak\\data")), (std::vector<std::string>{"a.txt", "empty", "sub"}));
    EXPECT_EQ(progress.captions.front(), QStringLiteral("バックアップ中 ( ->D:\\bak)"));
    EXPECT_TRUE(progress.items.contains(QStringLiteral("C:\\src\\data")));
    EXPECT_TRUE(progress.items.contains(QStringLiteral("C:\\src\\note.txt")));
    // Two rows, one opening: the window stays up from the first row to the last.
    EXPECT_EQ(progress.opens, 1);
    EXPECT_FALSE(progress.isOpen());
    EXPECT_EQ(progress.attached, nullptr) << "nothing of the run outlives it";
}

TEST_F(BackUpRunTest, ARestoreBringsTheBackedUpContentBackToTheRowsOwnPlaces)
{
    const QList<BackUpSourceRow> rows = {folderRow(QStringLiteral("C:\\src\\data")),
                                         fileRow(QStringLiteral("C:\\src\\note.txt"))};
    answerStart(false);
    backUp(rows);
    // Two files are altered and the empty folder is removed, so the restore has something to
    // replace and something to make again. The No at its start lets it replace them without a
    // question.
    drives.write(QStringLiteral("C:\\src\\data\\sub\\b.txt"), "changed");
    drives.write(QStringLiteral("C:\\src\\note.txt"), "changed");
    std::filesystem::remove_all(drives.native(QStringLiteral("C:\\src\\data\\empty")));

    answerStart(false);
    EXPECT_EQ(restore(rows).kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("C:\\src\\data\\sub\\b.txt")), "b");
    EXPECT_EQ(read(QStringLiteral("C:\\src\\note.txt")), "note");
    EXPECT_TRUE(core::isFolder(QStringLiteral("C:\\src\\data\\empty")));
    // Nothing lands beside the folder, and the folder holds no second copy of itself.
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src")), (std::vector<std::string>{"data", "note.txt"}));
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src\\data")), (std::vector<std::string>{"a.txt", "empty", "sub"}));
    EXPECT_TRUE(progress.captions.contains(QStringLiteral("復元中 ( -> C:\\src\\data )")));
    EXPECT_TRUE(progress.captions.contains(QStringLiteral("復元中 ( ->D:\\bak)")));
    EXPECT_TRUE(progress.items.contains(QStringLiteral("data")));
}

// Four files f1..f4 of a folder row, each target existing ('o') or missing
// ('-'); the answers to the questions that come, in order; what the targets
// hold afterwards ('n' the new content, 'o' the old, '-' none).
struct AnswerCase {
    const char* name;
    bool confirm;
    const char* targets;
    // Used up in the order the questions come; a file that is not asked about takes none.
    std::vector<OverwriteAnswerCode> answers;
    const char* after;
    // How often the overwrite question comes, which is less than the number of existing targets
    // once an answer covers several.
    int questions;
    bool interrupted;
};

// Lets googletest print a failing case by its name instead of the bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// Adds the case to the fixture, so a test has the drives and helpers as well as GetParam().
class OverwriteAnswers : public BackUpRunTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(OverwriteAnswers, DecideEachExistingTargetWithTheCarryOverOfTheRun)
{
    const AnswerCase& c = GetParam();
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i + 1);
        // The files are taken in the order of their names, so the place of a letter in the strings
        // is the number of the file: with targets "oo-o", f3 is the one without an old file.
        drives.write(QStringLiteral("C:\\set\\") + name, "n");
        if (c.targets[i] == 'o')
            drives.write(QStringLiteral("D:\\bak\\set\\") + name, "o");
    }
    // Replacing f1 has to get past a read-only target: the first case turns oooo into nnnn with
    // this attribute set.
    core::setAttributes(QStringLiteral("D:\\bak\\set\\f1.txt"), core::AttrReadOnly);
    // A later row that a stopped run never reaches.
    drives.write(QStringLiteral("C:\\later.txt"), "later");
    answerStart(c.confirm);
    questions.overwriteAnswers.assign(c.answers.begin(), c.answers.end());
    if (c.interrupted)
        expectInterrupted();

    const BackUpRunResult r = backUp({folderRow(QStringLiteral("C:\\set")), fileRow(QStringLiteral("C:\\later.txt"))});

    // Rebuilds the four targets as one text to set against the case: n or o from the content, a
    // dash for a missing file.
    std::string after;
    for (int i = 0; i < 4; ++i) {
        const std::string content = read(QStringLiteral("D:\\bak\\set\\f%1.txt").arg(i + 1));
        after += content == "<missing>" ? '-' : content[0];
    }
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(int(questions.asked.size()), c.questions);
    EXPECT_EQ(r.kind, c.interrupted ? BackUpRunResult::Stopped : BackUpRunResult::Finished);
    // later.txt is a row of its own after the folder, so its absence shows that a cancel ends the
    // run and not just the folder in hand.
    EXPECT_EQ(drives.exists(QStringLiteral("D:\\bak\\later.txt")), !c.interrupted);
    EXPECT_EQ(progress.attached, nullptr) << "nothing of the run outlives it";
}

// Traced for "oo-o" with overwrite all, then skip: f1 is asked about and replaced, f2 is replaced
// under the same answer, f3 has no target and is copied, which ends the carry-over, so f4 is asked
// about again and kept. That gives nnno with two questions. With cancel all on "-oo-", f1 is
// copied unasked, the question for f2 stops the run, and the rest stays as it was: noo-.
INSTANTIATE_TEST_SUITE_P(
    Runs, OverwriteAnswers,
    ::testing::Values(
        AnswerCase{"NoToTheStartQuestionReplacesEveryTargetReadOnlyIncluded", false, "oooo", {}, "nnnn", 0, false},
        AnswerCase{"YesWithoutExistingTargetsAsksNothing", true, "----", {}, "nnnn", 0, false},
        AnswerCase{"OverwriteAndSkipDecideOnlyTheFileInHand",
                   true,
                   "oooo",
                   {AnswerOverwrite, AnswerSkip, AnswerSkip, AnswerOverwrite},
                   "noon",
                   4,
                   false},
        AnswerCase{
            "OverwriteAllHoldsUntilAMissingTarget", true, "oo-o", {AnswerOverwriteAll, AnswerSkip}, "nnno", 2, false},
        AnswerCase{"SkipAllHoldsUntilAMissingTarget", true, "oo-o", {AnswerSkipAll, AnswerOverwrite}, "oonn", 2, false},
        AnswerCase{"CancelAllEndsTheWholeRunAndKeepsWhatWasCopied", true, "-oo-", {AnswerCancelAll}, "noo-", 1, true}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(BackUpRunTest, AnAllAnswerOrACancelOfAnEarlierRunIsNotHonoured)
{
    // The three runs share one questions object and one target, so an answer that outlived its run
    // would show here. Skip all and cancel all leave old in place; the third run still asks, and
    // its overwrite puts note there. One question a run makes three.
    const QList<BackUpSourceRow> note = {fileRow(QStringLiteral("C:\\src\\note.txt"))};
    drives.write(QStringLiteral("D:\\bak\\note.txt"), "old");
    answerStart(true);
    questions.overwriteAnswers = {AnswerSkipAll};
    EXPECT_EQ(backUp(note).kind, BackUpRunResult::Finished);
    answerStart(true);
    questions.overwriteAnswers = {AnswerCancelAll};
    expectInterrupted();
    EXPECT_EQ(backUp(note).kind, BackUpRunResult::Stopped);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\note.txt")), "old");

    // Neither "skip all" nor the cancel of those runs decides this one: it asks.
    answerStart(true);
    questions.overwriteAnswers = {AnswerOverwrite};
    EXPECT_EQ(backUp(note).kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\note.txt")), "note");
    EXPECT_EQ(questions.asked.size(), 3u);
}

TEST_F(BackUpRunTest, ATargetWhoseSizeAndDateCannotBeReadIsStillAskedAbout)
{
    drives.write(QStringLiteral("D:\\bak\\note.txt"), "old");
    // The look at the target fails with an I/O error, which is not the same as finding no target:
    // the run must not take the name for a free one and replace the file unasked.
    core::faults().failOn(core::FsOp::Stat, QStringLiteral("D:\\bak\\note.txt"), core::FsError::Io);
    answerStart(true);
    questions.overwriteAnswers = {AnswerSkip};
    backUp({fileRow(QStringLiteral("C:\\src\\note.txt"))});
    core::faults().clear();
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].target.path, QStringLiteral("D:\\bak\\note.txt"));
    // An unreadable size is passed on as no value, not as 0. The source's 4 is the length of the
    // word note.
    EXPECT_FALSE(questions.asked[0].target.size.has_value());
    EXPECT_EQ(questions.asked[0].source.size, 4);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\note.txt")), "old");
}

// A folder the run has just made holds nothing: its targets are not looked
// at one by one (on a slow share each look costs a request), so a look that
// would fail is never made and nothing is asked.
TEST_F(BackUpRunTest, AFolderTheRunMakesHasItsFilesCopiedWithoutALookAtTheirTargets)
{
    // D:\bak\data does not exist before the run, so the run makes it. If a.txt's target were
    // looked at, this fault and the Yes at the start would bring up a question, as in the test
    // before.
    core::faults().failOn(core::FsOp::Stat, QStringLiteral("D:\\bak\\data\\a.txt"), core::FsError::Io);
    answerStart(true);
    const BackUpRunResult r = backUp({folderRow(QStringLiteral("C:\\src\\data"))});
    core::faults().clear();
    EXPECT_EQ(r.kind, BackUpRunResult::Finished);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\a.txt")), "a");
}

TEST_F(BackUpRunTest, AConfirmedCancelOnTheProgressWindowEndsTheWholeRun)
{
    // The folders are shown in the order data, empty, sub, sub2, so a cancel at sub falls between
    // empty, which is already made, and sub, which is not begun.
    drives.build({QStringLiteral("C:\\src\\data\\sub2\\c.txt=c"), QStringLiteral("C:\\more\\m.txt=m")});
    // The cancel button's Yes, while the listing's third folder is shown.
    progress.onItem = [&](int, const QString& item) {
        if (item == QStringLiteral("C:\\src\\data\\sub"))
            progress.cancel();
    };
    answerStart(false);
    expectInterrupted();
    // The rows stand for the three states a cancel can meet: more is done, data is cut in the
    // middle, note.txt has not been started.
    const BackUpRunResult r = backUp({folderRow(QStringLiteral("C:\\more")), folderRow(QStringLiteral("C:\\src\\data")),
                                      fileRow(QStringLiteral("C:\\src\\note.txt"))});

    EXPECT_EQ(r.kind, BackUpRunResult::Stopped);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\more\\m.txt")), "m");  // copied before: kept
    EXPECT_TRUE(drives.exists(QStringLiteral("D:\\bak\\data\\empty")));
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\data\\sub")));  // not begun
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\note.txt")));   // the next row is not taken
    // Whatever a cancel cut left no partial file under any name.
    for (const std::string& name : drives.names(QStringLiteral("D:\\bak\\data")))
        EXPECT_TRUE(name == "a.txt" || name == "empty") << name;
    EXPECT_EQ(progress.attached, nullptr) << "nothing of the run outlives it";
    EXPECT_FALSE(progress.isOpen());
}

// The cancel button's question while a folder's copies run on the copy
// threads: the run ends after Yes, and goes on after No.
class CancelQuestion : public BackUpRunTest, public ::testing::WithParamInterface<testkit::CancelQuestionCase> {};

TEST_P(CancelQuestion, TheCopyStandsStillWhileAskedThenStopsWithoutATraceOrGoesOn)
{
    const bool yes = GetParam().yes;
    testkit::CancelQuestionScene scene(drives, GetParam(), QStringLiteral("C:\\big"), QStringLiteral("D:\\bak\\big"));
    // The top folder's copies are under way; sub is not reached yet.
    scene.cancelAt(progress, QStringLiteral("C:\\big\\sub"));
    answerStart(false);
    if (yes)
        expectInterrupted();
    const BackUpRunResult r = backUp({folderRow(QStringLiteral("C:\\big"))});
    // A No to the cancel question must leave the run as if the button had not been pressed, so it
    // ends as Finished and without the notice of interruption. The scene checks the files
    // themselves.
    EXPECT_EQ(r.kind, yes ? BackUpRunResult::Stopped : BackUpRunResult::Finished);
    scene.expectOutcome();
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelQuestion, ::testing::ValuesIn(testkit::cancelQuestionCases()),
                         testkit::cancelQuestionName);

// A destination that stops answering mid-copy, or at any other request of
// the run (a look, a folder made), or a source mid-walk or at a listing:
// the request is held for the whole test. The cancel button ends the run
// at once, the sources stay, and the request let go afterwards leaves
// nothing at the target.
struct StuckCopyCase {
    const char* name;
    // True backs up C:\heavy as a folder row, false the big.bin in it as a file row.
    bool folderRow;
    // The request held: the first check of op on held.
    core::FsOp op;
    // The path may lie on either side: a source folder being opened or listed, or a target being
    // looked at, made or written.
    const char* held;
    // What never comes to be at the destination.
    const char* target;
    // A folder below the source's top, for its walk to reach.
    bool subFolder = false;
    // Which check of op on held is held (1: the first).
    int nth = 1;
    // The copy onto target fails first (no space).
    bool copyFails = false;
    // A folder already at the destination: the run copies into it and looks
    // at each target there (in a folder it has just made it looks at none).
    const char* alreadyThere = nullptr;
};
void PrintTo(const StuckCopyCase& c, std::ostream* os) { *os << c.name; }

class StuckDestination : public BackUpRunTest, public ::testing::WithParamInterface<StuckCopyCase> {
protected:
    // A test left early by an ASSERT can still have a thread waiting in the held request. It is
    // let go here, while the drives still exist, since googletest calls TearDown before it
    // destroys the fixture.
    void TearDown() override
    {
        // This comes before the wait: a thread that is still held would keep the wait from ending.
        stuck.reset();
        fileops::waitForOperationThreadsToEnd();
    }
    // Empty until the test has read its case and built its folders.
    std::optional<testkit::StuckCall> stuck;
};

TEST_P(StuckDestination, CancelEndsTheRunAtOnceAndTheLateAnswerLeavesNothing)
{
    ui::testApp();  // the window's events, which run while it waits
    // Three megabytes (3 x 1,048,576 = 3,145,728 bytes) of one letter, compared whole with the
    // source after the run and again after the late answer.
    const std::string big(3u << 20, 'g');
    drives.build({QStringLiteral("C:\\heavy\\")});
    drives.write(QStringLiteral("C:\\heavy\\big.bin"), big);
    const StuckCopyCase& c = GetParam();
    if (c.subFolder)
        drives.build({QStringLiteral("C:\\heavy\\sub\\")});
    if (c.alreadyThere)
        drives.build({QString::fromUtf8(c.alreadyThere)});
    const bool folder = c.folderRow;
    const QString target = QString::fromUtf8(c.target);
    // Armed after the folders are made, so that requests of the set-up are not counted: with nth 2
    // it is the run's own second check that is held.
    stuck.emplace(c.op, QString::fromUtf8(c.held), c.nth);
    if (c.copyFails)
        core::faults().failOn(core::FsOp::CopyFile, target, core::FsError::NoSpace);
    // The user presses cancel (and Yes) once the drive holds the request;
    // the window takes the press when it next lets its events run.
    std::optional<std::chrono::steady_clock::time_point> pressed;
    // Two separate marks: pressed says that the drive held the request, taken says that the window
    // let its events run while the run waited. Without both, the time measured further down would
    // mean nothing.
    bool taken = false;
    stuck->whenHeld([&] {
        pressed = std::chrono::steady_clock::now();
        // The cancel is posted to the window's thread, where a real press of the button would
        // arrive, instead of being called from here.
        testkit::postToWindowThread([&] {
            taken = true;
            progress.cancel();
        });
    });
    answerStart(false);
    expectInterrupted();
    const BackUpRunResult r =
        backUp({folder ? folderRow(QStringLiteral("C:\\heavy")) : fileRow(QStringLiteral("C:\\heavy\\big.bin"))});
    // Read before the checks, so that their time is not counted as the run's.
    const auto ended = std::chrono::steady_clock::now();

    ASSERT_TRUE(pressed) << "the run never reached the held request";
    ASSERT_TRUE(taken) << "the window never took the cancel";
    // The request is still held at this point, so a run that ended within a second did not wait
    // for the thread inside it.
    EXPECT_LT(ended - *pressed, std::chrono::seconds(1)) << "the run waited for the held request";
    EXPECT_EQ(r.kind, BackUpRunResult::Stopped);
    EXPECT_FALSE(progress.isOpen());
    EXPECT_EQ(read(QStringLiteral("C:\\heavy\\big.bin")), big);

    // Now the held request goes through and the thread left behind carries on. The wait lets it
    // finish, so the checks after it see what a late answer leaves.
    stuck->release();
    fileops::waitForOperationThreadsToEnd();
    EXPECT_EQ(read(QStringLiteral("C:\\heavy\\big.bin")), big);
    // The target's whole folder has to be empty, which would also give away a temporary file under
    // another name. For D:\bak\heavy\big.bin that folder is D:\bak\heavy.
    EXPECT_EQ(drives.names(core::parentOf(target)), std::vector<std::string>{});
}

// The trailing values of a case are subFolder, nth, copyFails and alreadyThere. In the case of a
// file row after a failure, the first look at D:\bak\big.bin comes before the copy, the copy then
// fails for lack of space, and the second look is the one held.
INSTANTIATE_TEST_SUITE_P(
    Rows, StuckDestination,
    ::testing::Values(
        StuckCopyCase{"FileRow", false, core::FsOp::Write, "D:\\bak\\big.bin", "D:\\bak\\big.bin"},
        StuckCopyCase{"FolderRow", true, core::FsOp::Write, "D:\\bak\\heavy\\big.bin", "D:\\bak\\heavy\\big.bin"},
        StuckCopyCase{"FolderRowWalkingItsSource", true, core::FsOp::OpenFolder, "C:\\heavy\\sub", "D:\\bak\\heavy",
                      true},
        // After the walk: the folder's own listing (the walk's is the first) ...
        StuckCopyCase{"FolderRowListingItsSource", true, core::FsOp::Enumerate, "C:\\heavy", "D:\\bak\\heavy", false,
                      2},
        // ... its target folder's making (the made folder holds nothing) ...
        StuckCopyCase{"FolderRowMakingItsTarget", true, core::FsOp::CreateFolder, "D:\\bak\\heavy",
                      "D:\\bak\\heavy\\big.bin"},
        // ... and the look at a file's target.
        StuckCopyCase{"FolderRowLookingAtAFilesTarget", true, core::FsOp::Stat, "D:\\bak\\heavy\\big.bin",
                      "D:\\bak\\heavy\\big.bin", false, 1, false, "D:\\bak\\heavy\\"},
        StuckCopyCase{"FileRowLookingAtItsTarget", false, core::FsOp::Stat, "D:\\bak\\big.bin", "D:\\bak\\big.bin"},
        // After a failed copy: whether a target stands there.
        StuckCopyCase{"FileRowLookingForItsTargetAfterAFailure", false, core::FsOp::Stat, "D:\\bak\\big.bin",
                      "D:\\bak\\big.bin", false, 2, true},
        // Whether the row's top is a link.
        StuckCopyCase{"FolderRowCheckingItsTopForALink", true, core::FsOp::Stat, "C:\\heavy", "D:\\bak\\heavy"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    BackUpDirection direction;
    QList<BackUpSourceRow> rows;
    QString destination;
    // The full text of the box. For a refused row it is the path, a carriage return and the
    // reason; for two rows of one name both paths come before the reason.
    QString message;
    // Plain for a missing destination or a backup without rows, critical for a restore without
    // selected rows, an exclamation mark when a row is refused.
    int style;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusals : public BackUpRunTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, ComeBeforeAnythingIsCopied)
{
    const RefusalCase& c = GetParam();
    // A folder bak inside the source, for the cases that choose it as destination, and a second
    // folder named data on the other drive.
    drives.build({QStringLiteral("C:\\src\\data\\bak\\"), QStringLiteral("D:\\other\\data\\x.txt=x")});
    // A second way to C:\src. The check has to follow the link to see that a backup to C:\srclink
    // would write onto its own source.
    ASSERT_EQ(::symlink(drives.native(QStringLiteral("C:\\src")).c_str(),
                        drives.native(QStringLiteral("C:\\srclink")).c_str()),
              0);
    // One box is scripted and the start question is not, so the refusal has to come before the run
    // asks anything.
    dialogs.expectMsgBox(c.message, ui::vbOK).withStyle(c.style);
    EXPECT_EQ(run(c.direction, c.rows, c.destination).kind, BackUpRunResult::Refused);
    // Some cases put a sound row before the bad one. That row must not be copied either: the run
    // is refused as a whole.
    EXPECT_TRUE(drives.names(QStringLiteral("D:\\bak")).empty());
    EXPECT_TRUE(drives.names(QStringLiteral("C:\\src\\data\\bak")).empty());
    EXPECT_EQ(read(QStringLiteral("C:\\src\\note.txt")), "note");
    EXPECT_EQ(progress.opens, 0);
}

const auto Backup = BackUpDirection::Backup;
const auto Restore = BackUpDirection::Restore;

// Two rows of one last name would share one place: C:\src\data and D:\other\data both become
// D:\bak\data, and a restore could not tell them apart. A destination inside the source would be
// copied into itself. A source inside the destination, such as C:\src\data with c:\src, would be
// its own target; the small c: there shows that the case of a drive letter makes no difference to
// the check.
INSTANTIATE_TEST_SUITE_P(
    Runs, Refusals,
    ::testing::Values(
        RefusalCase{"ABackupWithoutDestination",
                    Backup,
                    {fileRow(QStringLiteral("C:\\src\\note.txt"))},
                    QString(),
                    backuptext::NotEnoughSelected,
                    ui::vbOKOnly},
        RefusalCase{"ABackupWithoutRows", Backup, {}, Dest, backuptext::NotEnoughSelected, ui::vbOKOnly},
        RefusalCase{"ARestoreWithoutDestination",
                    Restore,
                    {fileRow(QStringLiteral("C:\\src\\note.txt"))},
                    QString(),
                    backuptext::NotEnoughSelected,
                    ui::vbOKOnly},
        RefusalCase{"ARestoreWithoutSelectedRows", Restore, {}, Dest, backuptext::SelectRowsToRestore, ui::vbCritical},
        RefusalCase{"ADriveRootAsSource",
                    Backup,
                    {fileRow(QStringLiteral("C:\\src\\note.txt")), folderRow(QStringLiteral("C:"))},
                    Dest,
                    QStringLiteral("C:\r") + backuptext::WholeDrive,
                    ui::vbExclamation},
        RefusalCase{"TwoSourcesOfOneLastName",
                    Backup,
                    {folderRow(QStringLiteral("C:\\src\\data")), folderRow(QStringLiteral("D:\\other\\data"))},
                    Dest,
                    QStringLiteral("C:\\src\\data\rD:\\other\\data\r") + backuptext::SameName,
                    ui::vbExclamation},
        RefusalCase{"TwoRestoreSourcesOfOneLastName",
                    Restore,
                    {fileRow(QStringLiteral("C:\\src\\note.txt")), fileRow(QStringLiteral("D:\\other\\note.txt"))},
                    Dest,
                    QStringLiteral("C:\\src\\note.txt\rD:\\other\\note.txt\r") + backuptext::SameName,
                    ui::vbExclamation},
        // Which lies in which: the destination inside the source ...
        RefusalCase{"ADestinationInsideAFolderSource",
                    Backup,
                    {fileRow(QStringLiteral("C:\\src\\note.txt")), folderRow(QStringLiteral("C:\\src\\data"))},
                    QStringLiteral("C:\\src\\data\\bak"),
                    QStringLiteral("C:\\src\\data\r保存先がコピー元のフォルダの中にあります．"),
                    ui::vbExclamation},
        RefusalCase{"TheSourceFolderAsDestination",
                    Backup,
                    {folderRow(QStringLiteral("C:\\src\\data"))},
                    QStringLiteral("C:\\src\\data"),
                    QStringLiteral("C:\\src\\data\r保存先がコピー元のフォルダの中にあります．"),
                    ui::vbExclamation},
        RefusalCase{"ARestoreFromInsideTheFolder",
                    Restore,
                    {folderRow(QStringLiteral("C:\\src\\data"))},
                    QStringLiteral("C:\\src\\data\\bak"),
                    QStringLiteral("C:\\src\\data\r保存先がコピー元のフォルダの中にあります．"),
                    ui::vbExclamation},
        // ... or the source inside the destination, where the backup would
        // write the source itself.
        RefusalCase{"AFolderBackedUpOntoItself",
                    Backup,
                    {folderRow(QStringLiteral("C:\\src\\data"))},
                    QStringLiteral("c:\\src"),
                    QStringLiteral("C:\\src\\data\rコピー元が保存先のフォルダの中にあります．"),
                    ui::vbExclamation},
        RefusalCase{"AFolderRestoredFromItsOwnParent",
                    Restore,
                    {folderRow(QStringLiteral("C:\\src\\data"))},
                    QStringLiteral("C:\\src"),
                    QStringLiteral("C:\\src\\data\rコピー元が保存先のフォルダの中にあります．"),
                    ui::vbExclamation},
        RefusalCase{"AFileBackedUpOntoItself",
                    Backup,
                    {fileRow(QStringLiteral("C:\\src\\note.txt"))},
                    QStringLiteral("C:\\src"),
                    QStringLiteral("C:\\src\\note.txt\rコピー元が保存先のフォルダの中にあります．"),
                    ui::vbExclamation},
        RefusalCase{"AFolderBackedUpOntoItselfThroughALinkedDestination",
                    Backup,
                    {folderRow(QStringLiteral("C:\\src\\data"))},
                    QStringLiteral("C:\\srclink"),
                    QStringLiteral("C:\\src\\data\rコピー元が保存先のフォルダの中にあります．"),
                    ui::vbExclamation},
        // Rows only a hand-edited slot file can hold: their last name would
        // put the backup at the destination itself or above it.
        RefusalCase{"ARowEndingInDotDot",
                    Backup,
                    {folderRow(QStringLiteral("C:\\src\\data\\.."))},
                    Dest,
                    QStringLiteral("C:\\src\\data\\..\r") + backuptext::NotAFullPath,
                    ui::vbExclamation},
        RefusalCase{"ARestoreOfARowEndingInDot",
                    Restore,
                    {folderRow(QStringLiteral("C:\\src\\data\\."))},
                    Dest,
                    QStringLiteral("C:\\src\\data\\.\r") + backuptext::NotAFullPath,
                    ui::vbExclamation},
        RefusalCase{"ARowRelativeToADrivesCurrentFolder",
                    Restore,
                    {folderRow(QStringLiteral("C:data"))},
                    Dest,
                    QStringLiteral("C:data\r") + backuptext::NotAFullPath,
                    ui::vbExclamation},
        RefusalCase{"ARowWithoutADrive",
                    Backup,
                    {fileRow(QStringLiteral("C:\\src\\note.txt")), folderRow(QStringLiteral("data"))},
                    Dest,
                    QStringLiteral("data\r") + backuptext::NotAFullPath,
                    ui::vbExclamation},
        RefusalCase{"AnEmptyRow",
                    Restore,
                    {folderRow(QString())},
                    Dest,
                    QStringLiteral("\r") + backuptext::NotAFullPath,
                    ui::vbExclamation}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A folder row written with a trailing "\" is that folder: its backup is a
// folder of its name in the destination, and its restore takes that folder
// back, never the whole destination.
TEST_F(BackUpRunTest, AFolderRowWithATrailingBackslashIsBackedUpAndRestoredUnderItsName)
{
    // A bystander in the destination: a restore that took the empty name after the last backslash
    // for the whole of D:\bak would bring other.txt into C:\src\data.
    drives.write(QStringLiteral("D:\\bak\\other.txt"), "other");
    const QList<BackUpSourceRow> rows = {folderRow(QStringLiteral("C:\\src\\data\\"))};
    answerStart(false);
    EXPECT_EQ(backUp(rows).kind, BackUpRunResult::Finished);
    // The row arrives as a folder data beside other.txt, not as its content spread over D:\bak.
    EXPECT_EQ(drives.names(QStringLiteral("D:\\bak")), (std::vector<std::string>{"data", "other.txt"}));
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\sub\\b.txt")), "b");

    drives.write(QStringLiteral("C:\\src\\data\\a.txt"), "changed");
    answerStart(false);
    EXPECT_EQ(restore(rows).kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("C:\\src\\data\\a.txt")), "a");
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src")), (std::vector<std::string>{"data", "note.txt"}));
    EXPECT_EQ(drives.names(QStringLiteral("C:\\src\\data")), (std::vector<std::string>{"a.txt", "empty", "sub"}));
}

// The rows differ in the case of the drive letter and still mean one file, so the check for equal
// last names lets them pass. With No at the start no overwrite question can come up for the
// second.
TEST_F(BackUpRunTest, TheSameRowTwiceIsNoClashOfNames)
{
    answerStart(false);
    EXPECT_EQ(backUp({fileRow(QStringLiteral("C:\\src\\note.txt")), fileRow(QStringLiteral("c:\\src\\note.txt"))}).kind,
              BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\note.txt")), "note");
}

// A second name that the destination's drive takes for a file the run has
// already backed up (as FAT and exFAT take names differing only in case):
// asked about by no question, that file kept, the folder told.
TEST_F(BackUpRunTest, ASecondNameMeetingAFileTheRunBackedUpIsPassedOverAndItsFolderTold)
{
    // For an existing target a Yes at the start would otherwise bring a question and a No would
    // replace the file. Neither may happen here, so both are run.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "asking" : "without confirmation");
        drives.build({QStringLiteral("C:\\src\\twins\\a.txt=first"), QStringLiteral("C:\\src\\twins\\b.txt=second")});
        // Just as the run comes to write b.txt, that name is made a hard link to the a.txt copied
        // before. To the run it looks as though the drive had answered the new name with a file of
        // this same run, which is what a drive that ignores case does.
        core::faults().onCall(core::FsOp::Write, QStringLiteral("D:\\bak\\twins\\b.txt"), [&] {
            ASSERT_EQ(::link(drives.native(QStringLiteral("D:\\bak\\twins\\a.txt")).c_str(),
                             drives.native(QStringLiteral("D:\\bak\\twins\\b.txt")).c_str()),
                      0);
        });
        answerStart(confirm);
        dialogs.expectMsgBox(fileops::namesPassedOverText(QStringLiteral("C:\\src\\twins")), ui::vbOK);
        EXPECT_EQ(backUp({folderRow(QStringLiteral("C:\\src\\twins"))}).kind, BackUpRunResult::Finished);
        EXPECT_TRUE(questions.asked.empty());
        EXPECT_EQ(read(QStringLiteral("D:\\bak\\twins\\a.txt")), "first");
        // Both names lead to one file through the link, so second in either of them would mean
        // that the first copy was overwritten.
        EXPECT_EQ(read(QStringLiteral("D:\\bak\\twins\\b.txt")), "first");
        // The second pass needs the folder gone and the hook removed, or it would start with
        // targets already there.
        std::filesystem::remove_all(drives.native(QStringLiteral("D:\\bak\\twins")));
        core::faults().clear();
    }
}

struct FileFailureCase {
    const char* name;
    // Decides whether a notice comes before the failure question, and what has to lie at the
    // target afterwards.
    bool targetExists;
    int answer;  // to the failure question
};

void PrintTo(const FileFailureCase& c, std::ostream* os) { *os << c.name; }

class FileRowFailures : public BackUpRunTest, public ::testing::WithParamInterface<FileFailureCase> {};

TEST_P(FileRowFailures, AskWhetherToEndTheRun)
{
    const FileFailureCase& c = GetParam();
    if (c.targetExists)
        drives.write(QStringLiteral("D:\\bak\\note.txt"), "old");
    drives.write(QStringLiteral("C:\\src\\later.txt"), "later");
    // The failure is tied to note.txt's target, so later.txt can be copied if the run gets that
    // far.
    core::faults().failOn(core::FsOp::CopyFile, QStringLiteral("D:\\bak\\note.txt"), core::FsError::NoSpace);
    answerStart(false);
    // With no file at the target the run first tells that the source could not be copied; where an
    // old one stands it goes straight to the question.
    if (!c.targetExists)
        dialogs.expectMsgBox(backuptext::fileNotCopyable(QStringLiteral("C:\\src\\note.txt")), ui::vbOK)
            .withStyle(ui::vbOKOnly);
    dialogs
        .expectMsgBox(backuptext::fileFailed(QStringLiteral("C:\\src\\note.txt"), QStringLiteral("D:\\bak\\note.txt")),
                      c.answer)
        .withStyle(ui::vbOKCancel | ui::vbQuestion);

    const BackUpRunResult r =
        backUp({fileRow(QStringLiteral("C:\\src\\note.txt")), fileRow(QStringLiteral("C:\\src\\later.txt"))});
    // For a file row OK ends the run and Cancel goes on, the opposite of the question about a file
    // inside a folder.
    EXPECT_EQ(r.kind, c.answer == ui::vbOK ? BackUpRunResult::Stopped : BackUpRunResult::Finished);
    EXPECT_EQ(drives.exists(QStringLiteral("D:\\bak\\later.txt")), c.answer == ui::vbCancel);
    // A failed copy leaves the target as it was: the old file kept, or no file at all.
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\note.txt")), c.targetExists ? "old" : "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Runs, FileRowFailures,
                         ::testing::Values(FileFailureCase{"OkEndsTheRunAfterANewTarget", false, ui::vbOK},
                                           FileFailureCase{"CancelGoesOnAndTheOldTargetStays", true, ui::vbCancel}),
                         [](const ::testing::TestParamInfo<FileFailureCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BackUpRunTest, AFailedFileInsideAFolderAsksToGoOnAndCancelEndsTheRun)
{
    drives.build({QStringLiteral("C:\\src\\data\\c.txt=c"), QStringLiteral("C:\\src\\data\\d.txt=d")});
    // a.txt and d.txt fail with c.txt between them, so the OK to the first question shows in c.txt
    // being copied, and the Cancel to the second in the note.txt row not being taken.
    core::faults().failOn(core::FsOp::CopyFile, QStringLiteral("D:\\bak\\data\\a.txt"), core::FsError::NoSpace);
    core::faults().failOn(core::FsOp::CopyFile, QStringLiteral("D:\\bak\\data\\d.txt"), core::FsError::NoSpace);
    answerStart(false);
    dialogs
        .expectMsgBox(backuptext::folderFileFailed(QStringLiteral("C:\\src\\data\\a.txt"),
                                                   QStringLiteral("D:\\bak\\data\\a.txt")),
                      ui::vbOK)
        .withStyle(ui::vbOKCancel | ui::vbQuestion);
    dialogs.expectMsgBox(
        backuptext::folderFileFailed(QStringLiteral("C:\\src\\data\\d.txt"), QStringLiteral("D:\\bak\\data\\d.txt")),
        ui::vbCancel);

    const BackUpRunResult r =
        backUp({folderRow(QStringLiteral("C:\\src\\data")), fileRow(QStringLiteral("C:\\src\\note.txt"))});
    EXPECT_EQ(r.kind, BackUpRunResult::Stopped);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\c.txt")), "c");  // OK went on with the next file
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\data\\a.txt")));
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\data\\d.txt")));
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\note.txt")));  // Cancel ended the run
}

// Copies under way are settled before an overwrite question: a failure
// among them whose answer ends the run ends it there, unasked and told once.
TEST_F(BackUpRunTest, AFailureThatEndsTheRunBeforeAnOverwriteQuestionLeavesItUnasked)
{
    // c.txt has an old target, so with Yes at the start it is due for an overwrite question. The
    // failure of a.txt comes up before that, and the Cancel to it ends the run first.
    drives.build({QStringLiteral("C:\\src\\data\\c.txt=new"), QStringLiteral("D:\\bak\\data\\c.txt=old")});
    core::faults().failOn(core::FsOp::CopyFile, QStringLiteral("D:\\bak\\data\\a.txt"), core::FsError::NoSpace);
    answerStart(true);
    dialogs.expectMsgBox(
        backuptext::folderFileFailed(QStringLiteral("C:\\src\\data\\a.txt"), QStringLiteral("D:\\bak\\data\\a.txt")),
        ui::vbCancel);

    const BackUpRunResult r =
        backUp({folderRow(QStringLiteral("C:\\src\\data")), fileRow(QStringLiteral("C:\\src\\note.txt"))});
    EXPECT_EQ(r.kind, BackUpRunResult::Stopped);
    EXPECT_TRUE(questions.asked.empty());
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\c.txt")), "old");
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\note.txt")));
}

TEST_F(BackUpRunTest, AFolderThatCannotBeListedAsksAndOkGoesOn)
{
    // The listing of data finds this folder, but the folder itself cannot be listed. The question
    // then names the folder where it would otherwise name a file.
    core::faults().failOn(core::FsOp::Enumerate, QStringLiteral("C:\\src\\data\\empty"), core::FsError::NotReady);
    answerStart(false);
    dialogs.expectMsgBox(
        backuptext::folderFileFailed(QStringLiteral("C:\\src\\data\\empty"), QStringLiteral("D:\\bak\\data\\empty")),
        ui::vbOK);
    EXPECT_EQ(backUp({folderRow(QStringLiteral("C:\\src\\data"))}).kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\sub\\b.txt")), "b");
    // A folder whose content could not be read is not made at the target, so an empty copy cannot
    // pass for a complete one.
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\data\\empty")));
}

TEST_F(BackUpRunTest, LinksAreCopiedAsLinksFifosAreSkippedAndToldAndManySubFoldersAreAllCopied)
{
    const std::string top = drives.native(QStringLiteral("C:\\src\\data"));
    // A relative link, so its copy in D:\bak\data points to the a.txt copied beside it.
    ASSERT_EQ(::symlink("a.txt", (top + "/toa").c_str()), 0);
    // A link to its own folder: a walk that followed it would go round and round.
    ASSERT_EQ(::symlink(".", (top + "/loop").c_str()), 0);
    // Opening a pipe for reading waits for a writer, so a copy that tried it would hang the run.
    ASSERT_EQ(::mkfifo((top + "/pipe").c_str(), 0600), 0);
    // arg fills in both places of %1, which gives d0\f.txt holding 0 up to d119\f.txt holding 119.
    for (int i = 0; i < 120; ++i)
        drives.build({QStringLiteral("C:\\src\\data\\many\\d%1\\f.txt=%1").arg(i)});
    answerStart(false);
    dialogs.expectMsgBox(fileops::specialsPassedOverText(QStringLiteral("C:\\src\\data")), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(backUp({folderRow(QStringLiteral("C:\\src\\data"))}).kind, BackUpRunResult::Finished);

    const std::string copy = drives.native(QStringLiteral("D:\\bak\\data"));
    // lstat looks at the link itself; stat would follow it and report the file or folder it points
    // to.
    struct stat st {};
    ASSERT_EQ(::lstat((copy + "/toa").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat((copy + "/loop").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\bak\\data\\pipe")));
    EXPECT_EQ(drives.names(QStringLiteral("D:\\bak\\data\\many")).size(), 120u);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\many\\d119\\f.txt")), "119");
}

// Names a program path cannot hold are never listed, so never copied: the
// run says which folder holds them and goes on.
TEST_F(BackUpRunTest, NamesAProgramPathCannotHoldAreToldByTheirFolder)
{
    // The names hold a line break, a backslash, which separates the parts of a program path, and
    // bytes that are not valid UTF-8. They are made through the native path, since a program path
    // could not name them.
    for (const char* odd : {"new\nline.txt", "back\\slash.txt", "\x82\xa0sjis.txt"})
        std::ofstream(drives.native(QStringLiteral("C:\\src\\data\\sub")) + "/" + odd) << "odd";
    answerStart(false);
    // Three names, one message: it gives the folder and not the files.
    dialogs.expectMsgBox(fileops::namesPassedOverText(QStringLiteral("C:\\src\\data\\sub")), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(backUp({folderRow(QStringLiteral("C:\\src\\data"))}).kind, BackUpRunResult::Finished);
    EXPECT_EQ(drives.names(QStringLiteral("D:\\bak\\data\\sub")), std::vector<std::string>{"b.txt"});
    // A scripted box that was not shown would still be waiting here.
    EXPECT_EQ(dialogs.pending(), 0);
}

// A destination (or a restore's folder) that is missing: the row's folder
// cannot be made, and is asked about with the run's failure question; the
// folders below it are not asked about again.
TEST_F(BackUpRunTest, AFolderRowWhoseTargetsParentIsMissingIsAskedAboutOnce)
{
    const struct {
        const char* name;
        BackUpDirection direction;
        // source and target are the paths as the question names them. For the restore the source
        // is therefore the copy in D:\bak and the target is the row's own path.
        QString row, destination, source, target;
        int answer;
    } cases[] = {
        {"a backup, OK goes on", Backup, QStringLiteral("C:\\src\\data"), QStringLiteral("D:\\none"),
         QStringLiteral("C:\\src\\data"), QStringLiteral("D:\\none\\data"), ui::vbOK},
        {"a restore, Cancel ends the run", Restore, QStringLiteral("C:\\gone\\data"), Dest,
         QStringLiteral("D:\\bak\\data"), QStringLiteral("C:\\gone\\data"), ui::vbCancel},
    };
    // Gives the restore a source with a folder below its top, as the backup's source has, so that
    // a second question, about sub, would have something to come from.
    drives.build({QStringLiteral("D:\\bak\\data\\a.txt=a"), QStringLiteral("D:\\bak\\data\\sub\\b.txt=b")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerStart(false);
        dialogs.expectMsgBox(backuptext::folderFileFailed(c.source, c.target), c.answer)
            .withStyle(ui::vbOKCancel | ui::vbQuestion);
        // One box is scripted for a run. The folder sub below the failed one must not bring
        // another, even where OK lets the run go on.
        const BackUpRunResult r = run(c.direction, {folderRow(c.row)}, c.destination);
        EXPECT_EQ(r.kind, c.answer == ui::vbOK ? BackUpRunResult::Finished : BackUpRunResult::Stopped);
        EXPECT_FALSE(drives.exists(c.target));
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

TEST_F(BackUpRunTest, AFolderThatBecomesALinkDuringTheRunIsCopiedAsTheLinkNeverEntered)
{
    drives.build({QStringLiteral("C:\\src\\data\\sub2\\f2.txt=2"), QStringLiteral("C:\\outside\\secret.txt=s")});
    // Listed as a folder; a link takes its place just before the run comes to it.
    progress.onItem = [&](int, const QString& item) {
        // The swap is made while the run reports sub2, after the listing took it for a folder and
        // before its content is copied. Following the link would bring secret.txt into the backup.
        if (item == QStringLiteral("C:\\src\\data\\sub2"))
            drives.swapForLink(QStringLiteral("C:\\src\\data\\sub2"), QStringLiteral("C:\\outside"));
    };
    answerStart(false);
    EXPECT_EQ(backUp({folderRow(QStringLiteral("C:\\src\\data"))}).kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("D:\\bak\\data\\sub\\b.txt")), "b");
    EXPECT_TRUE(drives.isLink(QStringLiteral("D:\\bak\\data\\sub2")));
    EXPECT_EQ(read(QStringLiteral("C:\\outside\\secret.txt")), "s");
}

// A target folder that is a link takes nothing: the run tells it by name
// with its folder failure question and writes nothing through it.
struct LinkedTargetCase {
    const char* name;
    BackUpDirection direction;
    bool confirm;            // the answer to the start question
    QString linkedFolder;    // a folder of the target tree, made a link to D:\outside
    QString source, target;  // as the question names them
};
void PrintTo(const LinkedTargetCase& c, std::ostream* os) { *os << c.name; }

class LinkedTargets : public BackUpRunTest, public ::testing::WithParamInterface<LinkedTargetCase> {};

TEST_P(LinkedTargets, AreToldAndNothingIsWrittenThroughThem)
{
    const LinkedTargetCase& c = GetParam();
    // D:\bak\data serves as the old target of the backups and as the source of the restore. The
    // folder outside has a b.txt of its own, the very file that a write through the link would
    // replace.
    drives.build({QStringLiteral("D:\\bak\\data\\a.txt=a"), QStringLiteral("D:\\bak\\data\\sub\\b.txt=b"),
                  QStringLiteral("D:\\outside\\b.txt=outside")});
    drives.swapForLink(c.linkedFolder, QStringLiteral("D:\\outside"));
    answerStart(c.confirm);
    if (c.confirm)
        questions.overwriteAnswers = {AnswerOverwrite};  // a.txt; b.txt is never asked about
    dialogs.expectMsgBox(backuptext::folderFileFailed(c.source, c.target), ui::vbOK)
        .withStyle(ui::vbOKCancel | ui::vbQuestion);

    // The OK to the question goes on, so the run counts as Finished although the content of sub
    // was left out.
    EXPECT_EQ(run(c.direction, {folderRow(QStringLiteral("C:\\src\\data"))}).kind, BackUpRunResult::Finished);
    EXPECT_EQ(read(QStringLiteral("D:\\outside\\b.txt")), "outside");
    EXPECT_EQ(drives.names(QStringLiteral("D:\\outside")), std::vector<std::string>{"b.txt"});
    // The link has to be still there: clearing it away to make a proper folder would be a change
    // to the target tree that nobody agreed to.
    EXPECT_TRUE(drives.isLink(c.linkedFolder));
    EXPECT_EQ(questions.asked.size(), c.confirm ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, LinkedTargets,
    ::testing::Values(LinkedTargetCase{"ABackupWithoutQuestions", Backup, false, QStringLiteral("D:\\bak\\data\\sub"),
                                       QStringLiteral("C:\\src\\data\\sub"), QStringLiteral("D:\\bak\\data\\sub")},
                      LinkedTargetCase{"ABackupAskingBeforeOverwrites", Backup, true,
                                       QStringLiteral("D:\\bak\\data\\sub"), QStringLiteral("C:\\src\\data\\sub"),
                                       QStringLiteral("D:\\bak\\data\\sub")},
                      LinkedTargetCase{"ARestore", Restore, false, QStringLiteral("C:\\src\\data\\sub"),
                                       QStringLiteral("D:\\bak\\data\\sub"), QStringLiteral("C:\\src\\data\\sub")}),
    [](const ::testing::TestParamInfo<LinkedTargetCase>& info) { return std::string(info.param.name); });

TEST_F(BackUpRunTest, AFolderRowThatIsALinkIsCopiedAsALink)
{
    // A relative link to the folder data beside it. D:\bak has no data in this test, so the copied
    // link leads nowhere; lstat still finds it.
    ASSERT_EQ(::symlink("data", drives.native(QStringLiteral("C:\\src\\alias")).c_str()), 0);
    answerStart(false);
    backUp({folderRow(QStringLiteral("C:\\src\\alias"))});
    struct stat st {};
    ASSERT_EQ(::lstat(drives.native(QStringLiteral("D:\\bak\\alias")).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// The run's questions as typed calls, noted in order and answered from the
// test.
class RecordingBackUpQuestions : public BackUpQuestions {
public:
    QStringList calls;
    // False is a No at the start: existing targets are replaced without asking.
    bool confirm = false;
    // The two failure answers point opposite ways: true here ends the run after a file row, true
    // in goOnAfterFolderFailure lets it go on. With both defaults the run goes on.
    bool stopAfterFileFailure = false;
    bool goOnAfterFolderFailure = true;

    void tellNothingToRestore() override { calls << QStringLiteral("nothing to restore"); }
    void tellNotEnoughSelected() override { calls << QStringLiteral("not enough selected"); }
    // why holds the path and the reason together, parted by a carriage return, as in the text of
    // the message box.
    void tellRowsRefused(const QString& why) override { calls << QStringLiteral("refused ") + why; }
    bool askConfirmOverwrites() override
    {
        calls << QStringLiteral("confirm?");
        return confirm;
    }
    void tellInterrupted() override { calls << QStringLiteral("interrupted"); }
    void tellFileNotCopyable(const QString& source) override { calls << QStringLiteral("not copyable ") + source; }
    bool askStopAfterFileFailure(const QString& source, const QString& target) override
    {
        calls << QStringLiteral("stop? ") + source + QStringLiteral(" -> ") + target;
        return stopAfterFileFailure;
    }
    bool askGoOnAfterFolderFailure(const QString& source, const QString& target) override
    {
        calls << QStringLiteral("go on? ") + source + QStringLiteral(" -> ") + target;
        return goOnAfterFolderFailure;
    }
};

TEST_F(BackUpRunTest, EveryQuestionOfTheRunGoesThroughItsQuestionsAndNoneIsADialog)
{
    // Stands in for backUpQuestions, so a message box that the run opened by itself would show up
    // in the log of dialogs.
    RecordingBackUpQuestions typed;
    const auto runTyped = [&](BackUpDirection direction, const QList<BackUpSourceRow>& rows,
                              const QString& dest = Dest) {
        return runBackUp(questions, typed, progress, direction, rows, dest).kind;
    };
    const QString note = QStringLiteral("C:\\src\\note.txt");
    core::faults().failOn(core::FsOp::CopyFile, QStringLiteral("D:\\bak\\note.txt"), core::FsError::NoSpace);
    core::faults().failOn(core::FsOp::CopyFile, QStringLiteral("D:\\bak\\data\\a.txt"), core::FsError::NoSpace);
    // The file row fails first and the default answer lets the run pass it; then a.txt in the
    // folder fails, and this answer stops the run. No interrupted follows in the calls: that
    // notice belongs to a cancel, not to a stop chosen at a failure question.
    typed.goOnAfterFolderFailure = false;
    EXPECT_EQ(runTyped(Backup, {fileRow(note), folderRow(QStringLiteral("C:\\src\\data"))}), BackUpRunResult::Stopped);
    core::faults().clear();
    EXPECT_EQ(typed.calls, (QStringList{QStringLiteral("confirm?"), QStringLiteral("not copyable C:\\src\\note.txt"),
                                        QStringLiteral("stop? C:\\src\\note.txt -> D:\\bak\\note.txt"),
                                        QStringLiteral("go on? C:\\src\\data\\a.txt -> D:\\bak\\data\\a.txt")}));

    // The cancel button, confirmed while the row is shown.
    typed.calls.clear();
    progress.onItem = [&](int, const QString&) { progress.cancel(); };
    EXPECT_EQ(runTyped(Backup, {fileRow(note)}), BackUpRunResult::Stopped);
    // Taken off again, so that the runs after it are not cancelled by it.
    progress.onItem = {};
    EXPECT_EQ(typed.calls, (QStringList{QStringLiteral("confirm?"), QStringLiteral("interrupted")}));

    typed.calls.clear();
    // Three refusals in a row: no rows to restore, no destination, a whole drive as source. None
    // of them gets as far as the start question, so confirm? is missing from the calls.
    EXPECT_EQ(runTyped(Restore, {}), BackUpRunResult::Refused);
    EXPECT_EQ(runTyped(Backup, {fileRow(note)}, QString()), BackUpRunResult::Refused);
    EXPECT_EQ(runTyped(Backup, {folderRow(QStringLiteral("C:"))}), BackUpRunResult::Refused);
    EXPECT_EQ(typed.calls, (QStringList{QStringLiteral("nothing to restore"), QStringLiteral("not enough selected"),
                                        QStringLiteral("refused C:\r") + backuptext::WholeDrive}));
    EXPECT_TRUE(dialogs.log().empty());
}

}  // namespace
