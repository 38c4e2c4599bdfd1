#include "app/main/logic/DriveList.h"

#include "platform/core/FileService.h"

#include <algorithm>

QString DriveListEntry(const core::DriveMap& map, QChar letter)
{
    QString entry = QString(letter.toLower()) + u':';
    const auto drive = map.find(letter);
    if (!drive)
        return entry;
    const bool labelKnown = drive->type == core::DriveRemote || map.isReady(letter);
    if (labelKnown && !drive->label.isEmpty()) {
        QString label = drive->label;
        label.replace(u'\\', QChar(0xFF3C));
        entry += QStringLiteral(" [") + label + u']';
    }
    return entry;
}

QStringList DriveListEntries(const core::DriveMap& map)
{
    std::vector<QChar> letters;
    for (const core::Drive& drive : map.drives())
        letters.push_back(drive.letter.toUpper());
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    QStringList entries;
    for (QChar letter : letters)
        entries.append(DriveListEntry(map, letter));
    return entries;
}

bool DriveRootHasEntries(QChar letter)
{
    // Read only up to the first entry: a root of many files costs no more
    // than an empty one.
    return core::folderHasEntries(QString(letter) + QStringLiteral(":\\"));
}
