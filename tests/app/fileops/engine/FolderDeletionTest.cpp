// Deleting folder trees for good: the question, deepest first, the retry,
// the report, the cancel.
#include "DeletionTestBase.h"

#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

using namespace fileops;

namespace {

TEST_F(DeletionTest, DeletesEverythingDeepestFirstWithReadOnlyAndHiddenFiles)
{
    ASSERT_TRUE(core::setAttributes("C:\\top\\sub\\b.txt", core::AttrReadOnly | core::AttrHidden));
    expectQuestion(ui::vbOK);
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_EQ(r.result(), 1);
    EXPECT_FALSE(drives.exists("C:\\top"));
    EXPECT_TRUE(drives.exists("C:\\keep.txt"));
    EXPECT_EQ(progress.captions, QStringList{"削除中"});
    EXPECT_FALSE(progress.isOpen());
    // Deepest folder first: c.txt goes before b.txt, b.txt before a.txt.
    EXPECT_LT(progress.items.indexOf("C:\\top\\sub\\deep\\c.txt"), progress.items.indexOf("C:\\top\\sub\\b.txt"));
    EXPECT_LT(progress.items.indexOf("C:\\top\\sub\\b.txt"), progress.items.indexOf("C:\\top\\a.txt"));
}

TEST_F(DeletionTest, CancelAtTheQuestionChangesNothingAndShowsNoProgress)
{
    expectQuestion(ui::vbCancel);
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_EQ(r.result(), 0);
    EXPECT_TRUE(r.declined);
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "a");
    EXPECT_EQ(progress.opens, 0);
}

TEST_F(DeletionTest, AFileThatFailsOnceIsRetriedAndGoes)
{
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\top\\sub\\b.txt", core::FsError::InUse, 1);
    expectQuestion(ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top").result(), 1);
    EXPECT_FALSE(drives.exists("C:\\top"));
}

TEST_F(DeletionTest, AFileThatCannotBeDeletedIsRetriedThenReportedAndTheRestStays)
{
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\top\\sub\\b.txt", core::FsError::InUse);
    expectQuestion(ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub"), ui::vbOK).withStyle(ui::vbOKOnly);
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_EQ(r.result(), 0);
    EXPECT_EQ(r.failedFolder, "C:\\top\\sub");
    EXPECT_FALSE(drives.exists("C:\\top\\sub\\deep"));  // deleted before the failure: stays deleted
    EXPECT_EQ(drives.read("C:\\top\\sub\\b.txt"), "b");
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "a");
    EXPECT_FALSE(progress.isOpen());
}

// A folder of the tree that cannot be opened or listed (no permission, say)
// is told as the folder where the deletion stopped, and the result says so.
TEST_F(DeletionTest, AFolderThatCannotBeOpenedOrListedStopsTheDeletionNamingItAndIsMarked)
{
    for (const core::FsOp op : {core::FsOp::OpenFolder, core::FsOp::Enumerate}) {
        SCOPED_TRACE(int(op));
        start();
        core::faults().clear();
        core::faults().failOn(op, "C:\\top\\sub\\deep", core::FsError::AccessDenied);
        expectQuestion(ui::vbOK);
        dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub\\deep"), ui::vbOK).withStyle(ui::vbOKOnly);
        const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
        EXPECT_EQ(r.result(), 0);
        EXPECT_EQ(r.failedFolder, "C:\\top\\sub\\deep");
        EXPECT_TRUE(r.failedFile.isEmpty());
        EXPECT_TRUE(r.unreadable);
        EXPECT_EQ(drives.read("C:\\top\\sub\\deep\\c.txt"), "c");
    }
    // A file that will not go is no unreadable folder.
    start();
    core::faults().clear();
    core::faults().failOn(core::FsOp::DeleteFile, "C:\\top\\sub\\deep\\c.txt", core::FsError::InUse);
    expectQuestion(ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub\\deep"), ui::vbOK);
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_EQ(r.failedFile, "C:\\top\\sub\\deep\\c.txt");
    EXPECT_FALSE(r.unreadable);
}

TEST_F(DeletionTest, AFolderThatWillNotGoIsReportedAfterASecondAttempt)
{
    core::faults().failOn(core::FsOp::RemoveFolder, "C:\\top\\sub", core::FsError::InUse, 2);
    expectQuestion(ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\sub"), ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top").failedFolder, "C:\\top\\sub");
    EXPECT_TRUE(drives.exists("C:\\top\\sub"));

    // One refusal only: the second attempt removes it.
    start();
    core::faults().clear();
    core::faults().failOn(core::FsOp::RemoveFolder, "C:\\top", core::FsError::InUse, 1);
    expectQuestion(ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top").result(), 1);
}

TEST_F(DeletionTest, CancelHalfwayStopsAfterTheItemInHandAndClearsTheFlag)
{
    progress.onItem = [&](int, const QString& item) {
        if (item == "C:\\top\\sub\\b.txt")
            ctx->CancelRequested = true;
    };
    expectQuestion(ui::vbOK);
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_EQ(r.result(), 0);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(ctx->CancelRequested);
    EXPECT_FALSE(drives.exists("C:\\top\\sub\\b.txt"));
    EXPECT_EQ(drives.read("C:\\top\\a.txt"), "a");
    EXPECT_FALSE(progress.isOpen());
}

// Many small files: the program names a file and lets events run once 50 ms
// have passed, not for every file; the scripted answerer stands in for the
// time with every eighth step.
TEST_F(DeletionTest, ManyFilesAreNamedNowAndThenAndACancelAtAYieldStillStops)
{
    QStringList many;
    for (int i = 0; i < 80; ++i)
        many.append(QStringLiteral("C:\\top\\many\\f%1.txt=x").arg(i, 2, 10, QChar(u'0')));
    drives.build(many);
    dialogs.yieldEvery(8);
    expectQuestion(ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top").result(), 1);
    EXPECT_FALSE(drives.exists("C:\\top"));
    // About one in eight of 83 files and 4 folders, besides the first item and the listing's.
    EXPECT_GE(progress.items.size(), 10);
    EXPECT_LE(progress.items.size(), 20);

    start();
    progress.items.clear();
    drives.build(many);
    expectQuestion(ui::vbOK);
    dialogs.atYield(dialogs.yieldCount() + 5, [&] { ctx->CancelRequested = true; });
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(ctx->CancelRequested);
    EXPECT_GT(drives.names("C:\\top\\many").size(), size_t(0));
    EXPECT_LT(drives.names("C:\\top\\many").size(), size_t(80));
}

// A folder is read twice, for its sub-folders and then for its files: with
// 100,000 files each read takes a while, so the window gets its turn in
// between when it is due (here: at every look at the time).
TEST_F(DeletionTest, TheWindowGetsItsTurnBetweenTheTwoReadsOfAFolder)
{
    drives.build({"C:\\many\\a.txt=a", "C:\\many\\b.txt=b"});
    int atListing = -1, atReading = -1;
    core::faults().onCall(
        core::FsOp::Enumerate, "C:\\many\\*.*", [&] { atListing = dialogs.yieldCount(); }, 1);
    core::faults().onCall(
        core::FsOp::Enumerate, "C:\\many\\*.*", [&] { atReading = dialogs.yieldCount(); }, 2);
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "C:\\many"), ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\many").result(), 1);
    ASSERT_GE(atListing, 0);
    EXPECT_GT(atReading, atListing);
}

TEST_F(DeletionTest, ALinkInTheTreeIsRemovedNeverItsTarget)
{
    ASSERT_EQ(::symlink(drives.native("C:\\keep.txt").c_str(), drives.native("C:\\top\\tokeep").c_str()), 0);
    ASSERT_EQ(::symlink(drives.root(u'C').c_str(), drives.native("C:\\top\\todrive").c_str()), 0);
    expectQuestion(ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top").result(), 1);
    EXPECT_EQ(drives.read("C:\\keep.txt"), "k");
}

TEST_F(DeletionTest, AFolderThatBecomesALinkAfterTheListingIsRemovedAsALinkNeverEntered)
{
    drives.build({"C:\\t\\sub2\\f2.txt=2", "C:\\t\\zz\\z.txt=z", "D:\\outside\\o.txt=o", "D:\\outside\\in\\i.txt=i"});
    // Listed as a folder; another program puts a link in its place while
    // the deletion works on the folder before it.
    progress.onItem = [&](int, const QString& item) {
        if (item == "C:\\t\\zz\\")
            drives.swapForLink("C:\\t\\sub2", "D:\\outside");
    };
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "C:\\t"), ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\t").result(), 1);
    EXPECT_FALSE(drives.exists("C:\\t"));
    EXPECT_EQ(drives.read("D:\\outside\\o.txt"), "o");
    EXPECT_EQ(drives.read("D:\\outside\\in\\i.txt"), "i");
}

}  // namespace
