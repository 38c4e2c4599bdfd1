#pragma once
// The launcher's entry dialog: the title, category and folder of a program
// being registered, or of an entry whose names change. Always modal; the
// launcher's commit and cancel unload it, so every use starts from the
// designed texts. Texts the launcher list cannot store are refused here.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"

class RancherForm;

class RancherDialog : public ui::Form {
public:
    explicit RancherDialog(RancherForm& launcher);

    ui::Frame Frame2{this, "Frame2", QStringLiteral("　　タイトル名　,　分類　入力　　")};
    ui::Label Label2{&Frame2, "Label2", QStringLiteral("タイトル名")};
    ui::TextBox TitleText{&Frame2, "TitleText"};
    ui::Label Label3{&Frame2, "Label3", QStringLiteral("分　類　名")};
    ui::TextBox SpeaceText{&Frame2, "SpeaceText"};
    ui::Label Label1{&Frame2, "Label1", QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝﾊﾟｽ")};
    ui::TextBox AppliText{&Frame2, "AppliText"};
    ui::CommandButton Command4{&Frame2, "Command4", QStringLiteral("登　　録")};
    ui::Label EXELabel{&Frame2, "EXELabel"};
    ui::CommandButton Command5{&Frame2, "Command5", QStringLiteral("キャンセル")};

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void TitleText_GotFocus();
    void SpeaceText_GotFocus();
    void applitext_GotFocus();
    void Command4_Click();
    void Command5_Click();
    void Frame2_DragDrop(ui::Control* Source, int X, int Y);

    static const QString RefusedText;

protected:
    void design() override;

private:
    static void selectAll(ui::TextBox& box);
    RancherForm& launcher;
};
