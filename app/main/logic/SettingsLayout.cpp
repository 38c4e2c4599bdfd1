#include "app/main/logic/SettingsLayout.h"

#include "app/main/logic/ListPatternRule.h"

#include <initializer_list>
#include <utility>

void putLayout(Settings& s, const MainLayout& m)
{
    s.Form1Width = m.formWidth;
    s.Form1Height = m.formHeight;
    s.TreeViewSeparatorLineTop = m.treeBar.top;
    s.TreeViewSeparatorLineWidth = m.treeBar.width;
    s.TreeViewListViewSeparatorLineLeft = m.listBar.left;
    s.TreeViewListViewSeparatorLineHeight = m.listBar.height;
    s.TreeViewListViewSeparatorLine2Top = m.corner.top;
    s.TreeViewListViewSeparatorLine2Left = m.corner.left;
    s.TreeView1Top = m.tree1.top;
    s.TreeView1Width = m.tree1.width;
    s.TreeView1Height = m.tree1.height;
    s.TreeView2Top = m.tree2.top;
    s.TreeView2Width = m.tree2.width;
    s.TreeView2Height = m.tree2.height;
    s.ListView1Top = m.list.top;
    s.ListView1Left = m.list.left;
    s.ListView1Width = m.list.width;
    s.ListView1Height = m.list.height;
    s.Frame1Top = m.frame.top;
    s.Frame1Left = m.frame.left;
}

void takeLayout(const Settings& s, MainLayout& m)
{
    m.treeBar.top = s.TreeViewSeparatorLineTop;
    m.treeBar.width = s.TreeViewSeparatorLineWidth;
    m.listBar.left = s.TreeViewListViewSeparatorLineLeft;
    m.listBar.height = s.TreeViewListViewSeparatorLineHeight;
    m.corner.top = s.TreeViewListViewSeparatorLine2Top;
    m.corner.left = s.TreeViewListViewSeparatorLine2Left;
    m.tree1.top = s.TreeView1Top;
    m.tree1.width = s.TreeView1Width;
    m.tree1.height = s.TreeView1Height;
    m.tree2.top = s.TreeView2Top;
    m.tree2.width = s.TreeView2Width;
    m.tree2.height = s.TreeView2Height;
    m.list.top = s.ListView1Top;
    m.list.left = s.ListView1Left;
    m.list.width = s.ListView1Width;
    m.list.height = s.ListView1Height;
    m.frame.top = s.Frame1Top;
    m.frame.left = s.Frame1Left;
}

int refusedSettingsRecord(const Settings& s)
{
    if (!isAcceptableListPattern(s.ListPattern))
        return 2;
    const std::pair<int, int> sizes[] = {
        {6, s.Form1Width},
        {7, s.Form1Height},
        {9, s.TreeViewSeparatorLineWidth},
        {11, s.TreeViewListViewSeparatorLineHeight},
        {15, s.TreeView1Width},
        {16, s.TreeView1Height},
        {18, s.TreeView2Width},
        {19, s.TreeView2Height},
        {22, s.ListView1Width},
        {23, s.ListView1Height},
    };
    for (const auto& [record, size] : sizes)
        if (size < 0)
            return record;
    const std::pair<int, int32_t> colors[] = {
        {31, s.Form1BackColor},
        {32, s.ListView1BackColor},
        {33, s.TreeViewSeparatorLineBackColor},
        {34, s.TreeViewListViewSeparatorLineBackColor},
        {35, s.MytxtToolTipBackColor},
        {36, s.Combo1BackColor},
    };
    for (const auto& [record, color] : colors)
        if (color < 0 || color > 0xFFFFFF)
            return record;
    return 0;
}
