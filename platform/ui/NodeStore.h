#pragma once
// The nodes of one tree view (its Nodes collection): a forest whose nodes
// are also numbered 1..Count in the order they were added. Removing a node
// removes its sub-tree and closes the gap in the numbering. Lookups by index
// and key are O(1); indexes are renumbered lazily after a removal.
// No widgets here: the tree view observes the store.
#include "Node.h"

#include <QHash>
#include <QString>
#include <memory>
#include <variant>
#include <vector>

namespace ui {

enum TreeRelationship : int { tvwFirst = 0, tvwLast = 1, tvwNext = 2, tvwPrevious = 3, tvwChild = 4 };

struct NodeData {
    class NodeStore* store = nullptr;
    NodeData* parent = nullptr;
    std::vector<NodeData*> children;   // display order
    int row = 0;                       // position among its siblings
    int pos = 0;                       // position in the collection (index - 1) when not stale
    QString text, key, tag;
    int image = 0, selectedImage = 0, expandedImage = 0;
    bool sorted = false, expanded = false;
};

// A node named by index, key or handle; empty for "none".
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(int index) : v_(index) {}
    NodeRef(const QString& key) : v_(key) {}
    NodeRef(const char* key) : v_(QString::fromUtf8(key)) {}
    NodeRef(const Node& node) : v_(node) {}
    bool isNone() const { return std::holds_alternative<std::monostate>(v_); }
    const std::variant<std::monostate, int, QString, Node>& value() const { return v_; }

private:
    std::variant<std::monostate, int, QString, Node> v_;
};

// Changes of structure, reported to the tree's model.
class NodeStoreObserver {
public:
    virtual ~NodeStoreObserver() = default;
    virtual void aboutToInsert(NodeData* parent, int row) = 0;
    virtual void inserted() = 0;
    virtual void aboutToRemove(NodeData* parent, int row) = 0;
    virtual void removed() = 0;
    virtual void aboutToMove(NodeData* from, int fromRow, NodeData* to, int toRow) = 0;
    virtual void moved() = 0;
    virtual void aboutToReorder(NodeData* parent) = 0;
    // newRowOfOld[i] is the new row of the child that was at row i.
    virtual void reordered(NodeData* parent, const std::vector<int>& newRowOfOld) = 0;
    virtual void changed(NodeData* node) = 0;
    virtual void aboutToReset() = 0;
    virtual void reset() = 0;
};

// What a node needs of the control that shows it.
class NodeHost {
public:
    virtual ~NodeHost() = default;
    virtual void touchHost() const = 0;
    virtual void setNodeExpanded(NodeData* node, bool expanded) = 0;
    virtual bool isNodeSelected(const NodeData* node) const = 0;
    virtual void setNodeSelected(NodeData* node, bool selected) = 0;
    virtual bool ensureNodeVisible(NodeData* node) = 0;
};

class NodeStore {
public:
    NodeStore() = default;
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;
    ~NodeStore();

    // Nodes.Add: relative none adds a top-level node. Throws UiError 35601
    // when the relative names no node, 35602 when the key is taken.
    Node Add(const NodeRef& relative = NodeRef(), int relationship = tvwLast, const QString& key = QString(),
             const QString& text = QString(), int image = 0, int selectedImage = 0);
    // Nodes(i), Nodes("key"): no node when none matches.
    Node operator()(int index) const;
    Node operator()(const QString& key) const;
    Node operator()(const char* key) const { return (*this)(QString::fromUtf8(key)); }
    Node Item(int index) const { return (*this)(index); }
    Node Item(const QString& key) const { return (*this)(key); }
    int Count() const;
    // Removes a node with its sub-tree. A handle whose node is gone removes
    // nothing; an index or key that names no node throws UiError 35601.
    void Remove(const NodeRef& node);
    void Clear();

    QString PathSeparator() const { return separator_; }
    void setPathSeparator(const QString& separator) { separator_ = separator; }
    // Sorts the top-level nodes by text (the tree's own Sorted property).
    void sortRoots();

    // The runtime's side.
    const std::vector<NodeData*>& roots() const { return roots_; }
    NodeData* dataAt(int index) const;
    int indexOf(const NodeData* node) const;
    Node handle(NodeData* node) const;
    void setObserver(NodeStoreObserver* observer) { observer_ = observer; }
    void setHost(NodeHost* host) { host_ = host; }
    NodeHost* host() const { return host_; }
    void notifyChanged(NodeData* node);
    void setKey(NodeData* node, const QString& key);
    void sortChildren(NodeData* parent);
    void reparent(NodeData* node, NodeData* newParent);

private:
    NodeData* resolve(const NodeRef& ref, bool* wasGoneHandle = nullptr) const;
    void ensurePositions() const;
    std::vector<NodeData*>& siblingsOf(NodeData* parent) { return parent ? parent->children : roots_; }
    void touch() const
    {
        if (host_)
            host_->touchHost();
    }

    std::vector<std::shared_ptr<NodeData>> order_;
    std::vector<NodeData*> roots_;
    QHash<QString, NodeData*> keys_;   // folded key
    mutable size_t staleFrom_ = 0;     // positions from here on need renumbering
    NodeStoreObserver* observer_ = nullptr;
    NodeHost* host_ = nullptr;
    QString separator_ = QStringLiteral("\\");
};

}  // namespace ui
