// The restore program's run in process: its questions through the scripted
// dialogs, disk changes by swapping the folder behind A:.
#include "restore/MessageBoxRestoreQuestions.h"
#include "restore/RestoreRun.h"

#include "platform/core/ContentChecksum.h"
#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

using joinback::ExitStatus;

// These texts are compared whole, so a change of wording in the message boxes has to be made here
// too.
const QString kWrongDisk = QStringLiteral("このディスクは違います．\n正しいディスクを入れて下さい");
const QString kStopped = QStringLiteral("復元作業が中断されました");
const QString kRestored = QStringLiteral("ＯＫ　無事ファイルが復元できました");
const QString kFailed = QStringLiteral("Ｎｏ～！！　ファイルの復元に失敗しました．");
const QString kNoInfo = QStringLiteral("初期化情報ファイル開けません");

// The seed lets two sets have the same length but different bytes, which the test with an older
// disk 2 depends on.
std::string pattern(size_t bytes, uint32_t seed = 7) { return testkit::patternBytes(bytes, seed); }

// A split set of `data` in pieces of `pieceSize`, one piece per disk, disk 1
// also holding the program's name and the information file.
struct SplitSet {
    std::string data;
    int64_t pieceSize;
    // Piece n, counted from 1 as in the names BIG.1 and BIG.2, is pieces[n - 1].
    std::vector<std::string> pieces;

    SplitSet(std::string bytes, int64_t size) : data(std::move(bytes)), pieceSize(size)
    {
        size_t at = 0;
        // The loop ends at the first piece shorter than pieceSize, so data that fills its pieces
        // exactly gets an empty one at the end: 3300000 bytes in pieces of 1100000 make three full
        // pieces and a fourth of 0 bytes. Empty data still makes one piece. Because of that end
        // condition, at never passes the end of data, where substr would throw. pieceSize must be
        // above zero, or the loop would not end.
        do {
            pieces.push_back(data.substr(at, static_cast<size_t>(pieceSize)));
            at += static_cast<size_t>(pieceSize);
        } while (pieces.back().size() == static_cast<size_t>(pieceSize));
    }
    int count() const { return int(pieces.size()); }
    // Count and size are arguments, not taken from the set, so that a test can write an
    // information file that contradicts its pieces. The first line is the name proposed for the
    // joined file; base is what the piece names are built from, so BIG leads to BIG.1. Lines end
    // in CR LF, and the count stands between spaces.
    std::string info(int count, int64_t size, const char* base = "BIG") const
    {
        return "BIG.DAT\r\n " + std::to_string(count) + " \r\n" + std::to_string(size) + "\r\n 32\r\n"
               + "2026/12/17 07:30:00\r\n" + base + "\r\n";
    }
    // The information file as the split writes it now: with line 7.
    std::string infoWithChecksum() const
    {
        // The plain text is parsed, given the checksum of the whole data and formatted again, so
        // the checksum line comes from the program's own formatter. The result of parse is
        // dereferenced unchecked, so the set's count and size must make a valid information file.
        core::RestoreInfo i = *core::restoreinfo::parse(info(count(), int64_t(data.size())));
        i.checksum = core::ContentChecksum::of(data);
        return core::restoreinfo::format(i);
    }
};

class RestoreRunTest : public ::testing::Test {
protected:
    // The setup describes a program started from the root of A:, a removable drive, under the name
    // whose information file insertDisk1 writes.
    RestoreRunTest()
    {
        drives.setDrive('A', core::DriveRemovable);
        setup.folder = QStringLiteral("A:\\");
        setup.programFileName = QStringLiteral("BIG復元.exe");
        // The function reads freeBytes when the run calls it, not when it is set, so a test can
        // change the free space after construction and between runs. An empty freeBytes makes the
        // query fail with error number 5, the number that the tests then look for in the question.
        // It captures the fixture, so a copy of setup still reads this fixture's value.
        setup.diskSpace = [this](QChar, core::Error* err) -> std::optional<core::DiskSpace> {
            if (!freeBytes) {
                if (err)
                    *err = core::Error{core::FsError::NotReady, QStringLiteral("C:"), 5};
                return std::nullopt;
            }
            return core::DiskSpace{*freeBytes, *freeBytes, 4096};
        };
    }

    // This writes onto the disk now in A: and does not swap it. A test that has already gone
    // through later disks must call swapDisk first.
    void insertDisk1(const SplitSet& set, const std::string& info)
    {
        drives.write(QStringLiteral("A:\\BIG復元.exe"), "program");
        drives.write(QStringLiteral("A:\\BIG復元.ini"), info);
        drives.write(QStringLiteral("A:\\BIG.1"), set.pieces[0]);
    }
    // The disk is swapped before the write, so the new one carries piece n and not the files of
    // the disk before it. n counts from 1.
    void insertDisk(const SplitSet& set, int n)
    {
        drives.swapDisk('A');
        drives.write(QStringLiteral("A:\\BIG.%1").arg(n), set.pieces[size_t(n - 1)]);
    }
    void expectSave(const QString& target = QStringLiteral("C:\\out\\BIG.DAT"))
    {
        dialogs.expectSaveFile(target);
    }
    // The name of piece 1, then a prompt for every later piece, the disk swapped in at each.
    void expectDisks(const SplitSet& set)
    {
        dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK).withTitle(QStringLiteral("BIG.1"));
        for (int n = 2; n <= set.count(); ++n) {
            // The swap happens in the callback of the prompt, as a user would change the disk
            // while the box is open. The callback keeps a reference to the set, which therefore
            // has to outlive the run, while n is copied because the loop variable is gone by then.
            dialogs.expectMsgBox(QStringLiteral("BIG.%1").arg(n), ui::vbOK)
                .withStyle(ui::vbOKCancel)
                .withTitle(QStringLiteral("ディスク挿入"))
                .then([this, &set, n] { insertDisk(set, n); });
        }
    }
    // Each call builds a new RestoreRun, so nothing but the fixture's drives, dialogs and setup
    // carries over when a test runs twice.
    ExitStatus run() { return joinback::RestoreRun(setup, questions).WinMain(); }
    // Listing the whole folder lets a test demand the joined file and nothing beside it, or no
    // file at all.
    std::vector<std::string> outNames() { return drives.names(QStringLiteral("C:\\out")); }

    testkit::DriveFixture drives{"AC"};
    testkit::ScriptedDialogs dialogs;
    joinback::MessageBoxRestoreQuestions questions;
    joinback::RestoreSetup setup;
    // The default of 2^40 bytes is far more than any set here needs, so the space check stays out
    // of the way unless a test lowers or empties it.
    std::optional<uint64_t> freeBytes = uint64_t(1) << 40;
};

// 3300000 is exactly three times 1100000, so the fourth disk holds a piece of 0 bytes. It is still
// asked for, and the run must accept it as a piece and not as a wrong disk.
TEST_F(RestoreRunTest, JoinsFourDisksWhoseLastPieceIsEmpty)
{
    const SplitSet set(pattern(3300000), 1100000);
    ASSERT_EQ(set.count(), 4);
    insertDisk1(set, set.info(4, 3300000));
    // The folder is made but left empty, so what outNames lists afterwards was put there by the
    // run.
    drives.build({"C:\\out\\"});
    expectSave();
    expectDisks(set);
    dialogs.expectMsgBox(kRestored, ui::vbOK).withStyle(ui::vbOKOnly).withTitle(QStringLiteral("復元情報"));
    EXPECT_EQ(run(), joinback::Restored);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), set.data);
    EXPECT_EQ(outNames(), std::vector<std::string>{"BIG.DAT"});
    // The save dialog is the first question of the run, so it stands at the front of the log. The
    // assertion guards front() against an empty log.
    ASSERT_FALSE(dialogs.log().empty());
    const auto& save = dialogs.log().front();
    EXPECT_EQ(save.title, QStringLiteral("復活フォルダを指定！！"));
    EXPECT_EQ(save.fileName, QStringLiteral("BIG.DAT"));
    EXPECT_TRUE(save.overwritePrompt);
}

// Forced onto a named temporary, as on FAT, exFAT and NTFS through FUSE:
// the target's folder keeps the joined file and no stale temporary.
TEST_F(RestoreRunTest, AJoinStagedUnderATemporaryNameRemovesTheStaleOnesOfItsFolder)
{
    // The set has pieces of 1200000, 1200000 and 100000 bytes, so it needs three disks and the
    // last piece is neither full nor empty.
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    drives.build({"C:\\out\\"});
    // The temporaries are planted before the run, because the cleanup under test has to find them
    // already in the target's folder.
    const testkit::PlantedTemporaries planted(drives.native(QStringLiteral("C:\\out")));
    // Opening an unnamed file fails for every path, which leaves the run only the way through a
    // named temporary.
    core::faults().failOn(core::FsOp::OpenUnnamed, QStringLiteral("*"), core::FsError::Io);
    expectSave();
    expectDisks(set);
    dialogs.expectMsgBox(kRestored, ui::vbOK);
    EXPECT_EQ(run(), joinback::Restored);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), set.data);
    // The planted object works out which of its own names should survive, and the joined file is
    // added to them. A temporary left by this run would show up as an extra name.
    EXPECT_EQ(outNames(), planted.keptWith({"BIG.DAT"}));
}

// Disk 2 of an older split of the same name: its piece has the right
// length but other bytes. The checksum finds it before the joined file
// takes the target's name; a set without one cannot tell.
TEST_F(RestoreRunTest, AJoinThatIsNotTheSplitFileNeverTakesTheTargetsName)
{
    const SplitSet set(pattern(2500000), 1200000);
    // The same length and piece size with another seed give pieces that match in size one by one,
    // so no length check can tell the two sets apart.
    const SplitSet older(pattern(2500000, 99), 1200000);
    const QString mismatch = QStringLiteral("復元したファイルが分割元のファイルと一致しません．");
    const struct {
        const char* name;
        bool checksum;
        bool olderDisk2;
        ExitStatus status;
    } cases[] = {
        {"right disks", true, false, joinback::Restored},
        {"older disk 2", true, true, joinback::SizeNotConfirmed},
        {"older disk 2, a set without a checksum", false, true, joinback::Restored},
    };
    // The drives and the script are made anew for each case, while setup and questions come from
    // the fixture. The expectations therefore go on script and not on the fixture's dialogs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::DriveFixture fresh("AC");
        fresh.setDrive('A', core::DriveRemovable);
        testkit::ScriptedDialogs script;
        fresh.write(QStringLiteral("A:\\BIG復元.ini"), c.checksum ? set.infoWithChecksum() : set.info(3, 2500000));
        fresh.write(QStringLiteral("A:\\BIG.1"), set.pieces[0]);
        // The target exists before the save dialog and does not change during the join, so
        // choosing it there is consent enough and no replace question is scripted.
        fresh.write(QStringLiteral("C:\\out\\BIG.DAT"), "the user's older file");
        script.expectSaveFile(QStringLiteral("C:\\out\\BIG.DAT"));
        script.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
        for (int n = 2; n <= 3; ++n) {
            // Both arms name strings stored in the sets, so piece refers to the stored string
            // without a copy and stays valid after the loop, when the callback runs.
            const std::string& piece = n == 2 && c.olderDisk2 ? older.pieces[1] : set.pieces[size_t(n - 1)];
            script.expectMsgBox(QStringLiteral("BIG.%1").arg(n), ui::vbOK).then([&fresh, &piece, n] {
                fresh.swapDisk('A');
                fresh.write(QStringLiteral("A:\\BIG.%1").arg(n), piece);
            });
        }
        if (c.status == joinback::Restored)
            script.expectMsgBox(kRestored, ui::vbOK);
        else
            script.expectMsgBox(mismatch, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical).withTitle(QStringLiteral("復元エラー"));
        EXPECT_EQ(joinback::RestoreRun(setup, questions).WinMain(), c.status);
        // Without a checksum the mixed join succeeds and holds the older middle piece between the
        // two right ones. With one, the user's earlier file must still be there untouched.
        const std::string expected = c.status == joinback::Restored
                                         ? (c.olderDisk2 ? set.pieces[0] + older.pieces[1] + set.pieces[2] : set.data)
                                         : "the user's older file";
        // The comparison is made inside EXPECT_TRUE, so a failure does not print two strings of
        // 2500000 bytes.
        EXPECT_TRUE(fresh.read(QStringLiteral("C:\\out\\BIG.DAT")) == expected);
        // One name in the folder also shows that the rejected join left no temporary behind.
        EXPECT_EQ(fresh.names(QStringLiteral("C:\\out")), std::vector<std::string>{"BIG.DAT"});
    }
}

// The save dialog asked about what stood at the target then. A file that
// appears there during the join, or the agreed file changed meanwhile, is
// asked about again; No keeps the joined file beside it under the next free
// name, which is told.
TEST_F(RestoreRunTest, AFileAtTheTargetThatTheUserDidNotAgreeToReplaceIsAskedAbout)
{
    const SplitSet set(pattern(2500000), 1200000);
    const QString target = QStringLiteral("C:\\out\\BIG.DAT");
    const QString replace = QStringLiteral("C:\\out\\BIG.DAT　は既に存在します．置き換えますか？");
    const std::string theirs = "another program's file";
    const struct {
        const char* name;
        const char* before;        // at the target when the save dialog returns
        const char* second;        // "BIG (2).DAT" already there
        const char* duringJoin;    // written at the target at the disk-2 prompt
        // The answer does two jobs: 0 means that no replace box is scripted, and vbNo adds the box
        // that tells the other name as well as the check that the target was left alone.
        int answer;                // to the question; 0: none asked
        const char* keptAs;        // where the joined file goes
    } cases[] = {
        {"appeared, replaced", nullptr, nullptr, "another program's file", ui::vbYes, "BIG.DAT"},
        {"appeared, kept", nullptr, nullptr, "another program's file", ui::vbNo, "BIG (2).DAT"},
        {"appeared, kept past a taken name", nullptr, "two", "another program's file", ui::vbNo, "BIG (3).DAT"},
        {"agreed file changed, kept", "the user's older file", nullptr, "another program's file", ui::vbNo,
         "BIG (2).DAT"},
        {"agreed file unchanged", "the user's older file", nullptr, nullptr, 0, "BIG.DAT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::DriveFixture fresh("AC");
        fresh.setDrive('A', core::DriveRemovable);
        testkit::ScriptedDialogs script;
        fresh.write(QStringLiteral("A:\\BIG復元.ini"), set.infoWithChecksum());
        fresh.write(QStringLiteral("A:\\BIG.1"), set.pieces[0]);
        // The folder is built on its own because some cases put no file in it before the run.
        fresh.build({"C:\\out\\"});
        if (c.before)
            fresh.write(target, c.before);
        if (c.second)
            fresh.write(QStringLiteral("C:\\out\\BIG (2).DAT"), c.second);
        script.expectSaveFile(target);
        script.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
        for (int n = 2; n <= 3; ++n) {
            // The other program's file is written while the prompt for disk 2 is open. That is
            // after the save dialog has returned and before the joined file can take its name, so
            // the run has to notice the change by itself.
            script.expectMsgBox(QStringLiteral("BIG.%1").arg(n), ui::vbOK).then([&, n] {
                fresh.swapDisk('A');
                fresh.write(QStringLiteral("A:\\BIG.%1").arg(n), set.pieces[size_t(n - 1)]);
                if (n == 2 && c.duringJoin)
                    fresh.write(target, c.duringJoin);
            });
        }
        const QString kept = QStringLiteral("C:\\out\\") + QString::fromUtf8(c.keptAs);
        // The replace question comes after the last disk and before the final notice. After No,
        // the box with the new path comes between them.
        if (c.answer)
            script.expectMsgBox(replace, c.answer).withStyle(ui::vbYesNo | ui::vbExclamation);
        if (c.answer == ui::vbNo)
            script.expectMsgBox(QStringLiteral("復元したファイルは　") + kept + QStringLiteral("　に保存しました．"), ui::vbOK)
                .withStyle(ui::vbOKOnly);
        script.expectMsgBox(kRestored, ui::vbOK);
        EXPECT_EQ(joinback::RestoreRun(setup, questions).WinMain(), joinback::Restored);
        // For Yes and for the unchanged file, kept is the target itself, so this proves that it
        // was replaced. For No it is the numbered name beside it.
        EXPECT_TRUE(fresh.read(kept) == set.data);
        if (c.answer == ui::vbNo) {
            EXPECT_EQ(fresh.read(target), theirs);
        }
        // A name that is already taken must be passed over and not overwritten: with BIG (2).DAT
        // present the joined file goes to BIG (3).DAT, and the old one keeps its content.
        if (c.second) {
            EXPECT_EQ(fresh.read(QStringLiteral("C:\\out\\BIG (2).DAT")), c.second);
        }
        EXPECT_EQ(fresh.temporaries(QStringLiteral("C:\\out")), 0);
    }
}

// After a wrong later disk, OK leads back to the prompt for the same piece, so BIG.2 is asked for
// three times here. The bytes already joined from piece 1 must survive the two wrong tries.
TEST_F(RestoreRunTest, AWrongDiskAtTheNextDiskPromptIsAskedForAgain)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    drives.build({"C:\\out\\"});
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    // Disk 3 where disk 2 belongs, then a piece 2 of another set (wrong length).
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbOK).then([&] { insertDisk(set, 3); });
    dialogs.expectMsgBox(kWrongDisk, ui::vbOK).withStyle(ui::vbOKCancel).withTitle(QStringLiteral("ディスク挿入エラー"));
    // The name is right this time, but the piece has 1100000 bytes where one before the last must
    // have the 1200000 of piece 1.
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbOK).then([&] {
        drives.swapDisk('A');
        drives.write(QStringLiteral("A:\\BIG.2"), pattern(1100000));
    });
    dialogs.expectMsgBox(kWrongDisk, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbOK).then([&] { insertDisk(set, 2); });
    dialogs.expectMsgBox(QStringLiteral("BIG.3"), ui::vbOK).then([&] { insertDisk(set, 3); });
    dialogs.expectMsgBox(kRestored, ui::vbOK);
    EXPECT_EQ(run(), joinback::Restored);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), set.data);
}

// Unlike a later piece, piece 1 is tried again straight after OK in the wrong-disk box; its name
// is not shown a second time. The right piece is therefore put in from that box's own callback.
TEST_F(RestoreRunTest, AFirstPieceThatCannotBelongIsTheWrongDisk)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    // Three pieces of at most 700000 bytes reach 2100000, less than the 2500000 the information
    // file gives, whereas pieces of 1200000 can hold it.
    drives.write(QStringLiteral("A:\\BIG.1"), pattern(700000));   // too short for three pieces
    drives.build({"C:\\out\\"});
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(kWrongDisk, ui::vbOK).withTitle(QStringLiteral("オープンエラー")).then([&] {
        drives.write(QStringLiteral("A:\\BIG.1"), set.pieces[0]);
    });
    for (int n = 2; n <= 3; ++n)
        dialogs.expectMsgBox(QStringLiteral("BIG.%1").arg(n), ui::vbOK).then([&, n] { insertDisk(set, n); });
    dialogs.expectMsgBox(kRestored, ui::vbOK);
    EXPECT_EQ(run(), joinback::Restored);
}

// A link at a piece's name is never followed, even to a file holding the
// very bytes the piece should: it is the wrong disk, at piece 1 and later.
TEST_F(RestoreRunTest, APieceThatIsALinkIsTheWrongDisk)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    const std::string outside = drives.scratch();
    // The bytes go to a folder outside the drive, and the link at the piece's name points there.
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // before it is linked. The unlink clears a piece that insertDisk1 wrote; after a swap there
    // may be none, and its result is ignored. A failed assertion leaves only this lambda, not the
    // test.
    const auto linkPiece = [&](int n) {
        const std::string target = outside + "/piece" + std::to_string(n);
        std::ofstream(target, std::ios::binary) << set.pieces[size_t(n - 1)];
        const std::string at = drives.native(QStringLiteral("A:\\BIG.%1").arg(n));
        ::unlink(at.c_str());
        ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0);
    };
    linkPiece(1);
    drives.build({"C:\\out\\"});
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    // The link is removed before the write, so that a regular file with the same bytes takes its
    // place. The content is the same before and after, so being a link is all that made the disk
    // wrong.
    dialogs.expectMsgBox(kWrongDisk, ui::vbOK).withTitle(QStringLiteral("オープンエラー")).then([&] {
        ::unlink(drives.native(QStringLiteral("A:\\BIG.1")).c_str());
        drives.write(QStringLiteral("A:\\BIG.1"), set.pieces[0]);
    });
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbOK).then([&] {
        drives.swapDisk('A');
        linkPiece(2);
    });
    dialogs.expectMsgBox(kWrongDisk, ui::vbOK).withTitle(QStringLiteral("ディスク挿入エラー"));
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbOK).then([&] { insertDisk(set, 2); });
    dialogs.expectMsgBox(QStringLiteral("BIG.3"), ui::vbOK).then([&] { insertDisk(set, 3); });
    dialogs.expectMsgBox(kRestored, ui::vbOK);
    EXPECT_EQ(run(), joinback::Restored);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), set.data);
}

// The cancel comes at disk 2, when piece 1 has already been accepted. The user's file must keep
// its content until the join is complete, and the partly joined data must leave no name in the
// folder.
TEST_F(RestoreRunTest, CancelAtAPromptKeepsAnExistingTargetAndLeavesNothingBehind)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    drives.write(QStringLiteral("C:\\out\\BIG.DAT"), "the user's older file");
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbCancel);
    dialogs.expectMsgBox(kStopped, ui::vbOK).withTitle(QStringLiteral("＊＊＊復元処理エラー＊＊＊"));
    EXPECT_EQ(run(), joinback::Cancelled);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), "the user's older file");
    EXPECT_EQ(outNames(), std::vector<std::string>{"BIG.DAT"});
}

// The name of piece 1 is told once, and then the wrong-disk box alone repeats. OK with nothing
// changed on the disk brings the same box again, and Cancel is the way out.
TEST_F(RestoreRunTest, AMissingFirstPieceAsksUntilCancelled)
{
    const SplitSet set(pattern(1000), 1200000);
    insertDisk1(set, set.info(1, 1000));
    drives.write(QStringLiteral("A:\\BIG.1"), "");
    ::unlink(drives.native(QStringLiteral("A:\\BIG.1")).c_str());
    drives.build({"C:\\out\\"});
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(kWrongDisk, ui::vbOK).withStyle(ui::vbOKCancel);
    dialogs.expectMsgBox(kWrongDisk, ui::vbCancel);
    dialogs.expectMsgBox(kStopped, ui::vbOK);
    EXPECT_EQ(run(), joinback::Cancelled);
    EXPECT_TRUE(outNames().empty());
}

// Piece 2 is there with the right length, and only reading it fails. That counts as a failure and
// not as a wrong disk: there is no retry box, and the status is Failed where a cancel would give
// Cancelled.
TEST_F(RestoreRunTest, AReadErrorStopsTheJoin)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    drives.build({"C:\\out\\"});
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("BIG.2"), ui::vbOK).then([&] {
        insertDisk(set, 2);
        // The fault is set after the disk is in, so piece 1 has been read normally and the error
        // strikes in the middle of the join.
        core::faults().failOn(core::FsOp::Read, QStringLiteral("A:\\BIG.2"), core::FsError::Io);
    });
    dialogs.expectMsgBox(kStopped, ui::vbOK);
    EXPECT_EQ(run(), joinback::Failed);
    EXPECT_TRUE(outNames().empty());
}

// The disk is full from the first write, so the run ends during piece 1 and disk 2 is not asked
// for. Two boxes follow each other: the cause, then the notice that the join stopped.
TEST_F(RestoreRunTest, AFailedWriteIsReportedAndRemovesThePartialFile)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    drives.build({"C:\\out\\"});
    // The fault is set on the target's path, so that is the path a failing write has to be matched
    // by, wherever the bytes are staged meanwhile.
    core::faults().failOn(core::FsOp::Write, QStringLiteral("C:\\out\\BIG.DAT"), core::FsError::NoSpace);
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("書き込みエラーが発生しました．"), ui::vbOK).withTitle(QStringLiteral("書き込みエラー"));
    dialogs.expectMsgBox(kStopped, ui::vbOK);
    EXPECT_EQ(run(), joinback::Failed);
    EXPECT_TRUE(outNames().empty());
}

// Before anything is asked: a set has a piece, and every piece before the
// last holds bytes. Anything else is broken and touches no target.
TEST_F(RestoreRunTest, ABrokenInformationFileEndsTheRunBeforeAnyQuestion)
{
    const SplitSet set(pattern(10), 1200000);
    const std::string truncated = "BIG.DAT\r\n\r\n\r\n 32\r\n2026/12/17 07:30:00\r\nBIG\r\n";
    // In turn: no piece for an empty file, no piece for 5 bytes, a negative count, too few bytes,
    // a negative size, and blank lines for count and size. For 3 pieces the two before the last
    // need a byte each, so the size must be at least 2 and 1 is refused.
    const std::string cases[] = {
        set.info(0, 0), set.info(0, 5), set.info(-1, 5), set.info(3, 1), set.info(2, -1), truncated,
    };
    for (const auto& info : cases) {
        testkit::DriveFixture fresh("AC");
        testkit::ScriptedDialogs script;
        fresh.write(QStringLiteral("A:\\BIG復元.ini"), info);
        // Piece 1 is present in each case, so the run ends because of the information file and not
        // because a piece is missing.
        fresh.write(QStringLiteral("A:\\BIG.1"), "");
        fresh.write(QStringLiteral("C:\\keep.txt"), "kept");
        script.expectMsgBox(kNoInfo, ui::vbOK).withStyle(ui::vbOKOnly).withTitle(QStringLiteral("初期化情報エラー"));
        EXPECT_EQ(joinback::RestoreRun(setup, questions).WinMain(), joinback::Failed) << info;
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\keep.txt")), "kept") << info;
        // The root of C: must still list the one file that was there, so not even an empty target
        // or a temporary may have been made.
        EXPECT_EQ(fresh.names(QStringLiteral("C:\\")), std::vector<std::string>{"keep.txt"}) << info;
    }
}

// The smallest sets the library writes: one empty piece, and one byte with
// the empty piece that follows a whole piece.
TEST_F(RestoreRunTest, TheSmallestSetsJoin)
{
    for (const std::string data : {"", "x"}) {
        // With a piece size of 1, the empty string gives one empty piece, and "x" gives the piece
        // "x" and an empty second one. In that second set 1 byte for 2 pieces is just enough,
        // since only the first has to hold any.
        const SplitSet set(data, 1);
        testkit::DriveFixture fresh("AC");
        fresh.setDrive('A', core::DriveRemovable);
        testkit::ScriptedDialogs script;
        fresh.write(QStringLiteral("A:\\BIG復元.ini"), set.info(set.count(), int64_t(data.size())));
        fresh.write(QStringLiteral("A:\\BIG.1"), set.pieces[0]);
        fresh.write(QStringLiteral("C:\\keep.txt"), "kept");
        // The target is an existing file with content, so the empty set also shows that joining 0
        // bytes replaces the old text and does not leave it standing.
        script.expectSaveFile(QStringLiteral("C:\\keep.txt"));
        script.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
        for (int n = 2; n <= set.count(); ++n) {
            script.expectMsgBox(QStringLiteral("BIG.%1").arg(n), ui::vbOK).then([&, n] {
                fresh.swapDisk('A');
                fresh.write(QStringLiteral("A:\\BIG.%1").arg(n), set.pieces[size_t(n - 1)]);
            });
        }
        script.expectMsgBox(kRestored, ui::vbOK);
        EXPECT_EQ(joinback::RestoreRun(setup, questions).WinMain(), joinback::Restored) << set.count();
        EXPECT_EQ(fresh.read(QStringLiteral("C:\\keep.txt")), data) << set.count();
    }
}

// Free space equal to the file's size, 1000 bytes for 1000, is already too little. The check
// follows the save dialog, because the target's drive is known only then, and comes before piece 1
// is named.
TEST_F(RestoreRunTest, FreeSpaceMustExceedTheFilesSize)
{
    const SplitSet set(pattern(1000), 1200000);
    insertDisk1(set, set.info(1, 1000));
    freeBytes = 1000;
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("指定されたドライブにはファイルを復元するのに\n十分は空き容量がありません"), ui::vbOK)
        .withTitle(QStringLiteral("＊＊＊ドライブ容量エラー＊＊＊"));
    EXPECT_EQ(run(), joinback::Failed);
}

// A failed query is not taken for a full drive: the user decides. OK goes on to a normal join,
// while Cancel ends the run with the notice of the stopped work and the status Cancelled.
TEST_F(RestoreRunTest, AFailedFreeSpaceQueryAsksWhetherToGoOn)
{
    const SplitSet set(pattern(1000), 1200000);
    insertDisk1(set, set.info(1, 1000));
    drives.build({"C:\\out\\"});
    freeBytes.reset();
    const QString question = QStringLiteral("送り先のディスク空き容量が検査できません．\nこのまま処理を続行しますか？");
    expectSave();
    dialogs.expectMsgBox(question, ui::vbOK).withStyle(ui::vbOKCancel).withTitle(QStringLiteral("エラー番号は：5"));
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(kRestored, ui::vbOK);
    EXPECT_EQ(run(), joinback::Restored);

    // The second run starts from the same disk, which is still in A: because the set has a single
    // piece. Only the answer differs.
    expectSave();
    dialogs.expectMsgBox(question, ui::vbCancel);
    dialogs.expectMsgBox(QStringLiteral("作業を中断します．"), ui::vbOK);
    EXPECT_EQ(run(), joinback::Cancelled);
}

TEST_F(RestoreRunTest, AnUnreadableInformationFileEndsTheRun)
{
    // The second and third rows have a base that is a path and not a plain name, one leading up
    // out of the folder and one naming a drive. Piece names are built from the base, so such a
    // file is refused before a question is asked.
    const struct {
        const char* program;
        const char* info;
    } cases[] = {
        {"BIG復元.Exe", nullptr},
        {"BIG復元.exe", "BIG.DAT\r\n 1 \r\n5\r\n 32\r\ndate\r\n..\\..\\secret\r\n"},
        {"BIG復元.exe", "BIG.DAT\r\n 1 \r\n5\r\n 32\r\ndate\r\nC:BIG\r\n"},
        {"BIG復元.exe", nullptr},   // no information file at all
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("AC");
        testkit::ScriptedDialogs script;
        // Without an info text, a well-formed information file is written under the extension
        // .Eni. The run must still report that it has none, for either spelling of the program's
        // extension.
        if (c.info)
            fresh.write(QStringLiteral("A:\\BIG復元.ini"), c.info);
        else
            fresh.write(QStringLiteral("A:\\BIG復元.Eni"), "BIG.DAT\r\n 1 \r\n5\r\n 32\r\ndate\r\nBIG\r\n");
        script.expectMsgBox(kNoInfo, ui::vbOK).withStyle(ui::vbOKOnly).withTitle(QStringLiteral("初期化情報エラー"));
        // The program's name is changed in a copy, so the fixture's setup stays as it was for the
        // next row.
        joinback::RestoreSetup s = setup;
        s.programFileName = QString::fromUtf8(c.program);
        EXPECT_EQ(joinback::RestoreRun(s, questions).WinMain(), joinback::Failed) << c.program;
    }
}

// The targets are a piece, the information file and the program itself. The second is spelled with
// a small drive letter, so the comparison must not depend on the case of the drive. The refusal
// comes before piece 1 is named, and piece 1 must keep its bytes.
TEST_F(RestoreRunTest, ATargetThatIsAFileOfTheSetIsRefused)
{
    const SplitSet set(pattern(1000), 1200000);
    for (const char* target : {"A:\\BIG.1", "a:\\BIG復元.ini", "A:\\BIG復元.exe"}) {
        // Disk 1 is written again for each target, so every round starts from a whole set.
        insertDisk1(set, set.info(1, 1000));
        dialogs.expectSaveFile(QString::fromUtf8(target));
        dialogs.expectMsgBox(QStringLiteral("復元用ファイルが開けません．"), ui::vbOK).withTitle(QStringLiteral("ファイルオープンエラー"));
        dialogs.expectMsgBox(kStopped, ui::vbOK);
        EXPECT_EQ(run(), joinback::Failed) << target;
        EXPECT_EQ(drives.read(QStringLiteral("A:\\BIG.1")), set.pieces[0]);
    }
}

// A name longer than the folder can hold: refused before the first disk is
// asked for, not after every disk when the joined file would take it.
TEST_F(RestoreRunTest, ATargetNameTooLongForItsFolderIsRefusedBeforeAnyDisk)
{
    const SplitSet set(pattern(2500000), 1200000);
    insertDisk1(set, set.info(3, 2500000));
    drives.build({"C:\\out\\"});
    // The character takes 3 bytes in UTF-8, so 100 of them and the 4 of .DAT make 304. The name
    // has only 104 characters, so a limit of 255 bytes is exceeded although a count of characters
    // would let it pass.
    const QString name = QString(100, QChar(0x3042)) + QStringLiteral(".DAT");   // 304 bytes
    expectSave(QStringLiteral("C:\\out\\") + name);
    dialogs.expectMsgBox(QStringLiteral("復元用ファイルが開けません．"), ui::vbOK)
        .withStyle(ui::vbOKOnly)
        .withTitle(QStringLiteral("ファイルオープンエラー"));
    dialogs.expectMsgBox(kStopped, ui::vbOK);
    EXPECT_EQ(run(), joinback::Failed);
    EXPECT_TRUE(outNames().empty());
}

// Cancelling here ends the run before there is a join to stop, so the box is the one for stopped
// work and not the one for a stopped join.
TEST_F(RestoreRunTest, CancelInTheSaveDialogStops)
{
    const SplitSet set(pattern(1000), 1200000);
    insertDisk1(set, set.info(1, 1000));
    dialogs.expectSaveFile(std::nullopt);
    dialogs.expectMsgBox(QStringLiteral("作業を中断します．"), ui::vbOK).withTitle(QStringLiteral("＊＊＊自動復元処理＊＊＊"));
    EXPECT_EQ(run(), joinback::Cancelled);
}

// Memory is asked for after piece 1 has been announced, so that message still appears. A failure
// gives two boxes, the lack of memory and then the stopped join, and leaves no file at the target.
TEST_F(RestoreRunTest, NoCopyBufferIsAFailure)
{
    const SplitSet set(pattern(1000), 1200000);
    insertDisk1(set, set.info(1, 1000));
    drives.build({"C:\\out\\"});
    std::vector<int64_t> tried;
    // The gate notes each size and refuses it, so the run has to go through its whole series of
    // sizes before it gives up.
    setup.allocationGate = [&](int64_t size) {
        tried.push_back(size);
        return false;
    };
    expectSave();
    dialogs.expectMsgBox(QStringLiteral("BIG.1"), ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("ファイル復活用作業メモリーが不足しています．"), ui::vbOK);
    dialogs.expectMsgBox(kStopped, ui::vbOK);
    EXPECT_EQ(run(), joinback::Failed);
    // Twelve sizes from 1300000 down to 200000 are expected; in equal steps that is 100000 less
    // each time. The count is asserted first because front() and back() need a list that is not
    // empty.
    ASSERT_EQ(tried.size(), 12u);
    EXPECT_EQ(tried.front(), 1300000);
    EXPECT_EQ(tried.back(), 200000);
    EXPECT_TRUE(outNames().empty());
}

// The run's questions as typed calls, noted in order; at the next-disk
// prompt the test puts that disk in.
class RecordingRestoreQuestions : public joinback::RestoreQuestions {
public:
    // One list for all kinds of call keeps their order across kinds, which separate counters would
    // lose.
    QStringList calls;
    std::vector<joinback::RestoreNotice> notices;
    // The answer to every save question; left empty, it stands for a cancelled dialog.
    std::optional<QString> target;
    std::function<void(const QString& piece)> atNextDisk;

    std::optional<QString> askTarget(const QString& proposedName, const QString& folder) override
    {
        calls << QStringLiteral("target? ") + proposedName + QStringLiteral(" in ") + folder;
        return target;
    }
    void tell(joinback::RestoreNotice what) override
    {
        // The call list holds just "told" for any notice, so a test has to look at notices as well
        // to know which one it was.
        calls << QStringLiteral("told");
        notices.push_back(what);
    }
    bool askGoOnUnchecked(int sysErrno) override
    {
        calls << QStringLiteral("go on unchecked? ") + QString::number(sysErrno);
        // The answer is no, so a failed space query ends the run here.
        return false;
    }
    void tellFirstPiece(const QString& pieceName) override { calls << QStringLiteral("first ") + pieceName; }
    bool askNextDisk(const QString& pieceName) override
    {
        calls << QStringLiteral("next ") + pieceName;
        // The hook runs before the answer is returned, so the disk is in place when the run looks
        // for the piece.
        if (atNextDisk)
            atNextDisk(pieceName);
        return true;
    }
    bool askRightDisk(joinback::DiskCheck) override
    {
        calls << QStringLiteral("wrong disk");
        // Giving up at once means that a mistake in a test's disk swap ends the run and does not
        // ask forever.
        return false;
    }
    bool askReplace(const QString& target) override
    {
        calls << QStringLiteral("replace? ") + target;
        return false;
    }
    void tellKeptAs(const QString& path) override { calls << QStringLiteral("kept as ") + path; }
};

// Three runs share one recorder: stopped at the space query, completed, and completed beside a
// file that changed meanwhile. The fixture's ScriptedDialogs has nothing scripted and serves to
// show that no box was opened.
TEST_F(RestoreRunTest, EveryQuestionOfTheRunGoesThroughItsQuestionsAndNoneIsADialog)
{
    const SplitSet set(pattern(2500000), 1200000);
    ASSERT_EQ(set.count(), 3);
    insertDisk1(set, set.infoWithChecksum());
    drives.build({"C:\\out\\"});
    RecordingRestoreQuestions typed;
    typed.target = QStringLiteral("C:\\out\\BIG.DAT");
    // mid(4) drops "BIG." from the piece's name, so "BIG.2" gives 2, the disk to put in.
    typed.atNextDisk = [&](const QString& piece) { insertDisk(set, piece.mid(4).toInt()); };

    // The target drive's free space cannot be read, and the user stops there.
    freeBytes.reset();
    EXPECT_EQ(joinback::RestoreRun(setup, typed).WinMain(), joinback::Cancelled);
    EXPECT_EQ(typed.calls, (QStringList{QStringLiteral("target? BIG.DAT in A:\\"), QStringLiteral("go on unchecked? 5"),
                                        QStringLiteral("told")}));
    EXPECT_EQ(typed.notices, std::vector<joinback::RestoreNotice>{joinback::RestoreNotice::Stopped});

    // The first run stopped before asking for a disk, so disk 1 is still in A: and only the
    // records and the free space need resetting.
    typed.calls.clear();
    typed.notices.clear();
    freeBytes = uint64_t(1) << 40;
    EXPECT_EQ(joinback::RestoreRun(setup, typed).WinMain(), joinback::Restored);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), set.data);
    EXPECT_EQ(typed.calls, (QStringList{QStringLiteral("target? BIG.DAT in A:\\"), QStringLiteral("first BIG.1"),
                                        QStringLiteral("next BIG.2"), QStringLiteral("next BIG.3"), QStringLiteral("told")}));
    EXPECT_EQ(typed.notices, std::vector<joinback::RestoreNotice>{joinback::RestoreNotice::Restored});

    // A file written at the target during the join is asked about; No keeps it.
    typed.calls.clear();
    typed.notices.clear();
    // The run before ended with disk 3 in the drive, so a fresh disk goes in before disk 1 is
    // written again.
    drives.swapDisk('A');
    insertDisk1(set, set.infoWithChecksum());
    drives.write(QStringLiteral("C:\\out\\BIG.DAT"), "agreed");
    // The write happens at both disk prompts. Either one changes the "agreed" file that stood
    // there when the target was chosen, which is what brings up the replace question.
    typed.atNextDisk = [&](const QString& piece) {
        insertDisk(set, piece.mid(4).toInt());
        drives.write(QStringLiteral("C:\\out\\BIG.DAT"), "another program's");
    };
    EXPECT_EQ(joinback::RestoreRun(setup, typed).WinMain(), joinback::Restored);
    // Only the last three calls are compared: the question, the name the joined file was kept
    // under, and the closing notice, in that order.
    EXPECT_EQ(typed.calls.mid(typed.calls.size() - 3),
              (QStringList{QStringLiteral("replace? C:\\out\\BIG.DAT"), QStringLiteral("kept as C:\\out\\BIG (2).DAT"),
                           QStringLiteral("told")}));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG (2).DAT")), set.data);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\out\\BIG.DAT")), "another program's");
    EXPECT_TRUE(dialogs.log().empty());
}

}  // namespace
