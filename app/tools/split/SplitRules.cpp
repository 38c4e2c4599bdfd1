/*
 * Pure rules for the split window: the disk count, the names of the pieces and which dragged row
 * can be split.
 */
#include "SplitRules.h"

#include "platform/core/ProgramPath.h"

namespace split {

QString diskCountText(int64_t fileSize, int32_t pieceSize)
{
    if (pieceSize <= 0 || fileSize < pieceSize)
        return QStringLiteral("1");
    // The division drops the remainder and the 1 added stands for the last, partly filled disk:
    // 2500 bytes in pieces of 1000 give 2 + 1 = 3.
    return QString::number(fileSize / pieceSize + 1);
}

QString proposedPieceName(const QString& fileName)
{
    const qsizetype dot = fileName.indexOf(u'.');
    return (dot < 0 ? QString() : fileName.left(dot + 1)) + u'1';
}

std::optional<QString> basePathOf(const QString& chosenPath)
{
    const qsizetype slash = chosenPath.lastIndexOf(u'\\');
    // Searching after the last backslash keeps dots in folder names out; without a backslash,
    // slash is -1 and the search starts at 0.
    const qsizetype dot = chosenPath.indexOf(u'.', slash + 1);
    if (dot < 0 || dot == slash + 1)
        return std::nullopt;
    return chosenPath.left(dot);
}

std::optional<SplitSource> splitSourceOf(const DragRecord& drag)
{
    if (drag.source != DragSource::FileList || drag.rows.isEmpty())
        return std::nullopt;
    const DraggedRow& row = drag.rows.front();
    if (row.isFolder || row.name.isEmpty() || drag.folderPath.isEmpty())
        return std::nullopt;
    return SplitSource{drag.folderPath, row.name};
}

}  // namespace split
