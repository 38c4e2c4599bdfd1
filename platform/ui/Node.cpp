/*
 * Implements a handle on NodeData records that it does not keep alive. Each property access
 * resolves the weak pointer anew through data() and falls back to an empty value, or does nothing,
 * when the record is gone. Changes of key, parent and child order go through the record's store;
 * text and images are written here and then reported with notifyChanged(). Selection lives with
 * the store's host, which also takes over expanding and scrolling when there is one.
 */
#include "Node.h"

#include "NodeStore.h"

namespace ui {

// The lock ends on return, so the raw pointer keeps nothing alive. Fetch it again after any call
// that may remove nodes.
NodeData* Node::data() const
{
    auto d = d_.lock();
    return d ? d.get() : nullptr;
}

bool Node::isValid() const { return !d_.expired(); }

// Two handles without a node compare equal, even if they once referred to different nodes, because
// both resolve to null.
bool Node::operator==(const Node& other) const { return data() == other.data(); }

int Node::Index() const
{
    NodeData* d = data();
    return d ? d->store->indexOf(d) : 0;
}

QString Node::Key() const
{
    NodeData* d = data();
    return d ? d->key : QString();
}

void Node::setKey(const QString& key)
{
    if (NodeData* d = data())
        d->store->setKey(d, key);
}

QString Node::Text() const
{
    NodeData* d = data();
    return d ? d->text : QString();
}

void Node::setText(const QString& text)
{
    if (NodeData* d = data()) {
        d->text = text;
        d->store->notifyChanged(d);
    }
}

QString Node::Tag() const
{
    NodeData* d = data();
    return d ? d->tag : QString();
}

void Node::setTag(const QString& tag)
{
    if (NodeData* d = data())
        d->tag = tag;
}

int Node::Image() const
{
    NodeData* d = data();
    return d ? d->image : 0;
}

void Node::setImage(int image)
{
    if (NodeData* d = data()) {
        d->image = image;
        d->store->notifyChanged(d);
    }
}

int Node::SelectedImage() const
{
    NodeData* d = data();
    return d ? d->selectedImage : 0;
}

void Node::setSelectedImage(int image)
{
    if (NodeData* d = data()) {
        d->selectedImage = image;
        d->store->notifyChanged(d);
    }
}

int Node::ExpandedImage() const
{
    NodeData* d = data();
    return d ? d->expandedImage : 0;
}

void Node::setExpandedImage(int image)
{
    if (NodeData* d = data()) {
        d->expandedImage = image;
        d->store->notifyChanged(d);
    }
}

Node Node::Parent() const
{
    NodeData* d = data();
    return d && d->parent ? d->store->handle(d->parent) : Node();
}

// An empty newParent reaches reparent() as null, the parent value of a top-level node. A parent
// from another store is ignored without an error.
void Node::setParent(const Node& newParent)
{
    NodeData* d = data();
    NodeData* p = newParent.data();
    if (!d || (p && p->store != d->store))
        return;
    d->store->reparent(d, p);
}

Node Node::Child() const
{
    NodeData* d = data();
    return d && !d->children.empty() ? d->store->handle(d->children.front()) : Node();
}

namespace {

// Next() and Previous() rely on row being the node's 0-based position in this list. In a list of
// three, row 2 has no next sibling, since 2 + 1 is not below 3.
const std::vector<NodeData*>& siblings(NodeData* d)
{
    return d->parent ? d->parent->children : d->store->roots();
}

}  // namespace

Node Node::Next() const
{
    NodeData* d = data();
    if (!d)
        return {};
    const auto& sib = siblings(d);
    return size_t(d->row) + 1 < sib.size() ? d->store->handle(sib[size_t(d->row) + 1]) : Node();
}

Node Node::Previous() const
{
    NodeData* d = data();
    if (!d || d->row == 0)
        return {};
    return d->store->handle(siblings(d)[size_t(d->row) - 1]);
}

Node Node::FirstSibling() const
{
    NodeData* d = data();
    // The list contains at least the node itself, so front() needs no check for an empty list.
    return d ? d->store->handle(siblings(d).front()) : Node();
}

Node Node::LastSibling() const
{
    NodeData* d = data();
    return d ? d->store->handle(siblings(d).back()) : Node();
}

Node Node::Root() const
{
    NodeData* d = data();
    if (!d)
        return {};
    while (d->parent)
        d = d->parent;
    return d->store->handle(d);
}

int Node::Children() const
{
    NodeData* d = data();
    return d ? int(d->children.size()) : 0;
}

QString Node::FullPath() const
{
    NodeData* d = data();
    if (!d)
        return {};
    // Built from the node upwards by prepending each ancestor: with "\" as separator, C under B
    // under A grows from C to B\C to A\B\C. A separator inside a text is not escaped.
    QString path = d->text;
    const QString sep = d->store->PathSeparator();
    for (NodeData* p = d->parent; p; p = p->parent)
        path = p->text + sep + path;
    return path;
}

bool Node::Sorted() const
{
    NodeData* d = data();
    return d && d->sorted;
}

void Node::setSorted(bool sorted)
{
    NodeData* d = data();
    if (!d)
        return;
    // Setting false only clears the flag; the children keep their present order.
    d->sorted = sorted;
    if (sorted)
        d->store->sortChildren(d);
}

bool Node::Expanded() const
{
    NodeData* d = data();
    return d && d->expanded;
}

void Node::setExpanded(bool expanded)
{
    NodeData* d = data();
    if (!d)
        return;
    // With a host the flag is left to it and not written here; without one, the flag is all there
    // is to change.
    if (NodeHost* host = d->store->host())
        host->setNodeExpanded(d, expanded);
    else
        d->expanded = expanded;
}

bool Node::Selected() const
{
    NodeData* d = data();
    if (!d)
        return false;
    NodeHost* host = d->store->host();
    return host && host->isNodeSelected(d);
}

void Node::setSelected(bool selected)
{
    NodeData* d = data();
    if (!d)
        return;
    if (NodeHost* host = d->store->host())
        host->setNodeSelected(d, selected);
}

bool Node::EnsureVisible()
{
    NodeData* d = data();
    if (!d)
        return false;
    if (NodeHost* host = d->store->host())
        return host->ensureNodeVisible(d);
    // Without a host there is nothing to scroll, so only collapsed ancestors count. The node's own
    // expanded flag stays as it is, and a second call in a row returns false.
    bool changed = false;
    for (NodeData* p = d->parent; p; p = p->parent) {
        if (!p->expanded) {
            p->expanded = true;
            changed = true;
        }
    }
    return changed;
}

}  // namespace ui
