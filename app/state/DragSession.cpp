/*
 * Holds one drag as separate marks that change independently: the side in hand, the list's arming,
 * Shift, the record, and a second copy of side and record for the parked drag. A click or drag
 * start sets them through take() and start(), and park() and pickUp() copy them to and from the
 * stock. The ends build on one another, refuse() up to clear(), and of these only clear() empties
 * the stock.
 */
#include "app/state/DragSession.h"

#include "app/state/DragThreshold.h"

#include <utility>

namespace {

bool isSide(DragSource source)
{
    return source == DragSource::FileList || source == DragSource::TreeView1 || source == DragSource::TreeView2;
}

}  // namespace

void DragSession::press(DragSource on, int x, int y)
{
    pressedAt_ = {x, y};
    if (on == DragSource::TreeView1 || on == DragSource::TreeView2)
        treeDragArmed_ = true;
}

bool DragSession::movedPastThreshold(int x, int y) const
{
    return MovedPastDragThreshold(pressedAt_.X, pressedAt_.Y, x, y);
}

void DragSession::take(DragSource side)
{
    if (!isSide(side))
        return;
    side_ = side;
    listArmed_ = side == DragSource::FileList;
    moving_ = false;
}

void DragSession::putDown(DragSource side)
{
    if (side == DragSource::FileList)
        listArmed_ = false;
    // A tree that is not in hand changes nothing here, so its button-up cannot drop the other
    // side.
    if (side_ == side)
        side_ = DragSource::None;
}

void DragSession::start(const DragRecord& record)
{
    record_ = record;
    if (!record.fromTree())
        return;
    side_ = record.source;
    listArmed_ = false;
    moving_ = false;
}

bool DragSession::holdAlt()
{
    if (side_ == DragSource::None)
        return false;
    capacityCheck_ = true;
    return true;
}

bool DragSession::park()
{
    // The list counts by its arming, a tree by being in hand.
    const int sides = (treeInHand() ? 1 : 0) + (listArmed_ ? 1 : 0);
    // TreeView1 in hand with the list armed through armList() gives 2, which names no single side;
    // neither gives 0.
    if (sides != 1)
        return false;
    parked_ = true;
    parkedSide_ = listArmed_ ? DragSource::FileList : side_;
    parkedRecord_ = record_;
    return true;
}

DragSource DragSession::pickUp()
{
    if (!parked_)
        return DragSource::None;
    side_ = parkedSide_;
    if (parkedSide_ == DragSource::FileList)
        listArmed_ = true;
    record_ = parkedRecord_;
    return parkedSide_;
}

// A second call in a row returns false.
bool DragSession::unpark() { return std::exchange(parked_, false); }

void DragSession::endOnTool()
{
    refuse();
    listArmed_ = false;
}

void DragSession::drop()
{
    endOnTool();
    moving_ = false;
}

void DragSession::letGo()
{
    drop();
    if (!parked_)
        record_.clear();
}

bool DragSession::clear()
{
    drop();
    record_.clear();
    return unpark();
}

void DragSession::armRows(DragSource window)
{
    if (window == DragSource::Search)
        searchArmed_ = true;
    else if (window == DragSource::Trash)
        trashArmed_ = true;
}

void DragSession::disarmRows(DragSource window)
{
    if (window == DragSource::Search)
        searchArmed_ = false;
    else if (window == DragSource::Trash)
        trashArmed_ = false;
}

bool DragSession::rowsArmed(DragSource window) const
{
    return window == DragSource::Search ? searchArmed_ : window == DragSource::Trash && trashArmed_;
}

DragSource DragSession::sideToRecord() const
{
    if (isSide(record_.source))
        return DragSource::None;
    // A Search record with TreeView2 in hand yields TreeView2; with no tree in hand it yields
    // FileList, armed or not.
    return treeInHand() ? side_ : DragSource::FileList;
}
