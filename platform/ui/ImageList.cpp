/*
 * Keeps pictures in an ordered vector, each with its key and an icon made once on adding, which
 * the lookups then hand out. Indexes count from 1 outside and are shifted by one at the vector, so
 * 0 can mean "no such key" and falls out of range in a lookup by index.
 */
#include "ImageList.h"

#include "TextOrder.h"
#include "UiError.h"

namespace ui {

ImageList::ImageList(Form* form, QString name) : FormMember(form, std::move(name)) {}

int ImageList::Add(const Picture& picture, const QString& key, int index)
{
    // Empty keys are exempt, so many entries may go without one. The check comes before any
    // change, so a throw leaves the list as it was.
    if (!key.isEmpty() && indexOfKey(key))
        throw UiError(35602, "Key is not unique in collection: " + key.toStdString());
    Entry e{key, picture, picture.icon()};
    // With three entries, index 2 inserts before the second and returns 2; 0 or 4 appends and
    // returns 4.
    if (index <= 0 || index > int(entries_.size())) {
        entries_.push_back(std::move(e));
        return int(entries_.size());
    }
    entries_.insert(entries_.begin() + (index - 1), std::move(e));
    return index;
}

int ImageList::Count() const { return int(entries_.size()); }

Picture ImageList::Item(int index) const
{
    if (index < 1 || index > int(entries_.size()))
        return {};
    return entries_[index - 1].picture;
}

Picture ImageList::Item(const QString& key) const { return Item(indexOfKey(key)); }

int ImageList::indexOfKey(const QString& key) const
{
    if (key.isEmpty())
        return 0;
    const QString folded = foldKey(key);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (foldKey(entries_[i].key) == folded)
            return int(i) + 1;
    }
    return 0;
}

void ImageList::Remove(int index)
{
    if (index >= 1 && index <= int(entries_.size()))
        entries_.erase(entries_.begin() + (index - 1));
}

void ImageList::Clear() { entries_.clear(); }

void ImageList::setImageSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

QIcon ImageList::icon(int index) const
{
    if (index < 1 || index > int(entries_.size()))
        return {};
    return entries_[index - 1].icon;
}

void ImageList::saveDesign() { design_ = entries_; }
void ImageList::restoreDesign() { entries_ = design_; }

}  // namespace ui
