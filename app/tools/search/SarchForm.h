#pragma once
// The search window: finds files by a name pattern below a place, optionally
// in its sub-folders and only those holding a text, and lists them. Rows
// open with a double click and drag into the main window, whose drops copy
// them. Results can be saved to a result file and loaded back (Form6).
#include "app/tools/search/Form6.h"
#include "app/tools/search/SearchResultRow.h"
#include "app/tools/search/SearchWalk.h"

#include "app/shared/windows/MainWindowPort.h"
#include "app/shared/windows/RowDragOut.h"
#include "app/state/AppState.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DirListBox.h"
#include "platform/ui/DriveListBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

class Form4;

class SarchForm : public ui::Form {
public:
    SarchForm(AppState& state, MainWindowPort& main, ::Form4& progress);

    ui::Label Label1{this, "Label1", QStringLiteral("検索対象ファイル：")};
    ui::TextBox objSarchFileName{this, "objSarchFileName"};
    ui::Frame Frame1{this, "Frame1", QStringLiteral("検　索　場　所")};
    ui::DriveListBox Drive1{&Frame1, "Drive1"};
    ui::DirListBox Dir1{&Frame1, "Dir1"};
    ui::Label Label2{&Frame1, "Label2", QStringLiteral("選択された場所")};
    ui::TextBox Text1{&Frame1, "Text1"};
    ui::Frame Frame2{this, "Frame2", QStringLiteral("ファイルに含まれる文字列")};
    ui::Label Label3{&Frame2, "Label3", QStringLiteral("含まれる文字列：")};
    ui::TextBox IncludeWords{&Frame2, "IncludeWords"};
    ui::CheckBox UpLowWord{&Frame2, "UpLowWord", QStringLiteral("大文字小文字を区別する")};
    ui::CheckBox Check1{this, "Check1", QStringLiteral("サブディレクトリも検索")};
    ui::OptionButton RefleshOption{this, "RefleshOption", QStringLiteral("リスト内容の更新")};
    ui::OptionButton AddOption{this, "AddOption", QStringLiteral("リスト内容の追加")};
    ui::CommandButton Command1{this, "Command1", QStringLiteral("検　索　開　始")};
    ui::CommandButton Command2{this, "Command2", QStringLiteral("終　　　　　了")};
    ui::CommandButton Command3{this, "Command3", QStringLiteral("コ マ ン ド 説 明")};
    ui::CommandButton Command4{this, "Command4", QStringLiteral("結果の保存")};
    ui::CommandButton Command5{this, "Command5", QStringLiteral("結果読み込み")};
    ui::ListView ListView1{this, "ListView1"};
    ui::Frame Frame3{this, "Frame3", QStringLiteral("保存ファイル名")};
    ui::TextBox Text2{&Frame3, "Text2"};
    ui::CommandButton Command6{&Frame3, "Command6", QStringLiteral("保　　存")};
    ui::CommandButton Command7{&Frame3, "Command7", QStringLiteral("ｷｬﾝｾﾙ")};
    ui::ImageList ImageList1{this, "ImageList1"};

    // The chooser of saved results, shown modal by "結果読み込み".
    ::Form6 Form6{*this};

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Drive1_Change();
    void Dir1_Change();
    void ListView1_ItemClick(ui::ListItem Item);
    void ListView1_MouseDown(int Button, int Shift, int X, int Y);
    void ListView1_MouseMove(int Button, int Shift, int X, int Y);
    void ListView1_DblClick();

    // The rows as a result file holds them, and back.
    QList<SearchResultRow> resultRows() const;
    void addResultRow(const SearchResultRow& row);

    // The content test; tests put their own here.
    WordCheck wordCheck;

protected:
    void design() override;

private:
    void search();

    AppState& state;
    MainWindowPort& main;
    ::Form4& progress;
    // The result rows' drag into the main window.
    RowDragOut resultDrag;
};
