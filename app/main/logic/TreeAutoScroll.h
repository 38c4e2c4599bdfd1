#pragma once
// The folder trees' auto-scroll under a drag: where the pointer starts a
// scroll, which row comes into view next, and how long each step waits.
// Distances are twips, the trees' event coordinates. hitY is the pointer's
// Y when a node was hit in this event, 0 when none was.
#include "platform/ui/Node.h"

// Across a row, hit tests are made this far apart until a node is found.
inline constexpr int RowScanStep = 285;

bool inTopScrollZone(int y, int hitY);
bool inBottomScrollZone(int y, int hitY, int treeHeight);

// The wait before each scroll step for the scroll-speed option (0 for none):
// faster options wait less; the default 4 waits a tenth of a second.
int autoScrollPauseMs(int scrollSpeed);

// The row shown above node: the deepest last open descendant of its
// previous sibling, that sibling, or its parent; none at the top.
ui::Node rowAbove(const ui::Node& node);

// The row shown below node: its first child when it is open, its next
// sibling, or the next sibling of the nearest ancestor that has one. When
// the walk reaches the last drive node (lastDriveIndex) there is no row
// below: that node is the bottom mark, where the bottom scroll stops.
struct RowBelow {
    ui::Node show;
    ui::Node bottomMark;
};
RowBelow rowBelow(const ui::Node& node, int lastDriveIndex);
