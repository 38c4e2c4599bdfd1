/*
 * Decides when a drag near a tree's edge scrolls, how long each step waits and which row comes
 * into view, walking the nodes in the order an open tree shows them.
 */
#include "app/main/logic/TreeAutoScroll.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int TopZone = 250;
constexpr int TopZoneForHit = 220;
constexpr int BottomMargin = 550;
// The scroll speed's scale: steps of a pause count; this many of them make
// a millisecond.
constexpr double PauseStepsPerSpeed = 80000.0;
constexpr int PauseSpeedBase = 23;
constexpr double PauseStepsPerMs = 12000.0;
constexpr int LongestPauseMs = 1000;

}  // namespace

bool inTopScrollZone(int y, int hitY) { return y < TopZone && hitY < TopZoneForHit; }

bool inBottomScrollZone(int y, int hitY, int treeHeight)
{
    // With no node hit, hitY is 0, which the top test accepts but this one refuses for a tree at
    // least 550 high.
    return y > treeHeight - BottomMargin && hitY > treeHeight - BottomMargin;
}

int autoScrollPauseMs(int scrollSpeed)
{
    // Speed 4 gives 80000 * (23 - 8) = 1200000 steps, so 100 ms; from 12 up the product is
    // negative and there is no wait.
    const double steps = PauseStepsPerSpeed * (PauseSpeedBase - 2.0 * scrollSpeed);
    if (steps < 1)
        return 0;
    return std::clamp(int(std::lround(steps / PauseStepsPerMs)), 1, LongestPauseMs);
}

ui::Node rowAbove(const ui::Node& node)
{
    const ui::Node previous = node.Previous();
    if (!previous)
        return node.Parent();
    if (!previous.Expanded() || previous.Children() == 0)
        return previous;
    ui::Node deepest = previous.Child().LastSibling();
    while (deepest.Expanded() && deepest.Children() > 0)
        deepest = deepest.Child().LastSibling();
    return deepest;
}

RowBelow rowBelow(const ui::Node& node, int lastDriveIndex)
{
    if (node.Expanded() && node.Children() > 0)
        return {node.Child(), {}};
    if (const ui::Node next = node.Next())
        return {next, {}};
    ui::Node v = node.Parent();
    if (!v)
        return node.Index() == lastDriveIndex ? RowBelow{{}, node} : RowBelow{};
    for (; v; v = v.Parent()) {
        // Tested before Next(), so nothing after the last drive is offered.
        if (v.Index() == lastDriveIndex)
            return {{}, v};
        if (const ui::Node next = v.Next())
            return {next, {}};
    }
    return {};
}
