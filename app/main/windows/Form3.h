#pragma once
// The customize dialog: the main window's options on four tabs (overwrite
// question and floppy drag, the file list's pattern and attribute mask,
// the attributes of the file selected in the list, start-up, trash, sound,
// scroll speed and colours). Modeless; one instance. "O K" applies every
// tab and closes, "変　更" applies the tab in front, "Cancel" closes. The
// colour buttons and the slider act at once and Cancel keeps their effect.
//
// The attribute page works on the file named when the dialog loaded: its
// full path and the entry read there are kept then, so neither a folder
// change in the main window nor another file put under that name while the
// dialog is open redirects it, and OK writes the attributes only when a box
// of that page was changed. A change is told as made only when the drive
// kept it.
#include "app/state/AppState.h"
#include "app/main/windows/CustomizeHooks.h"

#include "platform/core/FileService.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <QString>

class Form3 : public ui::Form {
public:
    explicit Form3(AppState& state, CustomizeHooks hooks = {});
    void setHooks(CustomizeHooks hooks) { this->hooks = std::move(hooks); }

    ui::TabStrip TabStrip1{this, "TabStrip1"};

    // Page 1: copying.
    ui::Frame CopyMesode{this, "CopyMesode"};
    ui::Frame Frame1{&CopyMesode, "Frame1", QStringLiteral("コピーの上書き設定")};
    ui::Label MsgCp{&Frame1, "MsgCp", QStringLiteral("コピー先に同名ファイルがある場合にメッセイジを表示する")};
    ui::Label NoMsgCp{&Frame1, "NoMsgCp", QStringLiteral("コピー先に同名ファイルがあってもメッセイジを表示しない")};
    ui::Frame Frame2{&CopyMesode, "Frame2"};
    ui::CheckBox FDD_Icon{&Frame2, "FDD_Icon",
                          QStringLiteral("フロッピー内ファイルの ドラッグレスポンス の向上（但し，アイコン非表示）")};

    // Page 2: what the file list lists.
    ui::Frame ObjFileVariety{this, "ObjFileVariety"};
    ui::Label Label3{&ObjFileVariety, "Label3"};
    ui::Label Label4{&ObjFileVariety, "Label4", QStringLiteral("表示ファイルの種類")};
    ui::TextBox VarietyNameText{&ObjFileVariety, "VarietyNameText"};
    ui::Label Label5{&ObjFileVariety, "Label5", QStringLiteral("表示ファイルの属性")};
    ui::CheckBox objHideShow{&ObjFileVariety, "objHideShow", QStringLiteral("不可視属性")};
    ui::CheckBox objReadOnlyShow{&ObjFileVariety, "objReadOnlyShow", QStringLiteral("読み込み専用")};
    ui::CheckBox objSystemShow{&ObjFileVariety, "objSystemShow", QStringLiteral("システム属性")};
    ui::CheckBox objArciveShow{&ObjFileVariety, "objArciveShow", QStringLiteral("アーカイブ属性")};

    // Page 3: the attributes of one file.
    ui::Frame AttributeFrame{this, "AttributeFrame"};
    ui::Label Label2{&AttributeFrame, "Label2", QStringLiteral("ファイル名")};
    ui::Label AttributeFileName{&AttributeFrame, "AttributeFileName"};
    ui::Label Label1{&AttributeFrame, "Label1"};
    ui::CheckBox HideCheck{&AttributeFrame, "HideCheck", QStringLiteral("隠し属性")};
    ui::CheckBox ReadOnlyCheck{&AttributeFrame, "ReadOnlyCheck", QStringLiteral("読み込み専用属性")};
    ui::CheckBox SystemCheck{&AttributeFrame, "SystemCheck", QStringLiteral("システム属性")};
    ui::CheckBox ArkaibeCheck{&AttributeFrame, "ArkaibeCheck", QStringLiteral("アーカイブ属性")};

    // Page 4: general.
    ui::Frame GeneralFrame{this, "GeneralFrame", QStringLiteral("一般設定")};
    ui::CheckBox RancherCheck{&GeneralFrame, "RancherCheck", QStringLiteral("起動と同時にランチャーを起動する")};
    ui::CheckBox RancherOnly{&GeneralFrame, "RancherOnly", QStringLiteral("ランチャーの起動を優先させる")};
    ui::CheckBox TrashCheck{&GeneralFrame, "TrashCheck", QStringLiteral("ゴミ箱を使用する")};
    ui::CheckBox RogoCheck{&GeneralFrame, "RogoCheck", QStringLiteral("起動時のロゴを表示する")};
    ui::CheckBox SoundCheck1{&GeneralFrame, "SoundCheck1", QStringLiteral("音を鳴らす")};
    ui::Label Label6{&GeneralFrame, "Label6", QStringLiteral("スクロールの速さ")};
    ui::Slider Slider1{&GeneralFrame, "Slider1"};
    ui::Label Label7{&GeneralFrame, "Label7", QStringLiteral("遅い　　　　　　速い")};
    ui::Label Label8{&GeneralFrame, "Label8"};
    ui::PictureBox Picture1{&GeneralFrame, "Picture1"};
    ui::CommandButton ColoerCommand1{&Picture1, "ColoerCommand1", QStringLiteral("フレーム色の設定")};
    ui::CommandButton ColerCommand2{&Picture1, "ColerCommand2", QStringLiteral("ﾌｧｲﾙ表示背景色設定")};
    ui::CommandButton ColorCommand3{&Picture1, "ColorCommand3", QStringLiteral("横分割ﾊﾞｰ色設定")};
    ui::CommandButton Command4{&Picture1, "Command4", QStringLiteral("縦分割ﾊﾞｰ色設定")};
    ui::CommandButton ColorCommand5{&Picture1, "ColorCommand5", QStringLiteral("ﾋﾝﾄﾎﾞｯｸｽの色設定")};
    ui::CommandButton ColorCommand6{&Picture1, "ColorCommand6", QStringLiteral("現在のﾊﾟｽ背景色設定")};
    ui::CommandButton ColorCommand8{&Picture1, "ColorCommand8", QStringLiteral("初期色に戻す")};

    ui::CommandButton Command1{this, "Command1", QStringLiteral("O K")};
    ui::CommandButton Command2{this, "Command2", QStringLiteral("Cancel")};
    ui::CommandButton Command3{this, "Command3", QStringLiteral("変　更")};

    // The values of the four attribute boxes of a page: each is its bit
    // while its box is checked and 0 while it is not.
    struct AttributeBoxes {
        int ReadOnly = 0;  // 1
        int Hidden = 0;    // 2
        int System = 0;    // 4
        int Archive = 0;   // 32
        int sum() const { return ReadOnly + Hidden + System + Archive; }
    };

    // Dialog variables, afresh at every load.
    bool PendingConfirmOverwrite = false;
    QString PendingPattern;
    AttributeBoxes PendingListAttr;
    AttributeBoxes PendingFileAttr;
    // The full path of the file the attribute page edits, fixed at load.
    QString AttributePath;
    // The entry read under that path at load; none when it could not be read.
    std::optional<core::EntryId> AttributeEntry;
    // A box of the attribute page was changed by the user since the load
    // (or since the page was last applied).
    bool FileAttrEdited = false;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void TabStrip1_Click();
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Command3_Click();  // apply
    void MsgCp_Click();
    void NoMsgCp_Click();
    void VarietyNameText_Change();
    void objReadOnlyShow_Click();
    void objHideShow_Click();
    void objSystemShow_Click();
    void objArciveShow_Click();
    void ReadOnlyCheck_Click();
    void HideCheck_Click();
    void SystemCheck_Click();
    void ArkaibeCheck_Click();
    void RancherCheck_Click();
    void RancherOnly_Click();
    void Slider1_Change();
    void ColoerCommand1_Click();
    void ColerCommand2_Click();
    void ColorCommand3_Click();
    void Command4_Click();
    void ColorCommand5_Click();
    void ColorCommand6_Click();
    void ColorCommand8_Click();

protected:
    void design() override;

private:
    // Checks the attribute page's box of each bit the file has (never
    // unchecks one); the entry read, none when it cannot be read.
    std::optional<core::EntryId> readFileAttributes();
    // The steps of OK, shared with apply.
    void applyFileAttributes();
    void applyCopyOptions();
    void applyListOptions();
    void applyGeneralOptions();
    void askForSound();
    void showConfirmChoice(bool confirm);
    void showPattern(const QString& pattern);
    void checkListAttributes();
    void pickColor(MainColor target);
    // A box's click: its pending value follows its state.
    void followBox(const ui::CheckBox& box, int bit, int& pending, bool fileAttribute);

    AppState& state;
    CustomizeHooks hooks;
    // Set while the dialog itself sets a box or the pattern, so that only
    // the user's own changes count as edits.
    bool settingControls = false;
};
