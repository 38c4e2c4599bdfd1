#pragma once
// The top-level nodes of both folder trees: the root node, then one node
// per entry of the drive list, its text and image chosen by drive type.
#include "platform/core/DriveMap.h"
#include "platform/ui/NodeStore.h"

#include <QChar>
#include <QString>
#include <vector>

inline const QString RootNodeKey = QStringLiteral("dd1");
inline const QString RootNodeText = QStringLiteral("--ＴＡＶＯファイル管理--");
inline constexpr int RootNodeImage = 21;

// A drive list entry ("c: [HOME]", "a:") and its drive type -> node text.
// Removable and remote drives show a type tag instead of their label, so
// no drive node text holds a "\". The tags keep their mixed brackets.
QString DriveNodeText(const QString& entry, int driveType);
int DriveNodeImage(int driveType);
// "dd" followed by the node's position (2 for the first drive).
QString DriveNodeKey(int position);

struct DriveNodeInfo {
    QChar letter;        // upper case
    int driveType = core::DriveFixed;
    QString entry;       // the drive list's entry
    QString key;
    QString text;
    int image = 0;
};
// One entry per drive list entry, in list order (drive i is node i + 1).
std::vector<DriveNodeInfo> DriveNodes(const core::DriveMap& map = core::driveMap());

// The drive node of a letter (either case): the top-level node keyed "dd..."
// whose text begins with the letter and a colon, the first by index when
// there are more (the display order may differ); no node when none is.
ui::Node driveNodeOf(const ui::NodeStore& nodes, QChar letter);

// The drive node that node lies under (or node itself when it is one); no
// node for the root node and for no node.
ui::Node driveNodeAbove(ui::Node node);
