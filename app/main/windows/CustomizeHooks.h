#pragma once
// What the customize dialog needs of the main window, handed in by the
// main window, so that the dialog does not depend on the main window's
// class. A hook left empty does nothing (a colour reads as 0).
#include "platform/ui/Color.h"

#include <QString>
#include <functional>

// The six colours of the main window that the dialog edits.
enum class MainColor {
    Form,       // Form1's back colour
    List,       // ListView1
    TreeBar,    // TreeViewSeparatorLine
    ListBar,    // TreeViewListViewSeparatorLine
    ToolTip,    // MytxtToolTip
    PathBox,    // Combo1
};

struct CustomizeHooks {
    std::function<ui::Color(MainColor)> backColor;
    std::function<void(MainColor, ui::Color)> setBackColor;
    // The text of the file list's selected row; empty when none is selected.
    std::function<QString()> selectedRowText;
    // Shows or hides the tool-bar overlay that covers the customize button.
    std::function<void(bool visible)> setRunningOverlay;
    // Gives the trash button the look of the trash switched on or off.
    std::function<void(bool trashOn)> showTrashState;
    // Refills the file list (DrawListView1).
    std::function<void()> drawFileList;
};
