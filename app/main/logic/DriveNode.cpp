/*
 * Builds the drive nodes of a folder tree and finds them again once the tree exists. DriveNodes
 * takes one list entry at a time, asks the map for its drive type and derives key, text and image
 * from the two; driveNodeOf and driveNodeAbove then work on the finished tree and rely on the "dd"
 * keys and on the root having index 1.
 */
#include "app/main/logic/DriveNode.h"

#include "app/main/logic/DriveList.h"

QString DriveNodeText(const QString& entry, int driveType)
{
    // "c: [HOME]" splits into head "c:" with a label; "a:" has just two characters, so none.
    const QString head = entry.left(2);
    const bool hasLabel = entry.size() > 2;
    switch (driveType) {
    case core::DriveRemovable:
        return head + QStringLiteral("［RemovalDisk］");
    case core::DriveRemote:
        return head + QStringLiteral("［Remote］");
    case core::DriveCdRom:
        return hasLabel ? entry : head + QStringLiteral("［CD-ROM]");
    case core::DriveNoRootDir:
    case core::DriveFixed:
        return hasLabel ? entry : head + QStringLiteral("［HardDisk]  ");
    default:
        return hasLabel ? entry : head + QStringLiteral("? ? 不明 ? ?]");
    }
}

int DriveNodeImage(int driveType)
{
    switch (driveType) {
    case core::DriveRemovable: return 3;
    case core::DriveRemote: return 18;
    case core::DriveCdRom: return 11;
    case core::DriveNoRootDir:
    case core::DriveFixed: return 17;
    default: return 19;
    }
}

QString DriveNodeKey(int position)
{
    return QStringLiteral("dd") + QString::number(position);
}

std::vector<DriveNodeInfo> DriveNodes(const core::DriveMap& map)
{
    std::vector<DriveNodeInfo> nodes;
    const QStringList entries = DriveListEntries(map);
    for (int i = 0; i < entries.size(); ++i) {
        DriveNodeInfo node;
        node.entry = entries[i];
        node.letter = entries[i].at(0).toUpper();
        node.driveType = map.driveType(node.letter);
        // The first drive (i = 0) gets "dd2", since "dd1" is the root's key.
        node.key = DriveNodeKey(i + 2);
        node.text = DriveNodeText(node.entry, node.driveType);
        node.image = DriveNodeImage(node.driveType);
        nodes.push_back(node);
    }
    return nodes;
}

ui::Node driveNodeOf(const ui::NodeStore& nodes, QChar letter)
{
    const auto isDriveNode = [letter](const ui::Node& n) {
        const QString text = n.Text();
        return n.Key().startsWith(u"dd") && text.size() >= 2 && text.at(1) == u':'
               && text.at(0).toUpper() == letter.toUpper();
    };
    // The top level only: every drive node is there, and a tree holds far
    // more folders than drives.
    ui::Node found;
    // The walk goes on past a match, because a later sibling may hold a lower index.
    for (ui::Node n = nodes(1).Root().FirstSibling(); n; n = n.Next())
        if (isDriveNode(n) && (!found || n.Index() < found.Index()))
            found = n;
    return found;
}

ui::Node driveNodeAbove(ui::Node node)
{
    while (node && node.Parent())
        node = node.Parent();
    // Whatever hangs under the root climbs to index 1 and so has no drive.
    return node && node.Index() != 1 ? node : ui::Node();
}
