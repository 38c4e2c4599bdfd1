/*
 * Reads the trash folders from disk into rows for a list, and converts between drive texts and
 * combo box choices. Reading and keying are separate steps: readDriveTrash handles one drive and
 * leaves the keys empty, then trashListRows merges the drives' results and numbers the folders
 * across all of them. The text helpers rely on a drive text beginning with its letter and colon.
 */
#include "app/fileops/trashemptying/TrashRows.h"

#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/DriveLanes.h"
#include "platform/core/FileService.h"

namespace trash {

QString TrashRow::path() const { return drive() + u'\\' + FolderName + u'\\' + name; }

QList<TrashRow> readDriveTrash(const QString& driveText, core::LaneQuery* asker)
{
    // A link or a file under the trash folder's name is no trash: nothing
    // is listed through it.
    const bool real = driveText.size() >= 2 && folderKind(driveText.at(0)) == FolderKind::Real;
    // The drive has answered: however long its listing takes, it is slow,
    // not unready.
    if (asker)
        asker->notePartAnswer();
    QList<TrashRow> rows;
    // Asked only after the folder lookup, which may have been slow: once the asker has given up,
    // the listing is not begun.
    if (!real || (asker && asker->abandoned()))
        return rows;
    const QString pattern = folderOf(driveText.at(0)) + QStringLiteral("\\*.*");
    for (const core::FindData& entry : core::listFolder(pattern, core::FindEnumeration::SizeAndTime)) {
        const QString name = QString::fromStdString(entry.name);
        if (name == u"." || name == u"..")
            continue;
        TrashRow row;
        row.name = name;
        row.driveText = driveText;
        row.lastWriteTime = entry.lastWriteTime;
        row.isFolder = (entry.attributes & core::AttrDirectory) != 0;
        if (!row.isFolder)
            row.size = entry.size;
        rows.append(row);
    }
    return rows;
}

QList<TrashRow> trashListRows(const QList<QList<TrashRow>>& drives)
{
    QList<TrashRow> folders;
    QList<TrashRow> files;
    // Numbers the folders; only their being unique matters.
    int running = 1;
    for (const QList<TrashRow>& rows : drives) {
        for (TrashRow row : rows) {
            if (!row.isFolder) {
                files.append(row);
                continue;
            }
            // The key also marks a folder: TrashForm::rows() tells folders from files by it alone,
            // so files must keep theirs empty.
            row.key = QStringLiteral("DIR ") + QString::number(running++);
            folders.append(row);
        }
    }
    return folders + files;
}

QList<TrashRow> readTrashRows(const QStringList& driveEntries)
{
    QList<QList<TrashRow>> drives;
    for (const QString& driveText : driveEntries)
        drives.append(readDriveTrash(driveText));
    return trashListRows(drives);
}

QString driveChoiceText(const QString& driveText) { return driveText.left(2).toUpper() + QStringLiteral("ドライブの"); }

// "C:ドライブの" gives "C:"; AllDrivesItem has no colon and gives an empty text, which emptyingOrder
// takes as every drive.
QString chosenDrive(const QString& choiceText) { return choiceText.contains(u':') ? choiceText.left(2) : QString(); }

bool sameDrive(const QString& driveTextA, const QString& driveTextB)
{
    // "c: [HOME]" matches "C:", as only two characters count; two empty texts match too.
    return driveTextA.left(2).compare(driveTextB.left(2), Qt::CaseInsensitive) == 0;
}

}  // namespace trash
