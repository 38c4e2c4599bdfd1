// Deleting from the file list and from the folder trees, into the trash
// folder and for good, through the main window on drives in temporary
// folders, with the questions answered by script.
#include "MainWindowFixture.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/Form4.h"
#include "app/state/OperationGuard.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/KeyCodes.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/StuckCall.h"
#include "tests/testkit/SwappedLink.h"

#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using Names = std::vector<std::string>;

// These texts are named because several tests queue the same question. The \r in them parts the
// lines of the message box, so an expectation has to carry it in the same places.
const QString DeleteQuestion = QStringLiteral("選択されたファイルを削除します．\rよろしいですね？");
const QString CompleteQuestion = QStringLiteral("完全削除です．\rごみ箱には移動しません．");
const QString DriveRefused =
    QStringLiteral("ドライブの削除は認めていません\rリスト内から要らないフォルダ　,　ファイルを\r選択して削除して下さい！！");
const QString WindowsRefused = QStringLiteral("ウインドウズディレクトリ　及び\rシステムディレクトリの削除は出来ません");
const QString CannotDelete = QStringLiteral("           ファイルを削除できません．\r           作業を強制的に中断します．\r"
                                           "（ディスクが書き込み禁止になっていませんか？）");
const QString InsideTrash = QStringLiteral("ゴミ箱フォルダとその中のファイル，フォルダはゴミ箱へ移動できません．\r"
                                           "ゴミ箱を空にするか，完全削除を使ってください．");

// The path goes into the text exactly as given. Callers must therefore spell it as the program
// shows it: a folder built as D:\docs\dir is asked about as d:\docs\dir, with a small drive
// letter.
QString folderQuestion(const QString& path)
{
    return path + QStringLiteral(" :　選択されたフォルダを削除してもよろしいですか？\rこの操作は取り消しが利きません．\r")
           + QStringLiteral("削除されたフォルダ及び配下のフォルダ郡は全て削除されます．");
}

// Common ground for the delete tests. A test builds its drives and calls start(), then selects
// rows with listAndSelect() or makes a tree node current with pick(). It queues the answers to the
// expected message boxes before it triggers the delete, because the delete asks its questions
// while the triggering call is still running.
class DeleteTest : public MainWindowTest {
protected:
    // Lists D:\<folder> (a path of names below D:) and selects the rows named.
    void listAndSelect(const QString& folder, const QStringList& rows)
    {
        // The walk goes down from the drive one name at a time: "docs\sub" becomes child docs of
        // D:, then child sub of that node.
        ui::Node node = driveNode(u'D');
        // An empty folder means the drive's root. It needs its own check because split() on an
        // empty string yields one empty name, not an empty list, and the loop would then look for
        // a child without a name.
        if (!folder.isEmpty())
            for (const QString& name : folder.split(u'\\'))
                node = child(node, name);
        // A failed ASSERT leaves this helper but not the test that called it, so a wrong folder
        // name shows up here first and then again in the checks that follow.
        ASSERT_TRUE(node) << folder.toStdString();
        list(node);
        // The named rows are switched on one by one and nothing is switched off here. An empty
        // list of names is allowed and leaves the selection as the listing made it.
        for (const QString& r : rows) {
            ui::ListItem item = row(r);
            ASSERT_TRUE(item) << r.toStdString();
            item.setSelected(true);
        }
        // Names the file list as the place the next command works on. Tests that start a complete
        // delete from a tree take DragSource::TreeView1 instead.
        state.Drag.take(DragSource::FileList);
    }

    // Calls the key handler directly, so the whole deletion, its message boxes included, has run
    // by the time this returns. Results can be checked on the next line without waiting.
    void pressDelete() { form.ListView1_KeyDown(ui::vbKeyDelete, 0); }

    // The tree node of a folder of D: ("a", "a\b"), read as needed, made current.
    ui::Node pick(const QString& folder)
    {
        // Sets the current node without listing it. That lets a test list one folder and delete
        // another: list(pick("a")) moves both, a later pick("c") moves just the current node.
        // Existence is not asserted here, so the folder has to be on the drive already.
        ui::Node node = driveNode(u'D');
        for (const QString& name : folder.split(u'\\'))
            node = child(node, name);
        state.CurrentNode = node;
        return node;
    }

    QStringList childTexts(const ui::Node& node) const
    {
        // Goes along the sibling chain until Next() gives an empty node, so the texts come out in
        // tree order and a comparison with a QStringList checks the sorting as well as the names.
        QStringList out;
        for (ui::Node c = node.Child(); c; c = c.Next())
            out << c.Text();
        return out;
    }

    void expectTreesAlike() const
    {
        // The counts are asserted first because the loop uses one index, starting at 1, for both
        // trees. Nodes are compared by position, so two trees with the same folders added in a
        // different order do not count as alike.
        ASSERT_EQ(form.TreeView1.Nodes.Count(), form.TreeView2.Nodes.Count());
        for (int i = 1; i <= form.TreeView1.Nodes.Count(); ++i)
            EXPECT_EQ(form.TreeView1.Nodes(i).FullPath(), form.TreeView2.Nodes(i).FullPath()) << i;
    }

    void expectEnded()
    {
        // Holds after a finished, a declined and a refused deletion alike: the progress window is
        // unloaded and the guard no longer refuses other commands.
        EXPECT_FALSE(form.Form4.IsLoaded());
        EXPECT_FALSE(OperationGuard::busy(state));
    }

    // The setting and the picture are checked together, since one could be restored without the
    // other. Image15 is the picture for the trash being on, Image14 the one shown while it is off.
    bool trashOnShown() const { return state.TrashEnabled && form.TrashBox.Picture() == form.Image15.Picture(); }
};

// ---- the file list ----

TEST_F(DeleteTest, TheDeleteKeyMovesTheSelectedRowsIntoTheirDrivesTrash)
{
    drives.build({"D:\\docs\\A.TXT=a", "D:\\docs\\sub\\in.txt=in", "D:\\docs\\keep.txt=k"});
    start();
    state.SoundOn = true;
    listAndSelect("docs", {"A.TXT", "sub"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbQuestion);
    pressDelete();

    // Entries land directly below the trash folder without the folder they came from:
    // D:\docs\A.TXT becomes D:\TRASHQVL\A.TXT, and sub arrives together with its contents.
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\A.TXT"), "a");
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\sub\\in.txt"), "in");
    EXPECT_EQ(drives.names("D:\\docs"), Names{"keep.txt"});
    EXPECT_EQ(rowTexts(), QStringList{"keep.txt"});
    // The drive's first child is docs because the new TRASHQVL node sorts behind it.
    EXPECT_EQ(childTexts(driveNode(u'D').Child()), QStringList{});   // docs has no sub-folder left
    EXPECT_TRUE(sounds.played().contains(core::programFolder() + QStringLiteral("\\delete.wav")));
    expectEnded();
    expectTreesAlike();
}

TEST_F(DeleteTest, CancelAtTheQuestionTouchesNothing)
{
    drives.build({"D:\\docs\\A.TXT=a"});
    start();
    state.SoundOn = true;
    listAndSelect("docs", {"A.TXT"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbCancel);
    pressDelete();
    EXPECT_EQ(drives.names("D:\\docs"), Names{"A.TXT"});
    // The trash folder must not be made before the question is answered, or a cancel would leave
    // an empty folder behind.
    EXPECT_FALSE(drives.exists("D:\\TRASHQVL"));
    EXPECT_EQ(rowTexts(), QStringList{"A.TXT"});
    EXPECT_FALSE(sounds.played().contains(core::programFolder() + QStringLiteral("\\delete.wav")));
    expectEnded();
}

TEST_F(DeleteTest, ACancelStopsBeforeTheNextFileAndTheRestStayListed)
{
    drives.build({"D:\\docs\\1.txt=1", "D:\\docs\\2.txt=2", "D:\\docs\\3.txt=3"});
    start();
    listAndSelect("docs", {"1.txt", "2.txt", "3.txt"});
    // The yield count is read while the question is being answered, so yields before that point do
    // not shift the target. From there +1 is the window's own yield, +2 the one before 1.txt and
    // +3 the one before 2.txt.
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK).then([&] {
        // The window's own yield, then one before each file: the cancel
        // comes while the second file is named.
        dialogs.atYield(dialogs.yieldCount() + 3, [&] {
            EXPECT_TRUE(OperationGuard::busy(state)) << "other commands are refused meanwhile";
            form.Form4.DedEnd_Click();
        });
    });
    // Pressing the window's cancel asks for confirmation, so this box comes second, in the middle
    // of the deletion. It has to be queued before pressDelete().
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    pressDelete();
    // 1.txt was already moved when the cancel came and is not brought back. 2.txt had been named
    // but not yet moved, so it stays along with 3.txt.
    EXPECT_EQ(drives.names("D:\\TRASHQVL"), Names{"1.txt"});
    EXPECT_EQ(drives.names("D:\\docs"), (Names{"2.txt", "3.txt"}));
    EXPECT_EQ(rowTexts(), (QStringList{"2.txt", "3.txt"}));
    expectEnded();

    // The cancel was that deletion's: the next one goes whole.
    listAndSelect("docs", {"2.txt", "3.txt"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    pressDelete();
    EXPECT_EQ(drives.names("D:\\docs"), Names{});
    EXPECT_TRUE(rowTexts().isEmpty());
}

TEST_F(DeleteTest, DeleteOnAnEmptyListAsksAndChangesNothing)
{
    drives.build({"D:\\empty\\"});
    start();
    listAndSelect("empty", {});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    pressDelete();
    // Going ahead with no rows must not create the trash folder either.
    EXPECT_FALSE(drives.exists("D:\\TRASHQVL"));
    EXPECT_EQ(rowTexts(), QStringList{});
    expectEnded();
}

TEST_F(DeleteTest, TheTrashNodeOfAnOpenDriveShowsWhatWentIn)
{
    drives.build({"D:\\docs\\sub\\x=1"});
    start();
    listAndSelect("docs", {"sub"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    pressDelete();
    // The drive had no trash folder at the start, so this node has to appear through the deletion,
    // with the moved folder below it and in both trees.
    const ui::Node trashNode = child(driveNode(u'D'), QStringLiteral("TRASHQVL"));
    ASSERT_TRUE(trashNode);
    EXPECT_EQ(childTexts(trashNode), QStringList{"sub"});
    expectTreesAlike();
}

TEST_F(DeleteTest, AClashPushesTheOlderEntryAsideAndPastTheLimitTheRowStaysAndTheNextGoes)
{
    QStringList lines{"D:\\docs\\A.TXT=new", "D:\\docs\\B.TXT=b", "D:\\TRASHQVL\\A.TXT=old"};
    drives.build(lines);
    start();
    listAndSelect("docs", {"A.TXT"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    pressDelete();
    // The newcomer takes the plain name and the entry that held it is renamed: "old" moves from
    // A.TXT to ( 2)A.TXT, and "new" becomes A.TXT.
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\A.TXT"), "new");
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\( 2)A.TXT"), "old");

    QStringList full{"D:\\docs\\A.TXT=newest"};
    // Fills the remaining numbers. A.TXT and ( 2)A.TXT are there from the first deletion, and k =
    // 3 to 20 adds the other eighteen, so twenty entries share the name and no number up to 20 is
    // free. arg() replaces both places marked %1, so k = 3 gives ( 3)A.TXT with the content 3.
    for (int k = 3; k <= 20; ++k)
        full << QStringLiteral("D:\\TRASHQVL\\( %1)A.TXT=%1").arg(k);
    drives.build(full);
    listAndSelect("docs", {"A.TXT", "B.TXT"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("同盟のファイルがゴミ箱内に溜まり過ぎています．\rゴミ箱を空にしてからもう一度やり直してください．"),
                         ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    pressDelete();
    // A full set of names refuses just the one row. A.TXT keeps its place and the trash its
    // entries, yet B.TXT after it still goes, whereas a failed move or delete ends the whole run.
    EXPECT_EQ(drives.read("D:\\docs\\A.TXT"), "newest");
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\A.TXT"), "new");
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\B.TXT"), "b");
    EXPECT_EQ(rowTexts(), QStringList{"A.TXT"});
    expectEnded();
}

TEST_F(DeleteTest, RowsInsideTheTrashStayWithAMessageAndTheOthersStillGo)
{
    // Three rows for three outcomes: the trash folder itself is refused, a folder whose name
    // starts with the same letters is moved, and so is a plain file after the refusal. Comparing
    // names by their beginning alone would wrongly refuse TRASHQVL_OLD.
    drives.build({"D:\\TRASHQVL\\old.txt=o", "D:\\x.txt=x", "D:\\TRASHQVL_OLD\\keep.txt=k"});
    start();
    listAndSelect("", {"TRASHQVL", "TRASHQVL_OLD", "x.txt"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(InsideTrash, ui::vbOK);
    pressDelete();
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\old.txt"), "o");
    // A name that merely begins like the trash folder's is an ordinary folder.
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\TRASHQVL_OLD\\keep.txt"), "k");
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\x.txt"), "x");

    // The second round works from within the trash folder, where the selected row is an ordinary
    // file. Its place, not its name, is what refuses it.
    listAndSelect("TRASHQVL", {"old.txt"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(InsideTrash, ui::vbOK);
    pressDelete();
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\old.txt"), "o");
    expectEnded();
}

TEST_F(DeleteTest, WithTheTrashOffFilesGoAtOnceAndAFolderAfterItsOwnQuestion)
{
    drives.build({"D:\\docs\\dir\\in.txt=1", "D:\\docs\\A.TXT=a"});
    start();
    state.TrashEnabled = false;
    // Folders stand before files in the list, so dir is reached first and its question comes up
    // before A.TXT is touched.
    listAndSelect("docs", {"dir", "A.TXT"});
    // Declining the folder's question ends the deletion: the file after it stays.
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(folderQuestion(QStringLiteral("d:\\docs\\dir")), ui::vbCancel);
    pressDelete();
    // The names from the disk are expected in name order, with A.TXT before dir, which differs
    // from the folders-first order of the rows.
    EXPECT_EQ(drives.names("D:\\docs"), (Names{"A.TXT", "dir"}));

    listAndSelect("docs", {"dir", "A.TXT"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(folderQuestion(QStringLiteral("d:\\docs\\dir")), ui::vbOK);
    pressDelete();
    EXPECT_EQ(drives.names("D:\\docs"), Names{});
    EXPECT_FALSE(drives.exists("D:\\TRASHQVL"));
    EXPECT_EQ(rowTexts(), QStringList{});
    expectEnded();
}

TEST_F(DeleteTest, AFileThatCannotBeDeletedStopsTheRestWithTheMessage)
{
    drives.build({"D:\\docs\\A.TXT=a", "D:\\docs\\B.TXT=b"});
    start();
    state.TrashEnabled = false;
    listAndSelect("docs", {"A.TXT", "B.TXT"});
    // The fault is set for A.TXT alone. B.TXT could be deleted without trouble, so finding it
    // still there shows that the run stopped.
    core::faults().failOn(core::FsOp::DeleteFile, QStringLiteral("D:\\docs\\A.TXT"), core::FsError::AccessDenied);
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(CannotDelete, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    pressDelete();
    // The injector is shared, so the fault is taken back before the following checks and tests use
    // the drives.
    core::faults().clear();
    EXPECT_EQ(drives.names("D:\\docs"), (Names{"A.TXT", "B.TXT"}));
    expectEnded();
}

// A link put in the read-only file's place just before read-only is cleared:
// the file it points at keeps its mode and attribute, and the delete stops
// with its message.
TEST_F(DeleteTest, ALinkSwappedInBeforeReadOnlyIsClearedPassesNothingOn)
{
    drives.build({"D:\\docs\\A.TXT=a", "D:\\outside=o"});
    // Both files get the same marks. A.TXT is read-only, so deleting it needs an attribute change
    // first, and that change is the moment the swap hooks into. A change passed on through the
    // link would show as different marks on D:\outside.
    testkit::setMarks(drives.native("D:\\docs\\A.TXT"), {0444, "2"});
    testkit::setMarks(drives.native("D:\\outside"), {0444, "2"});
    start();
    state.TrashEnabled = false;
    listAndSelect("docs", {"A.TXT"});
    testkit::swapForLinkAtAttributeChange(drives, QStringLiteral("D:\\docs\\A.TXT"), QStringLiteral("D:\\outside"));
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(CannotDelete, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    pressDelete();
    // The link is still in place, which shows that the deletion stopped at the attribute step and
    // did not go on to remove what it found under the name.
    EXPECT_TRUE(drives.isLink("D:\\docs\\A.TXT"));
    EXPECT_EQ(testkit::marksOf(drives.native("D:\\outside")), (testkit::FileMarks{0444, "2"}));
    EXPECT_EQ(drives.read("D:\\outside"), "o");
    expectEnded();
}

// Each refusal of a move into the trash leaves the item and its row, and
// says why; the delete goes no further.
TEST_F(DeleteTest, ARefusedMoveIntoTheTrashKeepsTheItemAndSaysWhy)
{
    // Each entry names the call to fail and the message it must lead to. The error code alone does
    // not settle the reason: Io together with EXDEV has to be reported as another file system.
    // AccessDenied gives the same reason for EACCES and EROFS. The fault paths use D:, the message
    // shows d:. The two CreateFolder cases stand first, while the drive has no trash folder yet.
    const struct {
        const char* what;
        core::FsOp op;
        const char* path;
        core::FsError code;
        int sysErrno;
        const char* firstLine;
        const char* reason;
    } cases[] = {
        {"trash folder not made", core::FsOp::CreateFolder, "D:\\TRASHQVL", core::FsError::AccessDenied, EACCES,
         "d:\\TRASHQVL　ゴミ箱フォルダが作れません．", "ディスクが書き込み禁止になっているか，書き込む権限がありません．"},
        {"drive not ready", core::FsOp::CreateFolder, "D:\\TRASHQVL", core::FsError::NotReady, 0,
         "d:\\TRASHQVL　ゴミ箱フォルダが作れません．", "ドライブの準備が出来ていません．"},
        {"another file system", core::FsOp::Move, "D:\\docs\\dir", core::FsError::Io, EXDEV,
         "d:\\docs\\dir　ゴミ箱へ移動できません．", "ゴミ箱とは別のファイルシステム（別のディスク）にあります．\r"
                                                 "ゴミ箱へは移動できませんので，完全削除を使ってください．"},
        {"read-only disk", core::FsOp::Move, "D:\\docs\\dir", core::FsError::AccessDenied, EROFS,
         "d:\\docs\\dir　ゴミ箱へ移動できません．", "ディスクが書き込み禁止になっているか，書き込む権限がありません．"},
        {"full disk", core::FsOp::Move, "D:\\docs\\dir", core::FsError::NoSpace, ENOSPC,
         "d:\\docs\\dir　ゴミ箱へ移動できません．", "ディスクの空き容量が足りません．"},
    };
    // The drive is built once for the whole table, since each case must leave it unchanged for the
    // next. z.txt comes after dir in the list, and no Move fault is set for it, so it would go
    // into the trash if the run went on past the refusal.
    drives.build({"D:\\docs\\dir\\in.txt=1", "D:\\docs\\z.txt=z"});
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        listAndSelect("docs", {"dir", "z.txt"});
        core::faults().failOn(c.op, QString::fromUtf8(c.path), c.code, -1, c.sysErrno);
        dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
        dialogs.expectMsgBox(QString::fromUtf8(c.firstLine) + u'\r' + QString::fromUtf8(c.reason) + u'\r'
                                 + QStringLiteral("ファイル，フォルダは元の場所に残っています．"),
                             ui::vbOK)
            .withStyle(ui::vbOKOnly | ui::vbCritical);
        pressDelete();
        core::faults().clear();
        EXPECT_EQ(drives.read("D:\\docs\\dir\\in.txt"), "1");
        EXPECT_EQ(drives.read("D:\\docs\\z.txt"), "z");
        EXPECT_EQ(rowTexts(), (QStringList{"dir", "z.txt"}));
        // Checked as "empty" rather than "absent" because a refused move comes after the trash
        // folder was needed. The check fits both a folder that was not made and one made but left
        // without entries.
        EXPECT_TRUE(drives.names("D:\\TRASHQVL").empty());
        expectEnded();
    }
}

// D:'s trash folder cannot be looked up or made (a share that stopped
// answering): the delete is refused with the message that the trash folder
// cannot be made, the item stays, and nothing goes into the trash when the
// drive answers late.
TEST_F(DeleteTest, ADriveThatDoesNotAnswerRefusesTheMoveIntoItsTrashAndTheItemStays)
{
    const QString refused = QStringLiteral("d:\\TRASHQVL　ゴミ箱フォルダが作れません．\r"
                                           "ドライブの準備が出来ていません．\r"
                                           "ファイル，フォルダは元の場所に残っています．");
    // Both ways into the trash go through the same steps in the loop below. They differ in the
    // questions: the file list asks before it starts, while the tree goes straight to the trash
    // folder and shows nothing but the refusal.
    const struct {
        const char* from;
        std::function<void()> deleteIt;
        std::function<void()> expectShown;
    } cases[] = {
        {"the file list",
         [&] {
             listAndSelect("docs", {"A.TXT"});
             dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
             dialogs.expectMsgBox(refused, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
             pressDelete();
         },
         [&] {
             // The folder row comes before the file row, so the order here is not alphabetical.
             EXPECT_EQ(rowTexts(), (QStringList{"sub", "A.TXT"}));
         }},
        {"a tree",
         [&] {
             list(driveNode(u'D'));
             pick("docs\\sub");
             dialogs.expectMsgBox(refused, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
             form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
         },
         [&] { EXPECT_TRUE(child(child(driveNode(u'D'), "docs"), "sub")); }},
    };
    drives.build({"D:\\docs\\A.TXT=a", "D:\\docs\\sub\\in.txt=in"});
    start();
    // Half a second of silence is enough to count the drive as not ready. The setting has to
    // outlive the loop, so it stands outside it.
    const testkit::NotReadyAfter shortly(500ms);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        // The hold has to be in place before the delete starts, and a fresh one is made for each
        // case.
        testkit::StuckCall stuck(core::FsOp::CreateFolder, QStringLiteral("D:\\TRASHQVL"));
        c.deleteIt();
        // Makes sure the folder creation really was under way and hanging. Without this the
        // refusal could have come from some quicker failure and the test would prove nothing about
        // waiting.
        EXPECT_TRUE(stuck.waitUntilHeld());
        c.expectShown();
        // These checks run while the call is still held, so they show that the deletion ended
        // without the drive's answer.
        expectEnded();
        stuck.release();
        // After the release the late call may still be running. The disk is looked at once D:'s
        // work is done, or an item moved late could slip past the checks.
        testkit::waitUntilLaneIdle(u'D');
        EXPECT_EQ(drives.read("D:\\docs\\A.TXT"), "a");
        EXPECT_EQ(drives.read("D:\\docs\\sub\\in.txt"), "in");
        EXPECT_TRUE(drives.names("D:\\TRASHQVL").empty());
    }
}

// While the deletion waits for the drive, the progress window's cancel
// ends it: the item stays, and nothing else is asked.
TEST_F(DeleteTest, TheProgressWindowsCancelEndsTheWaitForADriveThatDoesNotAnswer)
{
    drives.build({"D:\\docs\\1.txt=1", "D:\\docs\\2.txt=2"});
    start();
    // With an hour as the limit, time cannot end the wait within the test. If pressDelete()
    // returns, it was the cancel that ended it.
    const testkit::NotReadyAfter never(1h);
    testkit::StuckCall stuck(core::FsOp::CreateFolder, QStringLiteral("D:\\TRASHQVL"));
    listAndSelect("docs", {"1.txt", "2.txt"});
    // The cancel comes while the deletion waits for the drive.
    QTimer whileWaiting;
    // The timer fires inside pressDelete(), as events are still handled while the deletion waits.
    // It looks again every millisecond until the wait has begun and the folder creation is truly
    // held, so the cancel cannot come too early.
    QObject::connect(&whileWaiting, &QTimer::timeout, [&] {
        if (ui::drivesWaitedFor() == 0 || !stuck.held())
            return;
        // Stopped before the click, so that a further tick during the confirmation box cannot
        // press cancel a second time.
        whileWaiting.stop();
        EXPECT_TRUE(OperationGuard::busy(state)) << "other commands are refused meanwhile";
        form.Form4.DedEnd_Click();
    });
    whileWaiting.start(1);
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    pressDelete();
    // Checked before the release: the window is gone and the guard is free although the drive has
    // still not answered.
    expectEnded();
    stuck.release();
    testkit::waitUntilLaneIdle(u'D');
    EXPECT_EQ(drives.names("D:\\docs"), (Names{"1.txt", "2.txt"}));
    EXPECT_EQ(rowTexts(), (QStringList{"1.txt", "2.txt"}));
    EXPECT_TRUE(drives.names("D:\\TRASHQVL").empty());
}

// A link under the trash folder's name is no trash folder: the delete is
// refused naming it, and neither the item nor what lies behind the link
// changes.
TEST_F(DeleteTest, ATrashFolderThatIsALinkIsRefusedAndWhatLiesBehindItStays)
{
    drives.build({"D:\\docs\\A.TXT=a", "D:\\docs\\z.txt=z", "D:\\theirs\\own.txt=own",
                  "D:\\theirs\\sub\\deep.txt=deep"});
    // The link is made on the real folders below the test drive and before start(), so the program
    // finds it in place when it first needs a trash folder.
    std::filesystem::create_directory_symlink(drives.native("D:\\theirs"), drives.native("D:\\TRASHQVL"));
    start();
    listAndSelect("docs", {"A.TXT", "z.txt"});
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("d:\\TRASHQVL　ゴミ箱フォルダが作れません．\r"
                                        "同じ名前のリンクがあります．リンクはゴミ箱フォルダに使えません．\r"
                                        "ファイル，フォルダは元の場所に残っています．"),
                         ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    pressDelete();
    EXPECT_EQ(drives.names("D:\\docs"), (Names{"A.TXT", "z.txt"}));
    EXPECT_EQ(rowTexts(), (QStringList{"A.TXT", "z.txt"}));
    // A deletion that followed the link would add A.TXT to this folder, so its contents are
    // compared in full, down to the sub-folder.
    EXPECT_EQ(drives.names("D:\\theirs"), (Names{"own.txt", "sub"}));
    EXPECT_EQ(drives.names("D:\\theirs\\sub"), Names{"deep.txt"});
    expectEnded();
}

TEST_F(DeleteTest, TheCompleteDeleteAsksTwiceAndTurnsTheTrashOnAgainOnEveryWayOut)
{
    drives.build({"D:\\docs\\A.TXT=a", "D:\\docs\\B.TXT=b"});
    start();
    listAndSelect("docs", {"A.TXT"});
    dialogs.expectMsgBox(CompleteQuestion, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbQuestion);
    // The script runs at the second question, which falls between switching the trash off and
    // switching it on again. This is the one moment at which the off state and its picture can be
    // seen.
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK).then([&] {
        EXPECT_FALSE(state.TrashEnabled);
        EXPECT_EQ(form.TrashBox.Picture(), form.Image14.Picture());
    });
    form.mnuDeleteComplete_Click();
    EXPECT_EQ(drives.names("D:\\docs"), Names{"B.TXT"});
    EXPECT_FALSE(drives.exists("D:\\TRASHQVL"));
    EXPECT_TRUE(trashOnShown());

    // Declined inside: on again all the same.
    listAndSelect("docs", {"B.TXT"});
    dialogs.expectMsgBox(CompleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(DeleteQuestion, ui::vbCancel);
    form.mnuDeleteComplete_Click();
    // By the time the second question is declined the trash has already been switched off, so this
    // way out has to restore it just as a completed deletion does.
    EXPECT_TRUE(trashOnShown());
    EXPECT_EQ(drives.names("D:\\docs"), Names{"B.TXT"});

    // Cancel at the first question: nothing at all.
    dialogs.expectMsgBox(CompleteQuestion, ui::vbCancel);
    form.mnuDeleteComplete_Click();
    EXPECT_TRUE(trashOnShown());
    EXPECT_EQ(drives.names("D:\\docs"), Names{"B.TXT"});
    expectEnded();
}

TEST_F(DeleteTest, TheTrashIsOnAgainEvenWhenTheCompleteDeleteEndsInAnError)
{
    drives.build({"D:\\a\\x=1"});
    start();
    list(driveNode(u'D'));
    pick("a");
    state.Drag.take(DragSource::TreeView1);
    dialogs.expectMsgBox(CompleteQuestion, ui::vbOK);
    // The exception is thrown from within the message box, so it passes through the running
    // deletion and out of the menu handler. The trash setting and the guard must be restored on
    // that path too, or later deletions would be permanent or refused.
    dialogs.expectMsgBox(folderQuestion(QStringLiteral("d:\\a")), ui::vbOK).then([] {
        throw std::runtime_error("failed while deleting");
    });
    EXPECT_THROW(form.mnuRMDirComplete_Click(), std::runtime_error);
    EXPECT_TRUE(trashOnShown());
    EXPECT_FALSE(OperationGuard::busy(state));
}

TEST_F(DeleteTest, TheWindowsDirectoryIsRefusedAndAFolderBelowItAsksFirst)
{
    drives.build({"C:\\WINDOWS\\TEMP\\t=1"});
    start();
    // A copy taken before the first deletion, to show at the end that comparing paths did not
    // alter the stored one, for example by changing its case.
    const QString windowsDir = state.WindowsDir;
    ui::Node c = driveNode(u'C');
    list(c);
    row("WINDOWS").setSelected(true);
    state.Drag.take(DragSource::FileList);
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    // The general question comes first and is answered OK. The refusal follows when the row itself
    // is reached, even though the trash is on and the folder would merely be moved.
    dialogs.expectMsgBox(WindowsRefused, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    pressDelete();
    EXPECT_TRUE(drives.exists("C:\\WINDOWS\\TEMP\\t"));
    EXPECT_EQ(state.WindowsDir, windowsDir);   // compared through copies

    list(child(c, "WINDOWS"));
    row("TEMP").setSelected(true);
    dialogs.expectMsgBox(DeleteQuestion, ui::vbOK);
    dialogs.expectMsgBox(QStringLiteral("C:\\WINDOWS\\TEMP :　選択されたフォルダは,ウインドウズは以下のフォルダです．\r"
                                        "削除される事によりウインドウズが正常に機能しなくなる\r"
                                        "可能性があります．　削除を続行してもよろしいのですね？"),
                         ui::vbCancel)
        .withStyle(ui::vbOKCancel | ui::vbCritical);
    pressDelete();
    EXPECT_TRUE(drives.exists("C:\\WINDOWS\\TEMP\\t"));
    // Neither the refusal nor the declined warning may get as far as making a trash folder on C:.
    EXPECT_FALSE(drives.exists("C:\\TRASHQVL"));
    EXPECT_EQ(state.WindowsDir, windowsDir);
    expectEnded();
}

TEST_F(DeleteTest, TheDeleteMenuItemsAreLive)
{
    start();
    // The items are checked straight after the start, with nothing selected and no folder picked.
    for (ui::Menu* item : {&form.mnuDelete, &form.mnuDeleteComplete, &form.mnuRMDir, &form.mnuRMDirComplete})
        EXPECT_TRUE(item->Enabled()) << item->Name().toStdString();
}

// ---- the folder trees ----

TEST_F(DeleteTest, ADriveNodeAndTheRootNodeAreRefused)
{
    start();
    // Nodes are counted from 1, so Nodes(1) is the root node. Both refusals must leave the number
    // of nodes as it was.
    for (const ui::Node& node : {driveNode(u'D'), form.TreeView1.Nodes(1)}) {
        state.CurrentNode = node;
        const int count = form.TreeView1.Nodes.Count();
        dialogs.expectMsgBox(DriveRefused, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
        EXPECT_EQ(form.TreeView1.Nodes.Count(), count);
    }
    EXPECT_FALSE(drives.exists("D:\\TRASHQVL"));
}

TEST_F(DeleteTest, ATreeFolderGoesIntoTheTrashAndLeavesBothTrees)
{
    drives.build({"D:\\a\\b\\c.txt=c", "D:\\z\\"});
    start();
    state.SoundOn = true;
    list(driveNode(u'D'));
    pick("a");
    // The key goes to the second tree, while the folder to delete is the one pick() made current.
    // Both trees have to lose the node all the same.
    form.TreeView2_KeyDown(ui::vbKeyDelete, 0);
    EXPECT_EQ(drives.read("D:\\TRASHQVL\\a\\b\\c.txt"), "c");
    // The new trash node is put in its sorted place before z, not added at the end.
    EXPECT_EQ(childTexts(driveNode(u'D')), (QStringList{"TRASHQVL", "z"}));
    EXPECT_EQ(childTexts(child(driveNode(u'D'), "TRASHQVL")), QStringList{"a"});
    EXPECT_TRUE(sounds.played().contains(core::programFolder() + QStringLiteral("\\delete.wav")));
    expectTreesAlike();
    // With the trash on, a folder deleted from a tree is moved without a question, unlike rows of
    // the file list.
    EXPECT_TRUE(noMessagesSinceStart());
}

TEST_F(DeleteTest, AListedFolderInsideTheTrashGivesWayToTheTrashFolderWhenItIsReadAgain)
{
    drives.build({"D:\\TRASHQVL\\a\\in\\", "D:\\a\\new\\"});
    start();
    // Lists the folder inside the trash, then the next line makes the outer folder of the same
    // name current. Deleting that one renames the listed folder to ( 2)a, so the list loses the
    // path it was showing.
    list(pick("TRASHQVL\\a"));
    pick("a");
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\a\\new"));
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\( 2)a\\in"));
    // Asserted because the following lines read from this node.
    ASSERT_TRUE(form.ListedNode);
    EXPECT_EQ(form.ListedNode.Text(), QStringLiteral("TRASHQVL"));
    EXPECT_EQ(rowTexts(), (QStringList{"( 2)a", "a"}));
    EXPECT_EQ(childTexts(form.ListedNode), (QStringList{"( 2)a", "a"}));
    expectTreesAlike();
}

TEST_F(DeleteTest, TreeClashesPushTheOlderFolderAsideUntilTheLimit)
{
    QStringList lines{"D:\\a\\new=1", "D:\\TRASHQVL\\a\\old=1"};
    drives.build(lines);
    start();
    list(driveNode(u'D'));
    // The same rule as for files, with whole folders: the old a moves aside with its contents to (
    // 2)a, and the new one takes the plain name.
    pick("a");
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\a\\new"));
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\( 2)a\\old"));

    QStringList full{"D:\\a\\newest=1"};
    // Together with a and ( 2)a from the first deletion, the numbers 3 to 20 make twenty folders
    // of that name, which is the limit.
    for (int k = 3; k <= 20; ++k)
        full << QStringLiteral("D:\\TRASHQVL\\( %1)a\\").arg(k);
    drives.build(full);
    // The folders were added on the disk behind the program's back, and a had left the trees.
    // Reading D: again with the drive as current node brings it back, so that pick("a") can find
    // it.
    state.CurrentNode = driveNode(u'D');
    form.mnuNewInfo_Click();
    pick("a");
    dialogs.expectMsgBox(QStringLiteral("同盟のフォルダがゴミ箱内に溜まり過ぎています．\rゴミ箱を空にしてからもう一度やり直してください．"),
                         ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    EXPECT_TRUE(drives.exists("D:\\a\\newest"));
    EXPECT_TRUE(child(driveNode(u'D'), "a"));
    expectTreesAlike();
}

TEST_F(DeleteTest, TheTrashFolderAndWhatIsInItStayWithoutAWordFromTheTree)
{
    drives.build({"D:\\TRASHQVL\\x\\y=1"});
    start();
    list(driveNode(u'D'));
    // The trash folder itself and a folder inside it are tried in turn. The tree ignores both
    // silently, whereas the file list explains the refusal with a message.
    for (const QString& folder : {QStringLiteral("TRASHQVL"), QStringLiteral("TRASHQVL\\x")}) {
        pick(folder);
        form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
        EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\x\\y"));
    }
    EXPECT_TRUE(noMessagesSinceStart());
}

TEST_F(DeleteTest, DeletingTheListedFolderListsItsNextSiblingAndAFolderAboveItTakesTheListAlong)
{
    drives.build({"D:\\a\\in\\", "D:\\b\\f.txt=f", "D:\\c\\in\\deep\\"});
    start();
    list(pick("a"));
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    // The listed folder was the deleted one, so the list passes to the next sibling: of a, b and c
    // that is b.
    EXPECT_EQ(form.ListedNode.Text(), QStringLiteral("b"));
    EXPECT_EQ(rowTexts(), QStringList{"f.txt"});

    // The listed folder lies inside the one deleted: the list goes with it,
    // to the deleted folder's next sibling (the trash folder, sorted last).
    list(pick("c\\in\\deep"));
    pick("c");
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    ASSERT_TRUE(form.ListedNode);
    EXPECT_EQ(form.ListedNode.Text(), QStringLiteral("TRASHQVL"));
    // Folder a went in with the first deletion and c with the second, so the list shows both and
    // was read after the move.
    EXPECT_EQ(rowTexts(), (QStringList{"a", "c"}));
    EXPECT_TRUE(drives.exists("D:\\TRASHQVL\\c\\in\\deep"));
    expectTreesAlike();
}

TEST_F(DeleteTest, TheTreesCompleteDeleteAsksAndDeletesForGood)
{
    drives.build({"D:\\a\\x.txt=1", "D:\\b\\"});
    start();
    list(driveNode(u'D'));
    pick("a");
    state.Drag.take(DragSource::TreeView1);
    dialogs.expectMsgBox(CompleteQuestion, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbQuestion);
    // The tree's complete delete asks about the permanent deletion first and then about the folder
    // by name. At this second question the trash must already be off, or the folder would be moved
    // instead.
    dialogs.expectMsgBox(folderQuestion(QStringLiteral("d:\\a")), ui::vbOK).then([&] {
        EXPECT_FALSE(state.TrashEnabled);
    });
    form.mnuRMDirComplete_Click();
    EXPECT_FALSE(drives.exists("D:\\a"));
    EXPECT_FALSE(drives.exists("D:\\TRASHQVL"));
    EXPECT_EQ(childTexts(driveNode(u'D')), QStringList{"b"});
    EXPECT_TRUE(trashOnShown());
    expectTreesAlike();
    expectEnded();
}

TEST_F(DeleteTest, AFailedCompleteDeleteFromTheTreeSaysSoAndReadsTheDriveAgain)
{
    drives.build({"D:\\a\\b\\x.txt=1", "D:\\a\\y.txt=2", "D:\\c\\"});
    start();
    state.TrashEnabled = false;
    // The listed folder is c, outside the one to be deleted, so the list has a folder to return to
    // when the drive is read again.
    list(pick("c"));
    pick("a");
    // The fault hits the removal of a itself. Its contents go before it, so b and y.txt are
    // already deleted when the failure comes, and the result is a half-done deletion.
    core::faults().failOn(core::FsOp::RemoveFolder, QStringLiteral("D:\\a"), core::FsError::InUse);
    dialogs.expectMsgBox(folderQuestion(QStringLiteral("d:\\a")), ui::vbOK);
    dialogs.expectMsgBox(fileops::deleteFailedText(QStringLiteral("d:\\a")), ui::vbOK);
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    core::faults().clear();
    // What went before the failure stays gone; the trees show what is left.
    EXPECT_TRUE(drives.exists("D:\\a"));
    EXPECT_FALSE(drives.exists("D:\\a\\b"));
    // The node a is back without children, although b was below it before: the trees follow the
    // disk, not the state before the deletion.
    EXPECT_EQ(childTexts(driveNode(u'D')), (QStringList{"a", "c"}));
    EXPECT_EQ(childTexts(child(driveNode(u'D'), "a")), QStringList{});
    EXPECT_TRUE(form.ListedNode);
    expectTreesAlike();
    expectEnded();
}

TEST_F(DeleteTest, TheTreeGuardsTheWindowsDirectoryWithoutChangingItsText)
{
    drives.build({"C:\\WINDOWS\\TEMP\\", "C:\\WINDOWS\\SYSTEM\\"});
    start();
    const QString windowsDir = state.WindowsDir;
    ui::Node windows = child(driveNode(u'C'), "WINDOWS");
    // The Windows directory and the system directory inside it get the same flat refusal. TEMP,
    // which is merely below it, gets a question that can be answered.
    for (const ui::Node& node : {windows, child(windows, "SYSTEM")}) {
        state.CurrentNode = node;
        dialogs.expectMsgBox(WindowsRefused, ui::vbOK);
        form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    }
    state.CurrentNode = child(windows, "TEMP");
    dialogs.expectMsgBox(QStringLiteral("C:\\WINDOWS\\TEMP :　選択されたフォルダは,ウインドウズは以下のフォルダです．\r"
                                        "削除される事によりウインドウズが正常に機能しなくなる\r"
                                        "可能性があります．　削除を続行してもよろしいのですね？"),
                         ui::vbCancel);
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    EXPECT_TRUE(drives.exists("C:\\WINDOWS\\TEMP"));
    EXPECT_TRUE(drives.exists("C:\\WINDOWS\\SYSTEM"));
    EXPECT_EQ(state.WindowsDir, windowsDir);
}

TEST_F(DeleteTest, ATreeFolderWhoseMoveIsRefusedStaysWithItsNodeAndTheReason)
{
    drives.build({"D:\\a\\x=1"});
    start();
    list(driveNode(u'D'));
    pick("a");
    // The error code is the general Io, so the reason in the message has to come from EXDEV. The
    // fault sits on the folder being moved, not on making the trash folder.
    core::faults().failOn(core::FsOp::Move, QStringLiteral("D:\\a"), core::FsError::Io, -1, EXDEV);
    dialogs.expectMsgBox(QStringLiteral("d:\\a　ゴミ箱へ移動できません．\r"
                                        "ゴミ箱とは別のファイルシステム（別のディスク）にあります．\r"
                                        "ゴミ箱へは移動できませんので，完全削除を使ってください．\r"
                                        "ファイル，フォルダは元の場所に残っています．"),
                         ui::vbOK);
    form.TreeView1_KeyDown(ui::vbKeyDelete, 0);
    core::faults().clear();
    EXPECT_TRUE(drives.exists("D:\\a\\x"));
    // The node may leave the tree once the move has succeeded, not before. Otherwise the folder
    // would still be on the disk but missing from the tree.
    EXPECT_TRUE(child(driveNode(u'D'), "a"));
    EXPECT_TRUE(drives.names("D:\\TRASHQVL").empty());
}

}  // namespace
