#pragma once
// Rows of another window's list dragged into the main window (search
// results, trash items). The window's row click arms its rows on the drag
// session; the list's mouse-down notes the point, and its mouse-move either
// begins the drag (left button alone, armed, past the threshold) with what
// it carries, or disarms the rows. Whatever takes the drag, or none (Esc, a
// drop on nothing), the rows are disarmed when it ends, so a later drop
// between the main window's own controls is never taken for one of these
// rows.
#include "app/state/AppState.h"
#include "app/state/DragRecord.h"
#include "app/state/DragThreshold.h"

#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListView.h"

#include <functional>

class RowDragOut {
public:
    using RowOf = std::function<DraggedRow(const ui::ListItem&)>;

    RowDragOut(AppState& state, ui::ListView& list, DragSource source, RowOf rowOf)
        : state_(state), list_(list), source_(source), rowOf_(std::move(rowOf))
    {
    }

    void pressed(int X, int Y)
    {
        downX_ = X;
        downY_ = Y;
    }

    void moved(int Button, int X, int Y)
    {
        if (Button != ui::vbLeftButton || !state_.Drag.rowsArmed(source_)) {
            state_.Drag.disarmRows(source_);
            return;
        }
        if (!MovedPastDragThreshold(downX_, downY_, X, Y))
            return;
        DragRecord record;
        record.source = source_;
        for (int i = 1; i <= list_.ListItems.Count(); ++i) {
            const ui::ListItem item = list_.ListItems(i);
            if (item.Selected())
                record.rows.append(rowOf_(item));
        }
        state_.Drag.start(record);
        list_.Drag(ui::vbBeginDrag);
        ui::DragManager::instance().whenEnded(
            [&session = state_.Drag, source = source_] { session.disarmRows(source); });
    }

    int downX() const { return downX_; }
    int downY() const { return downY_; }

private:
    AppState& state_;
    ui::ListView& list_;
    DragSource source_;
    RowOf rowOf_;
    int downX_ = 0;
    int downY_ = 0;
};
