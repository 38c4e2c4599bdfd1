#include "app/fileops/trashemptying/TrashRows.h"

#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FileService.h"

namespace trash {

QString TrashRow::path() const { return drive() + u'\\' + FolderName + u'\\' + name; }

QList<TrashRow> readTrashRows(const QStringList& driveEntries)
{
    QList<TrashRow> folders;
    QList<TrashRow> files;
    // Numbers every entry read, listed or not; only their being unique matters.
    int running = 1;
    for (const QString& driveText : driveEntries) {
        // A link or a file under the trash folder's name is no trash:
        // nothing is listed through it.
        if (driveText.size() < 2 || folderKind(driveText.at(0)) != FolderKind::Real)
            continue;
        const QString pattern = folderOf(driveText.at(0)) + QStringLiteral("\\*.*");
        for (const core::FindData& entry : core::listFolder(pattern, core::FindEnumeration::SizeAndTime)) {
            const int number = running++;
            const QString name = QString::fromStdString(entry.name);
            if (name == u"." || name == u"..")
                continue;
            TrashRow row;
            row.name = name;
            row.driveText = driveText;
            row.lastWriteTime = entry.lastWriteTime;
            if (entry.attributes & core::AttrDirectory) {
                row.isFolder = true;
                row.key = QStringLiteral("DIR ") + QString::number(number);
                folders.append(row);
            } else {
                row.size = entry.size;
                files.append(row);
            }
        }
    }
    return folders + files;
}

QString driveChoiceText(const QString& driveText) { return driveText.left(2).toUpper() + QStringLiteral("ドライブの"); }

QString chosenDrive(const QString& choiceText) { return choiceText.contains(u':') ? choiceText.left(2) : QString(); }

bool sameDrive(const QString& driveTextA, const QString& driveTextB)
{
    return driveTextA.left(2).compare(driveTextB.left(2), Qt::CaseInsensitive) == 0;
}

}  // namespace trash
