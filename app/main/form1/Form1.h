#pragma once
// The main window: the tool bar, the two folder trees, the file list and
// the status frame, with the handlers of start-up, browsing and listing.
//
// Its handlers are split by concern over the Form1*.cpp files, every one
// named after the class; the table of which handler lies in which file is
// in docs/architecture.md.
//
// The main window is loaded once and lives as long as the program. It owns
// the windows the whole program shares (the splash, the progress window,
// the overwrite question and the launcher), so that every other window
// reaches them through it.
#include "app/state/AppState.h"
#include "app/shared/windows/MainWindowPort.h"
#include "app/state/OperationGuard.h"
#include "app/main/logic/ClockText.h"
#include "app/main/logic/DropItems.h"
#include "app/main/logic/DropRequest.h"
#include "app/main/windows/CustomizeHooks.h"
#include "app/main/logic/FileRowSource.h"
#include "app/main/logic/SubFolderLaneRead.h"
#include "app/main/windows/Form2.h"
#include "app/main/windows/HelpViewer.h"
#include "app/main/logic/LayoutModel.h"
#include "app/main/logic/MainWindowLayout.h"
#include "app/main/windows/RecentFilesMenu.h"
#include "app/main/windows/WarpDelPath.h"
#include "app/main/windows/WarpPathList.h"
#include "app/fileops/engine/CapacityCheck.h"

#include "platform/core/DriveLanes.h"
#include "platform/ui/ColumnHeader.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/InputGate.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"
#include "platform/ui/NodeStore.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TreeView.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileSeparateForm;
class Form3;
class Form4;
class Form5;
class SysInfom;
class CpMvMsgForm;
class Form7;
class RancherForm;
class LauncherIcons;
class SarchForm;
class BackUpForm;
class TrashForm;
class FolderDropEngine;
class DeletionEngine;
enum class ToolCommand;
class Form1 : public ui::Form, public MainWindowPort {
    // Owners of the shared windows; declared first so that the references
    // below can be bound to them.
    std::unique_ptr<::Form4> form4_;
    std::unique_ptr<::CpMvMsgForm> cpMvMsgForm_;
    // The launcher's icons from the desktop; outlives the launcher.
    std::unique_ptr<LauncherIcons> launcherIcons_;
    std::unique_ptr<::RancherForm> rancherForm_;

public:
    explicit Form1(AppState& state);
    ~Form1() override;

    // ---- windows ----
    ::Form2 Form2;               // the splash, up while the start-up reads the drives
    ::Form4& Form4;              // progress
    ::CpMvMsgForm& CpMvMsgForm;  // overwrite question
    ::RancherForm& RancherForm;  // launcher

    // ---- controls (a container before what it holds; later ones lie on top) ----

    // Tool bar. Each button image lies above its pressed-look image; an
    // overlay lies above the button it covers.
    ui::PictureBox Picture1{this, "Picture1"};
    ui::Image Image25{&Picture1, "Image25"};  // pressed looks
    ui::Image BackUpDown{&Picture1, "BackUpDown"};
    ui::Image Image11{&Picture1, "Image11"};
    ui::Image Image9{&Picture1, "Image9"};
    ui::Image Image4{&Picture1, "Image4"};
    ui::Image Image8{&Picture1, "Image8"};
    ui::Image Image7{&Picture1, "Image7"};
    ui::Image Image5{&Picture1, "Image5"};
    ui::Image Image6{&Picture1, "Image6"};
    ui::Image Image3{&Picture1, "Image3"};
    ui::Image Image10{&Picture1, "Image10"};
    ui::Image reformicon{&Picture1, "reformicon"};  // buttons
    ui::Image BackUp{&Picture1, "BackUp"};
    ui::Image MyRancher{&Picture1, "MyRancher"};
    ui::Image DragStock{&Picture1, "DragStock"};
    ui::Image Prece{&Picture1, "Prece"};
    ui::Image Ango{&Picture1, "Ango"};
    ui::Image objFileSeparate{&Picture1, "objFileSeparate"};
    ui::Image Castamize{&Picture1, "Castamize"};
    ui::Image TrashBox{&Picture1, "TrashBox"};
    ui::Image SysInfo{&Picture1, "SysInfo"};
    ui::Image Image12{&Picture1, "Image12"};
    ui::Image SystemEnd{&Picture1, "SystemEnd"};
    ui::Image Image16{&Picture1, "Image16"};  // tool-running overlays
    ui::Image Image17{&Picture1, "Image17"};
    ui::Image Image18{&Picture1, "Image18"};
    ui::Image Image19{&Picture1, "Image19"};
    ui::Image Image20{&Picture1, "Image20"};
    ui::Image Image22{&Picture1, "Image22"};
    ui::Image Image23{&Picture1, "Image23"};
    ui::Image Image24{&Picture1, "Image24"};
    ui::PictureBox MyIconPicture{this, "MyIconPicture"};  // icon of the last clicked file

    // Below the tool bar: clock, path box, warp-path buttons, folder up.
    ui::Label NowTime{this, "NowTime", "Time"};
    ui::ComboBox Combo1{this, "Combo1", ui::vbComboDropdownList};
    ui::CommandButton PathKeep{this, "PathKeep", "ワープパス保存"};
    ui::CommandButton PathDel{this, "PathDel", "ワープパス削除"};
    ui::Image Image13{this, "Image13"};  // pressed look of DirUp
    ui::Image DirUp{this, "DirUp"};

    // Trees, list and the splitter bars.
    ui::TreeView TreeView2{this, "TreeView2"};  // upper tree
    ui::TreeView TreeView1{this, "TreeView1"};  // lower tree
    ui::ListView ListView1{this, "ListView1"};
    ui::PictureBox TreeViewSeparatorLine{this, "TreeViewSeparatorLine"};                    // tree bar
    ui::PictureBox TreeViewListViewSeparatorLine{this, "TreeViewListViewSeparatorLine"};    // list bar
    ui::PictureBox TreeViewListViewSeparatorLine2{this, "TreeViewListViewSeparatorLine2"};  // corner box

    // Status frame.
    ui::Frame Frame1{this, "Frame1"};
    ui::Label Label1{&Frame1, "Label1", "現在のパス"};
    ui::Label CurrentPath{&Frame1, "CurrentPath"};
    ui::Label Label2{&Frame1, "Label2", "ﾄﾞﾗｲﾌﾞ空容量"};
    ui::Label DriveVolume{&Frame1, "DriveVolume"};
    ui::Label Label3{&Frame1, "Label3", "フォルダ容量"};
    ui::Label AllFileSize{&Frame1, "AllFileSize"};
    ui::CommandButton Rancher{&Frame1, "Rancher", "表示形式"};

    // Capacity-check mode sign, shown while Alt is held during a drag.
    ui::TextBox Text1{this, "Text1"};

    // Hidden: pictures and drag icons others take, and the drive list.
    ui::Image Image14{this, "Image14"};    // trash-off look of TrashBox
    ui::Image Image15{this, "Image15"};    // trash-on look of TrashBox
    ui::Image PutDrag{this, "PutDrag"};    // drag icon: copy
    ui::Image PutDrag2{this, "PutDrag2"};  // drag icon: move
    ui::Image Image1{this, "Image1"};      // empty drag stock; drag icon: no drop
    ui::Image Image2{this, "Image2"};      // full drag stock
    ui::ComboBox Drive1{this, "Drive1"};   // one entry per drive ("c: [HOME]"), filled in design()

    // The hint box, above everything.
    ui::TextBox MytxtToolTip{this, "MytxtToolTip", true};

    // Images 1-22 of the trees and the file list (see Artwork.h).
    ui::ImageList ImageList1{this, "ImageList1"};
    ui::Timer Timer1{this, "Timer1"};

    // ---- menus ----

    // File menu of the file list (a file row).
    ui::Menu mnuPopUpMenuListView{this, "mnuPopUpMenuListView", "ポップアップメニュー "};
    ui::Menu mnuOkiniiriMain{&mnuPopUpMenuListView, "mnuOkiniiriMain", "ワープ"};
    ui::MenuArray mnuOkiniIris{&mnuOkiniiriMain, "mnuOkiniIris", "（なし）"};
    ui::Menu mnuOptionMain{&mnuPopUpMenuListView, "mnuOptionMain", "オプション"};
    ui::Menu mnuSystemOption{&mnuOptionMain, "mnuSystemOption", "システムオプション"};
    ui::Menu mnuFileSeparate{&mnuOptionMain, "mnuFileSeparate", "ファイル分割"};
    ui::Menu mnuFileAngo{&mnuOptionMain, "mnuFileAngo", "ファイル暗号化"};
    ui::Menu mnuApplication{&mnuPopUpMenuListView, "mnuApplication", "アプリケーションからの起動 "};
    ui::Menu mnuRename{&mnuPopUpMenuListView, "mnuRename", "名前の変更"};
    ui::Menu mnuAttribute{&mnuPopUpMenuListView, "mnuAttribute", "属性の変更"};
    ui::Menu mnuFD{&mnuPopUpMenuListView, "mnuFD", "削除"};
    ui::Menu mnuDelete{&mnuFD, "mnuDelete", "削除"};
    ui::Menu blanck1{&mnuFD, "blanck1", "-"};
    ui::Menu mnuDeleteComplete{&mnuFD, "mnuDeleteComplete", "完全削除"};
    ui::Menu mnuNowNameCopy{&mnuPopUpMenuListView, "mnuNowNameCopy", "名前を変えてコピー"};
    ui::Menu mnuSystemInfo{&mnuPopUpMenuListView, "mnuSystemInfo", "システム情報"};
    ui::Menu mnuDumy6{&mnuPopUpMenuListView, "mnuDumy6", "ショートカットの作成"};
    ui::Menu mnuDumy7{&mnuDumy6, "mnuDumy7", "ﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙに登録"};
    ui::Menu mnuLinkProgFolder{&mnuDumy7, "mnuLinkProgFolder", "ﾌｫﾙﾀﾞを作る"};
    ui::Menu mnuLinkProgNoFolder{&mnuDumy7, "mnuLinkProgNoFolder", "ﾌｫﾙﾀﾞを作らない"};
    ui::Menu mnuLinkStartMenu{&mnuDumy6, "mnuLinkStartMenu", "ｽﾀｰﾄﾒﾆｭｰに登録"};
    ui::Menu mnuLinkDestTop{&mnuDumy6, "mnuLinkDestTop", "ﾃﾞｨｽｸﾄｯﾌﾟに登録"};
    ui::Menu mnuDumy1{&mnuPopUpMenuListView, "mnuDumy1", "最近使ったファイル"};
    ui::Menu mnuUsedFiles{&mnuDumy1, "mnuUsedFiles", "更新"};
    ui::Menu mnuDumy2{&mnuDumy1, "mnuDumy2", "-"};
    ui::Menu mnuUsedFilesMain{&mnuDumy1, "mnuUsedFilesMain", "表示"};
    ui::MenuArray mnuUsedFilesList{&mnuUsedFilesMain, "mnuUsedFilesList", "(なし)"};
    ui::Menu mnuSelectFilesAllValue{&mnuPopUpMenuListView, "mnuSelectFilesAllValue", "選択ﾌｧｲﾙ,ﾌｫﾙﾀﾞ合計容量"};

    // Folder menu of the trees (and of a folder row of the file list).
    ui::Menu mnupopup2{this, "mnupopup2", "ポップアップメニュー２"};
    ui::Menu mnuOkiniiriMain2{&mnupopup2, "mnuOkiniiriMain2", "ワープ"};
    ui::MenuArray mnuOkiniIris2{&mnuOkiniiriMain2, "mnuOkiniIris2", "(なし)"};
    ui::Menu mnuNewInfo{&mnupopup2, "mnuNewInfo", "最新の情報に更新"};
    ui::Menu mnuNewFolder{&mnupopup2, "mnuNewFolder", "新しいファルダの作成"};
    ui::Menu mnuRenameDir{&mnupopup2, "mnuRenameDir", "フォルダ名の変更"};
    ui::Menu mnuDD{&mnupopup2, "mnuDD", "フォルダの削除"};
    ui::Menu mnuRMDir{&mnuDD, "mnuRMDir", "削除"};
    ui::Menu blanck2{&mnuDD, "blanck2", "-"};
    ui::Menu mnuRMDirComplete{&mnuDD, "mnuRMDirComplete", "完全削除"};
    ui::Menu mnuDumy3{&mnupopup2, "mnuDumy3", "最近使ったファイル"};
    ui::Menu mnuUsedFiles2{&mnuDumy3, "mnuUsedFiles2", "更新"};
    ui::Menu mnuDumy4{&mnuDumy3, "mnuDumy4", "-"};
    ui::Menu mnuUsedFilesMain2{&mnuDumy3, "mnuUsedFilesMain2", "表示"};
    ui::MenuArray mnuUsedFilesList2{&mnuUsedFilesMain2, "mnuUsedFilesList2", "(なし)"};
    ui::Menu mnuFolderAllValue{&mnupopup2, "mnuFolderAllValue", "選択ﾌｧｲﾙ,ﾌｫﾙﾀﾞ合計容量"};
    ui::Menu mnuDumy5{&mnupopup2, "mnuDumy5", "-"};
    ui::Menu mnuFormat{&mnupopup2, "mnuFormat", "ﾌｫｰﾏｯﾄ(Format.com使用)"};
    ui::Menu mnuFormatForFlopy{&mnuFormat, "mnuFormatForFlopy", "ﾌﾛｯﾋﾟｰﾃﾞｨｽｸ"};
    ui::Menu mnu144MB{&mnuFormatForFlopy, "mnu144MB", "1.44MB"};
    ui::Menu mnu125MB{&mnuFormatForFlopy, "mnu125MB", "1.25MB"};
    ui::Menu mnuFormatForHikari{&mnuFormat, "mnuFormatForHikari", "光ディスク"};
    ui::Menu mnu128MB{&mnuFormatForHikari, "mnu128MB", "128MB"};
    ui::Menu mnu230MB{&mnuFormatForHikari, "mnu230MB", "230MB"};
    ui::Menu mnu650MB{&mnuFormatForHikari, "mnu650MB", "650MB"};

    // ---- Form1 variables ----

    // Layout: the separator being dragged.
    bool TreeSeparatorDragging = false;
    bool ListSeparatorDragging = false;
    bool CornerSeparatorDragging = false;
    // A new folder waiting for its name.
    bool NewFolderPending = false;
    // Layout: the height of the last resize, the window's layout as designed.
    int LastFormHeight = 0;
    MainWindowLayout DesignLayout;
    // The tool bar's clock; the preview icons' instance, cleared at start-up.
    bool ClockOn = true;
    int PreviewIconInstance = 0;

    // Trees: the node model's bookkeeping.
    ui::Node ListedNode;       // the node the file list shows
    ui::Node Tree1BottomMark;  // drag auto-scroll stops here
    ui::Node Tree2BottomMark;
    int LastDriveIndex = 0;       // the number of drives plus 1
    bool RefreshRequest = false;  // mnuNewInfo_Click re-reads RefreshNode
    ui::Node RefreshNode;
    QString LastNodeHead;  // drive letter and colon of the node last touched
    ui::Node Nodd;         // the node last added to TreeView1
    ui::Node Nodd2;        // ... to TreeView2

    // Tree and list mouse.
    int PopupOrigin = 0;  // 1 TreeView1, 2 TreeView2, 3 the file list
    int LastUsedTree = 1;
    struct ScreenPoint {
        int X = 0;
        int Y = 0;
    };
    ScreenPoint ListMouseDownPt;

    // File list.
    int ListSortColumn = 1;  // 1 name, 3 date, 4 type
    int ListViewMode = 3;    // 3 report, 2 list
    bool ShowFileIcons = true;

    // Path navigation.
    QStringList PathComponents;

    // ---- start-up and lifetime (Form1Startup.cpp) ----
    // Set when the start-up hid the window (the launcher comes first): the
    // program then does not show it after loading.
    bool StartedHidden = false;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void Form_MouseMove(int Button, int Shift, int X, int Y);

private:
    // The start-up's steps after the start values, in their order (Form1Startup.cpp).
    void startUp();
    void recordDesignLayout();
    void fixToolBarHeight();
    void recordDesignColours();
    void attachImageLists();
    void showSplash();
    void buildDriveTrees();
    void listWindowsDrive();
    void forgetPreviewIcons();
    void showTrashState();
    void startLauncher();
    void bindShortcutLookup();

public:
    // ---- folder trees: nodes, expansion, refresh, current folder (Form1Trees.cpp) ----
    // Start-up node steps: the root node and one node per Drive1 entry, in
    // both trees (sets ListedNode, the bottom marks and LastDriveIndex)...
    void BuildDriveNodes();
    // ...then, from the last drive to the first, the expand placeholder
    // under each drive whose root lists anything; a drive that cannot be
    // listed gets none.
    void AddDrivePlaceholders();
    // Adds one node to both trees with the same arguments, the active tree
    // (1 TreeView1, 2 TreeView2) first; Nodd and Nodd2 take the new nodes.
    // relativeIndex names the same node in both trees; 0 adds a top-level node.
    void AddTwinNode(int relativeIndex, int relationship, const QString& key, const QString& text, int image,
                     int activeTree = 1);
    void TreeView1_Expand(ui::Node node);
    void TreeView2_Expand(ui::Node node);
    void TreeView1_Collapse(ui::Node node);
    void TreeView2_Collapse(ui::Node node);
    // Re-reads RefreshNode when RefreshRequest is set, else the current
    // node, and lists the current node.
    void mnuNewInfo_Click() override;
    // Whether a drive's start-up look at its root has still to answer: its
    // node gets its expand mark when the answer comes.
    bool startUpProbesPending() const;
    // How long the start-up waits for every drive's look at its root, all
    // of them together: healthy drives answer well within it. Tests of
    // healthy drives wait for them all, so that a loaded machine cannot
    // change the order in which the marks are added.
    static constexpr std::chrono::milliseconds DefaultStartUpProbeWait{50};
    std::chrono::milliseconds startUpProbeWait = DefaultStartUpProbeWait;
    void SyncCurrentFolder() override;

    // ---- folder trees: mouse (Form1TreeMouse.cpp) ----
    void TreeView1_MouseDown(int Button, int Shift, int X, int Y);
    void TreeView1_MouseMove(int Button, int Shift, int X, int Y);
    void TreeView1_MouseUp(int Button, int Shift, int X, int Y);
    void TreeView1_NodeClick(ui::Node node);
    // Fills the file list handed to other programs (program paths) and the
    // allowed effects (1: copy only).
    void TreeView1_OLEStartDrag(QStringList& Data, int& AllowedEffects);
    void TreeView2_MouseDown(int Button, int Shift, int X, int Y);
    void TreeView2_MouseMove(int Button, int Shift, int X, int Y);
    void TreeView2_MouseUp(int Button, int Shift, int X, int Y);
    void TreeView2_NodeClick(ui::Node node);
    void TreeView2_OLEStartDrag(QStringList& Data, int& AllowedEffects);

    // Drag state resets (Form1DragStock.cpp), called by the trees and the
    // file list: DragStockClear also ends a parked drag, DragStockClear2
    // leaves it parked.
    void DragStockClear() override;
    void DragStockClear2() override;
    // Arms the file list for a drag or its pop-up menu (Form1DragStock.cpp).
    void ListView1_ItemClick(ui::ListItem Item);
    // What a drag starting now from the file list (its selected rows) or
    // from a tree node carries (Form1DragStock.cpp).
    DragRecord recordFileListDrag() const override;
    DragRecord recordTreeDrag(int tree, const ui::Node& node) const;
    // What the side (FileList, TreeView1 or TreeView2) holds now: the list's
    // selected rows, or the tree's current folder; empty for no side.
    DragRecord recordOfSide(DragSource side) const;

private:
    // The tree twins' common bodies; tree is 1 (TreeView1) or 2 (TreeView2).
    ui::TreeView& treeView(int tree);
    bool treeInHand(int tree) const;
    // How a wait for a drive ended: Answered also when nothing had to be read.
    ui::DriveWaitEnd expandFolderNode(ui::Node node, int tree);
    // mnuNewInfo_Click's re-read; the listing after it only when listAfter.
    ui::DriveWaitEnd refreshNode(bool listAfter);
    // A folder node's sub-folders read on its drive's lane while the window
    // waits, under the window's rules now.
    SubFolderAnswer readSubFoldersOnLane(const QString& folderPrefix);
    // How the window waits for a drive now: the user's input ends the wait
    // outside a long operation.
    ui::DriveWaitRules driveWaitRules() const;
    // How the window waits for a change of the disk that the user asked for
    // (a rename, a new folder): outside a long operation input does not end
    // the wait, so that the change's outcome is told; the close box does.
    ui::DriveWaitRules changeWaitRules() const;
    // A folder whose drive did not answer shows as a drive without a disk
    // does: no children (so no expand mark), an empty list, no free space.
    void showFolderNodeNotReady(const ui::Node& folder);
    // A re-read of a node whose drive did not answer: the node as a click
    // on it shows it, the list too when listedWithin (it shows the node's
    // folder or one below it, whose node goes with the children).
    void showRereadNotReady(ui::Node folder, bool listedWithin);
    // The start-up's look at a drive's root, on the drive's lane.
    struct StartUpProbe {
        ui::Node node;
        std::shared_ptr<core::DriveAnswer<bool>> answer;
    };
    // Later answers are looked at this often.
    static constexpr std::chrono::milliseconds LateProbeLook{50};
    void markDriveWithEntries(const StartUpProbe& probe);
    void lookAtLateStartUpProbesSoon();
    void lookAtLateStartUpProbes();
    // The start-up expands the Windows drive: it waits for that drive's
    // look at its root as for any query of a drive.
    void waitForStartUpProbe(const ui::Node& node);
    std::vector<StartUpProbe> lateStartUpProbes_;
    bool lateProbeLookArmed_ = false;
    void collapseFolderNode(ui::Node node);
    void treeMouseMove(int tree, int Button, int X, int Y);
    // While the pointer moves: the node chosen stays highlighted, so that
    // what the user sees is what Delete and the menus act on.
    void keepChosenNodeHighlighted();
    void startTreeDrag(int tree, const ui::Node& node);
    void startFolderDragOut(int tree, const ui::Node& node);
    void treeNodeClick(int tree, ui::Node node);
    void treeMouseUp(int tree, int Button);
    // Before a tree's pop-up menu: lists the selection the focus asked for,
    // then makes the node right-clicked current again for the menu.
    void listHeldSelectionBeforeMenu(const ui::Node& selected);
    // CurrentNode, LastNodeHead and the path strings from a picked node.
    void pickNode(const ui::Node& node, bool setHead);
    int driveTypeOfHead(const QString& text) const;
    // The listing that a tree's focus asks for when a press gave it the
    // focus: it waits for the press's release (see treeGotFocus).
    struct HeldFocusListing {
        int tree = 0;
        ui::Node selected;
    } heldFocusListing_;
    // The node the keys last selected in a tree (a click without a release
    // to list it); none after a press on a node.
    ui::Node keysChosenNode_;
    // Set while a new folder's parent is listed: its new node stays last
    // among its children, the expand handler sorts nothing.
    bool keepChildOrder_ = false;

public:
    // ---- file list (Form1FileList.cpp) ----
    // Where DrawListView1 reads a folder's file rows (on a thread of its
    // own); tests put a failing reader here to reach the list's failure path.
    FileRowReader fileRows =
        static_cast<FileRowList (*)(const QString&, const QString&, int, const std::atomic<bool>&, const FileRowPart&)>(
            ReadFileRows);
    void DrawListView1() override;
    // DrawListView1's listing, even while a drag is parked.
    void fillListView1();
    // The status frame of a folder whose read failed and whose list is empty;
    // the free space is asked of the drive unless it is known not to answer.
    enum class DriveReadiness { Ask, NotReady };
    void describeEmptyListing(const ui::Node& folder, DriveReadiness drive = DriveReadiness::Ask);
    // The folder's contents cannot be read: the error message, naming the
    // folder (given as "C:\dir\") on a second line when there is one.
    void showFolderInfoError(const QString& folderPrefix);
    void ListView1_ColumnClick(ui::ColumnHeader ColumnHeader);
    void Rancher_Click();
    // DrawListView1 for a folder the user's own click chose: the window
    // takes input meanwhile, and the next click supersedes the listing.
    void listOnUserClick();
    // The start-up's listing runs once the window shows; tests and callers
    // that need its rows now finish it here.
    void listAfterStartUp();
    void finishStartUpListing();

private:
    // The file rows of the folder, read on its drive's lane while the window
    // goes on painting, and added to the list: at the end, or as they come
    // when they come slowly.
    enum class ListingEnd {
        Listed,      // every row is in the list
        Superseded,  // a later listing took over meanwhile
        NotReady,    // the drive did not answer
    };
    struct FileListing {
        ListingEnd end = ListingEnd::Listed;
        int64_t totalBytes = 0;
        int64_t files = 0;
        bool unreadable = false;
    };
    FileListing listFileRows(const QString& prefix, unsigned refill);
    bool appendFileRows(std::vector<FileRow>&& files, unsigned refill);
    // The free space of the prefix's drive, asked on its lane.
    std::optional<uint64_t> freeSpaceOnLane(const QString& prefix, ui::DriveWaitEnd& end);
    // A folder whose drive did not answer: the list empty, no free space and
    // the message of a folder (or drive) that cannot be read.
    void listNotReady(const ui::Node& node, const QString& prefix);
    // The message of a listing that failed: the drive at a drive root, else the folder.
    void tellListingFailed(const ui::Node& node, const QString& prefix);
    bool listingOnUserClick_ = false;
    bool startUpListingPending_ = false;
    // Refuses input while a long operation runs (OperationGuard), except to
    // the progress window and modal dialogs.
    std::unique_ptr<ui::InputGate> inputGate_;

public:
    // ---- shared operations (Form1Shared.cpp) ----
    void SoundPlay(const QString& WavName) override;

    // ==== settings file, window layout and splitter bars, tool bar and clock, customize dialog ====
    // Form1Settings.cpp, Form1Layout.cpp, Form1ToolBar.cpp. The customize
    // dialog is owned here like the other shared windows.
    std::unique_ptr<::Form3> form3_;
    ::Form3& Form3;
    HelpViewer helpViewer;
    // Where the clock reads the time of day; tests set their own.
    TimeOfDaySource timeOfDay = systemTimeOfDay;
    // Set when the settings reader met a broken file and ended the program:
    // the start-up stops there.
    bool SettingsBroken = false;

    // Settings file and exit button.
    void LoadSettings();
    void SaveSettings();
    void SystemEnd_MouseDown(int Button, int Shift, int X, int Y);
    void SystemEnd_MouseMove(int Button, int Shift, int X, int Y);
    void SystemEnd_MouseUp(int Button, int Shift, int X, int Y);

    // Window layout, splitter bars and layout reset.
    void Form_Resize() override;
    void TreeViewSeparatorLine_MouseDown(int Button, int Shift, int X, int Y);
    void TreeViewSeparatorLine_MouseMove(int Button, int Shift, int X, int Y);
    void TreeViewSeparatorLine_MouseUp(int Button, int Shift, int X, int Y);
    void TreeViewListViewSeparatorLine_MouseDown(int Button, int Shift, int X, int Y);
    void TreeViewListViewSeparatorLine_MouseMove(int Button, int Shift, int X, int Y);
    void TreeViewListViewSeparatorLine_MouseUp(int Button, int Shift, int X, int Y);
    void TreeViewListViewSeparatorLine2_MouseDown(int Button, int Shift, int X, int Y);
    void TreeViewListViewSeparatorLine2_MouseMove(int Button, int Shift, int X, int Y);
    void TreeViewListViewSeparatorLine2_MouseUp(int Button, int Shift, int X, int Y);
    void reformicon_Mousedown(int Button, int Shift, int X, int Y);
    void reformicon_MouseMove(int Button, int Shift, int X, int Y);
    void reformicon_MouseUp(int Button, int Shift, int X, int Y);
    // The trees, the list, the frame and the bars as the geometry model.
    MainLayout currentLayout() const;
    void applyLayout(const MainLayout& layout);

    // Tool bar, hint box, overlays, help and clock.
    void BackUp_MouseDown(int Button, int Shift, int X, int Y);
    void BackUp_MouseMove(int Button, int Shift, int X, int Y);
    void BackUp_MouseUp(int Button, int Shift, int X, int Y);
    void MyRancher_MouseDown(int Button, int Shift, int X, int Y);
    void MyRancher_MouseMove(int Button, int Shift, int X, int Y);
    void MyRancher_MouseUp(int Button, int Shift, int X, int Y);
    void Prece_MouseDown(int Button, int Shift, int X, int Y);
    void Prece_MouseMove(int Button, int Shift, int X, int Y);
    void Prece_MouseUp(int Button, int Shift, int X, int Y);
    void Ango_MouseDown(int Button, int Shift, int X, int Y);
    void Ango_MouseMove(int Button, int Shift, int X, int Y);
    void Ango_MouseUp(int Button, int Shift, int X, int Y);
    void objFileSeparate_MouseDown(int Button, int Shift, int X, int Y);
    void objFileSeparate_MouseMove(int Button, int Shift, int X, int Y);
    void objFileSeparate_MouseUp(int Button, int Shift, int X, int Y);
    void Castamize_MouseDown(int Button, int Shift, int X, int Y);
    void Castamize_MouseMove(int Button, int Shift, int X, int Y);
    void Castamize_MouseUp(int Button, int Shift, int X, int Y);
    void TrashBox_MouseDown(int Button, int Shift, int X, int Y);
    void TrashBox_MouseMove(int Button, int Shift, int X, int Y);
    void TrashBox_MouseUp(int Button, int Shift, int X, int Y);
    void SysInfo_MouseDown(int Button, int Shift, int X, int Y);
    void SysInfo_MouseMove(int Button, int Shift, int X, int Y);
    void SysInfo_MouseUp(int Button, int Shift, int X, int Y);
    void Image12_MouseDown(int Button, int Shift, int X, int Y);
    void Image12_MouseMove(int Button, int Shift, int X, int Y);
    void Image12_MouseUp(int Button, int Shift, int X, int Y);
    // The stock's hint; a left-button move over a full stock picks up the
    // parked drag (Form1DragModel.cpp), a release over an empty one says so.
    void DragStock_MouseMove(int Button, int Shift, int X, int Y);
    void DragStock_MouseUp(int Button, int Shift, int X, int Y);
    void Image16_MouseDown(int Button, int Shift, int X, int Y);
    void Image16_MouseMove(int Button, int Shift, int X, int Y);
    void Image16_MouseUp(int Button, int Shift, int X, int Y);
    void Image17_MouseDown(int Button, int Shift, int X, int Y);
    void Image17_MouseMove(int Button, int Shift, int X, int Y);
    void Image17_MouseUp(int Button, int Shift, int X, int Y);
    void Image18_MouseDown(int Button, int Shift, int X, int Y);
    void Image18_MouseMove(int Button, int Shift, int X, int Y);
    void Image18_MouseUp(int Button, int Shift, int X, int Y);
    void Image19_MouseDown(int Button, int Shift, int X, int Y);
    void Image19_MouseMove(int Button, int Shift, int X, int Y);
    void Image19_MouseUp(int Button, int Shift, int X, int Y);
    void Image20_MouseDown(int Button, int Shift, int X, int Y);
    void Image20_MouseMove(int Button, int Shift, int X, int Y);
    void Image20_MouseUp(int Button, int Shift, int X, int Y);
    void Image22_MouseDown(int Button, int Shift, int X, int Y);
    void Image22_MouseMove(int Button, int Shift, int X, int Y);
    void Image22_MouseUp(int Button, int Shift, int X, int Y);
    void Image23_MouseDown(int Button, int Shift, int X, int Y);
    void Image23_MouseMove(int Button, int Shift, int X, int Y);
    void Image23_MouseUp(int Button, int Shift, int X, int Y);
    void Image24_MouseDown(int Button, int Shift, int X, int Y);
    void Image24_MouseMove(int Button, int Shift, int X, int Y);
    void Image24_MouseUp(int Button, int Shift, int X, int Y);
    void MytxtToolTip_MouseMove(int Button, int Shift, int X, int Y);
    void Picture1_MouseMove(int Button, int Shift, int X, int Y);
    void PathKeep_MouseMove(int Button, int Shift, int X, int Y);
    void MyIconPicture_DblClick();
    void NowTime_DblClick();
    void Timer1_Timer();
    void mnuSystemOption_Click();
    void mnuAttribute_Click();
    // A tool-bar image (button, pressed look or overlay) by name; nullptr for none.
    ui::Image* toolBarImage(QStringView name);

private:
    // The hint box's design width (twips); a longer hint widens it.
    static constexpr int HintBoxWidth = 1155;
    using MouseHandler = void (Form1::*)(int, int, int, int);
    // A control's press, move and release handlers; one left empty is not wired.
    struct MouseHandlers {
        MouseHandler down = nullptr, move = nullptr, up = nullptr;
    };
    static MouseHandlers toolHandlers(ToolCommand command);
    // The tool-bar button pattern.
    void pressToolButton(ui::Image& button);
    void showToolHint(const ui::Image& button);
    void releaseToolButton(ui::Image& button);
    // An overlay passes its events to the button it covers (the table says which).
    MouseHandlers coveredButtonHandlers(const ui::Image& overlay);
    void overlayDown(ui::Image& overlay, int b, int s, int x, int y);
    void overlayMove(ui::Image& overlay, int b, int s, int x, int y);
    void overlayUp(ui::Image& overlay, int b, int s, int x, int y);
    void wireMouse(ui::Control& control, MouseHandlers handlers);
    void wireOverlay(ui::Image& overlay);
    void wireToolBar();
    // The tool bar's buttons, pressed looks and overlays placed from the
    // tool-bar table (Form1.cpp).
    void placeToolBar();
    // What the customize dialog reaches of this window.
    CustomizeHooks customizeHooks();

public:
    // ==== end of settings file, layout, tool bar and clock, customize dialog ====

    // ==== opening files, file-list mouse, path navigation and warp paths, recent files ====
    // Form1Open.cpp, Form1Navigation.cpp, Form1Recent.cpp; the logic beneath
    // them (opening, the path walk, recent links) is in the library mainlogic.

    // Opening files, file-list mouse.
    void ListView1_DblClick();
    void ListView1_MouseDown(int Button, int Shift, int X, int Y);
    void ListView1_MouseMove(int Button, int Shift, int X, int Y);
    void ListView1_MouseUp(int Button, int Shift, int X, int Y);
    // Fills the file list handed to other programs (the selected file
    // rows, program paths) and the allowed effects (1: copy only).
    void ListView1_OLEStartDrag(QStringList& Data, int& AllowedEffects);
    void mnuApplication_Click();
    void OpenWithAssociatedApp();

    // Path navigation and warp paths. warpPaths keeps Combo1 and both
    // "ワープ" menu arrays in step; the settings file reads and writes it.
    WarpPathList warpPaths{Combo1, mnuOkiniIris, mnuOkiniIris2};
    ::WarpDelPath WarpDelPath{warpPaths};
    int SplitPath();
    void JumpToPath(const QString& P);
    void Combo1_Click();
    void mnuOkiniIris_Click(int Index);
    void mnuokiniiris2_Click(int Index);
    void PathKeep_Click();
    void PathDel_Click();
    void DirUp_MouseDown(int Button, int Shift, int X, int Y);
    void DirUp_MouseMove(int Button, int Shift, int X, int Y);
    void DirUp_MouseUp(int Button, int Shift, int X, int Y);
    void CurrentPath_Click();

    // Recent files. The start-up fills the menus through mnuUsedFiles_Click.
    RecentFilesMenu recentFiles{mnuUsedFilesList, mnuUsedFilesList2};
    void mnuUsedFiles_Click();
    void mnuUsedFiles2_Click();
    void mnuUsedFilesList_Click(int Index);
    void mnuUsedFilesList2_Click(int Index);
    // index k >= 0: entry k of the menus; -1: the shortcut file selected in the file list.
    void OpenRecentLink(int index);

private:
    void wireOpenAndNavigation();
    void openFolderRow(const ui::ListItem& row, const ui::Node& remembered);
    void openFileRow(const ui::ListItem& row);
    void jumpFailed(const ui::Node& savedNode, const QString& savedPrefix, const QString& savedPath);

public:
    // ==== end of opening files, path navigation and warp paths, recent files ====

    // ==== keys of the file list and the trees (Form1Keys.cpp) ====
    // What each key does; the commands they reach stay with their kind (the
    // deletion in Form1Delete.cpp, opening in Form1Open.cpp).
    void ListView1_KeyDown(int KeyCode, int Shift);
    void ListView1_KeyUp(int KeyCode, int Shift);
    void TreeView1_KeyDown(int KeyCode, int Shift);
    void TreeView2_KeyDown(int KeyCode, int Shift);
    void TreeView1_KeyUp(int KeyCode, int Shift);
    void TreeView2_KeyUp(int KeyCode, int Shift);
    // Moves the pointer a little, so that a drag icon changed by a key shows at once.
    void NudgeCursor();

private:
    void wireKeys();
    // A key pressed on the list: Enter opens the focused row, any other goes
    // to ListView1_KeyDown (which the delete commands call too).
    void fileListKeyDown(int KeyCode, int Shift);
    // The control a drag runs from: its drag icon shows a move.
    ui::Control& sideInHand();
    void treeKeyDown(int KeyCode, int Shift);
    void treeKeyUp(ui::TreeView& view, int KeyCode);
    void capacityCheckKeyDown(int Shift);
    void endCapacityCheckMode();

public:
    // ==== end of keys ====

    // ==== focus (Form1Focus.cpp) ====
    // Where the window moves the keyboard focus by itself, and what the file
    // list shows when a tree takes the focus.
    void TreeView1_GotFocus();
    void TreeView2_GotFocus();

private:
    void wireFocus();
    void focusTree(int tree);
    void focusLastUsedTree();
    void focusDropTree(DropPlace place);
    // Hides the file list; the step returned shows it again with the focus it had.
    std::function<void()> hideFileListKeepingFocus();
    void treeGotFocus(int tree);
    // Lists a tree's selected node when the list shows another one.
    void listFocusedSelection(const ui::Node& selected);

public:
    // ==== end of focus ====

    // ==== names: rename, new folder, copy under a new name, shortcuts, format ====
    // Form1Names.cpp, Form1Shortcuts.cpp, Form1Format.cpp; the rules beneath
    // them are in the library fileopsnames. In-place edits are started by the
    // commands and committed by the after-edit handlers (NewFolderPending is
    // with the start-up variables above).

    bool RenameFailed = false;  // the last folder-name commit was refused
    void CommitFolderName(const QString& NewName);
    void mnuNewFolder_Click();
    void mnuRename_Click();
    void mnuRenameDir_Click();
    void mnuNowNameCopy_Click();
    void TreeView1_BeforeLabelEdit(bool& Cancel);
    void TreeView2_BeforeLabelEdit(bool& Cancel);
    void TreeView1_AfterLabelEdit(bool& Cancel, QString& NewString);
    void TreeView2_AfterLabelEdit(bool& Cancel, QString& NewString);
    void ListView1_BeforeLabelEdit(bool& Cancel);
    void ListView1_AfterLabelEdit(bool& Cancel, QString& NewString);

    // Shortcuts of the selected file (desktop entries).
    void LinkToSpecialFolder(int folder);
    void mnuLinkDestTop_Click();
    void mnuLinkStartMenu_Click();
    void mnuLinkProgFolder_Click();
    void mnuLinkProgNoFolder_Click();

    // Format of a removable drive.
    void mnu144MB_Click();
    void mnu125MB_Click();
    void mnu128MB_Click();
    void mnu230MB_Click();
    void mnu650MB_Click();

private:
    // What an in-place name edit works on, noted when its command starts it:
    // the folder's node (or the new folder's placeholder) in both trees and
    // the list row. Handles, so an edit whose node or row went meanwhile
    // ends quietly.
    struct NameEdit {
        ui::Node node1, node2;
        ui::ListItem row;
    };
    NameEdit nameEdit_;
    void wireNames();
    void treeAfterLabelEdit(int tree, bool& Cancel, const QString& NewString);
    void listFolderRowEdited(const NameEdit& edit, bool& Cancel, const QString& NewString);
    // The list's message for a file rename that the folder refused.
    void tellFileRenameFailed();
    void removeNamePlaceholder(const NameEdit& edit);
    void endLostNameEdit();
    // The folder the file list shows, with its trailing ""; empty when none.
    QString listedFolderPrefix() const;
    void shortcutInProgramMenu(const QString& group);
    void formatRemovableDrive();

public:
    // ==== end of names ====

    // ---- what other windows reach of this one (MainWindowPort; Form1.cpp) ----
    ui::ListView& fileList() override { return ListView1; }
    ui::TreeView& folderTree(int tree) override { return tree == 2 ? TreeView2 : TreeView1; }
    QStringList driveListEntries() const override;
    ui::Picture dragIcon(DragIconKind kind) const override;
    void setToolOverlay(ToolOverlay overlay, bool visible) override;
    void openHelpFile(const QString& path) override { helpViewer.showFile(path); }
    // Form1Trees.cpp.
    void rereadNodeInPlace(ui::Node node) override;
    // Also takes the stock's hint away (Form1DragModel.cpp).
    void showEmptyDragStock() override;
    QRect frameOnScreen() const override;
    QRect toolBarOnScreen() const override;

    // ==== file search (Form1Search.cpp) ====
    // The search window, created at its first show (Prece_MouseUp).
    std::unique_ptr<::SarchForm> sarchForm_;
    ::SarchForm& searchWindow();

    // ==== backup (Form1Backup.cpp) ====
    // The backup window, created at its first show (BackUp_MouseUp).
    std::unique_ptr<::BackUpForm> backUpForm_;
    ::BackUpForm& backUpWindow();

    // ==== encryption tool and system information (Form1Scramble.cpp; SysInfo_MouseUp in Form1ToolBar.cpp) ====
    std::unique_ptr<::Form5> form5_;
    ::Form5& Form5;  // password
    std::unique_ptr<::SysInfom> sysInfom_;
    ::SysInfom& SysInfom;  // system information
    // The whole tool for one file row: protects it or restores it, by its
    // contents and name. The drop works on what the drag carries; direct
    // calls (the button, the menu, a double click) pass no record and take
    // the file list's selection.
    void Ango_DragDrop(ui::Control* Source, int X, int Y, std::optional<DragRecord> carried = std::nullopt);
    void Ango_DragOver(ui::Control* Source, int X, int Y, int State);
    void mnuFileAngo_Click();

private:
    void wireScramble();
    // The steps after the source check; false when the list is not to be
    // redrawn (nothing changed, the file's drive not ready, or the program
    // ending under the library's work).
    bool scrambleFile(const QString& folderPrefix, const QString& name);
    bool protectFile(const QString& folderPrefix, const QString& name, int64_t bytes);
    bool restoreFile(const QString& folderPrefix, const QString& name, const QString& restoredName);
    // OK to let the library replace an existing file (asked only when one is
    // there); empty when the drive is not ready to say whether one is.
    std::optional<bool> mayReplace(const QString& path);
    // Asks the password window in its mode; empty when the user gave up.
    QString askPassword(const QString& mode);
    void showScrambleProgress(const QString& caption, const QString& item);
    void endScrambleProgress();

public:
    // ==== end of encryption tool and system information ====

    // ==== selection totals and the capacity check (Form1Totals.cpp) ====
    // The capacity window, owned here like the other shared windows.
    std::unique_ptr<::Form7> form7_;
    ::Form7& Form7;
    // The last measurement: bytes per cluster of the measured drive, and
    // the clusters the measured files occupy (64-bit).
    int64_t ClusterBytes = 0;
    int64_t NeededClusters = 0;
    // Where the measurements read a drive's geometry; tests set their own.
    fileops::GeometryReader diskGeometry = fileops::readDiskGeometry;
    // Measures selection (a drag record: the file list's rows, or a tree's
    // folder) rounded to the clusters of its own drive; sets ClusterBytes and
    // NeededClusters. -1 when it could not measure (the folder row no longer
    // matches its node, or the drive cannot be read; told to the user).
    // Closes Form7 and Form4 on every way out.
    int64_t SumSelectionSize(fileops::OperationContext& ctx, const DragRecord& selection);
    // 1 abandons the drop: no room on TargetRoot ("X:\"), a cancel during
    // the measuring, a drive that cannot be read, a row that no longer
    // matches its node; 0 goes on. Closes Form7 and Form4 on every way out.
    int CheckDropCapacity(fileops::OperationContext& ctx, const DragRecord& selection, int64_t TotalBytes,
                          const QString& TargetRoot);
    void mnuFolderAllValue_Click();
    void mnuSelectFilesAllValue_Click();

private:
    std::optional<QList<fileops::MeasureItem>> measureItemsOf(const DragRecord& selection) const;

public:
    // ==== end of selection totals and the capacity check ====

    // ==== drag model (Form1DragModel.cpp) ====
    // The drag stock (parking and picking up), the drops that only end a
    // drag and the file list's drag-over feedback; the Shift/Alt rules while
    // a drag runs are with the keys. DragStock_MouseMove/_MouseUp are
    // declared with the tool bar.
    void DragStock_DragDrop(ui::Control* Source, int X, int Y);
    void DragStock_DragOver(ui::Control* Source, int X, int Y, int State);
    void Form_DragDrop(ui::Control* Source, int X, int Y);
    void Form_DragOver(ui::Control* Source, int X, int Y, int State);
    void MyIconPicture_DragDrop(ui::Control* Source, int X, int Y);
    void MyIconPicture_DragOver(ui::Control* Source, int X, int Y, int State);
    void ListView1_DragOver(ui::Control* Source, int X, int Y, int State);

    // Begins a drag of one of the program's own controls; when it ends,
    // dropped or not, no drop highlight is left behind.
    void beginOwnDrag(ui::Control& source);
    void clearDropHighlights();

private:
    void wireDragModel();
    // The control a side names (the file list for none).
    ui::Control& controlOf(DragSource side);
    bool pickUpParkedDrag();
    void hideDragStockHint();

public:
    // ==== end of drag model ====

    // ==== drops onto the file list and the trees (Form1Drops.cpp) ====
    // Each works on the drag's record (state.Drag.record()), taken as a snapshot when
    // the drop begins: the file list's rows, a tree's folder, search rows
    // (always copied) or trash rows (moved back out of the trash folder,
    // never replacing). Afterwards both trees and the file list agree with
    // the disk, and both the search and the trash drag flags are cleared.
    void ListView1_DragDrop(ui::Control* Source, int X, int Y);
    void TreeView1_DragDrop(ui::Control* Source, int X, int Y);
    void TreeView2_DragDrop(ui::Control* Source, int X, int Y);

private:
    void wireDrops();
    void treeDrop(int tree);
    DropRun startDrop(DropPlace place);
    void runDrop(DropRun& run);
    void internalDrop(DropRun& run);
    void foreignDrop(DropRun& run);
    bool checkInternalSources(DropRun& run);
    // The drop's items in order; the result is what the drop's end applies.
    DropResult runDropItems(DropRun& run, const QList<DropItem>& items, fileops::OperationContext& ctx);
    std::optional<DropRequest> folderDropRequest(const DropRequest& drop, const DropItem& item,
                                                 const ui::Node& reselectNode);
    void restoreTrashEntry(fileops::OperationContext& ctx, DropRun& run, const DropItem& item);
    void showRestoredFolder(fileops::OperationContext& ctx, DropRun& run, const QString& name);
    void removeMovedFileRow(const DropRequest& request, std::optional<QHash<QString, ui::ListItem>>& fileRows,
                            const QString& name);
    void endInternalDrop(DropRun& run);
    void rereadAfterCancel(const ui::Node& node);
    void closeDrop();
    void endParkingOf(const DropRun& run);
    void redrawListedFolder();

public:
    // ==== end of drops ====
    // ==== folder drop (Form1DropFolder.cpp over FolderDropEngine) ====
    // One dragged folder dropped on a folder node: the request names the
    // folder (its node in the receiving tree, path and name; it is the folder
    // in hand meanwhile), the drop node, the receiving tree and whether it
    // moves. The drop handler shows the progress window first, and stops its
    // loop afterwards when ctx.CancelRequested is set. Trees and,
    // for a drag from a tree, the file list agree with the disk afterwards;
    // the result says what the handler still applies to the list. The run
    // keeps the merge question's "all" answer for the drop's later folders.
    DropResult DropFolder(fileops::OperationContext& ctx, DropRun& run, const DropRequest& request);
    // Removes the nodes parked under node 1 from both trees.
    void PurgeParkedNodes();

private:
    // The engine on the two trees' node stores, with this window's hooks.
    FolderDropEngine folderDropEngine();
    void showListAfterTreeDrop(const DropRequest& request, const DropResult& result, const ui::Node& sourceParent);

public:
    // ==== end of folder drop ====

    // ==== folder-tree drag-over and auto-scroll (Form1TreeDragOver.cpp) ====
    void TreeView1_DragOver(ui::Control* Source, int X, int Y, int State);
    void TreeView2_DragOver(ui::Control* Source, int X, int Y, int State);
    // Paces the auto-scroll: one row per pause while the pointer rests near
    // a tree's edge; the window goes on painting meanwhile.
    ui::Timer AutoScrollTimer{this, "AutoScrollTimer"};

private:
    struct AutoScroll {
        int tree = 0;          // the tree that scrolls, 0 for none
        bool up = false;       // the pointer is in the top zone
        bool down = false;     // ... in the bottom zone
        bool downDue = false;  // in both: the step down comes next
    };
    AutoScroll autoScroll_;
    void wireTreeDragOver();
    void treeDragOver(int tree, int Y, int State);
    void stopAutoScroll();
    void AutoScrollTimer_Timer();
    void scrollTreeUp(ui::TreeView& view, const ui::Node& highlight);
    void scrollTreeDown(ui::TreeView& view, const ui::Node& highlight);

public:
    // ==== end of folder-tree drag-over ====

    // ==== deletion (Form1Delete.cpp) ====
    // The Delete key of the file list and the trees (ListView1_KeyDown,
    // TreeView1/2_KeyDown route it here) and the delete commands: into the
    // drive's trash folder while TrashEnabled is on, else for good through
    // DeleteFolderTree's question; the rules are DeletionEngine's.
    void mnuDelete_Click();
    void mnuDeleteComplete_Click();
    void mnuRMDir_Click();
    void mnuRMDirComplete_Click();

private:
    void wireDelete();
    // The rules beneath the handlers, with the window's hooks.
    DeletionEngine deletionEngine();
    // The file list's selected rows.
    void deleteListSelection();
    // The folder of CurrentNode, from either tree.
    void deleteCurrentFolder();
    void rereadListedDrive(const ui::Node& otherwise = ui::Node());

public:
    // ==== end of deletion ====

    // ==== file split (Form1Split.cpp) ====
    // The split front end: a file-list row dropped on objFileSeparate, a
    // click on it, or the pop-up command. Works on the drag's record (a
    // click and the command on the file list's selection now).
    void objFileSeparate_DragDrop(ui::Control* Source, int X, int Y);
    void objFileSeparate_DragOver(ui::Control* Source, int X, int Y, int State);
    void mnuFileSeparate_Click();
    // The split window, made at its first use.
    ::FileSeparateForm& FileSeparateForm();

private:
    void wireSplit();
    void separateFile(const DragRecord& drag);
    void endSplitDrag();
    std::unique_ptr<::FileSeparateForm> fileSeparateForm_;

public:
    // ==== end of file split ====

    // ==== trash icon and trash window (Form1Trash.cpp) ====
    // TrashBox_MouseDown/_MouseMove/_MouseUp are declared with the tool bar.
    // A drop of the main window's own drag deletes as the dragging side's
    // Delete key does; the icon takes the pointer while a drag is over it.
    void TrashBox_DragDrop(ui::Control* Source, int X, int Y);
    void TrashBox_DragOver(ui::Control* Source, int X, int Y, int State);
    // The trash window, created at its first show (TrashBox_MouseUp).
    ::TrashForm& trashWindow();

private:
    void wireTrash();
    std::unique_ptr<::TrashForm> trashForm_;

public:
    // ==== end of trash icon and trash window ====

protected:
    void design() override;

private:
    void wireEvents();
    // The design size and places, on a screen: the layout reset, and where
    // a window goes that the settings file put off every screen or made
    // too small to use. The screens' areas, the primary first.
    void placeAtDesignSizeOnScreen();
    std::vector<TwipsRect> screenAreas() const;

    AppState& state;
    // Counts the file list's refills, so that a refill can tell when the
    // expansion it started has already refilled the list itself.
    unsigned listRefills_ = 0;
};
