// The backup window over drive letters in temporary folders: its slots, and
// the drops that take sources and the destination from the drag record.
#include "app/tools/backup/BackUpForm.h"

#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "app/state/OperationGuard.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/Application.h"
#include "platform/ui/Twips.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DragSteps.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/RecordingSoundPlayer.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class BackUpWindow : public ::testing::Test {
protected:
    BackUpWindow() : app(ui::testApp()), drives(QStringLiteral("CD"))
    {
        // The slot files are looked for under this folder, which makes slot 1 the file
        // D:\BACKUP1.TBK on the test's own drive. It is set before a test shows the window, as
        // showing it reads the slot.
        setenv("TAVO_HOME", drives.root(u'D').c_str(), 1);
        drives.build({QStringLiteral("C:\\docs\\a.txt=a"), QStringLiteral("C:\\docs\\sub\\"),
                      QStringLiteral("C:\\docs\\other\\")});
        // The stand-in's tree holds the folder nodes the file list's rows name.
        root = main.TreeView1.Nodes.Add(ui::NodeRef(), ui::tvwLast, QStringLiteral("dd2"), QStringLiteral("c:"));
        // The texts along the branch spell the folder path. A folder row of a drag carries its
        // node, and the drop checks the node's text against the row's name.
        docs = main.TreeView1.Nodes.Add(root, ui::tvwChild, QString(), QStringLiteral("docs"));
        sub = main.TreeView1.Nodes.Add(docs, ui::tvwChild, QString(), QStringLiteral("sub"));
        other = main.TreeView1.Nodes.Add(docs, ui::tvwChild, QString(), QStringLiteral("other"));
    }
    // Closes the window while the state and forms it was given still exist, as members are
    // destroyed after this body. The faults and the environment variable belong to the process, so
    // left in place they would reach the next test.
    ~BackUpWindow() override
    {
        if (window.IsLoaded())
            window.Unload();
        core::faults().clear();
        unsetenv("TAVO_HOME");
    }

    // A drag of file-list rows of C:\docs\ as the main window records it.
    void dragRows(std::initializer_list<DraggedRow> rows)
    {
        // A drop handler gets its paths from this record, not from its arguments: folderPath with
        // its closing backslash plus a row's name gives c:\docs\a.txt.
        DragRecord record;
        record.source = DragSource::FileList;
        record.folderPath = QStringLiteral("c:\\docs\\");
        record.rows = rows;
        state.Drag.take(DragSource::FileList);
        state.Drag.start(record);
    }

    // One text for a row, its path and kind joined by a bar, such as c:\docs\a.txt|txt, so that a
    // single comparison covers number, order, paths and kinds.
    QStringList rows() const
    {
        QStringList texts;
        for (const BackUpSourceRow& r : window.condition().rows)
            texts.append(r.path + u'|' + r.kind);
        return texts;
    }

    // What a drop must leave behind whether it was taken or refused: no flag of the drag set and
    // an empty record, so a second drop cannot add the same rows again.
    void expectDragStateReset()
    {
        EXPECT_FALSE(state.Drag.FileListItemArmed());
        EXPECT_FALSE(state.Drag.FileListActive());
        EXPECT_FALSE(state.Drag.DragStocked());
        EXPECT_FALSE(state.Drag.MoveMode());
        EXPECT_TRUE(state.Drag.record().isEmpty());
    }

    QApplication& app;
    testkit::DriveFixture drives;
    testkit::ScriptedDialogs dialogs;
    testkit::RecordingSoundPlayer sounds;
    AppState state;
    testkit::MainWindowStandIn main;
    Form4 progress;
    CpMvMsgForm question;
    // Declared after the four objects it is given, so they exist when it is built and outlive it.
    // Tests look at progress and question directly, since these are the very forms the window
    // uses.
    BackUpForm window{state, main, progress, question};
    ui::Node root, docs, sub, other;
};

TEST_F(BackUpWindow, TheFirstShowWithoutSlotFilesBeepsAndShowsNothing)
{
    window.Show();
    EXPECT_EQ(sounds.beeps(), 1);
    EXPECT_TRUE(window.TopMost());
    EXPECT_TRUE(main.overlayShown(ToolOverlay::Backup));
    EXPECT_EQ(window.Label2.Caption(), QStringLiteral("ファイル１"));
    EXPECT_TRUE(rows().isEmpty());
    window.Command6_Click();
    EXPECT_FALSE(main.overlayShown(ToolOverlay::Backup));
}

// The window stays above every other, so it opens clear of the main
// window's tool bar: beside the main window where the screen has room.
TEST_F(BackUpWindow, OpensBesideTheMainWindowClearOfItsToolBar)
{
    // A frame starting at x 20 and 300 pixels wide leaves x 320 as the first free column, hence
    // the expected corner 320, 20. The tool bar lies inside the frame, so a window beside the
    // frame cannot cover it.
    main.frame = QRect(20, 20, 300, 300);
    main.toolBar = QRect(24, 43, 292, 38);
    window.Show();
    const QRect placed = ui::toPixels(QRect(window.Left(), window.Top(), window.Width(), window.Height()));
    EXPECT_EQ(placed.topLeft(), QPoint(320, 20));
    EXPECT_FALSE(placed.intersects(main.toolBar));
}

TEST_F(BackUpWindow, TheSlotButtonsAreNotHiddenUnderTheButtonPanel)
{
    // Also after the window was closed and shown again.
    for (int show = 1; show <= 2; ++show) {
        window.Show();
        for (ui::CommandButton* button : {&window.Command2, &window.Command4, &window.Command3}) {
            QWidget* widget = button->widget();
            // The parent is asked which child lies uppermost at the middle of the button. A panel
            // stacked above would be the answer in its place; a widget inside the button counts as
            // the button.
            QWidget* hit = widget->parentWidget()->childAt(widget->geometry().center());
            EXPECT_TRUE(hit == widget || widget->isAncestorOf(hit)) << button->Caption().toStdString();
        }
        window.Command6_Click();
    }
}

TEST_F(BackUpWindow, TheSlotLabelsShowTheirWholeTextSideBySide)
{
    window.Show();
    // The text and a pixel of border on either side.
    for (ui::Label* label : {&window.Label1, &window.Label2})
        EXPECT_LE(label->TextWidth(label->Caption()) + 30, label->Width()) << label->Caption().toStdString();
    EXPECT_GE(window.Label1.Left(), 0);
    EXPECT_LE(window.Label1.Left() + window.Label1.Width(), window.Label2.Left());
}

// The drop keeps the order of the dragged rows, here folder, file, folder, without putting folders
// first. A file's kind is its extension, a folder's is a fixed word.
TEST_F(BackUpWindow, FolderAndFileRowsAreAppendedInTheListsOrderAndTheDragStateIsReset)
{
    window.Show();
    parkDragOf(state, DragSource::FileList);
    dragRows({{QStringLiteral("sub"), true, sub, {}}, {QStringLiteral("a.txt"), false, {}, {}},
              {QStringLiteral("other"), true, other, {}}});
    window.BackUpListView1_DragDrop(nullptr, 0, 0);

    EXPECT_EQ(rows(), (QStringList{QStringLiteral("c:\\docs\\sub|ﾌｫﾙﾀﾞｰ"), QStringLiteral("c:\\docs\\a.txt|txt"),
                                   QStringLiteral("c:\\docs\\other|ﾌｫﾙﾀﾞｰ")}));
    // Three rows were dropped, and this is counted once for the whole drop.
    EXPECT_EQ(main.emptyStockShown, 1);
    expectDragStateReset();
}

// Rows are taken one by one up to the one that fails: a.txt was added before sub was checked and
// stays, while other, after it, is not added although its own node is right.
TEST_F(BackUpWindow, AFolderRowWhoseNodeNoLongerCarriesItsNameStopsTheDrop)
{
    window.Show();
    sub.setText(QStringLiteral("renamed"));   // the list is stale
    dragRows({{QStringLiteral("a.txt"), false, {}, {}}, {QStringLiteral("sub"), true, sub, {}},
              {QStringLiteral("other"), true, other, {}}});
    dialogs.expectMsgBox(QStringLiteral("ファイルリスト情報エラーです！　最新の情報を取ってください"), ui::vbOK);
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("c:\\docs\\a.txt|txt")});
    expectDragStateReset();
}

// A tree drag has no rows; its folderPath alone becomes one folder row. The search row that
// follows names a real file with its folder, yet leaves the list as it was: the drop goes by the
// source of the drag.
TEST_F(BackUpWindow, ATreeDragAddsItsFolderAndSearchOrTrashRowsAddNothing)
{
    window.Show();
    DragRecord tree;
    tree.source = DragSource::TreeView2;
    tree.folderPath = QStringLiteral("c:\\docs");
    state.Drag.start(tree);
    window.BackUpListView1_DragDrop(nullptr, 0, 0);

    DragRecord found;
    found.source = DragSource::Search;
    found.rows = {{QStringLiteral("a.txt"), false, {}, QStringLiteral("C:\\docs")}};
    state.Drag.start(found);
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("c:\\docs|ﾌｫﾙﾀﾞｰ")});
}

// The second drag starts with a file, which refuses the whole drop: the folder behind it is not
// used instead, and the earlier destination stays.
TEST_F(BackUpWindow, TheDestinationTakesAFolderAndRefusesAFile)
{
    window.Show();
    dragRows({{QStringLiteral("sub"), true, sub, {}}});
    window.Text1_DragDrop(nullptr, 0, 0);
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("c:\\docs\\sub"));

    dragRows({{QStringLiteral("a.txt"), false, {}, {}}, {QStringLiteral("other"), true, other, {}}});
    dialogs.expectMsgBox(QStringLiteral("ﾌｧｲﾙは指定できません。"), ui::vbOK).withStyle(ui::vbOKOnly);
    window.Frame2_DragDrop(nullptr, 0, 0);
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("c:\\docs\\sub"));
    EXPECT_EQ(window.WindowState(), ui::vbNormal);
    expectDragStateReset();
}

// A slot file keeps its values in double quotes, one to a line, so a quote or a line break inside
// a path would end the value too early. The row is turned away when dropped, before it could reach
// a save.
TEST_F(BackUpWindow, APathTheSlotFileCannotHoldIsRefusedAtTheDrop)
{
    window.Show();
    dragRows({{QStringLiteral("say \"hi\".txt"), false, {}, {}}});
    dialogs.expectMsgBox(QStringLiteral("c:\\docs\\say \"hi\".txt\rこの名前は登録できません．(ダブルクォーテーションまたは改行を含んでいます)"),
                         ui::vbOK);
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    EXPECT_TRUE(rows().isEmpty());
}

// Saves slot 1, moves to slot 2 and comes back. The list is empty in between, so the two rows seen
// at the end were read from the slot file, in the order they were dropped.
TEST_F(BackUpWindow, ASavedSlotComesBackAfterAnotherSlotWasShown)
{
    window.Show();
    dragRows({{QStringLiteral("sub"), true, sub, {}}, {QStringLiteral("a.txt"), false, {}, {}}});
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    dragRows({{QStringLiteral("other"), true, other, {}}});
    window.Frame2_DragDrop(nullptr, 0, 0);
    dialogs.expectMsgBox(QStringLiteral("ファイル1を保存しますか？"), ui::vbYes).withStyle(ui::vbYesNo);
    window.Command8_Click();
    EXPECT_TRUE(drives.exists(QStringLiteral("D:\\BACKUP1.TBK")));

    window.Command4_Click();   // slot 2 has no file: a beep, the destination stays
    EXPECT_EQ(window.Label2.Caption(), QStringLiteral("ファイル２"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("c:\\docs\\other"));

    window.Command7_Click();
    window.Command2_Click();
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("c:\\docs\\sub|ﾌｫﾙﾀﾞｰ"), QStringLiteral("c:\\docs\\a.txt|txt")}));
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("c:\\docs\\other"));
}

TEST_F(BackUpWindow, NoToTheSaveQuestionOrAFailedSaveKeepsTheOldSlot)
{
    // The first line is the destination, the second the number of rows, both in quotes and ended
    // by CR LF. This slot has D:\old and no rows.
    drives.write(QStringLiteral("D:\\BACKUP1.TBK"), "\"D:\\old\"\r\n\" 0\"\r\n");
    window.Show();
    window.Command7_Click();
    dialogs.expectMsgBox(QStringLiteral("ファイル1を保存しますか？"), ui::vbNo);
    window.Command8_Click();
    // Opening and writing both fail, for whatever path the save uses, so the test does not depend
    // on which of the two the save comes to first.
    core::faults().failOn(core::FsOp::OpenWrite, QStringLiteral("*"), core::FsError::NoSpace);
    core::faults().failOn(core::FsOp::Write, QStringLiteral("*"), core::FsError::NoSpace);
    dialogs.expectMsgBox(QStringLiteral("ファイル1を保存しますか？"), ui::vbYes);
    dialogs.expectMsgBox(QStringLiteral("保存ファイルへの書き込みに失敗しました"), ui::vbOK).withIcon(ui::vbCritical);
    window.Command8_Click();
    core::faults().clear();
    EXPECT_EQ(drives.read(QStringLiteral("D:\\BACKUP1.TBK")), std::optional<std::string>("\"D:\\old\"\r\n\" 0\"\r\n"));
    EXPECT_EQ(window.WindowState(), ui::vbNormal);
}

// The message names where the broken slot went; an older one stays.
TEST_F(BackUpWindow, ABrokenSlotSaysSoAndKeepsWhatCameBeforeTheFault)
{
    // The first line is sound and the word many is no row count, so the reading fails after the
    // destination, which is still shown. With BACKUP1.TBK.broken already there, the slot is moved
    // to .broken.2, its content unchanged.
    drives.write(QStringLiteral("D:\\BACKUP1.TBK"), "\"D:\\dest\"\r\n\"many\"\r\n");
    drives.write(QStringLiteral("D:\\BACKUP1.TBK.broken"), "older");
    dialogs
        .expectMsgBox(QStringLiteral("保存ファイルへの読み込みに失敗しました\rファイルが壊れています．\r"
                                     "D:\\BACKUP1.TBK.broken.2 に移しました．"),
                      ui::vbOK)
        .withIcon(ui::vbCritical);
    window.Show();
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("D:\\dest"));
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\BACKUP1.TBK")));
    EXPECT_EQ(drives.read(QStringLiteral("D:\\BACKUP1.TBK.broken")), std::optional<std::string>("older"));
    EXPECT_EQ(drives.read(QStringLiteral("D:\\BACKUP1.TBK.broken.2")), std::optional<std::string>("\"D:\\dest\"\r\n\"many\"\r\n"));
}

}  // namespace

namespace {

TEST_F(BackUpWindow, ABackupAndARestoreRunFromTheButtonsWithTheWindowOutOfTheWayMeanwhile)
{
    drives.build({QStringLiteral("C:\\docs\\sub\\s.txt=s")});
    window.Show();
    dragRows({{QStringLiteral("sub"), true, sub, {}}, {QStringLiteral("a.txt"), false, {}, {}}});
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    dragRows({{QStringLiteral("other"), true, other, {}}});
    window.Frame2_DragDrop(nullptr, 0, 0);

    // Starting values that a proper question would not leave: they are overwritten inside the
    // message box and checked after the run, so a question that did not come fails too.
    int stateWhileAsking = -1;
    bool busyWhileAsking = false;
    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbYes)
        .withStyle(ui::vbYesNo | ui::vbQuestion)
        .then([&] {
            stateWhileAsking = window.WindowState();
            busyWhileAsking = OperationGuard::busy(state);
        });
    window.Command5.setValue(true);
    EXPECT_EQ(stateWhileAsking, ui::vbMinimized);
    // Other commands are refused while the run asks, and live again after it.
    EXPECT_TRUE(busyWhileAsking);
    EXPECT_FALSE(OperationGuard::busy(state));
    EXPECT_EQ(window.WindowState(), ui::vbNormal);
    EXPECT_TRUE(window.TopMost());
    EXPECT_EQ(drives.read(QStringLiteral("C:\\docs\\other\\sub\\s.txt")), std::optional<std::string>("s"));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\docs\\other\\a.txt")), std::optional<std::string>("a"));
    EXPECT_FALSE(progress.IsLoaded());

    // The restore takes the selected row only, and asks before it replaces.
    drives.write(QStringLiteral("C:\\docs\\a.txt"), "changed");
    // Both sources are changed but one row is selected, the second, so the restore of a.txt must
    // leave this file at changed.
    drives.write(QStringLiteral("C:\\docs\\sub\\s.txt"), "changed");
    window.BackUpListView1.ListItems(2).setSelected(true);
    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbYes);
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) {
        EXPECT_EQ(window.WindowState(), ui::vbMinimized);
        // In a restore the backup copy is the base and the original place the target; the size 7
        // is the length of the word changed, which lies there now.
        EXPECT_EQ(question.objBaseFileName.Caption(), QStringLiteral("c:\\docs\\other\\a.txt"));
        EXPECT_EQ(question.objDestFileName.Caption(), QStringLiteral("c:\\docs\\a.txt"));
        EXPECT_EQ(question.objDestFileSize.Caption(), QStringLiteral("7"));
        question.objOverWrite.setValue(true);
    });
    window.Fukugen.setValue(true);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\docs\\a.txt")), std::optional<std::string>("a"));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\docs\\sub\\s.txt")), std::optional<std::string>("changed"));
    EXPECT_EQ(question.OverwriteAnswer, AnswerOverwrite);
    EXPECT_EQ(window.WindowState(), ui::vbNormal);
    EXPECT_FALSE(window.BackUpStop);
}

TEST_F(BackUpWindow, TheCancelButtonOfTheProgressWindowEndsTheRun)
{
    drives.build({QStringLiteral("C:\\docs\\b.txt=b")});
    window.Show();
    dragRows({{QStringLiteral("a.txt"), false, {}, {}}, {QStringLiteral("b.txt"), false, {}, {}}});
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    dragRows({{QStringLiteral("other"), true, other, {}}});
    window.Frame2_DragDrop(nullptr, 0, 0);

    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbNo);
    // The first yield after the progress window shows: the user presses its cancel button.
    const int shown = dialogs.yieldCount();
    // The press comes from inside the run, which lets events through at a yield. Counting on from
    // the yields so far keeps the test independent of how many came before Command5_Click.
    dialogs.atYield(shown + 1, [&] { progress.DedEnd.setValue(true); });
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    dialogs.expectMsgBox(backuptext::Interrupted, ui::vbOK);
    window.Command5_Click();
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\docs\\other\\a.txt")));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\docs\\other\\b.txt")));
    EXPECT_TRUE(window.BackUpStop);
    EXPECT_FALSE(progress.IsLoaded());
}

TEST_F(BackUpWindow, ClosingTheOverwriteQuestionEndsTheRunAsCancelAllDoes)
{
    // The old a.txt in other brings the question up; b.txt has no target and would be copied if
    // the run went on.
    drives.build({QStringLiteral("C:\\docs\\b.txt=b"), QStringLiteral("C:\\docs\\other\\a.txt=old")});
    window.Show();
    dragRows({{QStringLiteral("a.txt"), false, {}, {}}, {QStringLiteral("b.txt"), false, {}, {}}});
    window.BackUpListView1_DragDrop(nullptr, 0, 0);
    dragRows({{QStringLiteral("other"), true, other, {}}});
    window.Frame2_DragDrop(nullptr, 0, 0);
    // An earlier answer for all files, left in the window, must not decide anything here.
    question.OverwriteAnswer = AnswerOverwriteAll;

    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbYes);
    // Closes the question by its window menu, without an answer button. That has to count as
    // cancel all, whatever OverwriteAnswer held before.
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { question.Unload(ui::vbFormControlMenu); });
    dialogs.expectMsgBox(backuptext::Interrupted, ui::vbOK);
    window.Command5_Click();
    EXPECT_EQ(drives.read(QStringLiteral("C:\\docs\\other\\a.txt")), std::optional<std::string>("old"));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\docs\\other\\b.txt")));
    EXPECT_TRUE(window.BackUpStop);
    EXPECT_EQ(window.WindowState(), ui::vbNormal);
}

TEST_F(BackUpWindow, TheRunButtonsDoNothingWhileAnotherOperationRuns)
{
    window.Show();
    window.Text1.setText(QStringLiteral("c:\\docs\\other"));
    // Holding a guard makes the state busy, as a running operation would. The list is empty, so a
    // button that got past the busy check would bring up the message about missing rows; the empty
    // log shows that the check comes first.
    const OperationGuard running(state);
    window.Command5_Click();   // no question at all
    window.Fukugen_Click();
    EXPECT_TRUE(dialogs.log().empty());
    EXPECT_EQ(window.WindowState(), ui::vbNormal);
}

}  // namespace
