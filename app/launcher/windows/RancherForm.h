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

private:
    std::unique_ptr<::Form8> form8_;

public:
    ::Form8& Form8;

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
    void Picture1_MouseUp(int Button, int Shift, int X, int Y);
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
    // Runs entry e: its folder made current, then its program started with
    // that folder as working folder, then the program folder current again.
    // Each failure is told in its message; false then.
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

    // ---- stand-ins for the grid's branch: its entry menu, FromGrid and the
    // entry dialog's registration (RancherFormStandIns.cpp) ----
    ui::Menu mnuMain{this, "mnuMain", QStringLiteral("アイコン")};
    ui::Menu mnuIconDelete{&mnuMain, "mnuIconDelete", QStringLiteral("アイコンの削除")};
    bool FromGrid = false;
    void openRegistration(const QString& folder, const QString& file);
    QStringList registrationsAsked;   // "folder|file" of each registration opened
    // ---- end stand-ins ----

protected:
    void design() override;

private:
    enum class CloseStart { Command, Unload };
    // The close from step 2 on: release the icons, save, unload, then give
    // the main window back. False when the save failed and the launcher stays.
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
    void closeBroken();

    // ---- list view ----
    void wireList();
    // The programs the list registers: names ending in EXE, COM, BAT or PIF,
    // runnable ELF files and scripts, desktop entries.
    static bool isRegistrable(const QString& folder, const QString& name);
    // ---- end list view ----

    AppState& state;
    LauncherHooks hooks;
    LauncherIcons* iconService = nullptr;
    QString listFilePath;
    bool shrunk = false;
    // The window as last fitted to the grid (twips), and the frame it was fitted with.
    QSize fittedOuter;
    QSize fittedFrame;
};
