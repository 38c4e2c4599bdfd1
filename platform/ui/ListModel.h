#pragma once
// The item model through which the list view's Qt views show a
// ListItemStore. Rows appended to the store reach the views in one batch at
// the next turn of the event loop (or earlier, when the list view needs
// them), so filling a long list costs no per-row signals.
#include "ColumnHeaderCollection.h"
#include "ListItemStore.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <functional>

namespace ui {

class ListModel : public QAbstractTableModel, public ListStoreObserver {
public:
    ListModel(ListItemStore& store, ColumnHeaderCollection& columns);
    ~ListModel() override;

    std::function<QIcon(const ListRowData*)> iconOf;
    std::function<bool(const ListRowData*)> isHighlighted;
    std::function<void(ListRowData*, const QString&)> editCommitted;

    // Tells the views of rows appended since the last flush.
    void flush();
    void columnsChanged();
    void columnChanged(int column);
    QModelIndex indexOfRow(const ListRowData* row) const;
    ListRowData* rowOf(const QModelIndex& index) const;
    void refreshAll();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // ListStoreObserver
    void appended() override;
    void aboutToInsert(int row) override;
    void inserted() override;
    void aboutToRemove(int row) override;
    void removed() override;
    void aboutToReorder() override;
    void reordered(const std::vector<int>& newRowOfOld) override;
    void changed(int row) override;
    void aboutToReset() override;
    void reset() override;

private:
    Qt::Alignment alignmentOf(int column) const;

    ListItemStore& store_;
    ColumnHeaderCollection& columns_;
    int known_ = 0;   // rows the views have been told of
    bool flushQueued_ = false;
};

}  // namespace ui
