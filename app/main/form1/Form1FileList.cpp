#include "app/main/form1/Form1.h"

#include "app/fileops/trash/TrashFolder.h"
#include "app/state/Logging.h"

#include "app/main/logic/DriveNotReadyText.h"
#include "app/main/logic/FileRowReading.h"
#include "app/shared/logic/FileTypeIcon.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/SizeTexts.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/TextOrder.h"

#include "app/state/OperationGuard.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>
#include <utility>

namespace {

const QString FolderTypeText = QStringLiteral("ﾌｫﾙﾀﾞｰ");
// Free space below this on a removable disk makes the icon preview too slow to bear.
constexpr uint64_t NearlyFullFloppyBytes = 1500000;

// While a folder is read the window paints and takes input at least this
// often; rows reach the list in batches small enough to keep to it.
constexpr std::chrono::milliseconds ListingPoll{15};
constexpr size_t RowsPerBatch = 8000;

// The file rows in the order the column sort will give them, worked out on
// the reading thread so that the sort at the end of a refill finds them in
// order and costs one look at each row.
void orderForColumn(FileRowList& list, int column)
{
    auto text = [column](const FileRow& row) -> const QString& {
        return column == 3 ? row.dateText : column == 4 ? row.typeText : row.name;
    };
    auto before = [&](const FileRow& a, const FileRow& b) { return ui::compareText(text(a), text(b)) < 0; };
    // Names arrive in byte order, which is mostly already the list's order.
    if (!std::is_sorted(list.rows.begin(), list.rows.end(), before))
        std::stable_sort(list.rows.begin(), list.rows.end(), before);
}

}  // namespace

void Form1::DrawListView1()
{
    // A parked drag keeps the list as it is.
    if (state.Drag.DragStocked())
        return;
    fillListView1();
}

void Form1::fillListView1()
{
    // A listing that a handler started ends before the handler goes on,
    // with other input refused meanwhile; one that the user's own click
    // started leaves the window to the user, and the next click supersedes it.
    const bool onUserClick = std::exchange(listingOnUserClick_, false);
    startUpListingPending_ = false;
    std::optional<OperationGuard> busy;
    if (!onUserClick)
        busy.emplace(state);
    const bool listView = ListViewMode == 2;
    if (listView)
        ListView1.setView(ui::lvwReport);
    // Every path out ends in the view the user chose.
    struct ViewBack {
        Form1& f;
        bool listView;
        ~ViewBack()
        {
            if (listView)
                f.ListView1.setView(ui::lvwList);
        }
    } viewBack{*this, listView};

    ListedNode = state.CurrentNode;
    ListView1.ListItems.Clear();
    const unsigned refill = ++listRefills_;

    // First stage: the labels. Without a current node there is nothing to list.
    ui::Node node = state.CurrentNode;
    if (!node)
        return;
    QString prefix;
    try {
        prefix = NodeFolderPath(node.FullPath());
        state.CurrentFolderPrefix = prefix;
        CurrentPath.setCaption(prefix + state.ListPattern);
        ui::DriveWaitEnd end;
        const std::optional<uint64_t> space = freeSpaceOnLane(prefix, end);
        // The window's events ran while the drive was asked: the user's
        // click or a listing started meanwhile takes over.
        if (end == ui::DriveWaitEnd::Interrupted || listRefills_ != refill)
            return;
        if (end == ui::DriveWaitEnd::NotReady) {
            listNotReady(node, prefix);
            return;
        }
        const uint64_t freeBytes = space.value_or(0);
        DriveVolume.setCaption(DriveVolumeText(freeBytes));
        ShowFileIcons = true;
        if (state.FloppyFastDrag && core::driveMap().driveType(prefix.at(0)) == core::DriveRemovable
            && freeBytes < NearlyFullFloppyBytes)
            ShowFileIcons = false;
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "DrawListView1");
        return;
    }

    // Second stage: the rows.
    try {
        if (node.Children() > 0) {
            const ui::DriveWaitEnd end = expandFolderNode(TreeView1.Nodes(node.Index()), 1);
            // The expansion may have re-read the node's parent, and with it
            // the node: the list then has nothing left to show. Or it found
            // the node inconsistent and re-read it, which refilled the list:
            // adding the rows again would show every file twice. Or the
            // user's click ended its wait, and takes over.
            if (!node || listRefills_ != refill || end == ui::DriveWaitEnd::Interrupted)
                return;
            if (end == ui::DriveWaitEnd::NotReady) {
                listNotReady(node, prefix);
                return;
            }
        }
        for (ui::Node child = node.Child(); child; child = child.Next()) {
            ui::ListItem row = ListView1.ListItems.Add(0, QStringLiteral("a") + QString::number(child.Index()),
                                                       child.Text(), 0, FolderImage);
            row.setSubItem(3, FolderTypeText);
        }

        const FileListing files = listFileRows(prefix, refill);
        if (files.end == ListingEnd::Superseded)
            return;
        if (files.end == ListingEnd::NotReady) {
            listNotReady(node, prefix);
            return;
        }
        if (node.Key().isEmpty())
            node.setSelectedImage(ListedFolderImage);
        AllFileSize.setCaption(FolderTotalText(files.totalBytes, files.files));
        ListView1_ColumnClick(ListView1.ColumnHeaders(ListSortColumn));
        // Listed beside its siblings, such a folder showed no children and
        // raised nothing; opening it says why it stays empty.
        if (files.unreadable)
            showFolderInfoError(prefix);
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "DrawListView1");
        tellListingFailed(node, prefix);
    }
}

void Form1::tellListingFailed(const ui::Node& node, const QString& prefix)
{
    if (prefix.size() == 3) {
        ui::MsgBox(DriveNotReadyText(prefix));
    } else {
        ui::MsgBox(QStringLiteral("指定されたフォルダ ") + node.Text() + QStringLiteral(" を開くのに失敗しました．")
                       + u'\r' + QStringLiteral("念のために，") + prefix.left(2)
                       + QStringLiteral(" ドライブで情報の更新を行って下さい"),
                   ui::vbCritical);
    }
}

void Form1::listNotReady(const ui::Node& node, const QString& prefix)
{
    ListView1.ListItems.Clear();
    describeEmptyListing(node, DriveReadiness::NotReady);
    tellListingFailed(node, prefix);
}

std::optional<uint64_t> Form1::freeSpaceOnLane(const QString& prefix, ui::DriveWaitEnd& end)
{
    const QChar drive = prefix.at(0);
    const auto space = ui::askDriveAndWait<std::optional<uint64_t>>(
        drive, std::function<std::optional<uint64_t>()>([drive]() -> std::optional<uint64_t> {
            if (const auto space = core::diskSpace(drive))
                return space->freeBytes;
            return std::nullopt;
        }),
        &end, driveWaitRules());
    return space.value_or(std::nullopt);
}

// The status frame of a folder that could not be read, whose list is empty
// (a removable drive without a disk): its path, its drive's free space (none
// when the drive is not ready) and no files, never the folder listed before.
void Form1::describeEmptyListing(const ui::Node& folder, DriveReadiness drive)
{
    if (!folder)
        return;
    const QString prefix = NodeFolderPath(folder.FullPath());
    CurrentPath.setCaption(prefix + state.ListPattern);
    std::optional<uint64_t> space;
    if (!prefix.isEmpty() && drive == DriveReadiness::Ask) {
        ui::DriveWaitEnd end;
        space = freeSpaceOnLane(prefix, end);
    }
    DriveVolume.setCaption(DriveVolumeText(space.value_or(0)));
    AllFileSize.setCaption(FolderTotalText(0, 0));
}

void Form1::showFolderInfoError(const QString& folderPrefix)
{
    QString text = QStringLiteral("フォルダ情報システムエラーです．");
    // The folder without its closing "\", but a drive root keeps it.
    if (!folderPrefix.isEmpty())
        text += u'\r' + (folderPrefix.size() > 3 ? folderPrefix.chopped(1) : folderPrefix);
    ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical);
}

Form1::FileListing Form1::listFileRows(const QString& prefix, unsigned refill)
{
    FileListing listing;
    FileRowReading reading(fileRows, prefix, state.ListPattern, state.ListAttrMask,
                           [column = ListSortColumn](FileRowList& list) { orderForColumn(list, column); });
    const auto show = [&](std::vector<FileRow>&& rows) {
        listing.files += int64_t(rows.size());
        return appendFileRows(std::move(rows), refill);
    };
    while (!reading.waitFor(ListingPoll)) {
        QCoreApplication::processEvents();
        // A listing started meanwhile has filled the list: dropping this
        // reading stops it.
        if (listRefills_ != refill)
            return {ListingEnd::Superseded};
        if (reading.notReady())
            return {ListingEnd::NotReady};
        // A drive that keeps answering, slowly, shows its rows as they come.
        if (reading.slow() && !show(reading.takeRowsSoFar()))
            return {ListingEnd::Superseded};
    }
    if (reading.notReady())
        return {ListingEnd::NotReady};
    FileRowList rest = reading.take();
    if (!show(std::move(rest.rows)))
        return {ListingEnd::Superseded};
    listing.totalBytes = rest.totalBytes;
    listing.unreadable = rest.unreadable;
    return listing;
}

bool Form1::appendFileRows(std::vector<FileRow>&& files, unsigned refill)
{
    for (size_t from = 0; from < files.size(); from += RowsPerBatch) {
        if (from > 0) {
            QCoreApplication::processEvents();
            if (listRefills_ != refill)
                return false;
        }
        const size_t to = std::min(files.size(), from + RowsPerBatch);
        std::vector<ui::ListItemStore::NewRow> batch;
        batch.reserve(to - from);
        for (size_t i = from; i < to; ++i) {
            FileRow& file = files[i];
            batch.push_back(
                {std::move(file.name), {std::move(file.sizeText), std::move(file.dateText), file.typeText}, file.icon});
        }
        ListView1.ListItems.appendRows(std::move(batch));
    }
    return listRefills_ == refill;
}

void Form1::listOnUserClick()
{
    listingOnUserClick_ = true;
    DrawListView1();
}

void Form1::listAfterStartUp()
{
    startUpListingPending_ = true;
    QTimer::singleShot(0, ListView1.widget(), [this] {
        // What the window's show has set going (its first paint) comes
        // first; the listing of a large folder waits on its reading.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        finishStartUpListing();
    });
}

void Form1::finishStartUpListing()
{
    if (std::exchange(startUpListingPending_, false))
        listOnUserClick();
}

void Form1::ListView1_ColumnClick(ui::ColumnHeader ColumnHeader)
{
    const int column = ColumnHeader.Index();
    if (column == 2 || column < 1)
        return;
    const std::function<void()> showAgain = hideFileListKeepingFocus();
    ListSortColumn = column;
    ListView1.setSortKey(column - 1);
    ListView1.setSortOrder(ui::lvwAscending);
    auto& rows = ListView1.ListItems;
    int folders = 0;
    if (column == 1) {
        // The name sort and the folder rows (the rows with a key) on top,
        // in one pass however many folders there are.
        folders = rows.sortGrouped(0, false, [](const ui::ListRowData& row) { return !row.key.isEmpty(); });
    } else {
        ListView1.setSorted(true);
        // One sort: rows that commands insert later stay where they are put.
        ListView1.setSorted(false);
    }
    ui::DoEvents();

    try {
        for (int i = 1; i <= folders; ++i) {
            ui::ListItem row = rows(i);
            const int image = trash::showsTrashImage(row.Text()) ? TrashFolderImage : FolderImage;
            if (row.SmallIcon() != image)
                row.setSmallIcon(image);
            if (row.SubItems(3) != FolderTypeText)
                row.setSubItem(3, FolderTypeText);
        }
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "ListView1_ColumnClick");
        showAgain();
        ui::MsgBox(QStringLiteral("ソート時エラーが発生しました．"), ui::vbCritical);
        return;
    }
    showAgain();
}

void Form1::Rancher_Click()
{
    ListViewMode = ListViewMode == 3 ? 2 : 3;
    ListView1.setView(ListViewMode == 2 ? ui::lvwList : ui::lvwReport);
}
