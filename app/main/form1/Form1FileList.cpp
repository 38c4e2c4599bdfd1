#include "app/main/form1/Form1.h"

#include "app/main/logic/FileTypeIcon.h"
#include "app/main/logic/NodeFolderPath.h"
#include "app/main/logic/SizeTexts.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/ui/DialogService.h"

#include <exception>
#include <vector>

namespace {

const QString FolderTypeText = QStringLiteral("ﾌｫﾙﾀﾞｰ");
// Free space below this on a removable disk makes the icon preview too slow to bear.
constexpr uint64_t NearlyFullFloppyBytes = 1500000;

}  // namespace

void Form1::DrawListView1()
{
    if (state.DragStocked)
        return;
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
        uint64_t freeBytes = 0;
        if (const auto space = core::diskSpace(prefix.at(0)))
            freeBytes = space->freeBytes;
        DriveVolume.setCaption(DriveVolumeText(freeBytes));
        ShowFileIcons = true;
        if (state.FloppyFastDrag && core::driveMap().driveType(prefix.at(0)) == core::DriveRemovable
            && freeBytes < NearlyFullFloppyBytes)
            ShowFileIcons = false;
    } catch (const std::exception&) {
        return;
    }

    // Second stage: the rows.
    try {
        if (node.Children() > 0) {
            TreeView1_Expand(TreeView1.Nodes(node.Index()));
            // The expansion may have re-read the node's parent, and with it
            // the node: the list then has nothing left to show.
            if (!node)
                return;
            // Or found it inconsistent and re-read it, which refilled the
            // list: adding the rows again would show every file twice.
            if (listRefills_ != refill)
                return;
        }
        for (ui::Node child = node.Child(); child; child = child.Next()) {
            ui::ListItem row =
                ListView1.ListItems.Add(0, QStringLiteral("a") + QString::number(child.Index()), child.Text(), 0, FolderImage);
            row.setSubItem(3, FolderTypeText);
        }

        const FileRowList files = fileRows(prefix, state.ListPattern, state.ListAttrMask);
        for (const FileRow& file : files.rows) {
            ui::ListItem row = ListView1.ListItems.Add(0, QString(), file.name, 0, file.icon);
            row.setSubItem(1, file.sizeText);
            row.setSubItem(2, file.dateText);
            row.setSubItem(3, file.typeText);
        }

        if (node.Key().isEmpty())
            node.setSelectedImage(ListedFolderImage);
        AllFileSize.setCaption(FolderTotalText(files.totalBytes, int64_t(files.rows.size())));
        ListView1_ColumnClick(ListView1.ColumnHeaders(ListSortColumn));
    } catch (const std::exception&) {
        if (prefix.size() == 3) {
            ui::MsgBox(QStringLiteral("指定されたドライブ [") + prefix + QStringLiteral("] の準備が出来ていません．"));
        } else {
            ui::MsgBox(QStringLiteral("指定されたフォルダ ") + node.Text() + QStringLiteral(" を開くのに失敗しました．")
                           + u'\r' + QStringLiteral("念のために，") + prefix.left(2)
                           + QStringLiteral(" ドライブで情報の更新を行って下さい"),
                       ui::vbCritical);
        }
    }
}

// The status frame of a folder that could not be read, whose list is empty
// (a removable drive without a disk): its path, its drive's free space (none
// when the drive is not ready) and no files, never the folder listed before.
void Form1::describeEmptyListing(const ui::Node& folder)
{
    if (!folder)
        return;
    const QString prefix = NodeFolderPath(folder.FullPath());
    CurrentPath.setCaption(prefix + state.ListPattern);
    const auto space = prefix.isEmpty() ? std::nullopt : core::diskSpace(prefix.at(0));
    DriveVolume.setCaption(DriveVolumeText(space ? space->freeBytes : 0));
    AllFileSize.setCaption(FolderTotalText(0, 0));
}

void Form1::ListView1_ColumnClick(ui::ColumnHeader ColumnHeader)
{
    const int column = ColumnHeader.Index();
    if (column == 2 || column < 1)
        return;
    ListView1.setVisible(false);
    ListSortColumn = column;
    ListView1.setSortKey(column - 1);
    ListView1.setSortOrder(ui::lvwAscending);
    ListView1.setSorted(true);
    // One sort: rows that commands insert later stay where they are put.
    ListView1.setSorted(false);
    ui::DoEvents();

    if (column == 1) {
        try {
            // Folder rows (the rows with a key) go to the top, in the order
            // the sort left them.
            struct FolderRow {
                QString text, key;
            };
            std::vector<FolderRow> folders;
            folders.reserve(50);
            auto& rows = ListView1.ListItems;
            for (int i = 1; i <= rows.Count();) {
                const ui::ListItem row = rows(i);
                if (row.Key().isEmpty()) {
                    ++i;
                    continue;
                }
                folders.push_back({row.Text(), row.Key()});
                rows.Remove(i);
            }
            int position = 1;
            for (const FolderRow& f : folders) {
                const int image = f.text.left(8) == QLatin1String("TRASHQVL") ? TrashFolderImage : FolderImage;
                ui::ListItem row = rows.Add(position++, f.key, f.text, 0, image);
                row.setSubItem(3, FolderTypeText);
            }
        } catch (const std::exception&) {
            ListView1.setVisible(true);
            ui::MsgBox(QStringLiteral("ソート時エラーが発生しました．"), ui::vbCritical);
            return;
        }
    }
    ListView1.setVisible(true);
}

void Form1::Rancher_Click()
{
    ListViewMode = ListViewMode == 3 ? 2 : 3;
    ListView1.setView(ListViewMode == 2 ? ui::lvwList : ui::lvwReport);
}
