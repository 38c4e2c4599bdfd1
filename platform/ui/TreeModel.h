/*
 * Joins two interfaces: Qt's views read nodes through the item model side, while the store reports
 * its changes through the observer side. The tree view fills in the callbacks and uses indexOf()
 * and nodeAt() to cross between nodes and indexes.
 */
#pragma once
// The item model through which a QTreeView shows a NodeStore.
#include "NodeStore.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <functional>

namespace ui {

class TreeModel : public QAbstractItemModel, public NodeStoreObserver {
public:
    explicit TreeModel(NodeStore& store);
    ~TreeModel() override;

    // What the tree view supplies.
    std::function<QIcon(const NodeData*)> iconOf;
    // Asked for both the background and the text colour, so a change of highlight needs refresh()
    // on the old and the new node.
    std::function<bool(const NodeData*)> isHighlighted;
    std::function<void(NodeData*, const QString&)> editCommitted;

    // The reverse of nodeAt(): null and the invalid index stand for each other.
    QModelIndex indexOf(const NodeData* node) const;
    static NodeData* nodeAt(const QModelIndex& index);
    void refresh(NodeData* node);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // NodeStoreObserver
    void aboutToInsert(NodeData* parent, int row) override;
    // Closes the notification that aboutToInsert() opened; Qt needs every begin call matched by
    // its end.
    void inserted() override;
    void aboutToRemove(NodeData* parent, int row) override;
    void removed() override;
    // Between aboutToRemove and removed: the store is half-way through a removal.
    bool isRemoving() const { return removing_ > 0; }
    void aboutToMove(NodeData* from, int fromRow, NodeData* to, int toRow) override;
    void moved() override;
    void aboutToReorder(NodeData* parent) override;
    void reordered(NodeData* parent, const std::vector<int>& newRowOfOld) override;
    void changed(NodeData* node) override;
    void aboutToReset() override;
    void reset() override;

private:
    int removing_ = 0;
    // Not owned; it must outlive the model, whose destructor still calls it.
    NodeStore& store_;
};

}  // namespace ui
