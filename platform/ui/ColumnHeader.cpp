/*
 * Implements the handle through which callers read and change one column. The handle stores just
 * the owner and a 1-based index and looks the data up on each call; setters write into the owner's
 * vector first and then report the index through onColumnChanged. An invalid handle reads as empty
 * or 0 and ignores writes.
 */
#include "ColumnHeader.h"

#include "ColumnHeaderCollection.h"

#include <algorithm>

namespace ui {

// Checks the position, not the identity: after Remove(1) a handle with index 2 denotes the former
// third column.
bool ColumnHeader::isValid() const { return owner_ && index_ >= 1 && index_ <= owner_->Count(); }

QString ColumnHeader::Key() const { return isValid() ? owner_->columns()[size_t(index_) - 1].key : QString(); }
QString ColumnHeader::Text() const { return isValid() ? owner_->columns()[size_t(index_) - 1].text : QString(); }

void ColumnHeader::setText(const QString& text)
{
    if (!isValid())
        return;
    owner_->columns()[size_t(index_) - 1].text = text;
    if (owner_->onColumnChanged)
        owner_->onColumnChanged(index_);
}

int ColumnHeader::Width() const
{
    if (!isValid())
        return 0;
    if (owner_->liveWidth) {
        // A negative answer means no live width and falls back to the stored one; 0 is a real
        // width.
        const int live = owner_->liveWidth(index_);
        if (live >= 0)
            return live;
    }
    return owner_->columns()[size_t(index_) - 1].width;
}

void ColumnHeader::setWidth(int twips)
{
    if (!isValid())
        return;
    owner_->columns()[size_t(index_) - 1].width = std::max(0, twips);
    if (owner_->onColumnChanged)
        owner_->onColumnChanged(index_);
}

int ColumnHeader::Alignment() const { return isValid() ? owner_->columns()[size_t(index_) - 1].alignment : 0; }

void ColumnHeader::setAlignment(int alignment)
{
    if (!isValid())
        return;
    owner_->columns()[size_t(index_) - 1].alignment = alignment;
    if (owner_->onColumnChanged)
        owner_->onColumnChanged(index_);
}

}  // namespace ui
