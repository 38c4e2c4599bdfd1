#include "app/main/logic/SubFolderLaneRead.h"

#include "platform/core/DriveLanes.h"

#include <functional>

SubFolderAnswer ReadSubFoldersOnLane(const QString& folderPrefix, const ui::DriveWaitRules& rules)
{
    using Answer = core::DriveAnswer<std::optional<SubFolderReading>>;
    // The names are the first answer: a drive that lists its folders but
    // probes them slowly is slow, not unready.
    auto answer = core::askDrive<std::optional<SubFolderReading>>(
        folderPrefix.at(0), std::function<std::optional<SubFolderReading>(Answer&)>([folderPrefix](Answer& self) {
            return ReadSubFoldersProbed(
                folderPrefix, [&self] { self.notePartAnswer(); }, [&self] { return self.abandoned(); });
        }));
    SubFolderAnswer read;
    read.end = ui::waitForDrive(*answer, rules);
    if (read.end == ui::DriveWaitEnd::Answered && answer->value())
        read.reading = *answer->value();
    return read;
}
