// The split window over the real support library: A: is a removable drive
// whose folder the scripted next-disk prompts swap; the restore program
// then joins the set as a subprocess.
#include "app/tools/split/FileSeparateForm.h"
#include "app/tools/split/SplitRules.h"
#include "app/tools/split/SplitToDisks.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/RestoreInfoFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/DriveWait.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/JoinbackProcess.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/SourceChange.h"
#include "tests/testkit/StuckCall.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

// The checksum computed here on its own, by the library's one-call form.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace fs = std::filesystem;

namespace {

// Expected once the last piece is written, because the information file goes onto disk 1. A split
// into a single piece asks it too, though disk 1 never left the drive.
const QString kFirstDiskBack = QStringLiteral("No:1（一番最初）のディスクを入れて下さい！");
// Follows when the disk put back is not accepted as disk 1, or takes no new file. OK looks again
// at whatever is in A: by then; Cancel gives up on disk 1.
const QString kNotDiskOne = QStringLiteral("これはNo:1ディスクではありません\rNo:1のディスクを入れて下さい！！");

// The fixed seed makes equal sizes give equal bytes, so a test can build the expected content
// again instead of keeping a copy.
std::string pattern(size_t bytes) { return testkit::patternBytes(bytes, 4242); }

// Fixture with one window on a removable A: and a C: holding the program folder and the source.
// The members are public, so lambdas kept in case tables can reach them through a reference to the
// fixture.
class SplitWindow : public ::testing::Test {
public:
    // Members are initialized before this body runs, so the window already exists when its drives
    // are filled here.
    SplitWindow()
    {
        drives.setDrive('A', core::DriveRemovable);
        // The folder A: starts with is disk 1. It has to be noted before any swap, or
        // insertDisk(1) could not bring it back.
        disks.push_back(drives.root('A'));
        drives.build({QStringLiteral("C:\\prog\\"), QStringLiteral("C:\\data\\")});
        // The split copies this program onto disk 1 as <base>復元.exe. This form of copy_file throws
        // on failure, so a test does not run without it.
        fs::copy_file(JOINBACK_OBJ, drives.native(QStringLiteral("C:\\prog\\joinback.OBJ")));
    }
    // Tests that end in a failure the user may retry leave the window loaded, others have already
    // unloaded it. Unloading here covers both while the other members still exist.
    ~SplitWindow() override { form.Unload(); }

    // Writes the file and hands its size to the window separately, as a look taken before the
    // split. May be called again on the same window to set it up for another round.
    void source(const std::string& data, const QString& name = QStringLiteral("BIGFILE.DAT"))
    {
        // The parameter hides the member; the copy is kept for checksum and content checks after
        // the split.
        this->data = data;
        drives.write(QStringLiteral("C:\\data\\") + name, data);
        form.setSource(QStringLiteral("C:\\data\\"), name, int64_t(data.size()));
    }
    // Next-disk prompts that put a fresh disk in at each.
    void expectDiskPrompts(int pieces)
    {
        // Starts at 2 because disk 1 is already in the drive: pieces = 3 expects No2 and No3,
        // pieces = 1 expects nothing. Noting every fresh disk in turn keeps disks[n - 1] as disk
        // n.
        for (int n = 2; n <= pieces; ++n)
            dialogs.expectMsgBox(QStringLiteral("No%1:ディスクを入れて下さい！！").arg(n), ui::vbOK)
                .withStyle(ui::vbOKCancel)
                .withTitle(QStringLiteral("分　割　中"))
                .then([this] { disks.push_back(drives.swapDisk('A')); });
    }
    // Disk 2 goes in while another program writes to the source.
    void changeSourceAtDiskTwo(testkit::SourceChange change)
    {
        // The write happens inside the prompt's answer, so it falls between piece 1 and piece 2.
        // The new disk is not added to disks, which still ends with disk 1.
        dialogs.expectMsgBox(QStringLiteral("No2:ディスクを入れて下さい！！"), ui::vbOK).then([this, change] {
            drives.swapDisk('A');
            testkit::changeFile(drives.native(QStringLiteral("C:\\data\\BIGFILE.DAT")), change);
        });
    }
    // Counts from 1 and needs a disk already noted in disks. It points A: at the existing folder,
    // so the disk returns with what was written to it.
    void insertDisk(size_t n) { core::driveMap().setFolder('A', disks[n - 1]); }
    void expectFirstDiskBack()
    {
        dialogs.expectMsgBox(kFirstDiskBack, ui::vbOK).withStyle(ui::vbOKOnly).then([this] { insertDisk(1); });
    }

    // Declared first, so the application exists before the window is constructed and the window is
    // gone before the other members are.
    QApplication& app = ui::testApp();
    testkit::DriveFixture drives{"AC"};
    testkit::ScriptedDialogs dialogs;
    // Declared after the drives and the dialogs, which it uses, so it is destroyed before them.
    FileSeparateForm form{FshelpLibrary::instance(), QStringLiteral("C:\\prog")};
    // Host folders of the disks in the order they went in; disks[0] is disk 1. Checking through
    // these paths works even while another disk is in A:.
    std::vector<std::string> disks;
    std::string data;
};

// Splits, then runs the written program from disk 1 and compares its output with the source, so
// the pieces and the information file are proved by the program that has to read them.
TEST_F(SplitWindow, SplitsOntoDisksThatTheRestoreProgramJoinsBack)
{
    const struct {
        const char* option;  // nullptr: none clicked
        size_t size;
        // The count the window shows once a size is clicked, before anything is split; empty while
        // no option is chosen.
        const char* disksShown;
        // Files the split makes, also the number of disks used. A 1.2MB piece takes 1100000 bytes,
        // so 3300000 fills three exactly and a fourth, empty one still follows.
        int pieces;
    } cases[] = {
        {"1.2MB", 3300000, "4", 4},  // the last piece is empty
        {"1.4Mb", 3300000, "3", 3},
        {nullptr, 1000000, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? c.option : "no option");
        // Drives, dialogs and window are made anew for each case, so no piece, disk or answer left
        // over from one case can satisfy the next.
        testkit::DriveFixture fresh("AC");
        testkit::ScriptedDialogs script;
        fresh.setDrive('A', core::DriveRemovable);
        fresh.build({QStringLiteral("C:\\prog\\"), QStringLiteral("C:\\data\\"), QStringLiteral("C:\\out\\")});
        fs::copy_file(JOINBACK_OBJ, fresh.native(QStringLiteral("C:\\prog\\joinback.OBJ")));
        // Plays the part of disks for this case: set[0] is disk 1 and the prompts below append the
        // others.
        std::vector<std::string> set{fresh.root('A')};
        const std::string bytes = pattern(c.size);
        fresh.write(QStringLiteral("C:\\data\\BIGFILE.DAT"), bytes);

        FileSeparateForm window(FshelpLibrary::instance(), QStringLiteral("C:\\prog"));
        window.setSource(QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), int64_t(c.size));
        if (c.option)
            (QString::fromLatin1(c.option) == QLatin1String("1.2MB") ? window.obj12MB : window.obj14MB).setValue(true);
        EXPECT_EQ(window.MaISu.Caption(), QString::fromLatin1(c.disksShown));

        script.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
        // The handlers capture by reference and run inside SeparateNextStep_Click, while the
        // case's locals are still alive.
        for (int n = 2; n <= c.pieces; ++n)
            script.expectMsgBox(QStringLiteral("No%1:ディスクを入れて下さい！！").arg(n), ui::vbOK).then([&] {
                set.push_back(fresh.swapDisk('A'));
            });
        script.expectMsgBox(kFirstDiskBack, ui::vbOK).then([&] { core::driveMap().setFolder('A', set[0]); });
        // Returns after the whole split, with the prompts above answered during the call; a
        // finished split unloads the window.
        window.SeparateNextStep_Click();
        EXPECT_FALSE(window.IsLoaded());
        // Fatal on a mismatch, because the join below indexes set by piece number and would read
        // past its end.
        ASSERT_EQ(set.size(), size_t(c.pieces));
        // The save dialog is the first question asked, so it is the front of the log.
        const auto& saved = script.log().front();
        EXPECT_EQ(saved.title, QStringLiteral("ファイルの分割"));
        EXPECT_EQ(saved.fileName, QStringLiteral("BIGFILE.1"));
        EXPECT_EQ(saved.defaultExtension, QStringLiteral("1"));
        EXPECT_FALSE(saved.overwritePrompt);

        // Disk 1: the program with its execute bit, piece 1 and the information file.
        const std::string disk1 = set[0];
        EXPECT_EQ(fs::status(disk1 + "/BIGFILE復元.exe").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
        // A: is disk 1 again by now. The piece count stands between spaces: the first case begins
        // with BIGFILE.DAT, then " 4 ", then 3300000, each line ended by CR LF.
        EXPECT_TRUE(fresh.read(QStringLiteral("A:\\BIGFILE復元.ini"))
                        .value_or("")
                        .starts_with("BIGFILE.DAT\r\n " + std::to_string(c.pieces) + " \r\n" + std::to_string(c.size)
                                     + "\r\n"));

        // The restore program, started from disk 1, with each disk moved in at its prompt.
        testkit::JoinbackProcess joinback(fresh.scratch());
        // Answers for the restore program in the order it asks: where to save, one OK, an "OK
        // wait" for each further piece and a last OK. Four pieces give three waits, and at each
        // wait the callback below swaps the disk.
        std::vector<std::string> script2{"save C:\\out\\BIGFILE.DAT", "OK"};
        for (int n = 2; n <= c.pieces; ++n)
            script2.push_back("OK wait");
        script2.push_back("OK");
        const std::string drivesText = "A=" + disk1 + ",removable;C=" + fresh.root('C');
        // The subprocess gets a fixed folder for A:, so a disk change is played by moving files.
        // At n = 1 BIGFILE.1 goes away and BIGFILE.2 comes from set[1], which is disk 2.
        const int status = joinback.run(disk1 + "/BIGFILE復元.exe", drivesText, script2, [&](int n, pid_t) {
            fs::remove(disk1 + "/BIGFILE." + std::to_string(n));
            const std::string piece = "BIGFILE." + std::to_string(n + 1);
            fs::rename(set[size_t(n)] + "/" + piece, disk1 + "/" + piece);
        });
        EXPECT_EQ(status, 0);
        // Compared inside EXPECT_TRUE so a mismatch does not print megabytes. A missing output
        // file reads as an empty optional, which is unequal too.
        EXPECT_TRUE(fresh.read(QStringLiteral("C:\\out\\BIGFILE.DAT")) == bytes);
    }
}

TEST_F(SplitWindow, WritesTheRestoreInformationFileInFull)
{
    // 2500000 bytes at 1100000 a piece make two full pieces and one of 300000, hence three disks.
    // The name is not ASCII, so the file's encoding is checked along with its layout.
    source(pattern(2500000), QStringLiteral("大きな表.DAT"));
    form.obj12MB.setValue(true);
    dialogs.expectSaveFile(QStringLiteral("A:\\大きな表.1"));
    expectDiskPrompts(3);
    expectFirstDiskBack();
    form.SeparateNextStep_Click();
    const auto info = drives.read(QStringLiteral("A:\\大きな表復元.ini"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->starts_with("大きな表.DAT\r\n 3 \r\n2500000\r\n 32\r\n")) << *info;
    // Line 7: the XXH3-64 of the whole file, which the pieces hold.
    char checksum[32];
    // Sixteen lowercase hex digits padded with zeros, so a small hash such as 0xab still fills the
    // line as 00000000000000ab. With the terminator that is 17 of the 32 bytes.
    std::snprintf(checksum, sizeof checksum, "%016llx",
                  static_cast<unsigned long long>(XXH3_64bits(data.data(), data.size())));
    // The base name stands just before the checksum, and matching up to the last line break proves
    // that nothing follows it.
    EXPECT_TRUE(info->ends_with("\r\n大きな表\r\n" + std::string(checksum) + "\r\n")) << *info;
}

// The size the restore program is told is what the split read: here the
// source grew between the window's look at it and the library's open.
TEST_F(SplitWindow, TheInformationFileHoldsTheSizeTheSplitRead)
{
    source(pattern(1000000));
    form.obj14MB.setValue(true);
    dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
    expectFirstDiskBack();
    const QString sourcePath = QStringLiteral("C:\\data\\BIGFILE.DAT");
    bool grown = false;
    // Grows the file at the moment it is opened for reading, after the window was told 1000000.
    // The four added bytes must appear both in the information file and in piece 1.
    core::faults().onCall(core::FsOp::OpenRead, sourcePath, [&] {
        testkit::changeFile(drives.native(sourcePath), testkit::SourceChange::Grown);
        grown = true;
    });
    form.SeparateNextStep_Click();
    core::faults().clear();
    // Without this a hook that never ran would leave the test checking an ordinary split.
    ASSERT_TRUE(grown);
    const auto info = drives.read(QStringLiteral("A:\\BIGFILE復元.ini"));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->starts_with("BIGFILE.DAT\r\n 1 \r\n1000004\r\n")) << *info;
    EXPECT_EQ(drives.read(QStringLiteral("A:\\BIGFILE.1")).value_or("").size(), 1000004u);
}

// The extension has to be cut from the file name alone. Cutting at the first dot of the path would
// turn A:\MY.DIR\BIGFILE.1 into A:\MY and put the set in the wrong folder.
TEST_F(SplitWindow, ADotInAFolderNameDoesNotCutTheBasePath)
{
    drives.build({QStringLiteral("A:\\MY.DIR\\")});
    source(pattern(1000000));
    form.obj14MB.setValue(true);
    dialogs.expectSaveFile(QStringLiteral("A:\\MY.DIR\\BIGFILE.1"));
    expectFirstDiskBack();
    form.SeparateNextStep_Click();
    EXPECT_EQ(drives.names(QStringLiteral("A:\\MY.DIR")),
              (std::vector<std::string>{"BIGFILE.1", "BIGFILE復元.exe", "BIGFILE復元.ini"}));
    const std::string info = drives.read(QStringLiteral("A:\\MY.DIR\\BIGFILE復元.ini")).value_or("");
    // Falls back to an empty RestoreInfo, so a file that does not parse fails the comparison and
    // prints its text instead of throwing.
    EXPECT_EQ(core::restoreinfo::parse(info).value_or(core::RestoreInfo{}).baseName, QStringLiteral("BIGFILE")) << info;
}

// A matching program name and piece length are not enough to pass as disk 1. The split must go on
// asking until the disk it wrote itself is back.
TEST_F(SplitWindow, AnOlderSetsDiskOneDoesNotTakeTheNewInformationFile)
{
    source(pattern(2500000));
    form.obj12MB.setValue(true);
    dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
    expectDiskPrompts(3);
    // Back comes first an empty disk, then disk 1 of an older split of the
    // same file (its program and a piece 1 of the same length), then disk 1.
    std::string older;
    dialogs.expectMsgBox(kFirstDiskBack, ui::vbOK).then([&] { drives.swapDisk('A'); });
    dialogs.expectMsgBox(kNotDiskOne, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbCritical).then([&] {
        older = drives.swapDisk('A');
        drives.write(QStringLiteral("A:\\BIGFILE復元.exe"), "older program");
        // 1100000 is the length of a full 1.2MB piece, so the older piece 1 cannot be told from
        // the new one by its size.
        drives.write(QStringLiteral("A:\\BIGFILE.1"), pattern(1100000));
        // Sets access and modification time to a moment long before the test runs, which leaves
        // the time as a difference from the piece just written.
        const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        ::utimensat(AT_FDCWD, (older + "/BIGFILE.1").c_str(), old, 0);
    });
    dialogs.expectMsgBox(kNotDiskOne, ui::vbOK).then([&] { insertDisk(1); });
    form.SeparateNextStep_Click();
    EXPECT_FALSE(fs::exists(older + "/BIGFILE復元.ini"));
    EXPECT_TRUE(fs::exists(disks[0] + "/BIGFILE復元.ini"));
}

// 1300000 bytes need two 1.4Mb disks, so disk 2 is in A: when disk 1 is asked for. Yes to ending
// without the file stops the asking, but the window stays loaded.
TEST_F(SplitWindow, GivingUpOnDiskOneReportsTheMissingInformationFile)
{
    source(pattern(1300000));
    form.obj14MB.setValue(true);
    dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
    expectDiskPrompts(2);
    dialogs.expectMsgBox(kFirstDiskBack, ui::vbOK);  // disk 2 stays in
    dialogs.expectMsgBox(kNotDiskOne, ui::vbCancel);
    dialogs
        .expectMsgBox(QStringLiteral("復元に必要な情報ファイルが作成できませんでした．\rこのまま終わると自動復元できな"
                                     "くなります．\r本当に終了してもよろしいのですね？"),
                      ui::vbYes)
        .withStyle(ui::vbYesNo | ui::vbQuestion);
    dialogs.expectMsgBox(QStringLiteral("A:\\BIGFILE復元.iniファイルが作成できませんでした．"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    form.SeparateNextStep_Click();
    EXPECT_TRUE(form.IsLoaded());  // the user may try again
    // Looked up by host folder, because A: still shows disk 2 here.
    EXPECT_FALSE(fs::exists(disks[0] + "/BIGFILE復元.ini"));
}

// The information file is made under a temporary name on disk 1, then
// written and renamed into place. A disk that takes no new file may be the
// wrong disk and is asked for again; a failure after that is reported at once.
TEST_F(SplitWindow, AnInformationFileThatCannotBeMadeOrWrittenIsReported)
{
    const QString infoPath = QStringLiteral("A:\\BIGFILE復元.ini");
    const QString notMade = QStringLiteral("A:\\BIGFILE復元.iniファイルが作成できませんでした．");
    const struct {
        const char* name;
        core::FsOp op;
        // Whether the information file exists in the end. A failed creation is retried and
        // succeeds; a failed write is final.
        bool written;
    } cases[] = {
        {"the temporary file cannot be created", core::FsOp::OpenWrite, true},
        {"writing fails", core::FsOp::Write, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testkit::DriveFixture fresh("AC");
        testkit::ScriptedDialogs script;
        fresh.setDrive('A', core::DriveRemovable);
        fresh.build({QStringLiteral("C:\\prog\\"), QStringLiteral("C:\\data\\")});
        fs::copy_file(JOINBACK_OBJ, fresh.native(QStringLiteral("C:\\prog\\joinback.OBJ")));
        fresh.write(QStringLiteral("C:\\data\\BIGFILE.DAT"), pattern(1000000));
        FileSeparateForm window(FshelpLibrary::instance(), QStringLiteral("C:\\prog"));
        window.setSource(QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), 1000000);
        script.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
        // Armed only when disk 1 is asked for, so the pieces and the program are written
        // undisturbed. The last argument limits the fault to one call, which lets the retry on the
        // same disk succeed.
        script.expectMsgBox(kFirstDiskBack, ui::vbOK).then([&] {
            core::faults().failOn(c.op, infoPath, core::FsError::Io, 1);
        });
        if (c.written)
            script.expectMsgBox(kNotDiskOne, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbCritical);
        else
            script.expectMsgBox(notMade, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        window.SeparateNextStep_Click();
        core::faults().clear();
        EXPECT_EQ(window.IsLoaded(), !c.written);
        EXPECT_EQ(fresh.exists(infoPath), c.written);
        const std::vector<std::string> written = {"BIGFILE.1", "BIGFILE復元.exe", "BIGFILE復元.ini"};
        const std::vector<std::string> notWritten = {"BIGFILE.1", "BIGFILE復元.exe"};
        // The full listing of A: also shows that no temporary file stays behind, whether the file
        // was made or not.
        EXPECT_EQ(fresh.names(QStringLiteral("A:\\")), c.written ? written : notWritten);
        // The failing case leaves the window loaded, so it is unloaded before it and the case's
        // drives go out of scope.
        window.Unload();
    }
}

// Each way a split can fail shows its own message, closes the window and leaves disk 1 without an
// information file. The message comes straight after the failure, with no request for disk 1 in
// between.
TEST_F(SplitWindow, ResultsOfTheSplitAreReported)
{
    const struct {
        const char* name;
        // Queues the prompts particular to the case and what happens at them; it gets the fixture
        // because the table is built without capturing it.
        std::function<void(SplitWindow&)> arrange;
        QString message;
    } cases[] = {
        {"cancel at disk 2",
         [](SplitWindow& t) { t.dialogs.expectMsgBox(QStringLiteral("No2:ディスクを入れて下さい！！"), ui::vbCancel); },
         QStringLiteral("分割処理がキャンセルされました．")},
        {"failed write on disk 2",
         [](SplitWindow& t) {
             t.dialogs.expectMsgBox(QStringLiteral("No2:ディスクを入れて下さい！！"), ui::vbOK).then([&t] {
                 t.drives.swapDisk('A');
                 // Bound to piece 2's path, so piece 1 is written normally. No count is given, so
                 // the fault is cleared after the case.
                 core::faults().failOn(core::FsOp::Write, QStringLiteral("A:\\BIGFILE.2"), core::FsError::Io);
             });
         },
         QStringLiteral("分割ファイルの書き込みに失敗しました")},
        // Another program writes to the source meanwhile: the pieces would
        // hold no version of it.
        {"source grown at disk 2",
         [](SplitWindow& t) {
             t.changeSourceAtDiskTwo(testkit::SourceChange::Grown);
             // The bytes added make a third piece.
             t.dialogs.expectMsgBox(QStringLiteral("No3:ディスクを入れて下さい！！"), ui::vbOK).then([&t] {
                 t.drives.swapDisk('A');
             });
         },
         QStringLiteral("読み込みファイルの読み込みに失敗しました")},
        {"source shortened at disk 2",
         [](SplitWindow& t) { t.changeSourceAtDiskTwo(testkit::SourceChange::Shortened); },
         QStringLiteral("読み込みファイルの読み込みに失敗しました")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same window serves all cases though each one unloads it, so source and disk size are
        // set again every time.
        source(pattern(2500000));
        form.obj12MB.setValue(true);
        dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
        // Has to stand between the save dialog and the final message, since the questions are
        // expected in the order they are queued.
        c.arrange(*this);
        dialogs.expectMsgBox(c.message, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        form.SeparateNextStep_Click();
        EXPECT_FALSE(form.IsLoaded());
        EXPECT_FALSE(fs::exists(disks[0] + "/BIGFILE復元.ini"));
        core::faults().clear();
        // The case may end with another disk in A:. Without this the next one would start on it,
        // and the checks on disks[0] would look at the wrong disk.
        core::driveMap().setFolder('A', disks[0]);
    }
}

// The base name DATA makes piece 1 A:\DATA.1, the source itself. Opening it for writing would
// empty the file before it was read, so the split has to stop first.
TEST_F(SplitWindow, PieceOneThatWouldBeTheSourceIsRefused)
{
    drives.write(QStringLiteral("A:\\DATA.1"), pattern(1300000));
    form.setSource(QStringLiteral("A:\\"), QStringLiteral("DATA.1"), 1300000);
    dialogs.expectSaveFile(QStringLiteral("A:\\DATA.1"));
    dialogs.expectMsgBox(QStringLiteral("書き込みファイルのオープンに失敗しました"), ui::vbOK);
    form.SeparateNextStep_Click();
    EXPECT_EQ(drives.read(QStringLiteral("A:\\DATA.1")), pattern(1300000));
}

// Either way the window closes without a message and nothing reaches A:, not even the restore
// program.
TEST_F(SplitWindow, APlaceWithoutADotOrACancelledDialogSplitsNothing)
{
    source(pattern(1300000));
    dialogs.expectSaveFile(QStringLiteral("A:\\NODOT"));
    form.SeparateNextStep_Click();
    EXPECT_FALSE(form.IsLoaded());
    // The first round unloaded the window, so it is given its source again before the second.
    source(pattern(1300000));
    dialogs.expectSaveFile(std::nullopt);
    form.SeparateNextStep_Click();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(drives.names(QStringLiteral("A:\\")).empty());
}

// The save dialog opens on the first removable drive with a disk in, with
// the proposed name, else on the file's own folder; it offers every drive.
TEST_F(SplitWindow, TheSaveDialogOpensOnTheFirstRemovableDiskElseOnTheFilesFolder)
{
    // Cancels the dialog each time, since only what it proposed matters. The cancel leads to no
    // further question, so the dialog is the last entry in the log.
    auto expectOpenedOn = [&](const char* folder, const char* places) {
        source(pattern(1000));
        dialogs.expectSaveFile(std::nullopt);
        form.SeparateNextStep_Click();
        const testkit::Question& asked = dialogs.log().back();
        EXPECT_EQ(asked.initialFolder.toStdString(), folder);
        EXPECT_EQ(asked.places.join(u' ').toStdString(), places);
        EXPECT_EQ(asked.fileName.toStdString(), "BIGFILE.1");
    };
    // B: comes after A: and is removable as well, so the first check shows that the earlier letter
    // wins.
    core::driveMap().addDrive({u'B', drives.scratch(), core::DriveRemovable, {}});
    expectOpenedOn("A:\\", "A:\\ B:\\ C:\\");

    // An empty drive loses its place in the list as well as its turn as the starting folder.
    drives.ejectDisk(u'A');
    expectOpenedOn("B:\\", "B:\\ C:\\");

    // As a fixed drive B: is still offered but no longer chosen to start on, which leaves the
    // source's own folder.
    drives.setDrive(u'B', core::DriveFixed);
    expectOpenedOn("C:\\data\\", "B:\\ C:\\");
}

TEST_F(SplitWindow, ADiskWithoutRoomForAPieceIsAskedFor)
{
    source(pattern(1300000));
    // An empty result means the small disk could not be mounted. The test then skips, as an
    // ordinary folder has the host's free space and would never be short.
    if (drives.swapSmallDisk('A', 500000).empty())
        GTEST_SKIP() << "cannot mount a small disk here (needs root)";
    form.obj14MB.setValue(true);
    dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
    const QString question = QStringLiteral("指定されたドライブの空き容量が足りません．\rフロッピーの場合はフォーマット"
                                            "した\r新しいフロッピーを入れて下さい.");
    // OK makes the split look at the room again. The disk is unchanged, still 500000 bytes, so the
    // same question returns and Cancel ends it.
    dialogs.expectMsgBox(question, ui::vbOK).withStyle(ui::vbOKCancel);
    dialogs.expectMsgBox(question, ui::vbCancel);
    form.SeparateNextStep_Click();
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(drives.names(QStringLiteral("A:\\")).empty());
}

TEST_F(SplitWindow, AMissingSupportLibraryAsksWhetherToTryAgain)
{
    // Declared before the window that refers to it, so it outlives the window.
    FshelpLibrary missing("/nonexistent/libfshelp.so");
    FileSeparateForm window(missing, QStringLiteral("C:\\prog"));
    drives.write(QStringLiteral("C:\\data\\BIGFILE.DAT"), pattern(1300000));
    window.setSource(QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), 1300000);
    dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
    // OK tries to load the library again, which fails the same way and repeats the question.
    dialogs.expectMsgBox(QStringLiteral("ドライブの準備ができていません．"), ui::vbOK).withStyle(ui::vbOKCancel);
    dialogs.expectMsgBox(QStringLiteral("ドライブの準備ができていません．"), ui::vbCancel);
    window.SeparateNextStep_Click();
    EXPECT_TRUE(window.IsLoaded());  // the user may try again
    window.Unload();
}

// The split's questions as typed calls, noted in order; at the next-disk
// prompt and the call for disk 1 the test acts as the user does.
class RecordingSplitQuestions : public split::SplitQuestions {
public:
    QStringList calls;
    std::vector<split::SplitFailure> failures;
    // The answer to the next-disk prompt; false plays a user who cancels there.
    bool nextDiskIn = true;
    bool askedOffWindowThread = false;
    // Both may stay empty, in which case the question is noted and the disk in A: does not change.
    std::function<void()> atNextDisk, atFirstDiskBack;

    // Answers no, as the shortage question does, so a fault that lasts ends the split instead of
    // being asked about forever.
    bool askRetryDriveNotReady() override { return note(QStringLiteral("drive not ready?"), false); }
    bool askRetryShortage() override { return note(QStringLiteral("shortage?"), false); }
    void tellProgramNotMade() override { calls << QStringLiteral("program not made"); }
    bool askNextDisk(const QString& text, const QString& caption) override
    {
        // Gathered with |= so that one prompt on another thread stays visible after later ones.
        // The library's prompt must arrive on the window's thread.
        askedOffWindowThread |= QThread::currentThread() != QCoreApplication::instance()->thread();
        // The disk changes before the answer is returned, so the library finds the new one when it
        // goes on. A cancelled prompt leaves the drive as it was.
        if (atNextDisk && nextDiskIn)
            atNextDisk();
        return note(text + QStringLiteral(" / ") + caption, nextDiskIn);
    }
    void tellFirstDiskBack() override
    {
        calls << QStringLiteral("first disk back");
        if (atFirstDiskBack)
            atFirstDiskBack();
    }
    void tellSplitFailed(split::SplitFailure why) override
    {
        calls << QStringLiteral("failed");
        failures.push_back(why);
    }
    // No here and yes to the next question together give up on the information file in the
    // shortest way, the sequence kept in kInfoFileGivenUp.
    bool askForDiskOne() override { return note(QStringLiteral("disk one?"), false); }
    bool askEndWithoutInfoFile() override { return note(QStringLiteral("end without the information file?"), true); }
    void tellInfoFileNotMade(const QString& basePath) override { calls << QStringLiteral("not made ") + basePath; }

private:
    bool note(const QString& call, bool answer)
    {
        calls << call;
        return answer;
    }
};

TEST_F(SplitWindow, TheSplitAndTheLibrarysPromptAskThroughTheSplitsQuestionsNeverADialog)
{
    source(pattern(2500000));
    RecordingSplitQuestions typed;
    typed.atNextDisk = [this] { disks.push_back(drives.swapDisk('A')); };
    typed.atFirstDiskBack = [this] { insertDisk(1); };
    const split::SplitJob job{QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), split::kSmallPieces};
    split::SplitToDisks splitter(FshelpLibrary::instance(), typed, QStringLiteral("C:\\prog"));
    // Takes the base path without the ".1" that the save dialog returns; the splitter adds the
    // endings. CloseWindow is the result after a finished split and after a cancelled one.
    EXPECT_EQ(splitter.run(job, QStringLiteral("A:\\BIGFILE")), split::SplitToDisks::End::CloseWindow);
    EXPECT_EQ(typed.calls, (QStringList{QStringLiteral("No2:ディスクを入れて下さい！！ / 分　割　中"),
                                        QStringLiteral("No3:ディスクを入れて下さい！！ / 分　割　中"),
                                        QStringLiteral("first disk back")}));
    EXPECT_TRUE(fs::exists(disks[0] + "/BIGFILE復元.ini"));

    // Cancel at the library's prompt ends the split with its result told.
    typed.calls.clear();
    // The same splitter runs again with disk 1 in the drive. The first prompt is refused, so one
    // prompt and one failure are noted and disk 1 is not asked for.
    typed.nextDiskIn = false;
    EXPECT_EQ(splitter.run(job, QStringLiteral("A:\\BIGFILE")), split::SplitToDisks::End::CloseWindow);
    EXPECT_EQ(typed.calls,
              (QStringList{QStringLiteral("No2:ディスクを入れて下さい！！ / 分　割　中"), QStringLiteral("failed")}));
    EXPECT_EQ(typed.failures, std::vector<split::SplitFailure>{split::SplitFailure::Cancelled});
    // The fixture's script would have logged any dialog, so an empty log shows that both runs
    // asked through the typed calls alone.
    EXPECT_TRUE(dialogs.log().empty());
    EXPECT_FALSE(typed.askedOffWindowThread);
}

// A disk that does not answer the look at its room has none: the shortage
// is asked about, and the split ends without writing to it.
TEST_F(SplitWindow, ADiskThatDoesNotAnswerTheLookAtItsRoomIsAskedForAgain)
{
    source(pattern(2500000));
    RecordingSplitQuestions typed;
    const split::SplitJob job{QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), split::kSmallPieces};
    split::SplitToDisks splitter(FshelpLibrary::instance(), typed, QStringLiteral("C:\\prog"));
    // Shortens the time after which a silent drive counts as not ready, so the test need not sit
    // through the usual wait.
    const testkit::NotReadyAfter shortly(std::chrono::milliseconds(300));
    testkit::StuckCall stuck(core::FsOp::DiskSpace, QStringLiteral("A:"));
    EXPECT_EQ(splitter.run(job, QStringLiteral("A:\\BIGFILE")), split::SplitToDisks::End::CloseWindow);
    // The call must still be held when run returns; had it been answered, the split would have
    // waited for it.
    EXPECT_TRUE(stuck.held() && !stuck.answered()) << "the split waited for the disk";
    EXPECT_EQ(typed.calls, QStringList{QStringLiteral("shortage?")});
    stuck.release();
    // The released call finishes in the background. Waiting for it makes the check of A: cover
    // anything it did late, and keeps it from outliving the fixture.
    testkit::waitUntilLaneIdle(u'A');
    EXPECT_TRUE(drives.names(QStringLiteral("A:\\")).empty());
}

// A removable drive that stops answering is not offered by the save dialog,
// as one without a disk, and the window turns while it is asked.
TEST_F(SplitWindow, ADriveThatDoesNotAnswerIsNotOfferedAndHoldsNotTheWindow)
{
    testkit::LaggingDrive share(u'E', core::DriveRemovable, QStringLiteral("STICK"));
    TAVO_REQUIRE_LAGGING(share);
    source(pattern(1000));
    // With A: empty, E: is the one removable drive left, so the dialog would open on it if it were
    // offered.
    drives.ejectDisk(u'A');
    const testkit::NotReadyAfter shortly(300ms);
    dialogs.expectSaveFile(std::nullopt);
    bool turnedWhileAsked = false;
    share.hold();
    {
        // Lets the drive go after five seconds if the window does wait for it, so a failure is
        // reported instead of hanging the test.
        testkit::ReleaseIfStuck watch(share, 5s);
        // Runs only when the window's event loop turns. A drive still being waited for at that
        // moment shows that the turn came during the wait, not after it.
        testkit::postToWindowThread([&] { turnedWhileAsked = ui::drivesWaitedFor() > 0; });
        form.SeparateNextStep_Click();
        EXPECT_FALSE(watch.fired()) << "the window waited for E:";
    }
    EXPECT_TRUE(turnedWhileAsked);
    const testkit::Question& asked = dialogs.log().back();
    EXPECT_EQ(asked.initialFolder.toStdString(), "C:\\data\\");
    EXPECT_EQ(asked.places.join(u' ').toStdString(), "C:\\");
    share.release();
    testkit::waitUntilLaneIdle(u'E');
}

// Each look and write of the split on a drive that does not answer it: the
// call is held for the whole run (the restore program's copy until the
// window has turned), the window turns meanwhile, and the split goes on as
// it does when that look fails. Nothing the late call does once let go
// leaves a piece or the information file half-written.
struct HeldCall {
    const char* name;
    core::FsOp op;
    const char* path;
    bool armedAtFirstDiskBack;  // else from the start of the run
    bool releasedOnTurn;        // a call on a thread of its own, which has no not-ready time
    // The questions expected in order, which tell whether the split finished or gave up on the
    // information file.
    QStringList calls;
    // True requires the file. False does not forbid it, since the late call may still complete it,
    // but then it must be whole.
    bool infoFileMade;
};

const QStringList kInfoFileGivenUp{QStringLiteral("first disk back"), QStringLiteral("disk one?"),
                                   QStringLiteral("end without the information file?"),
                                   QStringLiteral("not made A:\\BIGFILE")};

class SplitOnAHeldCall : public SplitWindow, public ::testing::WithParamInterface<HeldCall> {};

TEST_P(SplitOnAHeldCall, TheWindowTurnsAndTheSplitGoesOnAsWhenTheLookFails)
{
    const HeldCall& c = GetParam();
    source(pattern(1000000));
    RecordingSplitQuestions typed;
    const testkit::NotReadyAfter shortly(300ms);
    // Empty until armed, because constructing the StuckCall is what starts catching the call.
    std::optional<testkit::StuckCall> stuck;
    bool turnedWhileHeld = false;
    const auto arm = [&] {
        stuck.emplace(c.op, QString::fromUtf8(c.path));
        // Posted from the moment the call is held, so it runs only if the window's loop turns. The
        // call being still unanswered then proves that the window did not wait for it.
        stuck->whenHeld([&] {
            testkit::postToWindowThread([&] {
                turnedWhileHeld = !stuck->answered();
                // These calls are not given up after a time, so the run would never end if the
                // turn did not release them.
                if (c.releasedOnTurn)
                    stuck->release();
            });
        });
    };
    // Some paths are also touched earlier in the split. Arming when disk 1 is asked for catches
    // the later look, such as the check of the program on disk 1 rather than its copying.
    if (c.armedAtFirstDiskBack)
        typed.atFirstDiskBack = arm;
    else
        arm();
    const split::SplitJob job{QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), split::kLargePieces};
    split::SplitToDisks splitter(FshelpLibrary::instance(), typed, QStringLiteral("C:\\prog"));
    splitter.run(job, QStringLiteral("A:\\BIGFILE"));
    ASSERT_TRUE(stuck && stuck->held());
    EXPECT_TRUE(turnedWhileHeld) << "the window waited for the call";
    EXPECT_EQ(typed.calls, c.calls);
    stuck->release();
    // Both drives' lanes and the operation threads must be finished before the files are read, or
    // the checks could run ahead of what the late call still writes.
    testkit::waitUntilLaneIdle(u'A');
    testkit::waitUntilLaneIdle(u'C');
    fileops::waitForOperationThreadsToEnd();

    EXPECT_EQ(drives.read(QStringLiteral("A:\\BIGFILE.1")), data);
    EXPECT_EQ(fs::status(disks[0] + "/BIGFILE復元.exe").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    const auto info = drives.read(QStringLiteral("A:\\BIGFILE復元.ini"));
    if (c.infoFileMade) {
        ASSERT_TRUE(info);
    }
    // Applies to the given-up cases too: a file that is there must parse and name one piece and
    // the full size, so a half-written one fails.
    if (info) {
        const auto parsed = core::restoreinfo::parse(*info);
        ASSERT_TRUE(parsed) << *info;
        EXPECT_EQ(parsed->pieceCount, 1);
        EXPECT_EQ(parsed->sourceSize, int64_t(data.size()));
    }
}

// A held look at the source, or a call released on the turn, still ends with the information file
// made. A held look at disk 1's piece or program, or at the new file, counts as the wrong disk and
// gives up. The names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Calls, SplitOnAHeldCall,
    ::testing::Values(
        HeldCall{"SourceSize",
                 core::FsOp::Stat,
                 "C:\\data\\BIGFILE.DAT",
                 false,
                 false,
                 {QStringLiteral("first disk back")},
                 true},
        HeldCall{"Program",
                 core::FsOp::CopyFile,
                 "A:\\BIGFILE復元.exe",
                 false,
                 true,
                 {QStringLiteral("first disk back")},
                 true},
        HeldCall{"Pieces", core::FsOp::Write, "A:\\BIGFILE.1", false, true, {QStringLiteral("first disk back")}, true},
        HeldCall{"FirstPiece", core::FsOp::Stat, "A:\\BIGFILE.1", false, false, kInfoFileGivenUp, false},
        HeldCall{"SourceAttributes",
                 core::FsOp::GetAttributes,
                 "C:\\data\\BIGFILE.DAT",
                 true,
                 false,
                 {QStringLiteral("first disk back")},
                 true},
        HeldCall{"DiskOneProgram", core::FsOp::Stat, "A:\\BIGFILE復元.exe", true, false, kInfoFileGivenUp, false},
        HeldCall{"InfoFile", core::FsOp::OpenWrite, "A:\\BIGFILE復元.ini", true, false, kInfoFileGivenUp, false}),
    [](const ::testing::TestParamInfo<HeldCall>& info) { return std::string(info.param.name); });

}  // namespace
