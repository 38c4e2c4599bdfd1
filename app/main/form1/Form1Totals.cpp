// Selection totals and the capacity check of a drop: SumSelectionSize,
// CheckDropCapacity and the totals command of both pop-up menus.
#include "app/main/form1/Form1.h"

#include "app/shared/logic/NodeFolderPath.h"

#include "app/fileops/engine/CapacityCheck.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/Form7.h"
#include "app/fileops/windows/OperationAsker.h"

#include "platform/ui/DialogService.h"

namespace {

// Closes both windows on every way out of a measurement.
class MeasureWindows {
public:
    // Keeps references and shows nothing itself. It is made before Form7.Show so that each later
    // return passes through the destructor.
    MeasureWindows(Form7& capacity, Form4& progress) : capacity(capacity), progress(progress) {}
    ~MeasureWindows()
    {
        capacity.Unload();
        progress.Unload();
    }
    // A copy would close both windows at its own end, while the measuring still runs.
    MeasureWindows(const MeasureWindows&) = delete;
    MeasureWindows& operator=(const MeasureWindows&) = delete;

private:
    Form7& capacity;
    Form4& progress;
};

// "C:\Data\" gives 'C'; an empty path gives a null QChar, as at(0) needs at least one character.
QChar driveLetterOf(const QString& path) { return path.isEmpty() ? QChar() : path.at(0); }

}  // namespace

// No value means the rows were stale and the user has been told. An empty list means there is
// nothing to measure and is no failure.
std::optional<QList<fileops::MeasureItem>> Form1::measureItemsOf(const DragRecord& selection) const
{
    QList<fileops::MeasureItem> items;
    if (selection.fromTree()) {
        items.append({selection.folderPath, true});
        return items;
    }
    if (selection.source != DragSource::FileList)
        return items;
    for (const DraggedRow& row : selection.rows) {
        if (!row.isFolder) {
            // Joined without a separator, so for file rows folderPath must already end in one.
            items.append({selection.folderPath + row.name, false});
            continue;
        }
        // The list and the trees disagree when the node went or was renamed.
        if (!row.node || row.node.Text() != row.name) {
            ui::MsgBox(QStringLiteral("情報エラーです！　最新の情報を取って下さい"), ui::vbOKOnly | ui::vbCritical);
            // One stale row gives up the whole selection, since a total without it would be too
            // small.
            return std::nullopt;
        }
        // Drops the last character: "C:\Data\Sub\" goes in as "C:\Data\Sub".
        items.append({NodeFolderPath(row.node.FullPath()).chopped(1), true});
    }
    return items;
}

// Returns the bytes, or -1 after a failure already told to the user. The clusters and their size
// are left in NeededClusters and ClusterBytes for the caller.
int64_t Form1::SumSelectionSize(fileops::OperationContext& ctx, const DragRecord& selection)
{
    // The capacity window goes up first, so that its closing ends
    // capacity-check mode on every way out.
    MeasureWindows windows(Form7, Form4);
    Form7.Show();
    ctx.yield();
    NeededClusters = 0;
    const QString folder = selection.folderPath;
    const auto geometry = diskGeometry(driveLetterOf(folder));
    if (!geometry) {
        ClusterBytes = 0;
        // The first two characters make the drive's root: "C:\Data\" is told as "C:\".
        ctx.ask.tellDriveUnreadable(folder.left(2) + u'\\');
        return -1;
    }
    ClusterBytes = geometry->clusterBytes();

    const auto items = measureItemsOf(selection);
    if (!items)
        return -1;
    const fileops::Measure measured = fileops::measureItems(ctx, *items, ClusterBytes);
    NeededClusters = measured.clusters;
    // A cancel ends here and is not passed on; the measured figures are returned all the same.
    ctx.CancelRequested = false;
    return measured.bytes;
}

// Returns 0 when the drop may go on and 1 when it must stop. Clusters are counted anew with the
// target's cluster size: 5000 bytes fill two clusters of 4096 but just one of 32768.
int Form1::CheckDropCapacity(fileops::OperationContext& ctx, const DragRecord& selection, int64_t TotalBytes,
                             const QString& TargetRoot)
{
    const auto target = diskGeometry(driveLetterOf(TargetRoot));
    {
        // The inner block closes both windows before a shortage is told.
        MeasureWindows windows(Form7, Form4);
        Form7.Show();
        ctx.yield();
        NeededClusters = 0;
        if (!target) {
            ctx.ask.tellDriveUnreadable(TargetRoot);
            return 1;
        }
        ClusterBytes = target->clusterBytes();

        const auto items = measureItemsOf(selection);
        if (!items)
            return 1;
        const fileops::Measure measured = fileops::measureItems(ctx, *items, ClusterBytes);
        NeededClusters = measured.clusters;
        // The context's flag is checked as well, to catch a cancel the measurement did not report.
        if (measured.cancelled || ctx.CancelRequested) {
            // A cancel during the measuring ends the drop before anything is copied.
            ctx.CancelRequested = false;
            return 1;
        }
    }
    int result = 0;
    if (const auto figures = fileops::shortage(*target, TotalBytes, NeededClusters)) {
        ctx.ask.tellShortage(*figures);
        result = 1;
    }
    ctx.yield();
    return result;
}

void Form1::mnuFolderAllValue_Click()
{
    if (OperationGuard::busy(state))
        return;
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    // Noted before the measuring, which lets events run that could change the active side.
    const bool fromFileList = state.Drag.FileListActive();
    // The file list's selected rows, or the current folder of the tree in hand.
    const DragRecord selection = recordOfSide(state.Drag.side());

    int64_t total = 0;
    {
        // The guard ends with this block, before the result is shown.
        const OperationGuard running(state);
        OperationAsker asker(CpMvMsgForm);
        Form4Progress progress(Form4);
        fileops::OperationContext ctx(asker, progress);
        if (selection.isEmpty())
            NeededClusters = 0;
        else
            total = SumSelectionSize(ctx, selection);
    }
    if (total >= 0) {
        // Space taken on disk: 3 clusters of 4096 bytes make 12288, however few bytes the files
        // hold.
        const int64_t disk = ClusterBytes * NeededClusters;
        ui::MsgBox(fileops::selectionTotalsText(total, disk), ui::vbOKOnly,
                   QStringLiteral("選択フォルダ，ファイルの総容量"));
    }
    if (!fromFileList) {
        if (state.CurrentNode)
            state.CurrentNode.setSelected(true);
        DrawListView1();
    }
}

// The side recorded in state.Drag, not the menu used, decides what is counted.
void Form1::mnuSelectFilesAllValue_Click() { mnuFolderAllValue_Click(); }
