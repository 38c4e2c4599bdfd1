// The encryption tool through the main window, on disk, with the password
// window and every question scripted.
#include "MainWindowFixture.h"

#include "app/tools/scramble/Form5.h"

#include "app/fileops/windows/Form4.h"
#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/OperationGuard.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "platform/ui/DragManager.h"
#include "support/ProtectedFileFormat.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/StuckCall.h"

#include <QTimer>

#include <map>
#include <unistd.h>

namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

// Ends in a backslash so that a file name can be appended as it is. This spelling goes to the disk
// helpers; the texts that the windows show are built from Listed below.
const QString Docs = QStringLiteral("C:\\docs\\");
// As the list spells the folder: the drive letter as its node shows it.
const QString Listed = QStringLiteral("c:\\docs\\");
const QString Again = QStringLiteral("もう一度，同じパスワードを入力して下さい");

// Each test queues the expected windows and their answers first, then gives the command, then
// checks that none is left pending. The queue has to be filled beforehand because the questions
// come up while the command is still running.
class Scramble : public MainWindowTest {
protected:
    ~Scramble() override
    {
        // The drag manager is one object for the whole process, so a drag left active by a test
        // that stopped half-way would reach into the next one.
        if (ui::DragManager::instance().isActive())
            ui::DragManager::instance().cancel();
    }

    // Files written with drives.write before this call are in the folder when it is first listed;
    // later ones need another list(docs). A failed assertion in here ends only this helper, not
    // the calling test.
    void startInDocs(const QStringList& files)
    {
        drives.build(files);
        start();
        docs = child(driveNode(u'C'), QStringLiteral("docs"));
        ASSERT_TRUE(docs);
        list(docs);
    }
    // The password window answers with the text typed (twice for a new
    // protected file); an empty text closes it with its close box.
    void expectPassword(const QString& password, bool twice)
    {
        // The lambda runs when Form5 opens, long after this helper has returned, so it holds the
        // text and the flag by value.
        dialogs.expectModal(QStringLiteral("Form5"), [this, password, twice](ui::ModalWindow&) {
            if (password.isEmpty()) {
                form.Form5.Unload(ui::vbFormControlMenu);
                return;
            }
            // One pass types the text and presses OK. For a new protected file the second pass
            // repeats the same text, as the Again box queued below asks.
            for (int i = 0; i < (twice ? 2 : 1); ++i) {
                form.Form5.PassWordText.setText(password);
                form.Form5.PswOk.setValue(true);
            }
        });
        // A window closed with an empty text gets no OK, so no second entry is asked for and
        // nothing may be queued here.
        if (twice && !password.isEmpty())
            dialogs.expectMsgBox(Again, ui::vbOK);
    }
    // Name and target come without folder, as Listed is put before both. For a.txt with 7 bytes
    // the text names c:\docs\a.txt, c:\docs\a.TPF, txt, 32, 7 and eight asterisks. The asterisks
    // do not follow the password's length, and the attribute is fixed at 32, so a file with other
    // attributes would not match.
    void expectProtectQuestion(const QString& name, const QString& target, const QString& ext, int64_t size, int answer)
    {
        dialogs
            .expectMsgBox(Listed + name + QStringLiteral("\r暗号化ファイル名:") + Listed + target
                              + QStringLiteral("\rファイル拡張子  :") + ext + QStringLiteral("\rファイル属性    : 32")
                              + QStringLiteral("\rファイルサイズ  : ") + QString::number(size)
                              + QStringLiteral("\rパスワード      :********"),
                          answer)
            .withStyle(ui::vbOKCancel);
    }
    // Takes the whole path in the spelling of Listed, unlike the question above, which adds the
    // folder itself.
    void expectReplaceQuestion(const QString& path, int answer)
    {
        dialogs.expectMsgBox(path + QStringLiteral("\r同名のファイルが存在します\r上書きしてもよろしいですか"), answer)
            .withStyle(ui::vbOKCancel | ui::vbCritical);
    }
    // What every finished command has to leave behind, whether it succeeded, was refused or was
    // cancelled: no drag flag, no Image16 and no Form4, the window that is up during the long
    // work.
    void expectFlagsCleared()
    {
        EXPECT_FALSE(state.Drag.FileListActive());
        EXPECT_FALSE(state.Drag.TreeView1Active());
        EXPECT_FALSE(state.Drag.TreeView2Active());
        EXPECT_FALSE(state.Drag.FileListItemArmed());
        EXPECT_FALSE(form.Image16.Visible());
        EXPECT_FALSE(form.Form4.IsLoaded());
    }
    // Puts the window in the state of a drag begun in the file list. Without it the flags would be
    // clear from the start, and expectFlagsCleared would pass even for a command that clears
    // nothing.
    void armFlags() { state.Drag.take(DragSource::FileList); }
    // Every name of the folder with its bytes (the length alone of a large file).
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const std::string& name : drives.names(Docs)) {
            const QString path = Docs + QString::fromStdString(name);
            const auto info = core::fileInfo(path);
            // The limit is 1,048,576 bytes, and a file of exactly that size is still read. The
            // huge.iso of a later test is noted as "length 1000000000" without loading it.
            if (info && info->size > (1 << 20)) {
                files[name] = "length " + std::to_string(info->size);
                continue;
            }
            // Longer bytes by their digest, so that a difference reads short.
            const std::string bytes = drives.read(path).value_or("?");
            // std::hash need only give equal results within one run of the program, which is
            // enough to compare a snapshot before with one after. A file that cannot be read is
            // noted as "?".
            files[name] = bytes.size() > 100 ? "digest " + std::to_string(std::hash<std::string>{}(bytes)) : bytes;
        }
        return files;
    }

    // Empty until startInDocs has run; kept so that a test can list the folder again after
    // changing it behind the window's back.
    ui::Node docs;
};

TEST_F(Scramble, RoundTripRestoresTheBytesAndDeletesAReadOnlyProtectedFile)
{
    // The s suffix keeps the NUL inside the string: 13 bytes here, where a plain literal would end
    // after "hello". The loop below makes it 1013.
    std::string plain = "hello\0world\r\n"s;
    // 7 and 256 share no factor, so any 256 steps in a row give each byte value once, and the
    // round trip covers all of them.
    for (int i = 0; i < 1000; ++i)
        plain += static_cast<char>(i * 7);
    drives.write(Docs + QStringLiteral("report.txt"), plain);
    startInDocs({});
    select(QStringLiteral("report.txt"));
    expectPassword(QStringLiteral("pw1"), true);
    expectProtectQuestion(QStringLiteral("report.txt"), QStringLiteral("report.TPF"), QStringLiteral("txt"),
                          int64_t(plain.size()), ui::vbOK);
    dialogs
        .expectMsgBox(QStringLiteral("正常に暗号化できました．\r") + Listed + QStringLiteral("report.txt  ->  ")
                          + Listed + QStringLiteral("report.TPF"),
                      ui::vbOK)
        .withTitle(QStringLiteral("暗号化"));
    // A press and a release with no drag between them start the tool on the selected row; the way
    // back below goes through a double click.
    form.Ango_MouseDown(1, 0, 0, 0);
    form.Ango_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(dialogs.pending(), 0);
    // The row is there without another list(docs), so the tool itself has brought the list up to
    // date.
    EXPECT_TRUE(row(QStringLiteral("report.TPF")));
    EXPECT_EQ(drives.read(Docs + QStringLiteral("report.txt")), plain);  // never deleted by protecting
    expectFlagsCleared();

    // The deletion agreed to below has to succeed in spite of this attribute.
    ASSERT_TRUE(core::setAttributes(Docs + QStringLiteral("report.TPF"), core::AttrReadOnly));
    // With other bytes in place, the replace question must come, and the final comparison can pass
    // only if the file was really restored.
    drives.write(Docs + QStringLiteral("report.txt"), "changed since");
    select(QStringLiteral("report.TPF"));
    expectPassword(QStringLiteral("pw1"), false);
    expectReplaceQuestion(Listed + QStringLiteral("report.txt"), ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("正常に復元できました．\r暗号ファイルを消去しますか？"), ui::vbOK)
        .withStyle(ui::vbOKCancel)
        .withTitle(QStringLiteral("解読"));
    form.ListView1.DblClick();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(drives.read(Docs + QStringLiteral("report.txt")), plain);
    // The disk and the list are checked apart, since a deleted file could still be shown as a row.
    EXPECT_FALSE(drives.exists(Docs + QStringLiteral("report.TPF")));
    EXPECT_FALSE(row(QStringLiteral("report.TPF")));
    expectFlagsCleared();
}

// Cancel at any question leaves the folder as it was, byte for byte, and
// ends the drag as every way out does.
TEST_F(Scramble, CancelAtEachQuestionChangesNothing)
{
    drives.write(Docs + QStringLiteral("a.txt"), "plain a");
    drives.write(Docs + QStringLiteral("old.txt"), "plain old");
    // Not a real protected file: for the replace question it is enough that the name is taken.
    drives.write(Docs + QStringLiteral("old.TPF"), "an older protected file");
    startInDocs({});
    // A protected file whose plain file is there too.
    drives.write(Docs + QStringLiteral("b.bin"), "plain b");
    // The library is called directly, without any window or question; 0 means success.
    ASSERT_EQ(FshelpLibrary::instance().AngoGo("C:\\docs\\b.bin", "C:\\docs\\b.TPF", "bin", " 32", "", "pw"), 0);
    drives.write(Docs + QStringLiteral("b.bin"), "a newer b");
    // b.bin and b.TPF came after the folder was first listed, so without this there would be no
    // row to select.
    list(docs);

    // Each script leads the tool up to one question, agrees to those before it and declines that
    // one. The sizes 7 and 9 are the lengths of "plain a" and "plain old".
    const struct {
        const char* name;
        const char* row;
        std::function<void()> script;
    } cases[] = {
        {"password window closed", "a.txt", [&] { expectPassword(QString(), true); }},
        {"six-line question", "a.txt",
         [&] {
             expectPassword(QStringLiteral("pw"), true);
             expectProtectQuestion(QStringLiteral("a.txt"), QStringLiteral("a.TPF"), QStringLiteral("txt"), 7,
                                   ui::vbCancel);
         }},
        {"existing protected file", "old.txt",
         [&] {
             expectPassword(QStringLiteral("pw"), true);
             expectProtectQuestion(QStringLiteral("old.txt"), QStringLiteral("old.TPF"), QStringLiteral("txt"), 9,
                                   ui::vbOK);
             // Asked only after the OK to the six-line question, so the order of these three calls
             // is the order in which the tool must ask.
             expectReplaceQuestion(Listed + QStringLiteral("old.TPF"), ui::vbCancel);
         }},
        {"restore password closed", "b.TPF", [&] { expectPassword(QString(), false); }},
        {"existing restored file", "b.TPF",
         [&] {
             expectPassword(QStringLiteral("pw"), false);
             expectReplaceQuestion(Listed + QStringLiteral("b.bin"), ui::vbCancel);
         }},
    };
    // The cases share one window and one folder. That works because each must leave the files as
    // they were, so the next one finds the same start.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = snapshot();
        select(QString::fromUtf8(c.row));
        armFlags();
        c.script();
        form.mnuFileAngo_Click();
        // Zero shows that the tool got as far as the question meant by the case and did not end
        // earlier.
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        expectFlagsCleared();
    }
}

TEST_F(Scramble, WrongPasswordKeepsTheProtectedFile)
{
    drives.write(Docs + QStringLiteral("a.txt"), "plain a");
    startInDocs({});
    ASSERT_EQ(FshelpLibrary::instance().AngoGo("C:\\docs\\a.txt", "C:\\docs\\a.TPF", "txt", " 32", "", "right"), 0);
    // With the plain file gone there is no replace question, and a file wrongly restored would
    // show up in the names at the end.
    ASSERT_EQ(::unlink(drives.native(Docs + QStringLiteral("a.txt")).c_str()), 0);
    list(docs);
    select(QStringLiteral("a.TPF"));
    expectPassword(QStringLiteral("wrong"), false);
    dialogs.expectMsgBox(QStringLiteral("パスワードが違います(Err７)"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    form.mnuFileAngo_Click();
    // Neither a restored a.txt nor a partial file may remain beside the protected one.
    EXPECT_EQ(drives.names(Docs), std::vector<std::string>{"a.TPF"});
}

// Refused before the password is asked for: nothing is created.
TEST_F(Scramble, RefusalsBeforeThePassword)
{
    drives.write(Docs + QStringLiteral("README"), "no extension");
    drives.write(Docs + QStringLiteral("huge.iso"), "");
    // Stretches the empty file to exactly 1,000,000,000 bytes without writing them. The refusal
    // says "or more", so this is the smallest size that it covers.
    ASSERT_EQ(::truncate(drives.native(Docs + QStringLiteral("huge.iso")).c_str(), 1000000000), 0);
    drives.write(Docs + QStringLiteral("fake.TPF"), "plain text named like a protected file, long enough to judge");
    drives.write(Docs + QStringLiteral("renamed.tpf"), "");
    startInDocs({Docs + QStringLiteral("sub\\")});
    {
        // A genuine header is put under names that do not suit it, while fake.TPF has the name
        // without the header. The length is passed when the string is made, so NUL bytes in the
        // header would not cut it short.
        const auto header = fshelp::protectedfile::buildHeader("txt", " 32", " 3", "pw");
        drives.write(Docs + QStringLiteral("renamed.tpf"), std::string(header.data(), header.size()) + "body");
        // A protected file without a dot in its name has nowhere to restore to.
        drives.write(Docs + QStringLiteral("TPF"), std::string(header.data(), header.size()) + "body");
        list(docs);
    }
    const QString mismatch = QStringLiteral("このファイルは暗号化ファイルの可能性がありますが，\r"
                                            "名前が変えられている．又は，内容に手が加えられている可能性があります\r"
                                            "このままでは，処理できません");
    // The menu reaches the tool for any row; a double click for names ending in "tpf", in any case.
    const struct {
        // The rows run through one window, each refusal leaving the folder fit for the next.
        const char* row;
        bool doubleClick;
        QString message;
    } cases[] = {
        {"README", false, QStringLiteral("拡張子のないファイルは暗号化できません．")},
        {"huge.iso", false, QStringLiteral("1,000,000,000バイト以上のファイルは暗号化できません．")},
        {"fake.TPF", true, mismatch},
        {"renamed.tpf", true, mismatch},
        {"sub", false, QStringLiteral("ファイルの暗号化のみをサポートしています．")},
        {"TPF", true, QStringLiteral("復元ファイルが開けませんでした.(ERR2)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const auto before = snapshot();
        select(QString::fromUtf8(c.row));
        armFlags();
        // The refusal is the only window queued: no password entry is scripted, as the tool must
        // end before asking for one.
        dialogs.expectMsgBox(c.message, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        if (c.doubleClick)
            form.ListView1.DblClick();
        else
            form.mnuFileAngo_Click();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        expectFlagsCleared();
    }
}

// A drop works on what the drag carried when it started, not on what the
// list shows when it ends; rows of other windows are no source.
TEST_F(Scramble, DropWorksOnTheDraggedRowOnly)
{
    drives.write(Docs + QStringLiteral("a.txt"), "plain a");
    drives.write(Docs + QStringLiteral("b.txt"), "plain b");
    startInDocs({});
    select(QStringLiteral("a.txt"));
    state.Drag.take(DragSource::FileList);
    // The record is made here, while a.txt is selected, and is what the drop later works on.
    state.Drag.start(form.recordFileListDrag());
    auto& drag = ui::DragManager::instance();
    form.ListView1.Drag(ui::vbBeginDrag);
    drag.moveTo(form.Ango, 10, 10);
    // Over the tool's picture the dragged list takes that picture as its drag icon.
    EXPECT_EQ(form.ListView1.DragIcon(), form.Ango.Picture());
    select(QStringLiteral("b.txt"));  // the selection changes under the drag
    expectPassword(QStringLiteral("pw"), true);
    // Both files have 7 bytes, so it is the name in the text that tells the dragged row from the
    // one now selected.
    expectProtectQuestion(QStringLiteral("a.txt"), QStringLiteral("a.TPF"), QStringLiteral("txt"), 7, ui::vbCancel);
    drag.drop();
    EXPECT_EQ(dialogs.pending(), 0);
    expectFlagsCleared();

    // A record made by hand, as from a search window. Its name also exists in the listed folder,
    // so a tool that looked only at the name would take the wrong file.
    DragRecord found;
    found.source = DragSource::Search;
    found.rows.append(DraggedRow{QStringLiteral("a.txt"), false, {}, QStringLiteral("D:\\elsewhere")});
    dialogs.expectMsgBox(QStringLiteral("ファイルの暗号化のみをサポートしています．"), ui::vbOK);
    // The control passed is still the file list; the refusal has to come from the record's source.
    form.Ango_DragDrop(&form.ListView1, 0, 0, found);
    // Covers both halves: the cancelled drop and the refused one have created nothing.
    EXPECT_EQ(drives.names(Docs), (std::vector<std::string>{"a.txt", "b.txt"}));
}

// Nothing ends silently: a protected file that cannot be deleted after
// the OK to its deletion is reported.
TEST_F(Scramble, ProtectedFileThatCannotBeDeletedIsReported)
{
    drives.write(Docs + QStringLiteral("a.txt"), "plain a");
    startInDocs({});
    ASSERT_EQ(FshelpLibrary::instance().AngoGo("C:\\docs\\a.txt", "C:\\docs\\a.TPF", "txt", " 32", "", "pw"), 0);
    ASSERT_EQ(::unlink(drives.native(Docs + QStringLiteral("a.txt")).c_str()), 0);
    list(docs);
    select(QStringLiteral("a.TPF"));
    expectPassword(QStringLiteral("pw"), false);
    dialogs.expectMsgBox(QStringLiteral("正常に復元できました．\r暗号ファイルを消去しますか？"), ui::vbOK);
    // Follows the OK to the deletion, so the user is told both that the restore worked and that
    // the protected file is still there.
    dialogs.expectMsgBox(Listed + QStringLiteral("a.TPF\r暗号ファイルを削除できませんでした．"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    // Only the deletion of this one path fails; the restore before it runs as usual.
    core::faults().failOn(core::FsOp::DeleteFile, Docs + QStringLiteral("a.TPF"), core::FsError::InUse);
    form.mnuFileAngo_Click();
    // The injected fault would otherwise outlast this command.
    core::faults().clear();
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(drives.read(Docs + QStringLiteral("a.txt")), "plain a");
    EXPECT_TRUE(drives.exists(Docs + QStringLiteral("a.TPF")));
}

TEST_F(Scramble, RefusedWhileAnotherOperationRuns)
{
    drives.write(Docs + QStringLiteral("a.txt"), "plain a");
    startInDocs({});
    select(QStringLiteral("a.txt"));
    {
        // Stands for another running command. The inner block ends it before the checks, and no
        // window is queued because the click must return without a word.
        OperationGuard other(state);
        form.mnuFileAngo_Click();
    }
    EXPECT_TRUE(noMessagesSinceStart());
    EXPECT_FALSE(form.Image16.Visible());
}

// ---- a drive that stops answering ----

const QString NotReady = QStringLiteral("指定されたドライブ [c:\\] の準備が出来ていません．");

// A plain file large enough to take the library many reads and writes.
std::string manyBlocks()
{
    std::string bytes;
    // The second term shifts the pattern as it goes on: byte 0 is 0, while byte 256 is 3328 + 1,
    // which is 1 as a byte. Neighbouring stretches of 256 bytes thus differ, and a block lost or
    // written twice would be noticed.
    for (int i = 0; i < 300000; ++i)
        bytes += static_cast<char>(i * 13 + i / 255);
    return bytes;
}

// a.txt to protect; b.TPF to restore, whose b.bin is gone.
class ScrambleOnAHeldDrive : public Scramble {
public:
    // For the cases' scripts.
    using MainWindowTest::dialogs;
    using MainWindowTest::drives;
    using Scramble::expectPassword;
    using Scramble::expectProtectQuestion;

    void startWithBoth()
    {
        drives.write(Docs + QStringLiteral("a.txt"), plain);
        drives.write(Docs + QStringLiteral("b.bin"), plain);
        startInDocs({});
        // Made through the library from the same bytes as a.txt, so both directions can be
        // compared with plain. The "bin" given here is the ending under which the file is
        // restored.
        ASSERT_EQ(FshelpLibrary::instance().AngoGo("C:\\docs\\b.bin", "C:\\docs\\b.TPF", "bin", " 32", "", "pw"), 0);
        ASSERT_EQ(::unlink(drives.native(Docs + QStringLiteral("b.bin")).c_str()), 0);
        list(docs);
    }
    // The restored bytes of b.TPF, through the library, b.TPF kept.
    std::optional<std::string> restoredB()
    {
        ::unlink(drives.native(Docs + QStringLiteral("b.bin")).c_str());
        // Writes b.bin again beside b.TPF. A failure gives an empty optional, which is unequal to
        // any string, so the caller's comparison fails too.
        if (FshelpLibrary::instance().UnAngoGo("C:\\docs\\b.TPF", "pw") != 0)
            return std::nullopt;
        return drives.read(Docs + QStringLiteral("b.bin"));
    }

    const std::string plain = manyBlocks();
};

// One short look of the tool held by its drive: the drive is not ready, so
// said, and the tool ends without touching the folder.
struct HeldLook {
    // Also used as the ending of the test's name, so it must be unique and free of blanks and
    // punctuation.
    const char* name;
    // Together with the path this picks the one call that is held; other calls go through.
    core::FsOp op;
    // Not always the selected file: for a.txt the tool also looks whether a.TPF is there.
    const char* path;
    const char* row;
    // Gets the fixture as an argument because the table of cases is built before any test object
    // exists.
    std::function<void(ScrambleOnAHeldDrive&)> script;
};

// Found by the test framework when it prints a parameter; otherwise a failure would show the raw
// bytes of the struct.
void PrintTo(const HeldLook& c, std::ostream* os) { *os << c.name; }

// The fixture is a test class already, so only the parameter interface is added, not a second test
// base.
class ScrambleLookHeld : public ScrambleOnAHeldDrive, public testing::WithParamInterface<HeldLook> {};

TEST_P(ScrambleLookHeld, TheDriveIsNotReadyAndTheFolderStaysAsItWas)
{
    startWithBoth();
    // Taken while the drive still answers, since the snapshot itself asks for information on the
    // files that are about to be held.
    const auto before = snapshot();
    const testkit::NotReadyAfter shortly(300ms);
    testkit::StuckCall stuck(GetParam().op, QString::fromUtf8(GetParam().path));
    select(QString::fromUtf8(GetParam().row));
    armFlags();
    GetParam().script(*this);
    dialogs.expectMsgBox(NotReady, ui::vbOK);
    form.mnuFileAngo_Click();
    // Held shows that the case really reached the call it names; not answered shows that the
    // command came back without waiting for it.
    EXPECT_TRUE(stuck.held() && !stuck.answered()) << "the tool waited for the drive";
    EXPECT_EQ(dialogs.pending(), 0);
    expectFlagsCleared();
    // The guard must be free although the call is still stuck, or one dead drive would block the
    // other commands.
    EXPECT_FALSE(OperationGuard::busy(state));
    stuck.release();
    // The late call has to be over before the folder is compared, since it could still change
    // something after the release.
    testkit::waitUntilLaneIdle(u'C');
    EXPECT_EQ(snapshot(), before);
}

// The cases follow the tool's path: the file's start before the password, the attributes after it,
// the target after the OK to the six-line question, and the restored name after the single
// password of a restore.
INSTANTIATE_TEST_SUITE_P(
    EachLook, ScrambleLookHeld,
    testing::Values(HeldLook{"StartOfTheFile", core::FsOp::OpenRead, "C:\\docs\\a.txt", "a.txt",
                             [](ScrambleOnAHeldDrive&) {}},
                    HeldLook{"Attributes", core::FsOp::GetAttributes, "C:\\docs\\a.txt", "a.txt",
                             [](ScrambleOnAHeldDrive& t) { t.expectPassword(QStringLiteral("pw"), true); }},
                    HeldLook{"ProtectedFileThere", core::FsOp::Stat, "C:\\docs\\a.TPF", "a.txt",
                             [](ScrambleOnAHeldDrive& t) {
                                 t.expectPassword(QStringLiteral("pw"), true);
                                 t.expectProtectQuestion(QStringLiteral("a.txt"), QStringLiteral("a.TPF"),
                                                         QStringLiteral("txt"), 300000, ui::vbOK);
                             }},
                    HeldLook{"RestoredFileThere", core::FsOp::Stat, "C:\\docs\\b.bin", "b.TPF",
                             [](ScrambleOnAHeldDrive& t) { t.expectPassword(QStringLiteral("pw"), false); }}),
    [](const testing::TestParamInfo<HeldLook>& info) { return std::string(info.param.name); });

// The protected file's deletion after the restore held by its drive: not
// ready, said; the restored file is whole, and the deletion the user agreed
// to is done once the drive answers.
TEST_F(ScrambleOnAHeldDrive, AHeldDeletionAfterTheRestoreIsNotReadyAndDoneWhenTheDriveAnswers)
{
    startWithBoth();
    const testkit::NotReadyAfter shortly(300ms);
    // Only the deletion is held, so the restore itself ends normally and b.bin can be read below
    // while the call is still stuck.
    testkit::StuckCall stuck(core::FsOp::DeleteFile, QStringLiteral("C:\\docs\\b.TPF"));
    select(QStringLiteral("b.TPF"));
    expectPassword(QStringLiteral("pw"), false);
    dialogs.expectMsgBox(QStringLiteral("正常に復元できました．\r暗号ファイルを消去しますか？"), ui::vbOK);
    dialogs.expectMsgBox(NotReady, ui::vbOK);
    form.mnuFileAngo_Click();
    EXPECT_TRUE(stuck.held() && !stuck.answered()) << "the tool waited for the drive";
    EXPECT_EQ(dialogs.pending(), 0);
    expectFlagsCleared();
    EXPECT_EQ(drives.read(Docs + QStringLiteral("b.bin")), plain);
    stuck.release();
    testkit::waitUntilLaneIdle(u'C');
    // b.TPF is gone although the tool had already reported the drive as not ready: the request
    // stayed with the drive and was not withdrawn.
    EXPECT_EQ(drives.names(Docs), (std::vector<std::string>{"a.txt", "b.bin"}));
}

// The library's work on the whole file held by its drive half-way: the
// window turns meanwhile, with the progress window up; once the drive
// answers the work ends whole and is reported as ever.
struct HeldWork {
    const char* name;
    // The source of the work, a.txt or b.TPF, so the hold falls between reads of a file partly
    // worked through.
    const char* heldPath;
    const char* row;
    std::function<void(ScrambleOnAHeldDrive&)> script;
    // Runs after the command has ended and checks the bytes, as a success message alone does not
    // prove a whole file.
    std::function<void(ScrambleOnAHeldDrive&)> expectWhole;
};

void PrintTo(const HeldWork& c, std::ostream* os) { *os << c.name; }

class ScrambleWorkHeld : public ScrambleOnAHeldDrive, public testing::WithParamInterface<HeldWork> {};

TEST_P(ScrambleWorkHeld, TheWindowTurnsWhileTheDriveHoldsTheLibrary)
{
    startWithBoth();
    // The library's second read of its source: the first is the window's look at the file's start.
    testkit::StuckCall stuck(core::FsOp::Read, QString::fromUtf8(GetParam().heldPath), 2);
    select(QString::fromUtf8(GetParam().row));
    GetParam().script(*this);
    // Runs its checks while the read is still held and then lets it go. It must exist before the
    // click, which does not return until the work is done.
    const testkit::ReleaseOnTheWindowsTurn letGo(stuck, [&] {
        EXPECT_TRUE(form.Form4.IsLoaded());
        EXPECT_TRUE(OperationGuard::busy(state)) << "other commands are refused meanwhile";
    });
    form.mnuFileAngo_Click();
    // Also proves that the two checks above were run at all; if the window had not turned, they
    // would have been skipped unnoticed.
    EXPECT_TRUE(letGo.turned()) << "the window waited for the drive";
    EXPECT_EQ(dialogs.pending(), 0);
    expectFlagsCleared();
    GetParam().expectWhole(*this);
}

INSTANTIATE_TEST_SUITE_P(
    ProtectAndRestore, ScrambleWorkHeld,
    testing::Values(HeldWork{"Protect", "C:\\docs\\a.txt", "a.txt",
                             [](ScrambleOnAHeldDrive& t) {
                                 t.expectPassword(QStringLiteral("pw"), true);
                                 t.expectProtectQuestion(QStringLiteral("a.txt"), QStringLiteral("a.TPF"),
                                                         QStringLiteral("txt"), 300000, ui::vbOK);
                                 t.dialogs.expectMsgBox(QStringLiteral("正常に暗号化できました．\r") + Listed
                                                            + QStringLiteral("a.txt  ->  ") + Listed
                                                            + QStringLiteral("a.TPF"),
                                                        ui::vbOK);
                             },
                             [](ScrambleOnAHeldDrive& t) {
                                 EXPECT_EQ(t.drives.read(Docs + QStringLiteral("a.txt")), t.plain);
                                 // With the plain file removed, the bytes read below can come only
                                 // from a.TPF. The protected bytes are checked by restoring them,
                                 // not by comparing them directly.
                                 ASSERT_EQ(::unlink(t.drives.native(Docs + QStringLiteral("a.txt")).c_str()), 0);
                                 EXPECT_EQ(FshelpLibrary::instance().UnAngoGo("C:\\docs\\a.TPF", "pw"), 0);
                                 EXPECT_EQ(t.drives.read(Docs + QStringLiteral("a.txt")), t.plain);
                             }},
                    HeldWork{"Restore", "C:\\docs\\b.TPF", "b.TPF",
                             [](ScrambleOnAHeldDrive& t) {
                                 t.expectPassword(QStringLiteral("pw"), false);
                                 // Cancel keeps b.TPF, which the check below needs to restore from
                                 // once more.
                                 t.dialogs.expectMsgBox(
                                     QStringLiteral("正常に復元できました．\r暗号ファイルを消去しますか？"),
                                     ui::vbCancel);
                             },
                             [](ScrambleOnAHeldDrive& t) {
                                 EXPECT_EQ(t.drives.read(Docs + QStringLiteral("b.bin")), t.plain);
                                 // Must come after the line above, because restoredB removes b.bin
                                 // first. It shows that the kept b.TPF is still complete.
                                 EXPECT_EQ(t.restoredB(), t.plain);
                             }}),
    [](const testing::TestParamInfo<HeldWork>& info) { return std::string(info.param.name); });

}  // namespace
