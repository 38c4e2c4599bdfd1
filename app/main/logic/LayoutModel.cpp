/*
 * Keeps the rectangles of the trees, the list, the frame and the splitter bars in step while the
 * window is resized or a bar is dragged. A drag moves only bars and the corner box; the matching
 * release then clamps them and fits the trees and the list, so every drag needs its release. A
 * resize shifts the frame by the change in form height since the last call, which the caller holds
 * in lastFormHeight. Going to and from the stored form is plain copying, and a reset joins two
 * resizes with such a copy.
 */
#include "app/main/logic/LayoutModel.h"

#include <algorithm>
#include <cstdint>

namespace layout {

MainLayout designed()
{
    MainLayout m;
    m.formWidth = 7635;
    m.formHeight = 6690;
    // The braces give left, top, width, height, in the order of TwipsRect's members.
    m.tree2 = {60, 870, 2835, 675};
    m.treeBar = {30, 1500, 2835, 165};
    m.corner = {2850, 1470, 195, 315};
    m.tree1 = {60, 1680, 2775, 4155};
    m.listBar = {2850, 930, 165, 4905};
    m.list = {3030, 930, 4635, 4905};
    m.frame = {30, 5790, 7605, 885};
    return m;
}

void resize(MainLayout& m, int& lastFormHeight)
{
    // A control refuses a negative size; each step then keeps what it had
    // (the list instead shrinks to nothing), and the next step still runs.
    m.frame.top += m.formHeight - lastFormHeight;

    // With the designed numbers the width becomes 7635 - 3030 - 102 = 4503 and the height 5790 -
    // 930 = 4860.
    const int listWidth = m.formWidth - m.list.left - 102;
    const int listHeight = m.frame.top - m.list.top;
    m.list.width = listWidth >= 1 ? listWidth : 0;
    m.list.height = listHeight >= 1 ? listHeight : 0;

    const int barHeight = m.frame.top - m.listBar.top;
    if (barHeight >= 0)
        m.listBar.height = barHeight;

    const int treeHeight = m.frame.top - m.tree1.top;
    if (treeHeight >= 0)
        m.tree1.height = treeHeight;

    // The next frame shift is measured from here; without this, a second call at the same height
    // would move the frame again.
    lastFormHeight = m.formHeight;
}

bool dragTreeBar(MainLayout& m, int y)
{
    // The bar must stay strictly between the upper tree's top and the frame. From the designed
    // 1500 a y of -700 gives 800, which is not below 870, so nothing moves.
    const int t = m.treeBar.top + y;
    if (!(m.tree2.top < t && t < m.frame.top))
        return false;
    m.treeBar.top = t;
    // Moving by the same offset keeps the corner box at its distance from the bar, 30 twips above
    // it as designed.
    m.corner.top += y;
    return true;
}

bool dragListBar(MainLayout& m, int x)
{
    const int l = m.listBar.left + x;
    if (!(m.tree1.left < l && l < m.formWidth))
        return false;
    m.listBar.left = l;
    m.corner.left += x;
    return true;
}

bool dragCorner(MainLayout& m, int x, int y)
{
    const int l = m.listBar.left + x;
    const int t = m.treeBar.top + y;
    // Both directions must fit: one out of bounds refuses the whole move, so the corner does not
    // slide along the other.
    if (!(m.tree1.left < l && l < m.formWidth && m.tree2.top < t && t < m.frame.top))
        return false;
    m.listBar.left = l;
    m.treeBar.top = t;
    m.corner.left += x;
    m.corner.top += y;
    return true;
}

namespace {

// The tree-bar steps of a release. probe is the control released (the
// tree bar or the corner box): its geometry decides the clamps; what is
// assigned is always the bars' and the trees'.
void followTreeBar(MainLayout& m, const TwipsRect& probe)
{
    // The corner box starts 30 higher than the bar, so it clamps sooner. With the bar dragged to
    // 890 the corner is at 860: released as the corner, both go to 880; released as the bar, 890
    // stays.
    if (m.tree2.top >= probe.top) {
        m.treeBar.top = m.tree2.top + 10;
        m.corner.top = m.tree2.top + 10;
    }
    // The upper tree is sized before the bar may be pulled back below, so
    // it reaches down to where the bar was released.
    m.tree2.height = m.treeBar.top - m.tree2.top;
    // True when the probe's bottom reaches the lower tree's bottom. A bar released at 5700 gives
    // 5835 - 5700 - 165 = -30 and goes back to 5790 - 165 = 5625.
    if (m.tree1.top + m.tree1.height - probe.top - probe.height <= 0) {
        m.treeBar.top = m.frame.top - m.treeBar.height;
        m.corner.top = m.frame.top - m.corner.height;
    }
    // The height must come before the new top, since it needs the tree's old bottom, which stays
    // in place. A bar at 2000 gives 5835 - 2000 - 165 = 3670, with the top then at 2165.
    m.tree1.height = m.tree1.top + m.tree1.height - m.treeBar.top - m.treeBar.height;
    m.tree1.top = m.treeBar.top + m.treeBar.height;
}

void followListBar(MainLayout& m, const TwipsRect& probe)
{
    // The list's right edge stays fixed through a release, so it is read before the list changes.
    const int listRight = m.list.left + m.list.width;
    // A bar released at 7550 has its right side past 7665, so it goes back to 7500 and the list
    // ends with width 0.
    if (listRight - probe.left - probe.width <= 0) {
        m.listBar.left = listRight - m.listBar.width;
        m.corner.left = listRight - m.corner.width;
    }
    // This clamp comes after the right one and so has the last word when both apply; it leaves the
    // trees 10 wide.
    if (m.tree1.left >= probe.left) {
        m.listBar.left = m.tree1.left + 10;
        m.corner.left = m.tree1.left + 10;
    }
    // The upper tree and the tree bar take the width measured from the lower tree's left edge;
    // their own left edges do not count.
    const int treeWidth = m.listBar.left - m.tree1.left;
    m.tree1.width = treeWidth;
    m.tree2.width = treeWidth;
    m.treeBar.width = treeWidth;
    m.list.width = listRight - m.listBar.left - m.listBar.width;
    m.list.left = m.listBar.left + m.listBar.width;
}

}  // namespace

void releaseTreeBar(MainLayout& m)
{
    // The probe is read afresh at every step, as the bar itself moves.
    followTreeBar(m, m.treeBar);
}

void releaseListBar(MainLayout& m) { followListBar(m, m.listBar); }

// The first call works on tops and heights, the second on lefts and widths, so neither disturbs
// the other's result.
void releaseCorner(MainLayout& m)
{
    followTreeBar(m, m.corner);
    followListBar(m, m.corner);
}

// The sizes of the corner box and the frame, and the bars' fixed sides, have no field in the
// record; apply leaves them as they are.
MainWindowLayout record(const MainLayout& m)
{
    MainWindowLayout d;
    d.FormWidth = m.formWidth;
    d.FormHeight = m.formHeight;
    d.TreeViewSeparatorLineTop = m.treeBar.top;
    d.TreeViewSeparatorLineWidth = m.treeBar.width;
    d.TreeViewListViewSeparatorLineLeft = m.listBar.left;
    d.TreeViewListViewSeparatorLineHeight = m.listBar.height;
    d.TreeViewListViewSeparatorLine2Top = m.corner.top;
    d.TreeViewListViewSeparatorLine2Left = m.corner.left;
    d.TreeView1Top = m.tree1.top;
    d.TreeView1Left = m.tree1.left;
    d.TreeView1Width = m.tree1.width;
    d.TreeView1Height = m.tree1.height;
    d.TreeView2Top = m.tree2.top;
    d.TreeView2Left = m.tree2.left;
    d.TreeView2Width = m.tree2.width;
    d.TreeView2Height = m.tree2.height;
    d.ListView1Top = m.list.top;
    d.ListView1Left = m.list.left;
    d.ListView1Width = m.list.width;
    d.ListView1Height = m.list.height;
    d.Frame1Top = m.frame.top;
    d.Frame1Left = m.frame.left;
    return d;
}

void apply(MainLayout& m, const MainWindowLayout& d)
{
    m.treeBar.top = d.TreeViewSeparatorLineTop;
    m.treeBar.width = d.TreeViewSeparatorLineWidth;
    m.listBar.left = d.TreeViewListViewSeparatorLineLeft;
    m.listBar.height = d.TreeViewListViewSeparatorLineHeight;
    m.corner.top = d.TreeViewListViewSeparatorLine2Top;
    m.corner.left = d.TreeViewListViewSeparatorLine2Left;
    // TwipsRect takes left before top, while the record lists top first, so the order in these
    // braces matters.
    m.tree1 = {d.TreeView1Left, d.TreeView1Top, d.TreeView1Width, d.TreeView1Height};
    m.tree2 = {d.TreeView2Left, d.TreeView2Top, d.TreeView2Width, d.TreeView2Height};
    m.list = {d.ListView1Left, d.ListView1Top, d.ListView1Width, d.ListView1Height};
    m.frame.top = d.Frame1Top;
    m.frame.left = d.Frame1Left;
}

// The second resize leaves lastFormHeight at the recorded height, so the next one starts from
// there. apply must come last, because both resizes recompute sizes that it then sets to the
// recorded ones.
void reset(MainLayout& m, int& lastFormHeight, const MainWindowLayout& d)
{
    m.formWidth = d.FormWidth;
    resize(m, lastFormHeight);
    m.formHeight = d.FormHeight;
    resize(m, lastFormHeight);
    apply(m, d);
}

namespace {
// How much of the window's top edge must lie on a screen to be grabbed.
constexpr int GrabWidth = 1500;
constexpr int GrabHeight = 300;
}  // namespace

bool isUsablePlace(const TwipsRect& w, const std::vector<TwipsRect>& screens)
{
    if (w.width < MinUsableWidth || w.height < MinUsableHeight)
        return false;
    // The sums are made in 64 bits, so that extreme coordinates cannot overflow an int.
    const int64_t left = w.left, right = int64_t(w.left) + w.width;
    for (const TwipsRect& s : screens) {
        const int64_t sRight = int64_t(s.left) + s.width, sBottom = int64_t(s.top) + s.height;
        const int64_t across = std::min(right, sRight) - std::max(left, int64_t(s.left));
        // The stretch must lie on one screen; parts on two are not added up. On a screen from 0 to
        // 15360, a window at 14000 overlaps by at most 1360 and fails the 1500 needed.
        if (w.top >= s.top && int64_t(w.top) + GrabHeight <= sBottom && across >= std::min<int64_t>(w.width, GrabWidth))
            return true;
    }
    return false;
}

TwipsRect centredOn(int width, int height, const TwipsRect& s)
{
    // A window 7635 wide on a screen 15360 wide starts (15360 - 7635) / 2 = 3862 from its left; a
    // larger one would give a negative offset, which becomes 0.
    return {s.left + std::max(0, (s.width - width) / 2), s.top + std::max(0, (s.height - height) / 2), width, height};
}

}  // namespace layout
