#pragma once
// The launcher's options: the auto-shrink delay in whole seconds and
// whether one or two clicks start an entry. It closes only by applying
// what it shows ("設定", also when the desktop closes it).
#include "app/state/AppState.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

class Form8 : public ui::Form {
public:
    // launcher: the window the dialog opens beside.
    Form8(AppState& state, ui::Form& launcher);

    ui::Frame Frame1{this, "Frame1", QStringLiteral("自動縮小設定")};
    ui::OptionButton Option1{&Frame1, "Option1", QStringLiteral("しない")};
    ui::OptionButton Option2{&Frame1, "Option2", QStringLiteral("する")};
    ui::TextBox Text1{&Frame1, "Text1"};
    ui::Label Label1{&Frame1, "Label1", QStringLiteral("秒後に縮小(0-65)")};
    ui::Frame Frame2{this, "Frame2", QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝ起動方法")};
    ui::OptionButton Option3{&Frame2, "Option3", QStringLiteral("シングルクリックで起動する")};
    ui::OptionButton Option4{&Frame2, "Option4", QStringLiteral("ダブルクリックで起動する")};
    ui::CommandButton Command1{this, "Command1", QStringLiteral("設定")};

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Option1_Click();
    void Option2_Click();
    void Command1_Click();

protected:
    void design() override;

private:
    AppState& state;
    ui::Form& launcher;
};
