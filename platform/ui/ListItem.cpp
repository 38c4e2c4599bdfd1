/*
 * Handle methods that reach a list row through a weak pointer. The accessors go through data(), so
 * on a handle without a row a getter gives an empty or zero value and a setter does nothing. Text,
 * icons and sub-items are written straight into the row and then reported through the store's
 * notifyChanged, while a key goes through the store because its key index must follow. Selection
 * and scrolling are passed on to the store's host.
 */
#include "ListItem.h"

#include "ListItemStore.h"

namespace ui {

// The raw pointer is good only while the store still owns the row. The pos test is needed because
// a removed row can outlive its removal for a moment, held by the store's own locals.
ListRowData* ListItem::data() const
{
    auto d = d_.lock();
    return d && d->pos >= 0 ? d.get() : nullptr;
}

bool ListItem::isValid() const { return data() != nullptr; }

// Two handles without a row compare equal, since both give null.
bool ListItem::operator==(const ListItem& other) const { return data() == other.data(); }

int ListItem::Index() const
{
    ListRowData* d = data();
    return d ? d->store->positionOf(d) + 1 : 0;
}

QString ListItem::Key() const
{
    ListRowData* d = data();
    return d ? d->key : QString();
}

void ListItem::setKey(const QString& key)
{
    if (ListRowData* d = data())
        d->store->setKey(d, key);
}

QString ListItem::Text() const
{
    ListRowData* d = data();
    return d ? d->text : QString();
}

void ListItem::setText(const QString& text)
{
    if (ListRowData* d = data()) {
        d->text = text;
        d->store->notifyChanged(d);
    }
}

QString ListItem::Tag() const
{
    ListRowData* d = data();
    return d ? d->tag : QString();
}

void ListItem::setTag(const QString& tag)
{
    // No notifyChanged here, because the model shows no tag.
    if (ListRowData* d = data())
        d->tag = tag;
}

int ListItem::Icon() const
{
    ListRowData* d = data();
    return d ? d->icon : 0;
}

void ListItem::setIcon(int image)
{
    if (ListRowData* d = data()) {
        d->icon = image;
        d->store->notifyChanged(d);
    }
}

int ListItem::SmallIcon() const
{
    ListRowData* d = data();
    return d ? d->smallIcon : 0;
}

void ListItem::setSmallIcon(int image)
{
    if (ListRowData* d = data()) {
        d->smallIcon = image;
        d->store->notifyChanged(d);
    }
}

QString ListItem::SubItems(int i) const
{
    ListRowData* d = data();
    // A live row answers an empty but non-null string for a sub-item it lacks; a null string means
    // there is no row.
    if (!d || i < 1 || size_t(i) > d->subItems.size())
        return d ? QStringLiteral("") : QString();
    return d->subItems[size_t(i) - 1];
}

void ListItem::setSubItem(int i, const QString& text)
{
    ListRowData* d = data();
    if (!d || i < 1)
        return;
    // Setting sub-item 3 on a row that has one grows the vector to three and leaves sub-item 2
    // empty.
    if (d->subItems.size() < size_t(i))
        d->subItems.resize(size_t(i));
    d->subItems[size_t(i) - 1] = text;
    d->store->notifyChanged(d);
}

bool ListItem::Selected() const
{
    ListRowData* d = data();
    return d && d->store->host() && d->store->host()->isRowSelected(d);
}

void ListItem::setSelected(bool selected)
{
    ListRowData* d = data();
    if (d && d->store->host())
        d->store->host()->setRowSelected(d, selected);
}

void ListItem::EnsureVisible()
{
    ListRowData* d = data();
    if (d && d->store->host())
        d->store->host()->ensureRowVisible(d);
}

}  // namespace ui
