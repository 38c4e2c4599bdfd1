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
#include "platform/core/DriveMap.h"

#include <QChar>
#include <QString>
#include <QStringList>

QString DriveListEntry(const core::DriveMap& map, QChar letter);
QStringList DriveListEntries(const core::DriveMap& map = core::driveMap());

// Whether the drive's root lists any entry (hidden and system ones
// included); false when the drive is not ready or cannot be read. Decides
// the expand placeholder of a drive node at start-up.
bool DriveRootHasEntries(QChar letter);
