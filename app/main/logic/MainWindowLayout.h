#pragma once
// The geometry of the main window's resizable parts, in twips: what the
// start-up records from the design (for the layout reset) and what the
// settings file keeps. Whole twips; the window's width and height are its
// outer size.
struct MainWindowLayout {
    int FormWidth = 0;
    int FormHeight = 0;
    int TreeViewSeparatorLineTop = 0;
    int TreeViewSeparatorLineWidth = 0;
    int TreeViewListViewSeparatorLineLeft = 0;
    int TreeViewListViewSeparatorLineHeight = 0;
    int TreeViewListViewSeparatorLine2Top = 0;
    int TreeViewListViewSeparatorLine2Left = 0;
    int TreeView1Top = 0, TreeView1Left = 0, TreeView1Width = 0, TreeView1Height = 0;
    int TreeView2Top = 0, TreeView2Left = 0, TreeView2Width = 0, TreeView2Height = 0;
    int ListView1Top = 0, ListView1Left = 0, ListView1Width = 0, ListView1Height = 0;
    int Frame1Top = 0;
    int Frame1Left = 0;

    bool operator==(const MainWindowLayout&) const = default;
};
