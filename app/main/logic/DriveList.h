#pragma once
// The hidden drive list (Drive1): one entry per mapped drive, in letter
// order, as a drive list box shows it: the lower-case letter and colon,
// then a blank and the volume label in square brackets when there is one
// ("c: [HOME]"). A remote drive's bracket holds what the map gives as its
// label (its network path). A drive that is not ready shows no label (no
// medium to read it from), except a remote drive, whose path is known
// without reaching it. A "\" in a label is shown as "＼", because the tree
// rule that turns a node into a folder path takes the first "\" of the
// node's full path as the start of the folders.
#include "platform/core/DriveLanes.h"
#include "platform/core/DriveMap.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <vector>

QString DriveListEntry(const core::DriveMap& map, QChar letter);
// Every drive's entry, in letter order. Whether a drive is ready is asked
// on its lane, of all drives at once, and waited for at most the not-ready
// time: a drive that does not answer shows as not ready.
QStringList DriveListEntries(const core::DriveMap& map = core::driveMap());

// Waits, running no event, until every answer given has ended or `within`
// has passed since the call (a null answer is none to wait for).
void waitForAll(const std::vector<std::shared_ptr<core::DriveAnswer<bool>>>& answers, std::chrono::milliseconds within);

// Whether the drive's root lists any entry (hidden and system ones
// included); false when the drive is not ready or cannot be read. Decides
// the expand placeholder of a drive node at start-up.
bool DriveRootHasEntries(QChar letter);
