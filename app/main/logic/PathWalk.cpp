/*
 * Finds a folder's node by following the path's components down the tree. The first component
 * picks the drive node; the walk then searches each level's siblings for the next one, calling the
 * expand handler beforehand so that the children are there to be searched.
 */
#include "app/main/logic/PathWalk.h"

#include "app/main/logic/DriveNode.h"

QStringList PathWalk::splitPath(const QString& folderPath) { return folderPath.split(u'\\'); }

ui::Node PathWalk::driveNode(const ui::NodeStore& nodes, const QString& drive)
{
    // The drive letter too is compared exactly, as every level of the walk is.
    const ui::Node node = drive.isEmpty() ? ui::Node() : driveNodeOf(nodes, drive.at(0));
    // Only two characters of the node's text are compared, so a longer first component such as
    // "C:x" never matches.
    return node && node.Text().left(2) == drive ? node : ui::Node();
}

ui::Node PathWalk::walk(const ui::NodeStore& nodes, const QStringList& components, const Expand& expand)
{
    if (components.isEmpty())
        return {};
    ui::Node node = driveNode(nodes, components.first());
    if (!node)
        return {};
    const qsizetype levels = components.size();
    if (levels > 1 && node.Children() > 0)
        expand(node);
    for (qsizetype i = 1; i < levels; ++i) {
        if (!node)
            return {};
        ui::Node child = node.Child();
        while (child && child.Text() != components[i])
            child = child.Next();
        if (!child)
            return {};
        node = child;
        if (i < levels - 1 && node.Children() > 0)
            expand(node);
    }
    return node;
}
