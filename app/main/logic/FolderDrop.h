#pragma once
// Rules beneath the folder drop: where a dropped folder may go, and which
// nodes of the twin trees stand for folders at all.
//
// Folder paths are compared component by component: the drive letter
// without regard to case, names exactly (the file system's names are
// case-sensitive). A trailing "\" and doubled separators do not count, so
// "C:\a" and "c:\a\" are the same folder, and "C:\ab" does not lie in "C:\a".
#include "platform/ui/Node.h"

#include <QString>
#include <QStringList>

// "c:\a\b\" -> {"C:", "a", "b"}; empty parts are dropped.
QStringList folderComponents(const QString& path);
bool isSameFolder(const QString& a, const QString& b);
// path lies below folder (not folder itself).
bool liesBelow(const QString& folder, const QString& path);
// path is folder itself or lies below it.
bool isSameOrBelow(const QString& folder, const QString& path);

// The first child of node whose text is exactly text; no node when none.
ui::Node childNamed(const ui::Node& node, const QString& text);
// node is ancestor itself or lies in its sub-tree (either tree: by index).
bool isWithinNode(const ui::Node& node, const ui::Node& ancestor);
// A node parked under the root node (node 1) until the drop ends: it
// stands for no folder, and its full path ("--...\NAME") is no path.
bool isParkedNode(const ui::Node& node);
// The first child is the expand placeholder: the sub-folders are unread.
bool holdsPlaceholder(const ui::Node& node);
