// The main window's split front end: what it accepts from a drop, the click
// and the pop-up command, the small-file question, and the overlay and drag
// flags around the split window.
#include "MainWindowFixture.h"

#include "app/tools/split/FileSeparateForm.h"

namespace {

const QString kOnlyFiles = QStringLiteral("ファイルの分割のみをサポートしています．");
const QString kFitsOneFloppy =
    QStringLiteral("分割しようとしたファイルは，フロッピーディスク１枚に\r収まる大きさです．　このまま作業を続行しても"
                   "意味がありません！！\r？？？？？？？？　作業を続行するのですか  ？？？？？？？？");

// C:\data holds one folder and two files whose lengths differ by a single byte, 1,199,999 and
// 1,200,000, so that they fall on either side of the length at which the small-file question
// stops.
class SplitFrontEnd : public MainWindowTest {
protected:
    void startInData()
    {
        drives.build({QStringLiteral("C:\\data\\sub\\")});
        drives.write(QStringLiteral("C:\\data\\big.bin"), std::string(1200000, 'b'));
        drives.write(QStringLiteral("C:\\data\\small.bin"), std::string(1199999, 's'));
        start();
        data = child(driveNode(u'C'), QStringLiteral("data"));
        ASSERT_TRUE(data);
        list(data);
    }
    // Empties and refills the list so that its rows match the disk at this moment, then selects
    // the row called name and no other. The record is only returned: a test must hand it to
    // state.Drag.start before a drop can use it.
    DragRecord dragOf(const QString& name)
    {
        form.ListView1.ListItems.Clear();
        list(data);
        for (int i = 1; i <= form.ListView1.ListItems.Count(); ++i)
            form.ListView1.ListItems(i).setSelected(form.ListView1.ListItems(i).Text() == name);
        return form.recordFileListDrag();
    }
    void armFlags() { state.Drag.take(DragSource::FileList); }
    // A drop has to leave none of these flags set, whether it was refused, declined or carried
    // out, or the next drag would begin with stale ones.
    bool flagsCleared() const
    {
        return !state.Drag.FileListActive() && !state.Drag.TreeView1Active() && !state.Drag.TreeView2Active()
               && !state.Drag.FileListItemArmed();
    }

    ui::Node data;
};

TEST_F(SplitFrontEnd, OnlyOneFileOfTheFileListIsTaken)
{
    startInData();
    DragRecord search;
    search.source = DragSource::Search;
    search.rows.append(DraggedRow{QStringLiteral("big.bin"), false, {}, QStringLiteral("C:\\data")});
    DragRecord trash = search;
    trash.source = DragSource::Trash;
    // Recorded while the file still exists. The unlink below then leaves a drag that names a file
    // no longer on disk.
    DragRecord gone = dragOf(QStringLiteral("big.bin"));
    ::unlink(drives.native(QStringLiteral("C:\\data\\big.bin")).c_str());   // the row outlived its file
    const DragRecord drags[] = {search, trash, dragOf(QStringLiteral("sub")), gone};
    // Four refusals with one message: two wrong sources, a folder, and a missing file. Flags are
    // armed again each round because the previous drop cleared them.
    for (const DragRecord& drag : drags) {
        armFlags();
        state.Drag.start(drag);
        dialogs.expectMsgBox(kOnlyFiles, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
        form.objFileSeparate_DragDrop(&form.ListView1, 0, 0);
        EXPECT_TRUE(flagsCleared());
        EXPECT_FALSE(form.Image19.Visible());
    }
}

TEST_F(SplitFrontEnd, AFileThatFitsOneFloppyIsQuestionedByItsOwnLength)
{
    startInData();
    // The list row says 1,199,999 bytes; the file has grown since.
    drives.write(QStringLiteral("C:\\data\\small.bin"), std::string(1500000, 's'));
    // dragOf refills the list while the file has 1,500,000 bytes, and the next line cuts it to
    // 1,199,999 before the drop. The question therefore follows from the length at the drop, not
    // from the one at the time of the drag.
    state.Drag.start(dragOf(QStringLiteral("small.bin")));
    drives.write(QStringLiteral("C:\\data\\small.bin"), std::string(1199999, 's'));
    // No ends the matter here: this drop has no split window scripted.
    dialogs.expectMsgBox(kFitsOneFloppy, ui::vbNo).withStyle(ui::vbYesNo);
    armFlags();
    form.objFileSeparate_DragDrop(&form.ListView1, 0, 0);
    EXPECT_TRUE(flagsCleared());

    // Exactly 1,200,000 bytes goes straight to the split window, which shows
    // the file's length and covers the button while it is open.
    state.Drag.start(dragOf(QStringLiteral("big.bin")));
    // The drop does not return until the modal window closes, so the overlay's state has to be
    // caught inside the handler and checked afterwards.
    bool coveredWhileOpen = false;
    dialogs.expectModal(QStringLiteral("FileSeparateForm"), [&](ui::ModalWindow&) {
        coveredWhileOpen = form.Image19.Visible();
        EXPECT_EQ(form.FileSeparateForm().SepatateFileNameBox.Caption(), QStringLiteral("big.bin"));
        EXPECT_EQ(form.FileSeparateForm().SeparateFileSize.Caption(), QStringLiteral("1200000"));
        EXPECT_EQ(form.FileSeparateForm().MaISu.Caption(), QString());
        // The starting piece size equals the smallest length that is accepted without the
        // question.
        EXPECT_EQ(form.FileSeparateForm().SeparatePieceSize, 1200000);
        form.FileSeparateForm().SeparateCancel_Click();
    });
    armFlags();
    form.objFileSeparate_DragDrop(&form.ListView1, 0, 0);
    EXPECT_TRUE(coveredWhileOpen);
    EXPECT_FALSE(form.Image19.Visible());
    EXPECT_TRUE(flagsCleared());
}

TEST_F(SplitFrontEnd, TheDropWorksOnWhatWasDraggedNotOnWhatIsSelectedNow)
{
    startInData();
    state.Drag.start(dragOf(QStringLiteral("big.bin")));
    // Refills the list and selects the folder, but its record is dropped, so state.Drag still
    // holds big.bin. Had the drop read the selection, it would have met a folder and refused it.
    dragOf(QStringLiteral("sub"));   // the selection moved on since the drag began
    dialogs.expectModal(QStringLiteral("FileSeparateForm"), [&](ui::ModalWindow&) {
        EXPECT_EQ(form.FileSeparateForm().SepatateFileNameBox.Caption(), QStringLiteral("big.bin"));
        form.FileSeparateForm().SeparateCancel_Click();
    });
    form.objFileSeparate_DragDrop(&form.ListView1, 0, 0);
}

TEST_F(SplitFrontEnd, TheClickAndThePopUpCommandTakeTheSelectedRow)
{
    startInData();
    dragOf(QStringLiteral("big.bin"));
    // One scripted window for the mouse release and one for the menu command below.
    for (int i = 0; i < 2; ++i) {
        dialogs.expectModal(QStringLiteral("FileSeparateForm"), [&](ui::ModalWindow&) {
            EXPECT_EQ(form.FileSeparateForm().SepatateFileNameBox.Caption(), QStringLiteral("big.bin"));
            form.FileSeparateForm().SeparateCancel_Click();
        });
    }
    form.ListView1.setSelectedItem(row(QStringLiteral("big.bin")));
    form.objFileSeparate_MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(form.mnuFileSeparate.Enabled());
    dragOf(QStringLiteral("big.bin"));   // the split's end refilled the list
    form.mnuFileSeparate_Click();
}

TEST_F(SplitFrontEnd, ADragFromTheFileListShowsTheSplitIconOverTheButton)
{
    startInData();
    const ui::Picture before = form.ListView1.DragIcon();
    state.Drag.putDown(DragSource::FileList);  // a drag from elsewhere changes nothing
    form.objFileSeparate_DragOver(&form.ListView1, 0, 0, 0);
    EXPECT_TRUE(form.ListView1.DragIcon() == before);

    state.Drag.armList();
    form.objFileSeparate_DragOver(&form.ListView1, 0, 0, 0);
    EXPECT_TRUE(form.ListView1.DragIcon() == form.objFileSeparate.Picture());
    // The last argument is the drag state: 0 on entering the button, 2 while moving over it, 1 on
    // leaving. The first two show the split picture, and leaving puts the copy icon back.
    form.objFileSeparate_DragOver(&form.ListView1, 0, 0, 2);
    EXPECT_TRUE(form.ListView1.DragIcon() == form.objFileSeparate.Picture());
    form.objFileSeparate_DragOver(&form.ListView1, 0, 0, 1);
    EXPECT_TRUE(form.ListView1.DragIcon() == form.dragIcon(DragIconKind::Copy));
}

}  // namespace
