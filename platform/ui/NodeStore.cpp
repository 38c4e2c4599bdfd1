/*
 * Keeps a forest of nodes in several linked structures: order_ owns the nodes and gives them their
 * index, roots_ and the children vectors hold raw pointers in display order, and keys_ finds nodes
 * by folded key. Callers name a node by index, key or handle; resolve turns that into node data,
 * and a change is then made between the observer's before and after calls. A node's row is brought
 * up to date with the change itself, while its position in order_ may go stale after a removal
 * until ensurePositions runs.
 */
#include "NodeStore.h"

#include "TextOrder.h"
#include "UiError.h"

#include <algorithm>
#include <numeric>

namespace ui {

namespace {

// Rows before from must already be right; from equal to the size does nothing, as after erasing
// the last sibling.
void renumber(std::vector<NodeData*>& siblings, size_t from)
{
    for (size_t i = from; i < siblings.size(); ++i)
        siblings[i]->row = int(i);
}

void collectSubtree(NodeData* node, std::vector<NodeData*>& out)
{
    out.push_back(node);
    for (NodeData* c : node->children)
        collectSubtree(c, out);
}

}  // namespace

NodeStore::~NodeStore() = default;

// Gives nullptr for an empty reference, an unknown index or key, and a node of another store. Only
// a handle with no data behind it sets wasGoneHandle, which is how Remove tells a harmless repeat
// from an error.
NodeData* NodeStore::resolve(const NodeRef& ref, bool* wasGoneHandle) const
{
    if (wasGoneHandle)
        *wasGoneHandle = false;
    const auto& v = ref.value();
    if (const int* index = std::get_if<int>(&v))
        return dataAt(*index);
    if (const QString* key = std::get_if<QString>(&v))
        return keys_.value(foldKey(*key), nullptr);
    if (const Node* node = std::get_if<Node>(&v)) {
        NodeData* d = node->data();
        if (d && d->store != this)
            return nullptr;
        if (!d && wasGoneHandle)
            *wasGoneHandle = true;
        return d;
    }
    return nullptr;
}

Node NodeStore::Add(const NodeRef& relative, int relationship, const QString& key, const QString& text, int image,
                    int selectedImage)
{
    touch();
    NodeData* rel = nullptr;
    if (!relative.isNone()) {
        rel = resolve(relative);
        if (!rel)
            throw UiError(35601, "Element not found (relative node)");
    }
    // Both checks throw before the collection changes or the observer hears of it, so a failed Add
    // inserts nothing.
    if (!key.isEmpty() && keys_.contains(foldKey(key)))
        throw UiError(35602, "Key is not unique in collection: " + key.toStdString());

    NodeData* parent = nullptr;
    size_t row = 0;
    if (!rel) {
        parent = nullptr;
        // Without a relative only tvwFirst matters; the other relationships, tvwChild included,
        // append to the top level.
        row = relationship == tvwFirst ? 0 : roots_.size();
    } else if (relationship == tvwChild) {
        parent = rel;
        row = rel->children.size();
    } else {
        parent = rel->parent;
        const auto& sib = siblingsOf(parent);
        // With the relative at row 2, tvwNext inserts at 3, while tvwPrevious inserts at 2 and
        // pushes the relative to 3.
        switch (relationship) {
        case tvwFirst: row = 0; break;
        case tvwNext: row = size_t(rel->row) + 1; break;
        case tvwPrevious: row = size_t(rel->row); break;
        default: row = sib.size(); break;
        }
    }

    auto d = std::make_shared<NodeData>();
    d->store = this;
    d->parent = parent;
    d->text = text;
    d->key = key;
    d->image = image;
    d->selectedImage = selectedImage;
    d->pos = int(order_.size());

    if (observer_)
        observer_->aboutToInsert(parent, int(row));
    order_.push_back(d);
    if (!key.isEmpty())
        keys_.insert(foldKey(key), d.get());
    auto& sib = siblingsOf(parent);
    sib.insert(sib.begin() + long(row), d.get());
    renumber(sib, row);
    if (observer_)
        observer_->inserted();
    return Node(d);
}

Node NodeStore::operator()(int index) const
{
    touch();
    if (index < 1 || size_t(index) > order_.size())
        return {};
    return Node(order_[size_t(index) - 1]);
}

Node NodeStore::operator()(const QString& key) const
{
    touch();
    NodeData* d = keys_.value(foldKey(key), nullptr);
    return d ? handle(d) : Node();
}

int NodeStore::Count() const
{
    touch();
    return int(order_.size());
}

NodeData* NodeStore::dataAt(int index) const
{
    if (index < 1 || size_t(index) > order_.size())
        return nullptr;
    return order_[size_t(index) - 1].get();
}

// Rewrites positions from staleFrom_ on. If five nodes lose the one at position 1, staleFrom_
// becomes 1, and the next call renumbers positions 1 to 3 and sets staleFrom_ to 4.
void NodeStore::ensurePositions() const
{
    for (size_t i = staleFrom_; i < order_.size(); ++i)
        order_[i]->pos = int(i);
    staleFrom_ = order_.size();
}

int NodeStore::indexOf(const NodeData* node) const
{
    // A position of -1 marks a removed node, and index 0 means none because indexes start at 1.
    if (!node || node->pos < 0)
        return 0;
    ensurePositions();
    return node->pos + 1;
}

Node NodeStore::handle(NodeData* node) const
{
    if (!node || node->pos < 0)
        return {};
    // The position is used to look up the owning pointer in order_, so it must be fresh first.
    ensurePositions();
    return Node(order_[size_t(node->pos)]);
}

void NodeStore::Remove(const NodeRef& ref)
{
    touch();
    bool gone = false;
    NodeData* d = resolve(ref, &gone);
    if (!d) {
        if (gone)
            return;
        throw UiError(35601, "Element not found");
    }
    ensurePositions();
    std::vector<NodeData*> doomed;
    collectSubtree(d, doomed);
    // The lowest position is sought over the whole sub-tree, because reparent can put a node under
    // one that was added later.
    size_t first = order_.size();
    for (NodeData* n : doomed) {
        first = std::min(first, size_t(n->pos));
        if (!n->key.isEmpty())
            keys_.remove(foldKey(n->key));
    }

    NodeData* parent = d->parent;
    const int row = d->row;
    if (observer_)
        observer_->aboutToRemove(parent, row);
    auto& sib = siblingsOf(parent);
    sib.erase(sib.begin() + row);
    renumber(sib, size_t(row));

    // Keep the removed nodes alive until the observer is done with them.
    std::vector<std::shared_ptr<NodeData>> keep;
    keep.reserve(doomed.size());
    for (NodeData* n : doomed) {
        keep.push_back(order_[size_t(n->pos)]);
        // The mark lets remove_if drop the whole sub-tree in one pass, and makes indexOf and
        // handle treat the node as gone.
        n->pos = -1;
    }
    order_.erase(std::remove_if(order_.begin() + long(first), order_.end(),
                                [](const std::shared_ptr<NodeData>& n) { return n->pos < 0; }),
                 order_.end());
    staleFrom_ = std::min(staleFrom_, first);
    if (observer_)
        observer_->removed();
    for (auto& n : keep) {
        n->parent = nullptr;
        n->children.clear();
    }
}

void NodeStore::Clear()
{
    touch();
    if (observer_)
        observer_->aboutToReset();
    auto keep = std::move(order_);
    order_.clear();
    roots_.clear();
    keys_.clear();
    staleFrom_ = 0;
    if (observer_)
        observer_->reset();
    for (auto& n : keep) {
        n->parent = nullptr;
        n->children.clear();
    }
}

void NodeStore::notifyChanged(NodeData* node)
{
    if (observer_)
        observer_->changed(node);
}

void NodeStore::setKey(NodeData* node, const QString& key)
{
    const QString folded = foldKey(key);
    if (!key.isEmpty()) {
        NodeData* other = keys_.value(folded, nullptr);
        if (other && other != node)
            throw UiError(35602, "Key is not unique in collection: " + key.toStdString());
    }
    // The old entry goes before the new one is inserted: both keys may fold to the same text, and
    // the reverse order would delete the new entry.
    if (!node->key.isEmpty())
        keys_.remove(foldKey(node->key));
    node->key = key;
    if (!key.isEmpty())
        keys_.insert(folded, node);
}

void NodeStore::sortChildren(NodeData* parent)
{
    auto& sib = siblingsOf(parent);
    if (sib.size() < 2)
        return;
    // Sorting a copy leaves the observer undisturbed when the order is already right. The sort is
    // stable, so equal texts keep their order.
    std::vector<NodeData*> sorted = sib;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NodeData* a, const NodeData* b) { return compareText(a->text, b->text) < 0; });
    if (sorted == sib)
        return;
    if (observer_)
        observer_->aboutToReorder(parent);
    // Each row still holds the old place here, so this must precede renumber. Children b, c, a
    // give {1, 2, 0}.
    std::vector<int> newRowOfOld(sib.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        newRowOfOld[size_t(sorted[i]->row)] = int(i);
    sib = std::move(sorted);
    renumber(sib, 0);
    if (observer_)
        observer_->reordered(parent, newRowOfOld);
}

void NodeStore::sortRoots()
{
    touch();
    sortChildren(nullptr);
}

void NodeStore::reparent(NodeData* node, NodeData* newParent)
{
    // Walks up from the new parent, which also catches a node moved under itself. A null parent
    // means the top level and skips the loop.
    for (NodeData* p = newParent; p; p = p->parent) {
        if (p == node)
            throw UiError(35614, "Node can't be moved under itself or its own descendant");
    }
    NodeData* oldParent = node->parent;
    auto& from = siblingsOf(oldParent);
    auto& to = siblingsOf(newParent);
    const int fromRow = node->row;
    if (oldParent == newParent && size_t(fromRow) + 1 == from.size())
        return;
    // Counted before the node is taken out: moving row 0 of three siblings to the end reports 3,
    // though the node ends at row 2.
    const int toRow = int(to.size());
    if (observer_)
        observer_->aboutToMove(oldParent, fromRow, newParent, toRow);
    from.erase(from.begin() + fromRow);
    renumber(from, size_t(fromRow));
    to.push_back(node);
    node->parent = newParent;
    renumber(to, 0);
    if (observer_)
        observer_->moved();
}

}  // namespace ui
