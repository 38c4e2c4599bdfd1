/*
 * Presents the rows of a ListItemStore to Qt views and turns the store's observer calls into model
 * signals. known_ is the row count the views have been told of, and it lags behind the store after
 * appends until flush closes the gap, either from a queued timer or ahead of a change that needs
 * matching row numbers. The paired observer calls open and close Qt's begin/end brackets. An edit
 * is handed to editCommitted and not written to the store here.
 */
#include "ListModel.h"

#include <QApplication>
#include <QPalette>
#include <QTimer>

namespace ui {

ListModel::ListModel(ListItemStore& store, ColumnHeaderCollection& columns) : store_(store), columns_(columns)
{
    store_.setObserver(this);
}

// The store holds a plain pointer to this model, which must not outlast it.
ListModel::~ListModel() { store_.setObserver(nullptr); }

void ListModel::flush()
{
    const int size = store_.size();
    if (known_ >= size)
        return;
    // Qt takes the first and last row inclusive: with 5 rows known and 8 in the store, rows 5 to 7
    // are announced. known_ changes inside the bracket, so rowCount gives the old count before it
    // and the new one after.
    beginInsertRows(QModelIndex(), known_, size - 1);
    known_ = size;
    endInsertRows();
}

void ListModel::appended()
{
    if (flushQueued_)
        return;
    // Only the first append queues a timer; later ones are covered by the same flush, which reads
    // the store's size when it runs. With the model as context object, the call is dropped if the
    // model is destroyed first.
    flushQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        flushQueued_ = false;
        flush();
    });
}

void ListModel::columnsChanged()
{
    beginResetModel();
    // The views read everything anew after a reset, so rows still waiting for a flush are counted
    // in.
    known_ = store_.size();
    endResetModel();
}

void ListModel::columnChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column - 1, column - 1);
    if (known_ > 0)
        emit dataChanged(index(0, column - 1), index(known_ - 1, column - 1));
}

void ListModel::refreshAll()
{
    if (known_ > 0)
        emit dataChanged(index(0, 0), index(known_ - 1, columnCount() - 1));
}

QModelIndex ListModel::indexOfRow(const ListRowData* row) const
{
    const int pos = store_.positionOf(row);
    // A row appended but not yet flushed has no index, so callers that need one flush first.
    if (pos < 0 || pos >= known_)
        return {};
    return index(pos, 0);
}

ListRowData* ListModel::rowOf(const QModelIndex& i) const
{
    // While a removal is under way the store can already be shorter than known_, hence both
    // bounds.
    if (!i.isValid() || i.row() >= known_ || i.row() >= store_.size())
        return nullptr;
    return store_.rowAt(i.row());
}

int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : known_; }

int ListModel::columnCount(const QModelIndex& parent) const
{
    // At least one column, so rows can be shown before any header is defined.
    return parent.isValid() ? 0 : std::max(1, columns_.Count());
}

Qt::Alignment ListModel::alignmentOf(int column) const
{
    const auto& cols = columns_.columns();
    const int a = size_t(column) < cols.size() ? cols[size_t(column)].alignment : lvwColumnLeft;
    const Qt::Alignment h = a == lvwColumnRight ? Qt::AlignRight : a == lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

QVariant ListModel::data(const QModelIndex& i, int role) const
{
    const ListRowData* r = rowOf(i);
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return ListItemStore::columnText(r, i.column());
    case Qt::DecorationRole:
        return i.column() == 0 && iconOf ? QVariant(iconOf(r)) : QVariant();
    case Qt::TextAlignmentRole:
        return i.column() == 0 ? QVariant() : QVariant(int(alignmentOf(i.column())));
    case Qt::BackgroundRole:
        if (isHighlighted && isHighlighted(r))
            return QApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (isHighlighted && isHighlighted(r))
            return QApplication::palette().brush(QPalette::HighlightedText);
        return {};
    }
    return {};
}

bool ListModel::setData(const QModelIndex& i, const QVariant& value, int role)
{
    ListRowData* r = rowOf(i);
    if (!r || role != Qt::EditRole || i.column() != 0)
        return false;
    // Returns true even without a callback; whether the text reaches the row is decided by whoever
    // set editCommitted.
    if (editCommitted)
        editCommitted(r, value.toString());
    return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const auto& cols = columns_.columns();
    if (section < 0 || size_t(section) >= cols.size())
        return {};
    if (role == Qt::DisplayRole)
        return cols[size_t(section)].text;
    if (role == Qt::TextAlignmentRole)
        return int(alignmentOf(section));
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == 0)
        f |= Qt::ItemIsEditable;
    return f;
}

void ListModel::aboutToInsert(int row)
{
    // Pending appends are announced while the store still has its old rows. Otherwise the views'
    // count would not match the store, and the single step in inserted() would leave known_ wrong.
    flush();
    beginInsertRows(QModelIndex(), row, row);
}

void ListModel::inserted()
{
    ++known_;
    endInsertRows();
}

void ListModel::aboutToRemove(int row)
{
    flush();
    beginRemoveRows(QModelIndex(), row, row);
}

void ListModel::removed()
{
    --known_;
    endRemoveRows();
}

void ListModel::aboutToReorder()
{
    flush();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::reordered(const std::vector<int>& newRowOfOld)
{
    // Persistent indexes carry the selection and the current item, so mapping them keeps both on
    // the same rows. If newRowOfOld[0] is 2, an index at row 0, column 1 moves to row 2, column 1.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList to;
    to.reserve(persistent.size());
    for (const QModelIndex& i : persistent) {
        const int row = i.row() >= 0 && size_t(i.row()) < newRowOfOld.size() ? newRowOfOld[size_t(i.row())] : i.row();
        to << index(row, i.column());
    }
    changePersistentIndexList(persistent, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListModel::changed(int row)
{
    // A row not announced yet needs no signal; the views read it once a flush tells them of it.
    if (row < known_)
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ListModel::aboutToReset() { beginResetModel(); }

void ListModel::reset()
{
    known_ = store_.size();
    endResetModel();
}

}  // namespace ui
