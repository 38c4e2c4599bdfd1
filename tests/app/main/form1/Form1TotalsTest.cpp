// Selection totals and the capacity check of a drop, through the main
// window with a drive geometry of the test's choosing.
#include "MainWindowFixture.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/Form7.h"
#include "app/fileops/windows/OperationAsker.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Checks the menu totals and the drop check against a drive geometry that each test can swap, so
// cluster rounding can be predicted to the byte. A test builds its files, starts the window,
// selects rows or names a tree folder, queues the message box it expects and then runs a handler
// or checkDrop. The results are read back from NeededClusters and ClusterBytes on the form. Tests
// that run a measurement finish with expectWindowsClosed, whether it completed, failed or was
// cancelled.
const QString TotalsTitle = QStringLiteral("選択フォルダ，ファイルの総容量");
const QString InfoError = QStringLiteral("情報エラーです！　最新の情報を取って下さい");

class Totals : public MainWindowTest {
protected:
    std::optional<fileops::DiskGeometry> geometry = fileops::DiskGeometry{64, 512, 1000};   // 32 KiB clusters

    void SetUp() override
    {
        // The lambda ignores the drive letter and reads the member at each call, so a test can
        // change or reset geometry after the window has started.
        form.diskGeometry = [this](QChar) { return geometry; };
    }

    // Lists D:\name and selects the rows named.
    void listAndSelect(const QString& name, const QStringList& rows)
    {
        // Listing comes first because the rows to select exist only once the folder is shown.
        // Taking the file list as drag source comes last, so the operation measures the selected
        // rows and not a tree's folder.
        list(child(driveNode(u'D'), name));
        for (const QString& r : rows) {
            ui::ListItem item = row(r);
            ASSERT_TRUE(item) << r.toStdString();
            item.setSelected(true);
        }
        state.Drag.take(DragSource::FileList);
    }

    void sparse(const QString& path, int64_t size)
    {
        // O_CREAT makes the file but not its folder, so drives.build must have made the folder
        // before. Write access is needed for ftruncate, which sets the length without any data
        // being written.
        const int fd = ::open(drives.native(path).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }

    // Holds after success, refusal and cancel alike: no window stays loaded, the capacity mode is
    // off and the operation guard is released.
    void expectWindowsClosed()
    {
        EXPECT_FALSE(form.Form7.IsLoaded());
        EXPECT_FALSE(form.Form4.IsLoaded());
        EXPECT_FALSE(state.Drag.CapacityCheckMode());
        EXPECT_FALSE(form.Text1.Visible());
        EXPECT_FALSE(OperationGuard::busy(state));
    }

    // A drop's capacity check of what the file list holds selected.
    int checkDrop(int64_t totalBytes, const QString& targetRoot = QStringLiteral("C:\\"))
    {
        EXPECT_TRUE(state.Drag.holdAlt());
        // Text1 is shown beforehand so that finding it hidden in expectWindowsClosed proves the
        // check itself hid it.
        form.Text1.setVisible(true);
        OperationAsker asker(form.CpMvMsgForm);
        Form4Progress progress(form.Form4);
        fileops::OperationContext ctx(asker, progress);
        // Returns 0 when the drop may go on and 1 when it is abandoned, be it for lack of room, an
        // error or a cancel.
        return form.CheckDropCapacity(ctx, form.recordFileListDrag(), totalBytes, targetRoot);
    }
};

TEST_F(Totals, BothMenuItemsAreLive)
{
    start();
    EXPECT_TRUE(form.mnuFolderAllValue.Enabled());
    EXPECT_TRUE(form.mnuSelectFilesAllValue.Enabled());
}

TEST_F(Totals, OneByteFileUsesAWholeCluster)
{
    drives.build({"D:\\work\\one.txt=x", "D:\\work\\other.txt=not selected"});
    start();
    listAndSelect("work", {"one.txt"});
    // One byte rounds up to one cluster of 64 * 512 = 32768 bytes. If the unselected 12-byte file
    // were counted too, the total would be 13 and two clusters would be needed.
    dialogs.expectMsgBox(" 総容量      :  1Byte  ( 1 )\r\r [実ﾃﾞｨｽｸ容量：  32K  ( 32768 ) ]", ui::vbOK)
        .withStyle(ui::vbOKOnly)
        .withTitle(TotalsTitle);
    form.mnuSelectFilesAllValue_Click();
    EXPECT_EQ(form.ClusterBytes, 32768);
    EXPECT_EQ(form.NeededClusters, 1);
    expectWindowsClosed();
}

TEST_F(Totals, FolderFromATreeOverFourGibibytesIsExact)
{
    drives.build({"D:\\big\\sub\\"});
    // The cast comes before the shift because 3 << 30 = 3221225472 does not fit a 32-bit int. Two
    // such files make 6442450944 bytes, which is also beyond 32 unsigned bits.
    sparse("D:\\big\\a.bin", int64_t(3) << 30);
    sparse("D:\\big\\sub\\b.bin", int64_t(3) << 30);
    start();
    const ui::Node big = child(driveNode(u'D'), "big");
    // The current folder is put into the state by hand, and TreeView1 as drag source makes the
    // menu item measure that folder with its subfolders.
    state.CurrentNode = big;
    state.CurrentFolderPath = QStringLiteral("d:\\big");
    state.CurrentFolderName = QStringLiteral("big");
    state.Drag.take(DragSource::TreeView1);
    dialogs.expectMsgBox(" 総容量      :  6442.45M  ( 6442450944 )\r\r [実ﾃﾞｨｽｸ容量：  6442.45M  ( 6442450944 ) ]",
                         ui::vbOK)
        .withTitle(TotalsTitle);
    form.mnuFolderAllValue_Click();
    // Each file fills exactly 98304 clusters, 196608 together, which is why the message shows the
    // same figure for the total and for the disk space.
    EXPECT_EQ(form.NeededClusters, 2 * ((int64_t(3) << 30) / 32768));
    // From a tree the file list is drawn again for the current node.
    EXPECT_EQ(form.ListedNode, big);
    expectWindowsClosed();
}

TEST_F(Totals, AFolderRowThatNoLongerMatchesItsNodeIsAnInformationErrorWithoutATotal)
{
    drives.build({"D:\\work\\inner\\a.txt=a"});
    start();
    listAndSelect("work", {"inner"});
    // A row's key is one character followed by the index of its tree node. Renaming only the node
    // leaves the row saying "inner", and that mismatch has to be noticed.
    form.TreeView1.Nodes(row("inner").Key().mid(1).toInt()).setText("renamed");
    dialogs.expectMsgBox(InfoError, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    form.mnuFolderAllValue_Click();
    expectWindowsClosed();
}

TEST_F(Totals, ADriveThatCannotBeReadIsToldInsteadOfATotal)
{
    drives.build({"D:\\work\\one.txt=x"});
    start();
    listAndSelect("work", {"one.txt"});
    // Reset only after the listing, so it is the reading made by the click that fails.
    geometry.reset();
    dialogs.expectMsgBox("d:\\\rドライブの空き容量が読めません．\rドライブの準備が出来ていないかもしれません．", ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    form.mnuSelectFilesAllValue_Click();
    expectWindowsClosed();
}

TEST_F(Totals, RefusedWhileAnotherOperationRuns)
{
    drives.build({"D:\\work\\one.txt=x"});
    start();
    listAndSelect("work", {"one.txt"});
    // The guard lives to the end of the test, so the state is still busy during the click.
    // expectWindowsClosed would fail here, as it demands an idle state.
    OperationGuard running(state);
    form.mnuFolderAllValue_Click();
    EXPECT_TRUE(noMessagesSinceStart());
}

struct CapacityCase {
    const char* name;
    fileops::DiskGeometry target;
    bool fits;
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const CapacityCase& c, std::ostream* os) { *os << c.name; }

class CapacityCheck : public Totals, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(CapacityCheck, TenSmallFilesAgainstTheTargetsClusterSize)
{
    const CapacityCase& c = GetParam();
    QStringList files, names;
    for (int i = 0; i < 10; ++i) {
        files << QStringLiteral("D:\\work\\f%1.txt=x").arg(i);
        names << QStringLiteral("f%1.txt").arg(i);
    }
    drives.build(files);
    start();
    listAndSelect("work", names);
    // Each one-byte file takes one cluster whatever its size, so ten are needed in every case and
    // only the number of free clusters decides.
    geometry = c.target;
    if (!c.fits) {
        fileops::ShortageFigures f;
        f.totalBytes = 10;
        // The message counts in sectors. With {128, 512, 9} there are 9 * 128 = 1152 sectors or
        // 589824 bytes free, but 1280 sectors are needed, so the drop is refused although the
        // files hold only 10 bytes.
        f.freeSectors = c.target.freeClusters * c.target.sectorsPerCluster;
        f.freeBytes = f.freeSectors * c.target.bytesPerSector;
        f.neededSectors = 10 * c.target.sectorsPerCluster;
        dialogs.expectMsgBox(fileops::shortageText(f), ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    }
    EXPECT_EQ(checkDrop(10), c.fits ? 0 : 1);
    EXPECT_EQ(form.NeededClusters, 10);
    EXPECT_EQ(form.ClusterBytes, c.target.clusterBytes());
    expectWindowsClosed();
}

// Each cluster size is tried at the boundary: ten free clusters for ten needed still fit, nine do
// not.
INSTANTIATE_TEST_SUITE_P(Clusters, CapacityCheck,
                         ::testing::Values(CapacityCase{"SmallClustersFit", {1, 512, 10}, true},
                                           CapacityCase{"SmallClustersOneShort", {1, 512, 9}, false},
                                           CapacityCase{"LargeClustersFit", {128, 512, 10}, true},
                                           CapacityCase{"LargeClustersOneShort", {128, 512, 9}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Totals, CancelDuringTheCapacityWalkAbandonsTheDrop)
{
    drives.build({"D:\\work\\inner\\a.txt=a", "D:\\work\\inner\\b.txt=b", "D:\\work\\inner\\c.txt=c"});
    start();
    listAndSelect("work", {"inner"});
    // Three files need three clusters of a million, so a result of 1 can come only from the
    // cancel.
    geometry = fileops::DiskGeometry{1, 512, 1000000};   // plenty of room
    // Yields: the capacity window, then one per file measured.
    dialogs.atYield(dialogs.yieldCount() + 2, [&] { form.Form4.DedEnd_Click(); });
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    EXPECT_EQ(checkDrop(3), 1);
    expectWindowsClosed();
    // The cancel was that check's: the next one measures to its end.
    EXPECT_EQ(checkDrop(3), 0);
}

TEST_F(Totals, ADriveWhoseGeometryCannotBeReadIsToldAndAbandonsTheDrop)
{
    drives.build({"D:\\work\\a.txt=a"});
    start();
    listAndSelect("work", {"a.txt"});
    geometry.reset();
    // The message names the target root just as checkDrop passed it.
    dialogs.expectMsgBox("C:\\\rドライブの空き容量が読めません．\rドライブの準備が出来ていないかもしれません．", ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(checkDrop(1), 1);
    expectWindowsClosed();
}

TEST_F(Totals, InformationErrorInTheCapacityCheckClosesBothWindows)
{
    drives.build({"D:\\work\\inner\\a.txt=a"});
    start();
    listAndSelect("work", {"inner"});
    form.TreeView1.Nodes(row("inner").Key().mid(1).toInt()).setText("renamed");
    dialogs.expectMsgBox(InfoError, ui::vbOK);
    // The same mismatch as in the menu test, but here it must also abandon the drop.
    EXPECT_EQ(checkDrop(1), 1);
    expectWindowsClosed();
}

}  // namespace
