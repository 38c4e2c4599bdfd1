#pragma once
// The geometry of the main window below its tool bar, in twips, without
// widgets: the two trees, the file list, the status frame and the three
// splitter bars that divide them (the tree bar between the trees, the list
// bar between the trees and the list, the corner box where the two meet).
// The window reads its controls into a MainLayout, lets these functions
// move things, and puts the result back; the tests drive them directly.
//
// Sizes the controls would refuse (anything negative) never come out of a
// resize; the drag and release rules are kept exactly, clamps included, so
// a release can leave a tree or the list at width or height 0 but never
// below, as long as the lower tree reaches down to the frame.
#include "app/main/logic/MainWindowLayout.h"

#include <vector>

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};

struct MainLayout {
    int formWidth = 0;    // outer size of the window
    int formHeight = 0;
    TwipsRect treeBar;    // TreeViewSeparatorLine
    TwipsRect listBar;    // TreeViewListViewSeparatorLine
    TwipsRect corner;     // TreeViewListViewSeparatorLine2
    TwipsRect tree1;      // TreeView1, the lower tree
    TwipsRect tree2;      // TreeView2, the upper tree
    TwipsRect list;       // ListView1
    TwipsRect frame;      // Frame1, the status frame
    bool operator==(const MainLayout&) const = default;
};

namespace layout {

// The main window as designed (outer size 7635 x 6690).
MainLayout designed();

// Form_Resize: the frame keeps its distance from the window's bottom, the
// lower tree, the list bar and the list end at the frame, the list's right
// edge lies 102 twips inside the window's. lastFormHeight is LastFormHeight.
void resize(MainLayout& layout, int& lastFormHeight);

// A mouse move during a drag; x and y are relative to the dragged control.
// True when the bar moved (it stays put when the new place is out of bounds).
bool dragTreeBar(MainLayout& layout, int y);
bool dragListBar(MainLayout& layout, int x);
bool dragCorner(MainLayout& layout, int x, int y);

// The release of a drag: the trees and the list follow the bars.
void releaseTreeBar(MainLayout& layout);
void releaseListBar(MainLayout& layout);
void releaseCorner(MainLayout& layout);

// The window's recorded geometry: what the start-up keeps for the layout
// reset (DesignLayout, before the settings file moves anything) and what
// the settings file keeps.
MainWindowLayout record(const MainLayout& layout);
// A recorded geometry's places of the bars and controls (not the window's
// own size): the layout reset's assignments after its two resizes, and
// what the settings file gives back.
void apply(MainLayout& layout, const MainWindowLayout& recorded);
// The whole layout reset: width (resize), height (resize), then the rest.
void reset(MainLayout& layout, int& lastFormHeight, const MainWindowLayout& design);

// The smallest window that still shows its tool bar, trees and list.
inline constexpr int MinUsableWidth = 3000;
inline constexpr int MinUsableHeight = 3000;

// Whether a window there can be used on these screens (twips, in desktop
// coordinates): at least the smallest usable size, and its top edge, where
// the title bar is, on a screen over a stretch wide enough to grab it.
bool isUsablePlace(const TwipsRect& window, const std::vector<TwipsRect>& screens);
// A window of that size centred on the screen (its top-left corner kept
// on the screen when the window is larger).
TwipsRect centredOn(int width, int height, const TwipsRect& screen);

}  // namespace layout
