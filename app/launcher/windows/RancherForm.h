#pragma once
// The launcher window: registered programs as a grid of icons that the
// window snaps to, kept in the launcher list file between runs. It can stay
// open while the main window is hidden; while it is loaded the main
// window's launcher button is covered, and LauncherResident tells the main
// window's close handling to hide rather than end. Left alone, the grid
// shrinks to a small picture that a click or a drag opens again.
#include "Form8.h"
#include "LauncherHooks.h"
#include "LauncherIcons.h"
#include "RancherDialog.h"

#include "app/launcher/logic/GridModel.h"
#include "app/launcher/logic/LauncherList.h"
#include "app/state/AppState.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ColumnHeader.h"
#include "platform/ui/ListItem.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Timer.h"

#include <memory>
#include <vector>

class RancherForm : public ui::Form {
public:
    explicit RancherForm(AppState& state, LauncherHooks hooks = {});
    ~RancherForm() override;
    void setHooks(LauncherHooks hooks) { this->hooks = std::move(hooks); }
    // Where entries get their icons (not owned; null: the generic picture).
    void setIconService(LauncherIcons* icons) { iconService = icons; }
    // The list file; the program folder's "\tavo.prg" unless set.
    void setListFile(const QString& programPath) { listFilePath = programPath; }
    QString listFile() const;

    // Everything but Image1 lives in Picture1, which fills the window.
    ui::PictureBox Picture1{this, "Picture1"};
    ui::ListView RancherListView1{&Picture1, "RancherListView1"};   // the entries, in grid order
    ui::CommandButton LVType{&Picture1, "LVType", QStringLiteral("表示形式")};
    ui::PictureBox MyIconPicture{&Picture1, "MyIconPicture"};
    ui::Label Label1{&Picture1, "Label1", QStringLiteral("アイコン")};
    ui::Frame Frame1{&Picture1, "Frame1", QStringLiteral("機能")};
    ui::CommandButton Command1{&Frame1, "Command1", QStringLiteral("ﾌｧｲﾙ管理ｼｽﾃﾑ")};
    ui::CommandButton Command2{&Frame1, "Command2", QStringLiteral("　登録　　削除")};
    ui::CommandButton Command3{&Frame1, "Command3", QStringLiteral("終了")};
    ui::Image Image1{this, "Image1"};   // the shrunk window's picture
    ui::Timer Timer1{this, "Timer1"};   // the shrink

    ui::Menu mnuIconMain{this, "mnuIconMain", QStringLiteral("メニュー")};
    ui::Menu mnuTavoCall{&mnuIconMain, "mnuTavoCall", QStringLiteral("ファイル管理システム")};
    ui::Menu mnuListView{&mnuIconMain, "mnuListView", QStringLiteral("リスト表示")};
    ui::Menu mnuOption{&mnuIconMain, "mnuOption", QStringLiteral("オプション設定")};
    ui::Menu mnuEnd{&mnuIconMain, "mnuEnd", QStringLiteral("終了")};

    // ---- grid mouse, drops and registration ----
    ui::Label TitleLabel{&Picture1, "TitleLabel", QStringLiteral("Title")};   // the title hint
    ui::Image Image2{&Picture1, "Image2"};                                     // the grid drags' icon
    ui::Menu mnuMain{this, "mnuMain", QStringLiteral("アイコン")};
    ui::Menu mnuApprication{&mnuMain, "mnuApprication", QStringLiteral("アプリケーションの起動")};
    ui::Menu mnuExchangeNames{&mnuMain, "mnuExchangeNames", QStringLiteral("タイトル名,　分類名の変更")};
    ui::Menu mnuIconDelete{&mnuMain, "mnuIconDelete", QStringLiteral("アイコンの削除")};
    ui::Menu mnuDelBlanck{&mnuIconDelete, "mnuDelBlanck", QStringLiteral("ブランク挿入")};
    ui::Menu mnuDelNotBlanck{&mnuIconDelete, "mnuDelNotBlanck", QStringLiteral("アイコンを詰める")};
    // ---- end grid mouse, drops and registration ----

private:
    std::unique_ptr<::Form8> form8_;
    std::unique_ptr<::RancherDialog> rancherDialog_;

public:
    ::Form8& Form8;
    ::RancherDialog& RancherDialog;

    // What the start-up and the launcher button do: mark the launcher
    // resident, then show it (a second show only brings it to the front).
    void showResident();

    void Form_Load() override;
    void Form_QueryUnload(bool& cancel, int unloadMode) override;
    void Form_Unload(bool& cancel) override;
    void Form_Resize() override;
    void Form_Paint() override;
    void Form_MouseMove(int Button, int Shift, int X, int Y);
    void Form_MouseUp(int Button, int Shift, int X, int Y);
    void Form_DragOver(ui::Control* Source, int X, int Y, int State);
    void Frame1_DragOver(ui::Control* Source, int X, int Y, int State);
    void Picture1_MouseMove(int Button, int Shift, int X, int Y);
    void Picture1_MouseUp(int Button, int Shift, int X, int Y);   // Button -1: run the entry there at once
    void Timer1_Timer();
    void Image1_Click();
    void Image1_DragOver(ui::Control* Source, int X, int Y, int State);
    void Command1_MouseUp(int Button, int Shift, int X, int Y);
    void Command3_MouseUp(int Button, int Shift, int X, int Y);
    void mnuTavoCall_Click();
    void mnuOption_Click();
    void mnuEnd_Click();

    // ---- list view ----
    void mnuListView_Click();
    void LVType_MouseUp(int Button, int Shift, int X, int Y);
    void Command2_MouseUp(int Button, int Shift, int X, int Y);
    void RancherListView1_ItemClick(ui::ListItem Item);
    void RancherListView1_DblClick();
    void RancherListView1_ColumnClick(ui::ColumnHeader ColumnHeader);
    void RancherListView1_MouseMove(int Button, int Shift, int X, int Y);
    void RancherListView1_MouseUp(int Button, int Shift, int X, int Y);
    void RancherListView1_DragOver(ui::Control* Source, int X, int Y, int State);
    void RancherListView1_DragDrop(ui::Control* Source, int X, int Y);
    // Runs entry e (the grid's release and the list's double click): its
    // folder made current, then its program started with that folder as
    // working folder and no arguments (a desktop entry from its Exec line),
    // then the program folder current again. Each failure is told in its
    // message; false then.
    bool startEntry(const LauncherEntry& e);
    // ---- end list view ----

    void LoadEntryIcons();
    void FitWindowToGrid();

    // The entries as RancherListView1 holds them.
    int entryCount() const;
    LauncherEntry entry(int index) const;
    std::vector<LauncherEntry> entries() const;
    void appendEntry(const LauncherEntry& e);

    // Window variables.
    bool ClosingLauncher = false;
    ui::Picture PreviewIcon;
    bool GridView = true;
    std::vector<ui::Picture> IconHandles;   // by entry index; slot 0 unused
    int IconCapacity = 0;
    int FirstShown = 1;
    int DesignFormWidth = 0, DesignFormHeight = 0;   // twips
    int DesignGridWidth = 0, DesignGridHeight = 0;   // pixels
    int DesignLVTypeLeft = 0, DesignFrame1Left = 0;  // pixels
    GridModel grid;
    int PixelTwipsX = 15, PixelTwipsY = 15;
    bool LayoutBusy = false;
    bool isShrunk() const { return shrunk; }

    // ---- grid mouse, drops and registration ----
    void Picture1_MouseDown(int Button, int Shift, int X, int Y);
    void Picture1_DragOver(ui::Control* Source, int X, int Y, int State);
    void Picture1_DragDrop(ui::Control* Source, int X, int Y);
    void mnuApprication_Click();
    void mnuDelBlanck_Click();
    void mnuDelNotBlanck_Click();
    void mnuExchangeNames_Click();
    void DeleteIconAtMouse(bool Pack);
    // The entry dialog's commit (registration, change of names) and the
    // grid move; the dialog's cancel.
    void RancherRecord_Click();
    void RancherCancel_Click();
    // Opens the entry dialog to register file (a program's name) of folder
    // (no trailing "\"); the commit takes them from here.
    void openRegistration(const QString& folder, const QString& file);

    int PressX = 0, PressY = 0;     // the last press point
    int TargetIndex = 0;            // a cell, or the entry index the commit acts on
    int PressedCell = 0;            // the cell in the pressed look (0: none)
    int PressedEntry = 0;
    int RunArmed = 0;               // 1: ArmedCell waits for its second release
    int ArmedCell = 0;
    int SourceIndex = 0;            // the entry a grid drag carries, as it started
    bool FromGrid = false;
    bool InsertMode = false;
    bool ChangeMode = false;
    // Pick-up mode: an entry dropped on the scroll cell waits for a cell.
    bool pickingUp() const { return Picture1.MousePointer() == ui::vbCustom; }
    // ---- end grid mouse, drops and registration ----

protected:
    void design() override;

private:
    enum class CloseStart { Command, Unload };
    // The close once it is decided (the question answered, or the close
    // box): release the icons, save, unload, then give the main window
    // back. False when the save failed and the launcher stays.
    bool closeLauncher(CloseStart start);
    bool saveList();
    // The steps after the window has gone: release the main window, and
    // when it is hidden ask whether to end the program too.
    void finishClose();
    void releaseIcons();
    void restartTimer1();
    void showGridControls(bool grid);
    void setOverlay(bool visible);
    QSize reportedFrame() const;
    // The list view's window in twips: its client area holds the designed picture.
    QSize listWindowSize() const;
    void closeBroken();

    // ---- list view ----
    void wireList();
    // ---- end list view ----

    AppState& state;
    LauncherHooks hooks;
    LauncherIcons* iconService = nullptr;
    QString listFilePath;
    bool shrunk = false;
    // The window as last fitted to the grid (twips), and the frame it was fitted with.
    QSize fittedOuter;
    QSize fittedFrame;

    // ---- grid mouse, drops and registration ----
    void wireGrid();
    void designGrid();
    bool entryExists(int index) const { return index >= 1 && index <= entryCount(); }
    // The entry shown in a cell (0: none or the scroll cell).
    int entryOfCell(int cell) const;
    void drawEntryIcon(int index, QPoint at);
    void drawCellLook(int cell, bool pressed);
    void runEntry(int cell);
    void moveCarriedEntry();
    void openDocuments(int index, const DragRecord& record);
    void renumberEntries();
    void setEntryFields(ui::ListItem row, const LauncherEntry& fields);
    void timerOff();
    void timerOn();
    // Rows held across questions and menus, checked before use: a row
    // removed meanwhile is no longer there, and no other row takes its place.
    ui::ListItem carriedRow;   // the entry a grid drag or pick-up carries
    ui::ListItem menuRow;      // the entry whose menu is open
    QString registerFolder;    // the folder of the program being registered
    bool pressSeen = false;    // a press came since the last release
    // ---- end grid mouse, drops and registration ----
};
