/*
 * Presents the node store to Qt's views as a one-column tree. Each valid index carries its
 * NodeData pointer, so lookups go straight to the node and use its parent, children and row. The
 * store announces a change before and after making it, and these calls become Qt's begin and end
 * notifications, which keep the views' indexes in step. Icons, highlighting and finished edits are
 * passed to callbacks that may be unset.
 */
#include "TreeModel.h"

#include <QApplication>
#include <QPalette>

namespace ui {

TreeModel::TreeModel(NodeStore& store) : store_(store) { store_.setObserver(this); }

// The store must still exist here, so the model has to be destroyed first; TreeView does this by
// deleting its view, the model's parent, in its destructor.
TreeModel::~TreeModel() { store_.setObserver(nullptr); }

NodeData* TreeModel::nodeAt(const QModelIndex& index)
{
    return index.isValid() ? static_cast<NodeData*>(index.internalPointer()) : nullptr;
}

// Relies on node->row being current. A null node gives the invalid index, which Qt takes as the
// parent of the top-level rows.
QModelIndex TreeModel::indexOf(const NodeData* node) const
{
    if (!node)
        return {};
    return createIndex(node->row, 0, const_cast<NodeData*>(node));
}

void TreeModel::refresh(NodeData* node)
{
    // Null is accepted because callers pass on empty handles, such as a cleared drop highlight; a
    // node with a negative pos has no row to repaint.
    if (node && node->pos >= 0) {
        const QModelIndex i = indexOf(node);
        emit dataChanged(i, i);
    }
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const NodeData* p = nodeAt(parent);
    const auto& sib = p ? p->children : store_.roots();
    if (size_t(row) >= sib.size())
        return {};
    return createIndex(row, 0, sib[size_t(row)]);
}

QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    const NodeData* d = nodeAt(child);
    if (!d || !d->parent)
        return {};
    return createIndex(d->parent->row, 0, d->parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const NodeData* p = nodeAt(parent);
    return int(p ? p->children.size() : store_.roots().size());
}

int TreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    const NodeData* d = nodeAt(index);
    if (!d)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return d->text;
    case Qt::DecorationRole:
        return iconOf ? QVariant(iconOf(d)) : QVariant();
    case Qt::BackgroundRole:
        if (isHighlighted && isHighlighted(d))
            return QApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (isHighlighted && isHighlighted(d))
            return QApplication::palette().brush(QPalette::HighlightedText);
        return {};
    }
    return {};
}

// True means the edit was taken, not that the text changed: TreeView keeps the text until the
// editor closes and AfterLabelEdit has run.
bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    NodeData* d = nodeAt(index);
    if (!d || role != Qt::EditRole)
        return false;
    // The text changes only if the edit's handler lets it (see TreeView).
    if (editCommitted)
        editCommitted(d, value.toString());
    return true;
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without the editable flag the view's edit() would refuse to open an editor, even when called
    // from code.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TreeModel::aboutToInsert(NodeData* parent, int row) { beginInsertRows(indexOf(parent), row, row); }
void TreeModel::inserted() { endInsertRows(); }
void TreeModel::aboutToRemove(NodeData* parent, int row)
{
    // Raised before Qt is told, because beginRemoveRows can make the view close an open editor,
    // and TreeView::editorClosed must then see isRemoving() and postpone its work.
    ++removing_;
    beginRemoveRows(indexOf(parent), row, row);
}

void TreeModel::removed()
{
    endRemoveRows();
    --removing_;
}

void TreeModel::aboutToMove(NodeData* from, int fromRow, NodeData* to, int toRow)
{
    // Qt counts toRow with the moved row still in place: under one parent, moving row 1 to just
    // after row 2 takes toRow 3.
    beginMoveRows(indexOf(from), fromRow, fromRow, indexOf(to), toRow);
}

void TreeModel::moved() { endMoveRows(); }

void TreeModel::aboutToReorder(NodeData* parent)
{
    // An empty list tells Qt that the whole layout may change, which is what a reorder of the
    // top-level nodes sends.
    QList<QPersistentModelIndex> parents;
    if (parent)
        parents << QPersistentModelIndex(indexOf(parent));
    emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
}

// Carries the views' persistent indexes, such as selection and expansion, over to the new order.
// With newRowOfOld {2, 0, 1}, an index at row 0 moves to row 2 and one at row 1 to row 0. The old
// row is read from the index itself, and the node pointer stays the same.
void TreeModel::reordered(NodeData* parent, const std::vector<int>& newRowOfOld)
{
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList from, to;
    for (const QModelIndex& i : persistent) {
        if (nodeAt(i.parent()) != parent || i.row() < 0 || size_t(i.row()) >= newRowOfOld.size())
            continue;
        from << i;
        to << createIndex(newRowOfOld[size_t(i.row())], i.column(), i.internalPointer());
    }
    changePersistentIndexList(from, to);
    QList<QPersistentModelIndex> parents;
    if (parent)
        parents << QPersistentModelIndex(indexOf(parent));
    emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}

void TreeModel::changed(NodeData* node) { refresh(node); }
void TreeModel::aboutToReset() { beginResetModel(); }
void TreeModel::reset() { endResetModel(); }

}  // namespace ui
