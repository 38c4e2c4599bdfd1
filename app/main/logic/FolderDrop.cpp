/*
 * Compares folder paths as lists of components and answers questions about tree nodes by walking
 * their child and parent links. The path tests all rest on one split, so they agree on what counts
 * as the same folder. Nothing here reads the disk or changes a node.
 */
#include "app/main/logic/FolderDrop.h"

#include "app/main/logic/DriveNode.h"
#include "app/shared/logic/TwinTrees.h"

QStringList folderComponents(const QString& path)
{
    QStringList parts = path.split(u'\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty())
        parts.first() = parts.first().toUpper();
    return parts;
}

bool isSameFolder(const QString& a, const QString& b) { return folderComponents(a) == folderComponents(b); }

bool isSameOrBelow(const QString& folder, const QString& path)
{
    const QStringList f = folderComponents(folder);
    const QStringList p = folderComponents(path);
    // An empty folder would otherwise pass the loop untested and contain every path; the size test
    // also keeps p[i] in range.
    if (f.isEmpty() || p.size() < f.size())
        return false;
    for (qsizetype i = 0; i < f.size(); ++i)
        if (f[i] != p[i])
            return false;
    return true;
}

bool liesBelow(const QString& folder, const QString& path)
{
    // The longer path rules out the folder itself: for "C:\a", "C:\a\b" passes with 3 components
    // against 2.
    return isSameOrBelow(folder, path) && folderComponents(path).size() > folderComponents(folder).size();
}

ui::Node childNamed(const ui::Node& node, const QString& text)
{
    for (ui::Node child = node.Child(); child; child = child.Next())
        if (child.Text() == text)
            return child;
    return {};
}

bool isWithinNode(const ui::Node& node, const ui::Node& ancestor)
{
    if (!ancestor)
        return false;
    // By index: the twin trees hold the same node at the same index.
    for (ui::Node n = node; n; n = n.Parent())
        if (n.Index() == ancestor.Index())
            return true;
    return false;
}

bool isParkedNode(const ui::Node& node)
{
    // A node without a parent is a root, so node 1 itself does not count as parked.
    if (!node || !node.Parent())
        return false;
    return node.Root().Key() == RootNodeKey;
}

bool holdsPlaceholder(const ui::Node& node) { return node.Child().Text() == ExpandPlaceholderText; }
