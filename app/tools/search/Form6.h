#pragma once
// The chooser of saved search results ("検索結果　読み込みファイル選択"):
// lists the result files of the program folder with their conditions and
// loads the chosen one into the search window.
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

class SarchForm;

class Form6 : public ui::Form {
public:
    explicit Form6(SarchForm& search);

    ui::ListView ListView1{this, "ListView1"};
    ui::CommandButton Command1{this, "Command1", QStringLiteral("開　　　　く")};
    ui::CommandButton Command2{this, "Command2", QStringLiteral("ｷｬﾝｾﾙ")};
    ui::ImageList ImageList1{this, "ImageList1"};

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void ListView1_DblClick();

protected:
    void design() override;

private:
    SarchForm& search;
};
