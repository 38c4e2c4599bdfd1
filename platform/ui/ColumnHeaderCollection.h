#pragma once
// The column headers of a list view's report view.
#include "ColumnHeader.h"

#include <QString>
#include <functional>
#include <vector>

namespace ui {

struct ColumnData {
    QString key, text;
    int width = 1440;   // twips
    int alignment = lvwColumnLeft;
};

class ColumnHeaderCollection {
public:
    // ColumnHeaders.Add: index 0 appends; width in twips (-1 for the default 1440).
    ColumnHeader Add(int index = 0, const QString& key = QString(), const QString& text = QString(), int width = -1,
                     int alignment = lvwColumnLeft);
    ColumnHeader operator()(int index) const;
    ColumnHeader operator()(const QString& key) const;
    int Count() const { return int(columns_.size()); }
    void Remove(int index);
    void Clear();

    // The runtime's side.
    const std::vector<ColumnData>& columns() const { return columns_; }
    std::vector<ColumnData>& columns() { return columns_; }
    std::function<void()> onStructureChanged;   // columns added or removed
    std::function<void(int)> onColumnChanged;   // 1-based column whose text, width or alignment changed
    std::function<int(int)> liveWidth;          // twips shown now, or -1

private:
    std::vector<ColumnData> columns_;
};

}  // namespace ui
