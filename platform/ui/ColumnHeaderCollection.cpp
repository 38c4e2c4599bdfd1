/*
 * Keeps the columns in a vector and hands out handles that refer to them by 1-based position. Add
 * and Remove throw on a bad index, while the lookups answer with an invalid handle. The structure
 * hook runs after the vector has changed, so a listener sees the new state.
 */
#include "ColumnHeaderCollection.h"

#include "TextOrder.h"
#include "UiError.h"

namespace ui {

ColumnHeader ColumnHeaderCollection::Add(int index, const QString& key, const QString& text, int width, int alignment)
{
    if (index < 0 || size_t(index) > columns_.size() + 1)
        throw UiError(35600, "Index out of bounds: " + std::to_string(index));
    // Columns may share an empty key; other keys must differ after foldKey.
    if (!key.isEmpty() && (*this)(key))
        throw UiError(35602, "Key is not unique in collection: " + key.toStdString());
    ColumnData c{key, text, width < 0 ? 1440 : width, alignment};
    // With three columns, index 0 and index 4 both append at position 3, and index 2 inserts at
    // position 1.
    const size_t pos = index == 0 ? columns_.size() : size_t(index) - 1;
    columns_.insert(columns_.begin() + long(pos), c);
    if (onStructureChanged)
        onStructureChanged();
    return ColumnHeader(const_cast<ColumnHeaderCollection*>(this), int(pos) + 1);
}

ColumnHeader ColumnHeaderCollection::operator()(int index) const
{
    if (index < 1 || size_t(index) > columns_.size())
        return {};
    return ColumnHeader(const_cast<ColumnHeaderCollection*>(this), index);
}

ColumnHeader ColumnHeaderCollection::operator()(const QString& key) const
{
    const QString folded = foldKey(key);
    for (size_t i = 0; i < columns_.size(); ++i) {
        // Columns without a key are skipped, so looking up an empty key does not find them.
        if (!columns_[i].key.isEmpty() && foldKey(columns_[i].key) == folded)
            return ColumnHeader(const_cast<ColumnHeaderCollection*>(this), int(i) + 1);
    }
    return {};
}

void ColumnHeaderCollection::Remove(int index)
{
    if (index < 1 || size_t(index) > columns_.size())
        throw UiError(35600, "Index out of bounds: " + std::to_string(index));
    columns_.erase(columns_.begin() + (index - 1));
    if (onStructureChanged)
        onStructureChanged();
}

void ColumnHeaderCollection::Clear()
{
    columns_.clear();
    if (onStructureChanged)
        onStructureChanged();
}

}  // namespace ui
