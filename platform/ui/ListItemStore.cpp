/*
 * Keeps the rows of a list in a vector of shared pointers, with a hash from folded key to row
 * beside it. Inserts, removals, reorders and resets are bracketed by a pair of observer calls,
 * while appends and changes to one row are reported once, afterwards. Each row caches its
 * position, and staleFrom_ marks the first index whose cached value may be wrong; positionOf
 * repairs the tail before it answers. Observer and host are optional and tested before use.
 */
#include "ListItemStore.h"

#include "TextOrder.h"
#include "UiError.h"

#include <algorithm>
#include <numeric>

namespace ui {

ListItemStore::~ListItemStore() = default;

ListItem ListItemStore::Add(int index, const QString& key, const QString& text, int icon, int smallIcon)
{
    touch();
    // With 3 rows the indexes 0 to 4 are accepted, and both 0 and 4 name the end. This check and
    // the key check come before any change, so a throw leaves rows and keys as they were.
    if (index < 0 || size_t(index) > rows_.size() + 1)
        throw UiError(35600, "Index out of bounds: " + std::to_string(index));
    if (!key.isEmpty() && keys_.contains(foldKey(key)))
        throw UiError(35602, "Key is not unique in collection: " + key.toStdString());
    auto d = std::make_shared<ListRowData>();
    d->store = this;
    d->text = text;
    d->key = key;
    d->icon = icon;
    d->smallIcon = smallIcon;

    size_t row = index == 0 ? rows_.size() : size_t(index) - 1;
    // Only an Add without an index asks the host for a sorted place; an explicit index is taken as
    // given.
    if (index == 0 && host_) {
        const int sortedRow = host_->sortedInsertPosition(text);
        if (sortedRow >= 0)
            row = size_t(sortedRow);
    }
    // The hash holds raw pointers and rows_ does the owning, so a row that leaves rows_ must lose
    // its key entry too.
    if (!key.isEmpty())
        keys_.insert(foldKey(key), d.get());
    if (row == rows_.size()) {
        d->pos = int(row);
        rows_.push_back(d);
        if (observer_)
            observer_->appended();
    } else {
        ensurePositions();
        if (observer_)
            observer_->aboutToInsert(int(row));
        rows_.insert(rows_.begin() + long(row), d);
        d->pos = int(row);
        // Rows behind the new one have moved down. After an insert at row 2, positions 0 to 2 are
        // right and those from 3 on are renumbered when next needed.
        staleFrom_ = std::min(staleFrom_, row + 1);
        if (observer_)
            observer_->inserted();
    }
    return ListItem(d);
}

ListItem ListItemStore::operator()(int index) const
{
    touch();
    if (index < 1 || size_t(index) > rows_.size())
        return {};
    return ListItem(rows_[size_t(index) - 1]);
}

ListItem ListItemStore::operator()(const QString& key) const
{
    touch();
    ListRowData* d = keys_.value(foldKey(key), nullptr);
    return d ? handle(d) : ListItem();
}

int ListItemStore::Count() const
{
    touch();
    return int(rows_.size());
}

// Afterwards staleFrom_ equals the row count, so a second call with no change in between does no
// work.
void ListItemStore::ensurePositions() const
{
    for (size_t i = staleFrom_; i < rows_.size(); ++i)
        rows_[i]->pos = int(i);
    staleFrom_ = rows_.size();
}

int ListItemStore::positionOf(const ListRowData* row) const
{
    // A removed row must be caught here: it is no longer in rows_, so renumbering would not reach
    // it.
    if (!row || row->pos < 0)
        return -1;
    ensurePositions();
    return row->pos;
}

ListItem ListItemStore::handle(ListRowData* row) const
{
    const int pos = positionOf(row);
    return pos < 0 ? ListItem() : ListItem(rows_[size_t(pos)]);
}

// Tells a handle whose row is gone from a reference that finds nothing, because Remove ignores the
// first and throws for the second. A live handle of another store gives null with the flag still
// false, so it counts as not found.
ListRowData* ListItemStore::resolve(const ListItemRef& ref, bool* wasGoneHandle) const
{
    *wasGoneHandle = false;
    const auto& v = ref.value();
    if (const int* index = std::get_if<int>(&v))
        return (*index >= 1 && size_t(*index) <= rows_.size()) ? rows_[size_t(*index) - 1].get() : nullptr;
    if (const QString* key = std::get_if<QString>(&v))
        return keys_.value(foldKey(*key), nullptr);
    ListRowData* d = std::get<ListItem>(v).data();
    if (!d)
        *wasGoneHandle = true;
    return d && d->store == this ? d : nullptr;
}

void ListItemStore::Remove(const ListItemRef& ref)
{
    touch();
    bool gone = false;
    ListRowData* d = resolve(ref, &gone);
    if (!d) {
        if (gone)
            return;
        throw UiError(35600, "Element not found");
    }
    const int row = positionOf(d);
    if (observer_)
        observer_->aboutToRemove(row);
    if (!d->key.isEmpty())
        keys_.remove(foldKey(d->key));
    // Holds the row across the erase; rows_ may be its last owner, and d is still written to
    // below.
    auto keep = rows_[size_t(row)];
    rows_.erase(rows_.begin() + row);
    d->pos = -1;
    staleFrom_ = std::min(staleFrom_, size_t(row));
    if (observer_)
        observer_->removed();
}

int ListItemStore::removeIf(const std::function<bool(const ListRowData&)>& gone)
{
    touch();
    std::vector<std::shared_ptr<ListRowData>> kept;
    kept.reserve(rows_.size());
    std::vector<std::shared_ptr<ListRowData>> removed;
    // The predicate sees all rows before the observer is told or anything changes, so a call that
    // matches nothing sends no reset.
    for (auto& r : rows_)
        (gone(*r) ? removed : kept).push_back(r);
    if (removed.empty())
        return 0;
    if (observer_)
        observer_->aboutToReset();
    rows_ = std::move(kept);
    for (auto& r : removed) {
        if (!r->key.isEmpty())
            keys_.remove(foldKey(r->key));
        r->pos = -1;
    }
    staleFrom_ = 0;
    ensurePositions();
    if (observer_)
        observer_->reset();
    return int(removed.size());
}

void ListItemStore::Clear()
{
    touch();
    if (observer_)
        observer_->aboutToReset();
    // The old rows live until the function returns, so they can be marked as removed and the
    // observer finishes its reset before they are destroyed.
    auto keep = std::move(rows_);
    rows_.clear();
    keys_.clear();
    staleFrom_ = 0;
    for (auto& r : keep)
        r->pos = -1;
    if (observer_)
        observer_->reset();
}

QString ListItemStore::columnText(const ListRowData* row, int column)
{
    if (column <= 0)
        return row->text;
    // Column 2 reads subItems[1]; a row with fewer sub-items gives a null string, which lets rows
    // of uneven length be sorted and shown.
    return size_t(column) <= row->subItems.size() ? row->subItems[size_t(column) - 1] : QString();
}

void ListItemStore::sort(int column, bool descending) { sortGrouped(column, descending, nullptr); }

int ListItemStore::sortGrouped(int column, bool descending, const std::function<bool(const ListRowData&)>& first)
{
    touch();
    ensurePositions();
    const size_t n = rows_.size();
    std::vector<QString> keys(n);
    std::vector<char> top(n, 0);
    int onTop = 0;
    // Texts and group flags are gathered once per row, so the comparisons below call neither the
    // predicate nor columnText.
    for (size_t i = 0; i < n; ++i) {
        keys[i] = columnText(rows_[i].get(), column);
        top[i] = first && first(*rows_[i]);
        onTop += top[i];
    }
    // Descending flips only the text order; rows for which the predicate holds stay on top either
    // way. Equal texts answer false in both directions, so stable_sort keeps their present order.
    auto before = [&](size_t a, size_t b) {
        if (top[a] != top[b])
            return top[a] > top[b];
        const int c = compareText(keys[a], keys[b]);
        return descending ? c > 0 : c < 0;
    };
    // A list filled in its order (the usual refill) costs one look at each row.
    bool ordered = true;
    for (size_t i = 1; i < n && ordered; ++i)
        ordered = !before(i, i - 1);
    if (ordered)
        return onTop;

    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);
    if (observer_)
        observer_->aboutToReorder();
    // The inverse of order. If order is {2, 0, 1}, old row 2 comes first and newRowOfOld becomes
    // {1, 2, 0}.
    std::vector<int> newRowOfOld(n);
    std::vector<std::shared_ptr<ListRowData>> sorted(n);
    for (size_t i = 0; i < n; ++i) {
        newRowOfOld[order[i]] = int(i);
        sorted[i] = rows_[order[i]];
        sorted[i]->pos = int(i);
    }
    rows_ = std::move(sorted);
    staleFrom_ = rows_.size();
    if (observer_)
        observer_->reordered(newRowOfOld);
    return onTop;
}

void ListItemStore::appendRows(std::vector<NewRow>&& rows)
{
    touch();
    if (rows.empty())
        return;
    rows_.reserve(rows_.size() + rows.size());
    for (NewRow& r : rows) {
        auto d = std::make_shared<ListRowData>();
        d->store = this;
        d->text = std::move(r.text);
        d->subItems = std::move(r.subItems);
        d->smallIcon = r.smallIcon;
        d->pos = int(rows_.size());
        rows_.push_back(std::move(d));
    }
    // One call covers the whole batch, however many rows were added.
    if (observer_)
        observer_->appended();
}

void ListItemStore::notifyChanged(ListRowData* row)
{
    const int pos = positionOf(row);
    if (observer_ && pos >= 0)
        observer_->changed(pos);
}

// The clash check comes before the old entry is removed, so a throw leaves the row's key in place.
// A row may be given a key that folds to its own present one, which is why the old entry is
// removed before the new one goes in. An empty key only unhooks the row.
void ListItemStore::setKey(ListRowData* row, const QString& key)
{
    const QString folded = foldKey(key);
    if (!key.isEmpty()) {
        ListRowData* other = keys_.value(folded, nullptr);
        if (other && other != row)
            throw UiError(35602, "Key is not unique in collection: " + key.toStdString());
    }
    if (!row->key.isEmpty())
        keys_.remove(foldKey(row->key));
    row->key = key;
    if (!key.isEmpty())
        keys_.insert(folded, row);
}

}  // namespace ui
