#pragma once
// The rows of one list view (its ListItems collection): a vector of rows,
// 1-based, with keys. Appending is O(1) and tells the view in batches, so a
// folder of 100,000 files fills quickly. No widgets here.
#include "ListItem.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace ui {

struct ListRowData {
    class ListItemStore* store = nullptr;
    QString text, key, tag;
    std::vector<QString> subItems;   // [0] is sub-item 1
    int icon = 0, smallIcon = 0;
    int pos = 0;                     // index - 1 when not stale; -1 once removed
};

class ListItemRef {
public:
    ListItemRef(int index) : v_(index) {}
    ListItemRef(const QString& key) : v_(key) {}
    ListItemRef(const char* key) : v_(QString::fromUtf8(key)) {}
    ListItemRef(const ListItem& item) : v_(item) {}
    const std::variant<int, QString, ListItem>& value() const { return v_; }

private:
    std::variant<int, QString, ListItem> v_;
};

class ListStoreObserver {
public:
    virtual ~ListStoreObserver() = default;
    virtual void appended() = 0;   // rows were added at the end; may be told later
    virtual void aboutToInsert(int row) = 0;
    virtual void inserted() = 0;
    virtual void aboutToRemove(int row) = 0;
    virtual void removed() = 0;
    virtual void aboutToReorder() = 0;
    virtual void reordered(const std::vector<int>& newRowOfOld) = 0;
    virtual void changed(int row) = 0;
    virtual void aboutToReset() = 0;
    virtual void reset() = 0;
};

class ListHost {
public:
    virtual ~ListHost() = default;
    virtual void touchHost() const = 0;
    virtual bool isRowSelected(const ListRowData* row) const = 0;
    virtual void setRowSelected(ListRowData* row, bool selected) = 0;
    virtual void ensureRowVisible(ListRowData* row) = 0;
    // Where an Add without an index goes while the list keeps itself sorted; -1 for the end.
    virtual int sortedInsertPosition(const QString& text) const = 0;
};

class ListItemStore {
public:
    ListItemStore() = default;
    ListItemStore(const ListItemStore&) = delete;
    ListItemStore& operator=(const ListItemStore&) = delete;
    ~ListItemStore();

    // ListItems.Add: index 0 appends, else the new row takes that 1-based
    // position. Throws UiError 35602 for a taken key, 35600 for an index
    // beyond Count + 1.
    ListItem Add(int index = 0, const QString& key = QString(), const QString& text = QString(), int icon = 0,
                 int smallIcon = 0);
    ListItem operator()(int index) const;
    ListItem operator()(const QString& key) const;
    ListItem operator()(const char* key) const { return (*this)(QString::fromUtf8(key)); }
    ListItem Item(int index) const { return (*this)(index); }
    int Count() const;
    // Removes a row; a handle whose row is gone removes nothing, an index or
    // key that names no row throws UiError 35600.
    void Remove(const ListItemRef& item);
    // Removes every row for which `gone` holds in one pass (the view is
    // told once), however many rows go; handles of removed rows turn into
    // "no row", the others stay valid. Returns how many rows went.
    int removeIf(const std::function<bool(const ListRowData&)>& gone);
    void Clear();

    // The runtime's side.
    ListRowData* rowAt(int row) const { return rows_[size_t(row)].get(); }
    int size() const { return int(rows_.size()); }
    int positionOf(const ListRowData* row) const;   // 0-based, -1 when gone
    ListItem handle(ListRowData* row) const;
    // Sorts by the text of a column (0 the row text, k sub-item k); rows
    // already in that order are left as they are.
    void sort(int column, bool descending);
    // As sort(), and the rows for which `first` holds go to the top, each
    // group in sorted order: one pass and one reorder however many rows
    // move, and rows keep their identity (and their handles). Returns how
    // many rows are on top.
    int sortGrouped(int column, bool descending, const std::function<bool(const ListRowData&)>& first);
    // Appends rows without keys at the end in one step, for a list being
    // filled (a list that keeps itself sorted does not place them).
    struct NewRow {
        QString text;
        std::vector<QString> subItems;
        int smallIcon = 0;
    };
    void appendRows(std::vector<NewRow>&& rows);
    void setObserver(ListStoreObserver* observer) { observer_ = observer; }
    void setHost(ListHost* host) { host_ = host; }
    ListHost* host() const { return host_; }
    void notifyChanged(ListRowData* row);
    void setKey(ListRowData* row, const QString& key);
    static QString columnText(const ListRowData* row, int column);

private:
    ListRowData* resolve(const ListItemRef& ref, bool* wasGoneHandle) const;
    void ensurePositions() const;
    void touch() const
    {
        if (host_)
            host_->touchHost();
    }

    std::vector<std::shared_ptr<ListRowData>> rows_;
    QHash<QString, ListRowData*> keys_;
    mutable size_t staleFrom_ = 0;
    ListStoreObserver* observer_ = nullptr;
    ListHost* host_ = nullptr;
};

}  // namespace ui
