// What a drag notes when it starts: the file list's selected rows, or the
// dragged folder of a tree, kept for the drop whatever the list shows then.
#include "MainWindowFixture.h"

namespace {

class DragRecordTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        drives.build({QStringLiteral("C:\\work\\a.txt="), QStringLiteral("C:\\work\\b.txt="),
                      QStringLiteral("C:\\work\\sub\\c.txt="), QStringLiteral("C:\\other\\d.txt=")});
        start();
        work = child(driveNode(u'C'), QStringLiteral("work"));
        ASSERT_TRUE(work);
        list(work);
    }

    ui::Node work;
};

TEST_F(DragRecordTest, AFileListDragNotesTheSelectedRowsAndTheListedFolder)
{
    // sub is a folder row and b.txt a file row, so the record has to keep both kinds, in list
    // order, with a.txt left out because it is not selected.
    form.ListView1.setMultiSelect(true);
    row(QStringLiteral("sub")).setSelected(true);
    row(QStringLiteral("b.txt")).setSelected(true);

    const DragRecord record = form.recordFileListDrag();

    EXPECT_EQ(record.source, DragSource::FileList);
    EXPECT_EQ(record.folderPath, QStringLiteral("c:\\work\\"));
    EXPECT_EQ(record.node, work);
    ASSERT_EQ(record.rows.size(), 2);
    EXPECT_EQ(record.rows[0].name, QStringLiteral("sub"));
    EXPECT_TRUE(record.rows[0].isFolder);
    // A folder row carries its tree node, so that a later drop can work on the folder even when
    // the list shows something else.
    EXPECT_EQ(record.rows[0].node, child(work, QStringLiteral("sub")));
    EXPECT_EQ(record.rows[1].name, QStringLiteral("b.txt"));
    EXPECT_FALSE(record.rows[1].isFolder);
}

TEST_F(DragRecordTest, TheRecordOutlivesARefillOfTheList)
{
    row(QStringLiteral("a.txt")).setSelected(true);
    state.Drag.start(form.recordFileListDrag());

    // Refills the list with another folder, whose only row is d.txt. The record must hold copies
    // of the names and the path, not look them up in the list again.
    list(child(driveNode(u'C'), QStringLiteral("other")));

    ASSERT_EQ(state.Drag.record().rows.size(), 1);
    EXPECT_EQ(state.Drag.record().rows[0].name, QStringLiteral("a.txt"));
    EXPECT_EQ(state.Drag.record().folderPath, QStringLiteral("c:\\work\\"));
}

TEST_F(DragRecordTest, ATreeDragNotesTheDraggedFolder)
{
    const ui::Node sub = child(work, QStringLiteral("sub"));
    // A tree drag's path has no trailing backslash, whereas the path of a list drag ends with one.
    // Code that joins names to folderPath must know which kind it has.
    state.CurrentFolderPath = QStringLiteral("c:\\work\\sub");
    state.CurrentFolderName = QStringLiteral("sub");

    const DragRecord record = form.recordTreeDrag(2, sub);

    EXPECT_EQ(record.source, DragSource::TreeView2);
    EXPECT_TRUE(record.fromTree());
    EXPECT_EQ(record.node, sub);
    EXPECT_EQ(record.folderPath, QStringLiteral("c:\\work\\sub"));
    EXPECT_EQ(record.folderName, QStringLiteral("sub"));
    EXPECT_TRUE(record.rows.isEmpty());
}

TEST_F(DragRecordTest, ClearingTheDragStateForgetsTheRecordUnlessADragIsParked)
{
    row(QStringLiteral("a.txt")).setSelected(true);
    state.Drag.take(DragSource::FileList);
    state.Drag.start(form.recordFileListDrag());
    ASSERT_TRUE(state.Drag.park());
    // DragStockClear2 keeps the record as long as a drag is parked, since the stock still needs
    // it. DragStockClear ends the parking too, and so the record goes with it.
    form.DragStockClear2();
    EXPECT_FALSE(state.Drag.record().isEmpty());

    form.DragStockClear();
    EXPECT_TRUE(state.Drag.record().isEmpty());
}

}  // namespace
