#pragma once
// A window holding the warp paths as the main window does: the path box
// and the two pop-up menus' warp lists, kept by one WarpPathList.
#include "app/main/windows/WarpPathList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"

namespace testkit {

class WarpForm : public ui::Form {
public:
    WarpForm() : ui::Form(QStringLiteral("Form1")) {}
    ui::ComboBox Combo1{this, "Combo1"};
    ui::Menu mnuPopUpMenuListView{this, "mnuPopUpMenuListView", QStringLiteral("ポップアップメニュー ")};
    ui::Menu mnuOkiniiriMain{&mnuPopUpMenuListView, "mnuOkiniiriMain", QStringLiteral("ワープ")};
    ui::MenuArray mnuOkiniIris{&mnuOkiniiriMain, "mnuOkiniIris", QStringLiteral("（なし）")};
    ui::Menu mnupopup2{this, "mnupopup2", QStringLiteral("ポップアップメニュー２")};
    ui::Menu mnuOkiniiriMain2{&mnupopup2, "mnuOkiniiriMain2", QStringLiteral("ワープ")};
    ui::MenuArray mnuOkiniIris2{&mnuOkiniiriMain2, "mnuOkiniIris2", QStringLiteral("(なし)")};
    WarpPathList warps{Combo1, mnuOkiniIris, mnuOkiniIris2};

protected:
    void design() override
    {
        Combo1.AddItem(WarpPathList::Heading);
        mnuPopUpMenuListView.setVisible(false);
        mnupopup2.setVisible(false);
    }
};

}  // namespace testkit
