/*
 * Checks the loaded settings in record order, the pattern first, then the sizes, then the colours,
 * and returns at the first refusal, so the lowest offending record is reported.
 */
#include "app/main/logic/SettingsLayout.h"

#include "app/main/logic/ListPatternRule.h"

#include <utility>

int refusedSettingsRecord(const Settings& s)
{
    if (!isAcceptableListPattern(s.ListPattern))
        return 2;
    // Each value travels with its record number; the rows stay in ascending order so that the
    // first hit is the lowest. Zero passes.
    const std::pair<int, int> sizes[] = {
        {6, s.Layout.FormWidth},
        {7, s.Layout.FormHeight},
        {9, s.Layout.TreeViewSeparatorLineWidth},
        {11, s.Layout.TreeViewListViewSeparatorLineHeight},
        {15, s.Layout.TreeView1Width},
        {16, s.Layout.TreeView1Height},
        {18, s.Layout.TreeView2Width},
        {19, s.Layout.TreeView2Height},
        {22, s.Layout.ListView1Width},
        {23, s.Layout.ListView1Height},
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
    // 0xFFFFFF still passes and 0x1000000 is refused.
    for (const auto& [record, color] : colors)
        if (color < 0 || color > 0xFFFFFF)
            return record;
    return 0;
}
