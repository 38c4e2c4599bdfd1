#include "app/main/windows/WarpDelPath.h"
#include "app/state/Logging.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/UiError.h"

WarpDelPath::WarpDelPath(WarpPathList& warps) : ui::Form(QStringLiteral("WarpDelPath")), warps(warps)
{
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
}

void WarpDelPath::design()
{
    setCaption(QStringLiteral("ワープパス削除一覧"));
    setBorderStyle(ui::vbFixedSingle);
    setControlBox(false);
    setMaxButton(false);
    setMinButton(false);
    MoveClient(0, 0, 5640, 3150);
    Picture1.Move(0, 0, 5556, 2280);
    List1.Move(90, 210, 5376, 1860);
    List1.setMultiSelect(ui::vbMultiSelectExtended);
    Frame1.Move(0, 2280, 5556, 696);
    Command1.Move(718, 150, 1700, 264);
    Command2.Move(3138, 150, 1700, 264);
}

void WarpDelPath::Form_Load()
{
    const ui::ComboBox& combo = warps.combo();
    for (int k = 0; k < combo.ListCount(); ++k)
        List1.AddItem(combo.List(k));
}

void WarpDelPath::Command1_Click()
{
    // From the end, so that the indexes still to come keep naming the same
    // item in both lists; item 0 is the heading and never goes.
    for (int k = List1.ListCount() - 1; k >= 1; --k) {
        if (List1.Selected(k)) {
            warps.removeItem(k);
            List1.RemoveItem(k);
        }
    }
    try {
        warps.rebuildMenus();
    } catch (const ui::UiError&) {
        // A menu element that cannot be made leaves that entry out; the
        // path box keeps the paths.
        core::logPassedOver(mainLog(), "WarpDelPath::Command1_Click");
    }
}

void WarpDelPath::Command2_Click() { Unload(); }
