#pragma once
// The dialog that deletes warp paths: its list shows every item of the
// path box, the heading included, so that list index k is path box index
// k; the selected paths go from the box and from both "ワープ" menus. It
// stays open with the shortened list until "終　　　了" closes it.
#include "app/main/windows/WarpPathList.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PictureBox.h"

class WarpDelPath : public ui::Form {
public:
    explicit WarpDelPath(WarpPathList& warps);

    ui::PictureBox Picture1{this, "Picture1"};
    ui::ListBox List1{&Picture1, "List1"};
    ui::Frame Frame1{this, "Frame1"};
    ui::CommandButton Command1{&Frame1, "Command1", QStringLiteral("削　　　　除")};
    ui::CommandButton Command2{&Frame1, "Command2", QStringLiteral("終　　　了")};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();

protected:
    void design() override;

private:
    WarpPathList& warps;
};
