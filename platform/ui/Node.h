#pragma once
// A handle on a node of a tree view. Handles are values: they stay valid
// while the node exists and resolve to "no node" once it has been removed
// (with its parent, by a refresh...), so a window may keep one across
// yields and ask isValid() before it acts. On a handle without a node every
// property reads empty (text "", index 0, no parent) and every change does
// nothing.
#include <QString>
#include <memory>

namespace ui {

struct NodeData;

class Node {
public:
    Node() = default;

    bool isValid() const;
    explicit operator bool() const { return isValid(); }
    bool operator==(const Node& other) const;
    bool operator!=(const Node& other) const { return !(*this == other); }

    // 1-based position in the tree's collection of nodes (order of addition;
    // removing a node closes the gap).
    int Index() const;
    QString Key() const;
    void setKey(const QString& key);   // throws UiError 35602 when another node has it
    QString Text() const;
    void setText(const QString& text);
    QString Tag() const;
    void setTag(const QString& tag);
    int Image() const;
    void setImage(int image);
    int SelectedImage() const;
    void setSelectedImage(int image);
    int ExpandedImage() const;
    void setExpandedImage(int image);

    Node Parent() const;
    // Moves the node with its sub-tree under newParent, as its last child;
    // its index and those of its sub-tree stay. Throws UiError 35614 when
    // newParent is the node itself or lies under it.
    void setParent(const Node& newParent);
    Node Child() const;        // first child in display order
    Node Next() const;         // next sibling
    Node Previous() const;     // previous sibling
    Node FirstSibling() const;
    Node LastSibling() const;
    Node Root() const;         // the top-level node above it (itself at top level)
    int Children() const;      // number of children
    // Texts from the top-level node down, joined by the tree's separator ("\").
    QString FullPath() const;

    // Setting Sorted to true sorts the children by text at once (a one-shot
    // sort: nodes added later are not put in order until it is set again).
    bool Sorted() const;
    void setSorted(bool sorted);
    // Setting Expanded raises the tree's Expand or Collapse event, as a
    // click on the node's button does.
    bool Expanded() const;
    void setExpanded(bool expanded);
    bool Selected() const;
    void setSelected(bool selected);
    // Expands the node's ancestors and scrolls it into view; true when it
    // had to do either.
    bool EnsureVisible();

    NodeData* data() const;

private:
    friend class NodeStore;
    explicit Node(const std::shared_ptr<NodeData>& d) : d_(d) {}
    std::weak_ptr<NodeData> d_;
};

}  // namespace ui
