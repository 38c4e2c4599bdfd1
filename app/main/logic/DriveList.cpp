#include "app/main/logic/DriveList.h"

#include "platform/core/FileService.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QString entryOf(const core::DriveMap& map, QChar letter, bool ready)
{
    QString entry = QString(letter.toLower()) + u':';
    const auto drive = map.find(letter);
    if (!drive)
        return entry;
    const bool labelKnown = drive->type == core::DriveRemote || ready;
    if (labelKnown && !drive->label.isEmpty()) {
        QString label = drive->label;
        label.replace(u'\\', QChar(0xFF3C));
        entry += QStringLiteral(" [") + label + u']';
    }
    return entry;
}

}  // namespace

QString DriveListEntry(const core::DriveMap& map, QChar letter) { return entryOf(map, letter, map.isReady(letter)); }

QStringList DriveListEntries(const core::DriveMap& map)
{
    std::vector<QChar> letters;
    for (const core::Drive& drive : map.drives())
        letters.push_back(drive.letter.toUpper());
    std::sort(letters.begin(), letters.end());
    letters.erase(std::unique(letters.begin(), letters.end()), letters.end());
    // Whether each drive is ready, asked of every drive at once on its lane
    // (a network drive's label is known without it): a drive that does not
    // answer within the not-ready time shows as not ready and holds no more.
    const auto shared = std::make_shared<const core::DriveMap>(map);
    std::vector<std::shared_ptr<core::DriveAnswer<bool>>> ready;
    for (QChar letter : letters) {
        if (map.driveType(letter) == core::DriveRemote)
            ready.push_back(nullptr);
        else
            ready.push_back(core::askDrive<bool>(
                letter, std::function<bool()>([shared, letter] { return shared->isReady(letter); })));
    }
    waitForAll(ready, core::notReadyAfter());
    QStringList entries;
    for (size_t i = 0; i < letters.size(); ++i)
        entries.append(entryOf(map, letters[i], ready[i] && ready[i]->ended() && ready[i]->value().value_or(false)));
    return entries;
}

void waitForAll(const std::vector<std::shared_ptr<core::DriveAnswer<bool>>>& answers, std::chrono::milliseconds within)
{
    const auto until = std::chrono::steady_clock::now() + within;
    for (const auto& answer : answers) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (answer && left.count() > 0)
            answer->waitFor(left);
    }
}

bool DriveRootHasEntries(QChar letter)
{
    // Read only up to the first entry: a root of many files costs no more
    // than an empty one.
    return core::folderHasEntries(QString(letter) + QStringLiteral(":\\"));
}
