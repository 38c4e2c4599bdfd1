#pragma once
// A folder node's reading (ReadSubFoldersProbed) made on its drive's lane
// while the window waits for it (ui::waitForDrive under the caller's
// rules), so that a drive that stops answering never holds the window: a
// click on a node, a refresh, a re-read after an operation.
#include "app/main/logic/SubFolderNames.h"

#include "platform/ui/DriveWait.h"

#include <QString>
#include <optional>

struct SubFolderAnswer {
    ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
    // Only when the drive answered; none then when the folder cannot be
    // enumerated.
    std::optional<SubFolderReading> reading;
};

// folderPrefix ends in "\" and begins with its drive letter.
SubFolderAnswer ReadSubFoldersOnLane(const QString& folderPrefix, const ui::DriveWaitRules& rules);
