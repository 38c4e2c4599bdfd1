#pragma once
// The backup window: the sources of a backup (files and folders dragged in
// from the main window), one destination folder, and three condition slots
// kept in files of the program folder.
#include "app/tools/backup/BackUpConditionFile.h"
#include "app/tools/backup/BackUpRun.h"

#include "app/shared/windows/MainWindowPort.h"
#include "app/state/AppState.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

class CpMvMsgForm;
class Form4;

class BackUpForm : public ui::Form {
public:
    // The runs show the progress window and ask the overwrite question.
    BackUpForm(AppState& state, MainWindowPort& main, ::Form4& progress, ::CpMvMsgForm& question);

    ui::Label Label1{this, "Label1", QStringLiteral("選択されているファイル")};
    ui::Label Label2{this, "Label2"};
    ui::Frame Frame2{this, "Frame2", QStringLiteral("保存先")};
    ui::TextBox Text1{&Frame2, "Text1"};
    ui::Frame Frame1{this, "Frame1", QStringLiteral("ｺﾋﾟｰ元")};
    ui::ListView BackUpListView1{&Frame1, "BackUpListView1"};
    ui::CommandButton Command7{&Frame1, "Command7", QStringLiteral("全て削除")};
    ui::CommandButton Command1{this, "Command1", QStringLiteral("選択削除")};
    ui::CommandButton Command2{this, "Command2", QStringLiteral("ﾌｧｲﾙ　1")};
    ui::CommandButton Command4{this, "Command4", QStringLiteral("ﾌｧｲﾙ　2")};
    ui::CommandButton Command3{this, "Command3", QStringLiteral("ﾌｧｲﾙ　3")};
    ui::PictureBox Picture1{this, "Picture1"};
    ui::CommandButton Command8{&Picture1, "Command8", QStringLiteral("条   件   登   録")};
    ui::CommandButton Command5{&Picture1, "Command5", QStringLiteral("ﾊﾞｯｸｱｯﾌﾟの開始")};
    ui::CommandButton Fukugen{&Picture1, "Fukugen", QStringLiteral("復元の開始")};
    ui::CommandButton Command6{&Picture1, "Command6", QStringLiteral("終了")};
    ui::ImageList ImageList1{this, "ImageList1"};

    // Window variables.
    int BackUpSlot = 1;
    bool BackUpConfirm = true;
    bool BackUpStop = false;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Command2_Click() { selectSlot(1); }
    void Command4_Click() { selectSlot(2); }
    void Command3_Click() { selectSlot(3); }
    void Command8_Click() { SaveBackUpCondition(); }
    void Command1_Click();
    void Command7_Click();
    void Command6_Click();
    void BackUpListView1_DragDrop(ui::Control* Source, int X, int Y);
    void Frame2_DragDrop(ui::Control* Source, int X, int Y);
    void Text1_DragDrop(ui::Control* Source, int X, int Y) { Frame2_DragDrop(Source, X, Y); }
    void Command5_Click();
    void Fukugen_Click();

    void LoadBackUpCondition();
    void SaveBackUpCondition();

    // The source rows and the destination as a slot file holds them.
    BackUpCondition condition() const;

protected:
    void design() override;

private:
    void selectSlot(int slot);
    void openClearOfToolBar();
    void appendRow(const BackUpSourceRow& row);
    // The folder a file-list folder row names, when its node still carries
    // the row's name; else the user is told and nothing is taken.
    std::optional<QString> folderOfRow(const DraggedRow& row);
    bool acceptedPath(const QString& path);
    void resetDragState();
    void run(BackUpDirection direction);

    AppState& state;
    MainWindowPort& main;
    ::Form4& progress;
    ::CpMvMsgForm& question;
};
