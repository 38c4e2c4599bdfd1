#pragma once
// The two folder trees hold the same nodes at the same indexes, so an index
// names the same folder in either tree. Every change goes to both: a node
// is added to the active tree (the one whose event is handled) and right
// after to the other, with the same arguments, so both adds get the same
// index; removals go by index, TreeView1 first; texts, images and sorting
// are set on both. No widgets here: the trees' node stores suffice.
#include "platform/ui/Node.h"
#include "platform/ui/NodeStore.h"

#include <QString>

// The child that marks a folder whose sub-folders have not been read yet.
inline const QString ExpandPlaceholderText = QStringLiteral("...");
inline constexpr int ExpandPlaceholderImage = 1;

class TwinTrees {
public:
    // active: 1 or 2, the tree that gets each add first.
    TwinTrees(ui::NodeStore& tree1, ui::NodeStore& tree2, int active = 1);

    // Every add stores the new nodes here (TreeView1's, TreeView2's), as
    // the window's Nodd and Nodd2.
    void recordAddsIn(ui::Node& added1, ui::Node& added2)
    {
        added1_ = &added1;
        added2_ = &added2;
    }

    struct Pair {
        ui::Node node1, node2;
    };
    // Nodes.Add on both trees with the same arguments (a relative by index
    // or key names the same node in both). Throws UiError as Nodes.Add does.
    Pair add(const ui::NodeRef& relative, int relationship, const QString& key, const QString& text, int image);
    // A top-level node, after the others.
    Pair addTop(const QString& key, const QString& text, int image);
    // A last child of the node at parentIndex. Throws UiError 35601 when
    // either tree has no such node.
    Pair addChild(int parentIndex, const QString& text, int image, const QString& key = QString());
    Pair addPlaceholder(int parentIndex) { return addChild(parentIndex, ExpandPlaceholderText, ExpandPlaceholderImage); }

    // The node at index with its sub-tree, from TreeView1, then TreeView2.
    void remove(int index);
    // Every child of node (of either tree), first child after first child,
    // from both trees.
    void removeChildren(const ui::Node& node);

    void setText(int index, const QString& text);
    void setImage(int index, int image);
    // Sorts the node's children in both trees.
    void sort(int index);

    ui::Node node1(int index) const { return tree1_(index); }
    ui::Node node2(int index) const { return tree2_(index); }
    // The active tree's node at index, and the other tree's.
    ui::Node active(int index) const { return active_ == 2 ? node2(index) : node1(index); }
    int count1() const { return tree1_.Count(); }
    // Whether node belongs to TreeView1's store.
    bool inTree1(const ui::Node& node) const { return node && node.data()->store == &tree1_; }

private:
    ui::NodeStore& tree1_;
    ui::NodeStore& tree2_;
    int active_;
    ui::Node* added1_ = nullptr;
    ui::Node* added2_ = nullptr;
};
