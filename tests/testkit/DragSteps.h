#pragma once
// A drag parked on the drag stock, as the user parks one: the side taken
// (a row clicked, a node clicked), the drag dropped on the stock. The side
// stays in hand, as it does after the drop on the stock.
#include "app/state/AppState.h"

#include <gtest/gtest.h>

inline void parkDragOf(AppState& state, DragSource side)
{
    state.Drag.take(side);
    EXPECT_TRUE(state.Drag.park());
}

// A parked drag and nothing in hand: the press that followed the parking.
inline void parkDragAndLetGo(AppState& state)
{
    parkDragOf(state, DragSource::FileList);
    state.Drag.letGo();
}
