#include "app/main/form1/Form1.h"

#include "app/main/logic/DriveList.h"
#include "app/main/logic/ToolBarButtons.h"
#include "app/shared/windows/Artwork.h"

#include "app/main/windows/Form3.h"

#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/Form7.h"
#include "app/launcher/windows/DesktopLauncherIcons.h"
#include "app/fileops/trashwindow/TrashForm.h"
#include "app/launcher/windows/RancherForm.h"
#include "app/tools/backup/BackUpForm.h"
#include "app/tools/scramble/Form5.h"
#include "app/tools/search/SarchForm.h"
#include "app/tools/split/FileSeparateForm.h"
#include "app/tools/sysinfo/SysInfom.h"
#include "app/state/OperationGuard.h"

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/KeyCodes.h"

#include <algorithm>
#include <optional>
#include <utility>

Form1::Form1(AppState& state)
    : ui::Form(QStringLiteral("Form1")),
      form4_(std::make_unique<::Form4>()),
      cpMvMsgForm_(std::make_unique<::CpMvMsgForm>()),
      rancherForm_(std::make_unique<::RancherForm>(state)),
      Form4(*form4_),
      CpMvMsgForm(*cpMvMsgForm_),
      RancherForm(*rancherForm_),
      form3_(std::make_unique<::Form3>(state)),
      Form3(*form3_),
      form5_(std::make_unique<::Form5>(state)),
      Form5(*form5_),
      sysInfom_(std::make_unique<::SysInfom>(*this)),
      SysInfom(*sysInfom_),
      form7_(std::make_unique<::Form7>([this] {
          // Capacity-check mode ends with the window, as the Alt key's release ends it.
          TreeView1_KeyUp(ui::vbKeyMenu, 0);
      })),
      Form7(*form7_),
      state(state)
{
    LauncherHooks hooks;
    hooks.setRunningOverlay = [this](bool visible) { Image23.setVisible(visible); };
    hooks.mainWindowVisible = [this] { return isShown(); };
    hooks.showMainWindow = [this] {
        Show();
        ZOrder(0);
    };
    hooks.hideMainWindow = [this] { Hide(); };
    // The launcher grid's drops.
    hooks.dragStockClear = [this] { DragStockClear(); };
    hooks.fileDragIcon = [this] { return dragIcon(DragIconKind::Copy); };
    RancherForm.setHooks(std::move(hooks));
    launcherIcons_ = std::make_unique<DesktopLauncherIcons>();
    RancherForm.setIconService(launcherIcons_.get());
    Form3.setHooks(customizeHooks());
    wireEvents();

    inputGate_ = std::make_unique<ui::InputGate>([this] { return OperationGuard::busy(this->state); });
    inputGate_->letThrough(Form4);
}

Form1::~Form1() = default;

void Form1::wireEvents()
{
    MouseMove.connect([this](int b, int s, int x, int y) { Form_MouseMove(b, s, x, y); });

    // Trees.
    TreeView1.Expand.connect([this](ui::Node n) { TreeView1_Expand(n); });
    TreeView2.Expand.connect([this](ui::Node n) { TreeView2_Expand(n); });
    TreeView1.Collapse.connect([this](ui::Node n) { TreeView1_Collapse(n); });
    TreeView2.Collapse.connect([this](ui::Node n) { TreeView2_Collapse(n); });
    TreeView1.MouseDown.connect([this](int b, int s, int x, int y) { TreeView1_MouseDown(b, s, x, y); });
    TreeView2.MouseDown.connect([this](int b, int s, int x, int y) { TreeView2_MouseDown(b, s, x, y); });
    TreeView1.MouseMove.connect([this](int b, int s, int x, int y) { TreeView1_MouseMove(b, s, x, y); });
    TreeView2.MouseMove.connect([this](int b, int s, int x, int y) { TreeView2_MouseMove(b, s, x, y); });
    TreeView1.MouseUp.connect([this](int b, int s, int x, int y) { TreeView1_MouseUp(b, s, x, y); });
    TreeView2.MouseUp.connect([this](int b, int s, int x, int y) { TreeView2_MouseUp(b, s, x, y); });
    TreeView1.NodeClick.connect([this](ui::Node n) { TreeView1_NodeClick(n); });
    TreeView2.NodeClick.connect([this](ui::Node n) { TreeView2_NodeClick(n); });
    mnuNewInfo.Click.connect([this] { mnuNewInfo_Click(); });

    // File list.
    ListView1.ColumnClick.connect([this](ui::ColumnHeader h) { ListView1_ColumnClick(h); });
    Rancher.Click.connect([this] { Rancher_Click(); });

    // Tool bar, hint box, overlays, clock, exit button, splitter bars.
    wireToolBar();
    // File list mouse, warp paths, path box, folder up, recent files.
    wireOpenAndNavigation();
    // The keys of the file list and the trees.
    wireKeys();
    // What a tree's focus lists.
    wireFocus();
    // The encryption tool.
    wireScramble();
    // The file split.
    wireSplit();
    // Selection totals.
    mnuFolderAllValue.Click.connect([this] { mnuFolderAllValue_Click(); });
    mnuSelectFilesAllValue.Click.connect([this] { mnuSelectFilesAllValue_Click(); });
    // Rename, new folder, copy under a new name, shortcuts, format.
    wireNames();
    // The drag stock, drag-over feedback and the keys during a drag.
    wireDragModel();
    // Drops onto the file list and the trees.
    wireDrops();
    // The trees' drop highlight and auto-scroll under a drag.
    wireTreeDragOver();
    // Deleting: the delete commands (the Delete key comes through the key handlers).
    wireDelete();
    // The trash icon.
    wireTrash();
}

namespace {

constexpr int ToolSize = 480;  // twips: 32 pixels
// A report cell's margins on both sides of its text, and room for the sort sign.
constexpr int SizeColumnPadding = 270;

void toolButton(ui::Image& image, int left, Artwork::Tool tool, Artwork::Look look)
{
    image.Move(left, 0, ToolSize, ToolSize);
    image.setPicture(Artwork::toolPicture(tool, look));
}

// The picture of each tool-bar button of the table. The drag stock and the
// trash box show the pictures of their state, set with the hidden images.
std::optional<Artwork::Tool> toolArt(ToolCommand command)
{
    using Artwork::Tool;
    switch (command) {
    case ToolCommand::Reform: return Tool::Reform;
    case ToolCommand::BackUp: return Tool::BackUp;
    case ToolCommand::Launcher: return Tool::Launcher;
    case ToolCommand::DragStock: return std::nullopt;
    case ToolCommand::Search: return Tool::Search;
    case ToolCommand::Encrypt: return Tool::Encrypt;
    case ToolCommand::Split: return Tool::Split;
    case ToolCommand::Options: return Tool::Options;
    case ToolCommand::Trash: return Tool::TrashOn;
    case ToolCommand::SysInfo: return Tool::SysInfo;
    case ToolCommand::Help: return Tool::Help;
    case ToolCommand::Exit: return Tool::Exit;
    }
    return std::nullopt;
}

}  // namespace

ui::Image* Form1::toolBarImage(QStringView name)
{
    for (ui::Image* image :
         {&Image25, &BackUpDown,      &Image11,   &Image9,     &Image4,  &Image8,    &Image7,    &Image5,
          &Image6,  &Image3,          &Image10,   &reformicon, &BackUp,  &MyRancher, &DragStock, &Prece,
          &Ango,    &objFileSeparate, &Castamize, &TrashBox,   &SysInfo, &Image12,   &SystemEnd, &Image16,
          &Image17, &Image18,         &Image19,   &Image20,    &Image22, &Image23,   &Image24})
        if (image->Name() == name)
            return image;
    return nullptr;
}

// Buttons, their pressed looks and the tool-running overlays stand where the
// tool-bar table says, so that the table's tests test this window.
void Form1::placeToolBar()
{
    using Artwork::Look;
    for (const ToolBarButton& entry : toolBarButtons()) {
        ui::Image* button = toolBarImage(entry.name);
        if (!button)
            continue;
        const std::optional<Artwork::Tool> art = toolArt(entry.command);
        if (art)
            toolButton(*button, entry.left, *art, Look::Up);
        else
            button->Move(entry.left, 0, ToolSize, ToolSize);
        if (ui::Image* pressed = toolBarImage(entry.pressedLook); pressed && art)
            toolButton(*pressed, entry.left, *art, Look::Pressed);
    }
    for (const ToolBarOverlay& entry : toolBarOverlays()) {
        ui::Image* overlay = toolBarImage(entry.name);
        const ToolBarButton* covered = toolBarButton(entry.covers);
        const std::optional<Artwork::Tool> art = covered ? toolArt(covered->command) : std::nullopt;
        if (!overlay || !art)
            continue;
        toolButton(*overlay, entry.left, *art, Look::Running);
        overlay->setVisible(false);
    }
}

void Form1::design()
{
    using Artwork::Look;
    using Artwork::Tool;

    setCaption(QStringLiteral("Tavoファイル管理 Ver1.7"));
    setMaxButton(false);
    setIcon(Artwork::programIcon());
    setBackColor(ui::rgb(212, 208, 200));
    setFont(QStringLiteral("ＭＳ Ｐゴシック"), 9);
    Move(3165, 3120, 7635, 6690);

    // Tool bar.
    Picture1.Move(0, 0, 7665, 525);
    Picture1.setBorderStyle(0);
    Picture1.setBackColor(ui::rgb(64, 64, 64));
    placeToolBar();
    Image6.setVisible(false);
    MyIconPicture.Move(0, 0, 525, 525);
    MyIconPicture.setBorderStyle(0);
    MyIconPicture.setBackColor(ui::rgb(64, 64, 64));
    MyIconPicture.setPicture(Artwork::programIcon());

    // Below the tool bar.
    NowTime.Move(60, 540, 1245, 315);
    NowTime.setBorderStyle(1);
    NowTime.setAlignment(ui::vbCenter);
    NowTime.setFont(QStringLiteral("Times New Roman"), 12, true);
    NowTime.setForeColor(ui::rgb(255, 255, 255));
    NowTime.setBackColor(ui::rgb(128, 128, 128));
    Timer1.setInterval(1000);
    Combo1.Move(1380, 570, 2700, 300);
    Combo1.setBackColor(ui::rgb(255, 255, 255));
    Combo1.AddItem(QStringLiteral("選択されたパス"));
    Combo1.setListIndex(0);
    PathKeep.Move(4140, 570, 1440, 300);
    PathKeep.setCancel(true);
    PathDel.Move(5640, 570, 1440, 300);
    Image13.Move(7110, 540, ToolSize, ToolSize);
    Image13.setPicture(Artwork::toolPicture(Tool::FolderUp, Look::Pressed));
    DirUp.Move(7110, 510, ToolSize, ToolSize);
    DirUp.setPicture(Artwork::toolPicture(Tool::FolderUp, Look::Up));

    // Trees, list, bars.
    TreeView2.Move(60, 870, 2835, 675);
    TreeView1.Move(60, 1680, 2775, 4155);
    ListView1.Move(3030, 930, 4635, 4905);
    ListView1.setBackColor(ui::rgb(255, 255, 255));
    ListView1.setView(ui::lvwReport);
    ListView1.setMultiSelect(true);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ﾌｧｲﾙ"), 1440);
    // The size column holds ten digits (sizes up to 9,999,999,999 bytes)
    // in the face this screen has; the design's 600 twips held five.
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ｻｲｽﾞ"),
                                std::max(600, ListView1.TextWidth(QStringLiteral("0000000000")) + SizeColumnPadding),
                                ui::lvwColumnRight);
    // The date and type columns are wider than the design's 1440 and 270
    // twips: the CJK face's digits are wider than the design font's, and
    // the type text was cut to two letters.
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("日付．時間"), 1620);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ﾌｧｲﾙの種類"), 900);
    TreeViewSeparatorLine.Move(30, 1500, 2835, 165);
    TreeViewSeparatorLine.setBorderStyle(0);
    TreeViewSeparatorLine.setBackColor(ui::rgb(192, 192, 192));
    TreeViewListViewSeparatorLine.Move(2850, 930, 165, 4905);
    TreeViewListViewSeparatorLine.setBorderStyle(0);
    TreeViewListViewSeparatorLine.setBackColor(ui::rgb(192, 192, 192));
    TreeViewListViewSeparatorLine2.Move(2850, 1470, 195, 315);
    TreeViewListViewSeparatorLine2.setBorderStyle(1);
    TreeViewListViewSeparatorLine2.setBackColor(ui::rgb(192, 192, 192));
    TreeViewSeparatorLine.setMousePointer(ui::vbSizeNS);
    TreeViewListViewSeparatorLine.setMousePointer(ui::vbSizeWE);
    TreeViewListViewSeparatorLine2.setMousePointer(ui::vbSizeAll);

    // Status frame: two rows in its upper 495 twips, the part that stays in
    // view on a window of the design height.
    Frame1.Move(30, 5790, 7605, 885);
    for (ui::Label* label : {&Label1, &CurrentPath, &Label2, &DriveVolume, &Label3, &AllFileSize})
        label->setFont(QStringLiteral("ＭＳ Ｐゴシック"), 8);
    Label1.Move(90, 30, 960, 225);
    CurrentPath.Move(1080, 30, 5010, 225);
    CurrentPath.setBorderStyle(1);
    Label2.Move(90, 270, 990, 225);
    DriveVolume.Move(1080, 270, 1170, 225);
    DriveVolume.setBorderStyle(1);
    DriveVolume.setAlignment(ui::vbRightJustify);
    Label3.Move(2310, 270, 1020, 225);
    AllFileSize.Move(3360, 270, 2730, 225);
    AllFileSize.setBorderStyle(1);
    Rancher.Move(6180, 30, 1320, 465);

    Text1.Move(3060, 960, 1950, 300);
    Text1.setText(QStringLiteral(" 容量チェックモード"));
    Text1.setLocked(true);
    Text1.setForeColor(ui::rgb(255, 255, 255));
    Text1.setBackColor(ui::rgb(255, 0, 0));
    Text1.setVisible(false);

    // Hidden pictures and drag icons.
    for (ui::Image* hidden : {&Image14, &Image15, &PutDrag, &PutDrag2, &Image1, &Image2}) {
        hidden->Move(0, 0, ToolSize, ToolSize);
        hidden->setVisible(false);
    }
    // The trash and drag-stock buttons show the very pictures of these
    // hidden images, so that a look can be told by comparing pictures.
    Image14.setPicture(Artwork::toolPicture(Tool::TrashOff));
    Image15.setPicture(Artwork::toolPicture(Tool::TrashOn));
    TrashBox.setPicture(Image15.Picture());
    PutDrag.setDragIcon(Artwork::copyDragIcon());
    PutDrag2.setDragIcon(Artwork::moveDragIcon());
    Image1.setPicture(Artwork::toolPicture(Tool::DragStockEmpty));
    DragStock.setPicture(Image1.Picture());
    Image1.setDragIcon(Artwork::noDropIcon());
    Image2.setPicture(Artwork::toolPicture(Tool::DragStockFull));
    Drive1.Move(0, 0, 1500, 300);
    Drive1.setVisible(false);
    for (const QString& entry : DriveListEntries())
        Drive1.AddItem(entry);

    MytxtToolTip.Move(0, 640, HintBoxWidth, 330);
    MytxtToolTip.setAlignment(ui::vbCenter);
    MytxtToolTip.setFont(QStringLiteral("ＭＳ ゴシック"), 11.25, true);
    MytxtToolTip.setForeColor(ui::rgb(255, 0, 0));
    MytxtToolTip.setBackColor(ui::rgb(192, 255, 192));
    MytxtToolTip.setVisible(false);

    ImageList1.setImageSize(16, 16);
    for (int i = 1; i <= Artwork::ListImageCount; ++i)
        ImageList1.Add(Artwork::listImage(i));

    // Pop-up menus, never on the menu bar.
    mnuPopUpMenuListView.setVisible(false);
    mnupopup2.setVisible(false);
    mnuDumy5.setVisible(false);
    mnuFormat.setVisible(false);
}

// ---- what other windows reach of this one ----

QStringList Form1::driveListEntries() const
{
    QStringList entries;
    for (int i = 0; i < Drive1.ListCount(); ++i)
        entries.append(Drive1.List(i));
    return entries;
}

ui::Picture Form1::dragIcon(DragIconKind kind) const
{
    switch (kind) {
    case DragIconKind::Move: return PutDrag2.DragIcon();
    case DragIconKind::NoDrop: return Image1.DragIcon();
    case DragIconKind::Copy: break;
    }
    return PutDrag.DragIcon();
}

QRect Form1::frameOnScreen() const { return window()->frameGeometry(); }

QRect Form1::toolBarOnScreen() const
{
    const QWidget* bar = Picture1.widget();
    return {bar->mapToGlobal(QPoint(0, 0)), bar->size()};
}

void Form1::setToolOverlay(ToolOverlay overlay, bool visible)
{
    ui::Image* image = nullptr;
    switch (overlay) {
    case ToolOverlay::Scramble: image = &Image16; break;
    case ToolOverlay::Customize: image = &Image17; break;
    case ToolOverlay::Trash: image = &Image18; break;
    case ToolOverlay::Split: image = &Image19; break;
    case ToolOverlay::SystemInfo: image = &Image20; break;
    case ToolOverlay::Search: image = &Image22; break;
    case ToolOverlay::Launcher: image = &Image23; break;
    case ToolOverlay::Backup: image = &Image24; break;
    }
    if (image)
        image->setVisible(visible);
}
