#pragma once
// The drag of the main window and of the rows other windows drag into it,
// as one value: where it comes from (the side in hand: the file list or a
// tree), whether the list is armed, move or copy, the free-space check, the
// drag stock's parked drag, the record of what the drag carries, the rows
// of the search and trash windows armed for a drag, and the press a drag
// starts from.
//
// It changes only through the steps below, each named after what the user
// did; the handlers read it through accessors that keep the names the
// windows use (FileListActive, MoveMode, DragStocked, ...).
#include "app/state/DragRecord.h"

// The side a tree is: 1 TreeView1, 2 TreeView2.
inline DragSource treeSide(int tree) { return tree == 2 ? DragSource::TreeView2 : DragSource::TreeView1; }

class DragSession {
public:
    struct Point {
        int X = 0;
        int Y = 0;
    };

    // ---- the press a drag starts from ----

    // A button went down at (x, y) twips. A press on a tree arms its drag;
    // one on the file list leaves the tree's arming as it is.
    void press(DragSource on, int x, int y);
    // The tree's button went up: its next drag may start again.
    void releaseButton() { treeDragArmed_ = true; }
    // A tree's drag could not start: none is tried until the next press.
    void abandonPress() { treeDragArmed_ = false; }
    // The pointer is past the drag threshold from the press.
    bool movedPastThreshold(int x, int y) const;

    // ---- the side in hand ----

    // A row of the file list (armed, copying) or a node of a tree was
    // clicked: that side is in hand, no other.
    void take(DragSource side);
    // A document row opened from the list: the list counts as armed.
    void armList() { listArmed_ = true; }
    // The side is out of hand (a tree's button up, the list's pop-up menu
    // done); the list takes its arming with it.
    void putDown(DragSource side);

    // ---- the drag ----

    // A drag begins with what it carries. A tree's drag takes that tree in
    // hand and copies until Shift; the list's keeps its side and Shift;
    // rows of another window change only the record.
    void start(const DragRecord& record);
    // Shift held or let go: move or copy.
    void holdShift() { moving_ = true; }
    void releaseShift() { moving_ = false; }
    // Alt held while a side is in hand turns the free-space check on; true
    // when it did.
    bool holdAlt();
    void releaseAlt() { capacityCheck_ = false; }

    // ---- the drag stock ----

    // The drag dropped on the stock is parked, with its side and record,
    // when exactly one side names it (a tree in hand or the list armed).
    // The side, Shift and the record stay for the pick-up. False when it
    // was not parked.
    bool park();
    // The parked drag runs again from its side with the record it was
    // parked with; the stock stays full. The side, or None when nothing is
    // parked.
    DragSource pickUp();
    // The parked drag was picked up and dropped: the stock is empty. True
    // when something was parked.
    bool unpark();

    // ---- the ends, from the least to the most ----

    // A drop refused before anything moved: no side in hand; the armed list
    // and Shift stay for another try.
    void refuse() { side_ = DragSource::None; }
    // A drop on a tool (encryption, split): no side, the list disarmed.
    void endOnTool();
    // Every end of a drop: no side, the list disarmed, copying again; the
    // record and the parked drag stay.
    void drop();
    // A drag let go without an operation (or a new press): as drop(), and
    // the record goes unless a drag is parked.
    void letGo();
    // All of the main window's drag, the parked drag too. True when a drag
    // was parked (the stock is to look empty).
    bool clear();

    // ---- rows of the search and trash windows ----

    // A row clicked in that window arms its drag (source Search or Trash).
    void armRows(DragSource window);
    void disarmRows(DragSource window);
    // A drop ended whatever the rows' drags were.
    void endRowDrags() { searchArmed_ = trashArmed_ = false; }
    bool rowsArmed(DragSource window) const;

    // ---- what the handlers read, by the windows' names ----

    bool FileListItemArmed() const { return listArmed_; }
    bool FileListActive() const { return side_ == DragSource::FileList; }
    bool TreeView1Active() const { return side_ == DragSource::TreeView1; }
    bool TreeView2Active() const { return side_ == DragSource::TreeView2; }
    bool MoveMode() const { return moving_; }
    bool CapacityCheckMode() const { return capacityCheck_; }
    bool DragStocked() const { return parked_; }
    bool DragFromSearch() const { return searchArmed_; }
    bool DragFromTrash() const { return trashArmed_; }
    bool TreeDragArmed() const { return treeDragArmed_; }
    Point DragStartPt() const { return pressedAt_; }
    // What the drag in hand (or the parked one, picked up) carries.
    const DragRecord& record() const { return record_; }

    // The side in hand: FileList, TreeView1, TreeView2 or None.
    DragSource side() const { return side_; }
    bool treeInHand() const { return TreeView1Active() || TreeView2Active(); }
    // A side in hand or the list armed: a drop of the main window's own drag.
    bool anyInHand() const { return side_ != DragSource::None || listArmed_; }
    // The side the parked drag runs from; None when nothing is parked.
    DragSource parkedSide() const { return parked_ ? parkedSide_ : DragSource::None; }
    // A drop whose record names neither the list nor a tree (the drag began
    // elsewhere, or nothing was recorded) works on what the side in hand
    // holds now: the tree in hand, else the list. None when the record
    // serves as it is.
    DragSource sideToRecord() const;

private:
    DragSource side_ = DragSource::None;
    bool listArmed_ = false;
    bool moving_ = false;
    bool capacityCheck_ = false;
    bool parked_ = false;
    DragSource parkedSide_ = DragSource::None;
    DragRecord parkedRecord_;
    DragRecord record_;
    bool searchArmed_ = false;
    bool trashArmed_ = false;
    bool treeDragArmed_ = false;
    Point pressedAt_;
};
