/*
 * Applies each change of nodes to two node stores in step, so that one index keeps naming the same
 * folder in both. The add methods all end in add(), where the active tree goes first; removals and
 * property changes go by index, the first tree before the second.
 */
#include "app/shared/logic/TwinTrees.h"

// A value other than 2 counts as 1.
TwinTrees::TwinTrees(ui::NodeStore& tree1, ui::NodeStore& tree2, int active)
    : tree1_(tree1), tree2_(tree2), active_(active == 2 ? 2 : 1)
{
}

TwinTrees::Pair TwinTrees::add(const ui::NodeRef& relative, int relationship, const QString& key,
                                   const QString& text, int image)
{
    Pair pair;
    // When the first add throws, the second is not reached and the other tree is untouched.
    if (active_ == 2) {
        pair.node2 = tree2_.Add(relative, relationship, key, text, image);
        pair.node1 = tree1_.Add(relative, relationship, key, text, image);
    } else {
        pair.node1 = tree1_.Add(relative, relationship, key, text, image);
        pair.node2 = tree2_.Add(relative, relationship, key, text, image);
    }
    // Reached only after both adds have returned, so a throwing add leaves the recorded nodes as
    // they were.
    if (added1_)
        *added1_ = pair.node1;
    if (added2_)
        *added2_ = pair.node2;
    return pair;
}

TwinTrees::Pair TwinTrees::addTop(const QString& key, const QString& text, int image)
{
    return add(ui::NodeRef(), ui::tvwLast, key, text, image);
}

TwinTrees::Pair TwinTrees::addChild(int parentIndex, const QString& text, int image, const QString& key)
{
    return add(ui::NodeRef(parentIndex), ui::tvwChild, key, text, image);
}

void TwinTrees::remove(int index)
{
    // By handle: a tree that lacks the index loses nothing and throws nothing.
    tree1_.Remove(tree1_(index));
    tree2_.Remove(tree2_(index));
}

void TwinTrees::removeChildren(const ui::Node& node)
{
    // The child is removed from node's own tree at least, so the loop ends.
    for (ui::Node child = node.Child(); child; child = node.Child())
        remove(child.Index());
}

void TwinTrees::setText(int index, const QString& text)
{
    node1(index).setText(text);
    node2(index).setText(text);
}

void TwinTrees::setImage(int index, int image)
{
    node1(index).setImage(image);
    node2(index).setImage(image);
}

void TwinTrees::sort(int index)
{
    node1(index).setSorted(true);
    node2(index).setSorted(true);
}
