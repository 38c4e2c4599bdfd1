/*
 * Turns a drag record into the items a drop works through, and decides beforehand whether target
 * and source are fit for it. DropItems picks the path rule by the drag's source, using
 * FoundFilePath for search rows and TrashEntryPath for trash rows, and filters row names through
 * IsPlainEntryName. The functions keep no state between calls.
 */
#include "app/main/logic/DropItems.h"

#include "app/fileops/trash/TrashFolder.h"
#include "app/main/logic/DriveNode.h"
#include "app/main/logic/FolderDrop.h"
#include "app/shared/logic/NodeFolderPath.h"

namespace {

bool beginsWithDrive(const QString& text)
{
    // The limit of 128 keeps out letters such as a full-width "Ｃ", which isLetter accepts.
    return text.size() >= 2 && text.at(0).isLetter() && text.at(0).unicode() < 128 && text.at(1) == u':';
}

}  // namespace

std::optional<QString> DropFolderPrefix(const ui::Node& node)
{
    if (!node || node.Key() == RootNodeKey || isParkedNode(node))
        return std::nullopt;
    const QString prefix = NodeFolderPath(node.FullPath());
    // "c:\work\" passes; a bare "c:" fails on its length, which must be tested before at(2) is
    // read.
    if (prefix.size() < 3 || !beginsWithDrive(prefix) || prefix.at(2) != u'\\')
        return std::nullopt;
    return prefix;
}

QString FoundFilePath(const QString& folder, const QString& name)
{
    // "C:" and "a.txt" give "C:\a.txt"; a folder already ending in "\" gets no second one.
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

std::optional<QString> TrashEntryPath(const QString& driveText, const QString& name)
{
    if (!beginsWithDrive(driveText))
        return std::nullopt;
    return trash::folderOf(driveText.at(0)) + u'\\' + name;
}

bool IsPlainEntryName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    // A separator would let a name like "..\x" climb out of the target once it is joined to the
    // prefix.
    for (const QChar c : name)
        if (c == u'\\' || c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QList<DropItem> DropItems(const DragRecord& record, const QString& targetPrefix)
{
    QList<DropItem> items;
    if (record.fromTree()) {
        DropItem item;
        item.kind = DropItemKind::Folder;
        item.name = record.folderName;
        item.node = record.node;
        item.targetPath = targetPrefix + record.folderName;
        items.append(item);
        return items;
    }
    for (const DraggedRow& row : record.rows) {
        // Skipped rows leave no gap or notice, so an item's position need not match its row's.
        if (!IsPlainEntryName(row.name))
            continue;
        DropItem item;
        item.name = row.name;
        item.targetPath = targetPrefix + row.name;
        switch (record.source) {
        case DragSource::FileList:
            item.kind = row.isFolder ? DropItemKind::Folder : DropItemKind::File;
            item.node = row.node;
            if (!row.isFolder)
                item.sourcePath = record.folderPath + row.name;
            break;
        case DragSource::Search:
            item.kind = DropItemKind::FoundFile;
            item.sourcePath = FoundFilePath(row.folder, row.name);
            break;
        case DragSource::Trash: {
            const auto path = TrashEntryPath(row.folder, row.name);
            // Inside the switch, continue goes on to the next row, so no half-filled item is
            // appended.
            if (!path)
                continue;
            item.kind = DropItemKind::TrashEntry;
            item.sourcePath = *path;
            item.driveText = row.folder;
            break;
        }
        default:
            continue;
        }
        items.append(item);
    }
    return items;
}

TreeSourceCheck CheckTreeSource(const DragRecord& record, const ui::Node& dropNode)
{
    const ui::Node& dragged = record.node;
    if (!dragged)
        return TreeSourceCheck::Gone;
    // Folder nodes are told from drive nodes and the root by their empty key.
    if (!dragged.Key().isEmpty())
        return TreeSourceCheck::DriveNode;
    // The name noted in the record is compared with the node's present text, so a folder renamed
    // since then counts as gone.
    if (dragged.Text() != record.folderName || isParkedNode(dragged))
        return TreeSourceCheck::Gone;
    if (FolderRowAlreadyThere(dragged, dropNode))
        return TreeSourceCheck::AlreadyThere;
    return TreeSourceCheck::Go;
}

bool FolderRowAlreadyThere(const ui::Node& rowNode, const ui::Node& dropNode)
{
    const ui::Node parent = rowNode.Parent();
    // A missing parent or drop node gives false, not a match.
    return parent && dropNode && parent.Index() == dropNode.Index();
}

QString DropProgressCaption(bool moving, const QString& target)
{
    return (moving ? QStringLiteral("移動中 ( ->") : QStringLiteral("コピー中 ( ->")) + target + u')';
}
