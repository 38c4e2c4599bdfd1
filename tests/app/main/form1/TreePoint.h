#pragma once
// Where a node's row lies in its tree, in the tree's event coordinates.
#include "platform/ui/Node.h"
#include "platform/ui/TreeModel.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"

#include <QPoint>
#include <QTreeView>

// The middle of the node's text.
inline QPoint treePointOf(const ui::TreeView& tree, const ui::Node& node)
{
    QTreeView* view = tree.view();
    const QRect r = view->visualRect(tree.model()->indexOf(node.data()));
    return ui::toTwips(view->viewport()->mapTo(view, r.center()));
}
