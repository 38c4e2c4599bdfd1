#pragma once
// The walk that opens a warp path in a folder tree: the path's components,
// the drive node, then one child per level, each node read (expanded)
// before its children are searched. Every comparison is exact, so a folder
// renamed only in letter case is not found.
#include "platform/ui/NodeStore.h"

#include <QString>
#include <QStringList>
#include <functional>

class PathWalk {
public:
    // A tree's expand handler: reads a node's sub-folders into both trees.
    using Expand = std::function<void(ui::Node)>;

    // The components of a folder path without its trailing "\": "C:" gives
    // one, "C:\a\b" three. Empty components stay (they match no node).
    static QStringList splitPath(const QString& folderPath);

    // The drive node of the drive's letter (driveNodeOf) when its text
    // begins with the drive exactly, letter case counting; no node else.
    static ui::Node driveNode(const ui::NodeStore& nodes, const QString& drive);

    // The node of the last component, or no node when the drive or a level
    // is missing. The drive node is expanded when there are further levels
    // and it has children; each matched node but the last likewise, so a
    // matched node without children makes the next level fail. Children
    // read on the way stay read. A node removed by an expansion ends the
    // walk as a missing level.
    static ui::Node walk(const ui::NodeStore& nodes, const QStringList& components, const Expand& expand);
};
