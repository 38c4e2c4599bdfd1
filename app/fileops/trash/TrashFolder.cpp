#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/ProgramPath.h"

#include <QStringList>

namespace trash {

QString folderOf(QChar driveLetter) { return QString(driveLetter) + QStringLiteral(":\\") + FolderName; }

bool isFolderName(const QString& name) { return name == FolderName; }

bool isInside(const QString& programPath)
{
    const auto normal = core::normalizePath(programPath);
    if (!normal)
        return false;
    // "X:\TRASHQVL" or "X:\TRASHQVL\...": the first component below the root.
    const QStringList parts = normal->split(u'\\');
    return parts.size() >= 2 && parts[1] == FolderName;
}

bool showsTrashImage(const QString& name) { return name.left(8) == FolderName; }

}  // namespace trash
