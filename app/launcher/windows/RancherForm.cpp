#include "RancherForm.h"

#include "LauncherArt.h"

#include "app/launcher/logic/GridGeometry.h"

#include "platform/core/DataFileReader.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PopupMenus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"

namespace {

// Where the window stands as designed; a saved position wholly off the
// screen comes back here.
constexpr int DesignLeft = 2880;
constexpr int DesignTop = 2160;

const QString Title = QStringLiteral("TavoRancher");

struct CellPictures {
    ui::Picture cell = LauncherArt::cellPicture();
    ui::Picture scroll = LauncherArt::scrollCellPicture();
    ui::Picture generic = LauncherArt::genericProgramPicture();
};

const CellPictures& pictures()
{
    static const CellPictures drawn;
    return drawn;
}

}  // namespace

RancherForm::RancherForm(AppState& state, LauncherHooks hooks)
    : ui::Form(QStringLiteral("RancherForm")),
      form8_(std::make_unique<::Form8>(state, *this)),
      rancherDialog_(std::make_unique<::RancherDialog>(*this)),
      Form8(*form8_),
      RancherDialog(*rancherDialog_),
      state(state),
      hooks(std::move(hooks))
{
    wireList();
    MouseMove.connect([this](int b, int s, int x, int y) { Form_MouseMove(b, s, x, y); });
    MouseUp.connect([this](int b, int s, int x, int y) { Form_MouseUp(b, s, x, y); });
    DragOver.connect([this](ui::Control* src, int x, int y, int st) { Form_DragOver(src, x, y, st); });
    Frame1.DragOver.connect([this](ui::Control* src, int x, int y, int st) { Frame1_DragOver(src, x, y, st); });
    Picture1.MouseMove.connect([this](int b, int s, int x, int y) { Picture1_MouseMove(b, s, x, y); });
    Picture1.MouseUp.connect([this](int b, int s, int x, int y) { Picture1_MouseUp(b, s, x, y); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    Image1.Click.connect([this] { Image1_Click(); });
    Image1.DragOver.connect([this](ui::Control* src, int x, int y, int st) { Image1_DragOver(src, x, y, st); });
    Command1.MouseUp.connect([this](int b, int s, int x, int y) { Command1_MouseUp(b, s, x, y); });
    Command3.MouseUp.connect([this](int b, int s, int x, int y) { Command3_MouseUp(b, s, x, y); });
    mnuTavoCall.Click.connect([this] { mnuTavoCall_Click(); });
    mnuOption.Click.connect([this] { mnuOption_Click(); });
    mnuEnd.Click.connect([this] { mnuEnd_Click(); });
    wireGrid();
}

RancherForm::~RancherForm() = default;

QString RancherForm::listFile() const
{
    return listFilePath.isEmpty() ? core::programFolder() + QStringLiteral("\\tavo.prg") : listFilePath;
}

void RancherForm::showResident()
{
    state.LauncherResident = true;
    // A broken list file closes the launcher while it loads: nothing to show then.
    Load();
    if (IsLoaded())
        Show();
}

// ---- load and close ----

void RancherForm::Form_Load()
{
    setOverlay(true);

    ClosingLauncher = false;
    PreviewIcon = {};
    GridView = true;
    IconHandles.clear();
    IconCapacity = 0;
    FirstShown = 1;
    grid = GridModel{};
    LayoutBusy = false;
    shrunk = false;
    state.AutoShrinkDelay = 20000;
    state.SingleClickRun = true;

    DesignFormWidth = Width();
    DesignFormHeight = Height();
    DesignGridWidth = Picture1.Width();
    DesignGridHeight = Picture1.Height();
    DesignLVTypeLeft = LVType.Left();
    DesignFrame1Left = Frame1.Left();
    PixelTwipsX = ui::Screen::TwipsPerPixelX();
    PixelTwipsY = ui::Screen::TwipsPerPixelY();

    const launcherlist::LoadResult loaded = launcherlist::read(listFile());
    const launcherlist::Contents& c = loaded.contents;
    if (c.top)
        setTop(*c.top);
    if (c.left)
        setLeft(*c.left);
    const QRect screen(0, 0, ui::Screen::Width(), ui::Screen::Height());
    const QPoint onScreen =
        gridgeometry::placeOnScreen(QRect(Left(), Top(), Width(), Height()), screen, QPoint(DesignLeft, DesignTop));
    if (onScreen != QPoint(Left(), Top()))
        Move(onScreen.x(), onScreen.y());
    GridView = c.settings.GridView;
    FirstShown = c.settings.FirstShown;
    grid.setSize(c.settings.GridColumns, c.settings.GridRows);
    state.AutoShrinkDelay = c.settings.AutoShrinkDelay;
    state.SingleClickRun = c.settings.SingleClickRun;

    if (loaded.outcome == launcherlist::Outcome::Broken) {
        closeBroken();
        return;
    }
    for (const LauncherEntry& e : c.entries)
        appendEntry(e);

    if (!GridView) {
        showGridControls(false);
        mnuIconDelete.setVisible(false);
        const QSize list = listWindowSize();
        Move(Left(), Top(), list.width(), list.height());
        return;
    }
    IconCapacity = 20;
    IconHandles.assign(size_t(IconCapacity) + 1, ui::Picture());
    LoadEntryIcons();
    showGridControls(true);
    LayoutBusy = true;
    FitWindowToGrid();
    LayoutBusy = false;
}

void RancherForm::closeBroken()
{
    // The file is moved aside, never deleted: what it held can still be mended.
    if (const auto aside = core::moveAsideBroken(listFile()))
        ui::MsgBox(QStringLiteral("アプリケーション登録用ファイルが壊れています．\r"
                                  "登録ファイルを %1 に移しましたので，登録し直して下さい")
                       .arg(core::fileNameOf(*aside)),
                   ui::vbOKOnly | ui::vbCritical);
    else
        ui::MsgBox(QStringLiteral("アプリケーション登録用ファイルが壊れています．\r"
                                  "登録ファイル %1 を移せませんでした．取り除いてから，登録し直して下さい")
                       .arg(listFile()),
                   ui::vbOKOnly | ui::vbCritical);
    ClosingLauncher = true;
    Unload();
    finishClose();
}

void RancherForm::Form_QueryUnload(bool& cancel, int unloadMode)
{
    if (unloadMode == ui::vbFormControlMenu && !ClosingLauncher) {
        // The close box closes as the menu does, without its question.
        // Running the close here (and refusing this unload, which the close
        // does itself) lets the question and the end of the program come
        // after the window has gone, never inside its own unload.
        cancel = true;
        closeLauncher(CloseStart::Unload);
        return;
    }
    setOverlay(false);
}

void RancherForm::Form_Unload(bool& cancel)
{
    (void)cancel;
    if (ClosingLauncher)
        return;
    // Unloaded from elsewhere: the launcher is saved and closed all the same.
    ClosingLauncher = true;
    releaseIcons();
    saveList();
    finishClose();
}

void RancherForm::mnuEnd_Click()
{
    if (ClosingLauncher)
        return;
    if (ui::MsgBox(QStringLiteral("ランチャーを終了してもよろしいですか？"), ui::vbYesNo | ui::vbQuestion, Title)
        == ui::vbNo)
        return;
    closeLauncher(CloseStart::Command);
}

bool RancherForm::closeLauncher(CloseStart start)
{
    ClosingLauncher = true;
    releaseIcons();
    if (!saveList() && start == CloseStart::Command) {
        // The launcher stays as it was, drawn from icons loaded afresh.
        if (GridView) {
            IconCapacity = 20;
            IconHandles.assign(size_t(IconCapacity) + 1, ui::Picture());
            LoadEntryIcons();
            Form_Paint();
        }
        ClosingLauncher = false;
        return false;
    }
    Unload();
    finishClose();
    return true;
}

bool RancherForm::saveList()
{
    LauncherSettings s;
    s.GridView = GridView;
    s.FirstShown = FirstShown;
    s.GridColumns = grid.GridColumns;
    s.GridRows = grid.GridRows;
    s.AutoShrinkDelay = state.AutoShrinkDelay;
    s.SingleClickRun = state.SingleClickRun;
    switch (launcherlist::write(listFile(), Top(), Left(), s, entries())) {
    case launcherlist::SaveResult::Saved: return true;
    case launcherlist::SaveResult::CannotWrite:
        ui::MsgBox(QStringLiteral("アプリケーション登録用ファイルが開けません"), ui::vbOKOnly | ui::vbCritical);
        return false;
    case launcherlist::SaveResult::ValueRefused:
        ui::MsgBox(QStringLiteral("アプリケーション登録用ファイルに書き込めませんでした．"),
                   ui::vbOKOnly | ui::vbCritical);
        return false;
    }
    return false;
}

void RancherForm::finishClose()
{
    // Cleared before anything is asked: ending the program unloads the main
    // window, which only hides itself while the launcher counts as open.
    state.LauncherResident = false;
    const bool mainVisible = hooks.mainWindowVisible ? hooks.mainWindowVisible() : true;
    if (!mainVisible) {
        if (ui::MsgBox(QStringLiteral("ファイル管理システムも終了しますか？"), ui::vbYesNo | ui::vbQuestion)
            == ui::vbYes) {
            if (hooks.endProgram)
                hooks.endProgram();
            else
                ui::Application::End();
        } else if (hooks.showMainWindow) {
            hooks.showMainWindow();
        }
    }
    ClosingLauncher = false;
}

void RancherForm::releaseIcons()
{
    PreviewIcon = {};
    IconHandles.clear();
    IconCapacity = 0;
}

// ---- entries and icons ----

int RancherForm::entryCount() const { return RancherListView1.ListItems.Count(); }

LauncherEntry RancherForm::entry(int index) const
{
    const ui::ListItem row = RancherListView1.ListItems(index);
    return {row.Text(), row.SubItems(1), row.SubItems(2), row.SubItems(3), row.SubItems(4)};
}

std::vector<LauncherEntry> RancherForm::entries() const
{
    std::vector<LauncherEntry> all;
    const int n = entryCount();
    all.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        all.push_back(entry(i));
    return all;
}

void RancherForm::appendEntry(const LauncherEntry& e)
{
    ui::ListItem row = RancherListView1.ListItems.Add(0, QString(), e.title);
    row.setSubItem(1, e.category);
    row.setSubItem(2, e.folder);
    row.setSubItem(3, e.file);
    row.setSubItem(4, e.position);
}

void RancherForm::LoadEntryIcons()
{
    const int n = entryCount();
    // All programs asked at once: the service reads what they share once.
    std::vector<int> withFile;
    QStringList programs;
    for (int i = 1; i <= n; ++i) {
        const LauncherEntry e = entry(i);
        if (!e.file.isEmpty()) {
            withFile.push_back(i);
            programs.push_back(e.programPath());
        }
    }
    std::vector<ui::Picture> icons;
    if (iconService && !programs.isEmpty())
        icons = iconService->extractIcons(programs);
    IconHandles.resize(size_t(IconCapacity) + 1);
    size_t next = 0;
    for (int i = 1; i <= n; ++i) {
        if (i > IconCapacity) {
            IconCapacity += 10;
            IconHandles.resize(size_t(IconCapacity) + 1);
        }
        const bool has = next < withFile.size() && withFile[next] == i;
        IconHandles[size_t(i)] = has && next < icons.size() ? icons[next] : ui::Picture();
        if (has)
            ++next;
    }
    // Slots past the last entry hold nothing that could still be drawn.
    for (size_t i = size_t(n) + 1; i < IconHandles.size(); ++i)
        IconHandles[i] = ui::Picture();
}

// ---- the grid ----

QSize RancherForm::reportedFrame() const { return gridgeometry::frameSize(frameMargins()); }

QSize RancherForm::listWindowSize() const
{
    // The designed outer size, less the frame the desktop draws, would cut
    // off the preview box's right edge and the list's last rows.
    const QSize outer = QSize(DesignGridWidth, DesignGridHeight) + reportedFrame();
    return {outer.width() * PixelTwipsX, outer.height() * PixelTwipsY};
}

void RancherForm::FitWindowToGrid()
{
    LayoutBusy = true;
    const QSize picture = gridgeometry::pictureSize(grid.size());
    Picture1.Move(0, 0, picture.width(), picture.height());
    fittedFrame = reportedFrame();
    const QSize window = gridgeometry::windowSize(grid.size(), fittedFrame);
    fittedOuter = QSize(window.width() * PixelTwipsX, window.height() * PixelTwipsY);
    Move(Left(), Top(), fittedOuter.width(), fittedOuter.height());
    LayoutBusy = false;
}

void RancherForm::Form_Resize()
{
    if (!GridView) {
        // The list keeps its designed window.
        const QSize list = listWindowSize();
        if (Width() != list.width() || Height() != list.height())
            Move(Left(), Top(), list.width(), list.height());
        return;
    }
    if (LayoutBusy)
        return;
    if (QSize(Width(), Height()) == fittedOuter && reportedFrame() != fittedFrame) {
        // The desktop has told the window's real frame only now, around the
        // size fitted with the expected one: the grid stays, the window fits it.
        FitWindowToGrid();
        Form_Paint();
        return;
    }
    grid.keep();
    const QSize outer(Width() / PixelTwipsX, Height() / PixelTwipsY);
    const gridgeometry::GridSize size = gridgeometry::gridForWindow(outer, reportedFrame());
    if (!gridgeometry::fits(size)) {
        grid.backToKept();
        return;
    }
    grid.setSize(size.columns, size.rows);
    FitWindowToGrid();
    // Drawn at once whichever way the grid changed: the picture covers the
    // window, so no paint of the window itself would follow.
    Form_Paint();
}

void RancherForm::Form_Paint()
{
    if (!GridView) {
        if (!PreviewIcon.isNull())
            MyIconPicture.PaintPicture(PreviewIcon, 0, 0);
        return;
    }
    const int n = entryCount();
    const int last = grid.lastShownEntry(FirstShown, n);
    const CellPictures& art = pictures();
    Picture1.Cls();
    for (int k = 0; k < grid.CellCount; ++k) {
        const QPoint at = gridgeometry::cellOrigin(k, grid.GridColumns);
        Picture1.PaintPicture(k == 0 ? art.scroll : art.cell, at.x(), at.y());
    }
    for (int j = FirstShown; j <= last; ++j) {
        const QPoint at = gridgeometry::iconOrigin(j - FirstShown + 1, grid.GridColumns);
        const ui::Picture icon = size_t(j) < IconHandles.size() ? IconHandles[size_t(j)] : ui::Picture();
        const int px = gridgeometry::IconPixels;
        if (!icon.isNull())
            Picture1.PaintPicture(icon, at.x(), at.y(), px, px);
        else if (!RancherListView1.ListItems(j).Text().isEmpty())
            Picture1.PaintPicture(art.generic, at.x(), at.y(), px, px);
    }
    setCaption(QStringLiteral("( ") + QString::number(FirstShown) + QStringLiteral(" )  ") + Title);
}

void RancherForm::showGridControls(bool gridShown)
{
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&RancherListView1, &Command2, &Frame1, &LVType, &MyIconPicture, &Label1})
        c->setVisible(!gridShown);
}

// ---- shrinking ----

void RancherForm::restartTimer1()
{
    Timer1.setEnabled(false);
    Timer1.setEnabled(true);
    Timer1.setInterval(state.AutoShrinkDelay);
}

void RancherForm::Timer1_Timer()
{
    // A tick while the user is choosing from a pop-up menu would take the
    // window from under the menu; the next tick shrinks it.
    if (state.AutoShrinkDelay == 0 || !GridView || ui::PopupMenus::isOpen())
        return;
    grid.keep();
    Image1.setVisible(true);
    Picture1.setVisible(false);
    // Left set until the restore: no resize changes the grid meanwhile.
    LayoutBusy = true;
    shrunk = true;
    Move(Left(), Top(), gridgeometry::ShrunkWindow.width() * PixelTwipsX,
         gridgeometry::ShrunkWindow.height() * PixelTwipsY);
}

void RancherForm::Image1_Click()
{
    if (!shrunk)
        return;
    Image1.setVisible(false);
    Picture1.setVisible(true);
    grid.backToKept();
    shrunk = false;
    LayoutBusy = true;
    FitWindowToGrid();
    Form_Paint();
    LayoutBusy = false;
    restartTimer1();
}

void RancherForm::Image1_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)Source, (void)X, (void)Y;
    // Opened as the drag comes in, ready for the drop.
    if (State == ui::vbEnter)
        Image1_Click();
}

void RancherForm::Form_MouseMove(int, int, int, int) { restartTimer1(); }
void RancherForm::Form_MouseUp(int, int, int, int) { restartTimer1(); }

void RancherForm::Form_DragOver(ui::Control*, int, int, int) { Show(); }
void RancherForm::Frame1_DragOver(ui::Control*, int, int, int) { Show(); }

// ---- the main window and the options ----

void RancherForm::Command1_MouseUp(int, int, int, int)
{
    // Hidden and shown again, so that it comes up in front.
    if (hooks.hideMainWindow)
        hooks.hideMainWindow();
    if (hooks.showMainWindow)
        hooks.showMainWindow();
}

void RancherForm::Command3_MouseUp(int, int, int, int) { mnuEnd_Click(); }

void RancherForm::mnuTavoCall_Click()
{
    if (hooks.showMainWindow)
        hooks.showMainWindow();
}

void RancherForm::mnuOption_Click() { Form8.Show(ui::vbModal); }

void RancherForm::setOverlay(bool visible)
{
    if (hooks.setRunningOverlay)
        hooks.setRunningOverlay(visible);
}

void RancherForm::design()
{
    setCaption(Title);
    setBorderStyle(ui::vbSizable);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setFont(QStringLiteral("ＭＳ ゴシック"), 9.75, true);
    Move(DesignLeft, DesignTop, 8055, 3120);
    mnuIconMain.setVisible(false);

    Picture1.setBorderStyle(0);
    Picture1.setScaleMode(ui::vbPixels);
    Picture1.Move(0, 0, 532, 200);
    RancherListView1.setView(ui::lvwReport);
    RancherListView1.setFont(QStringLiteral("ＭＳ ゴシック"), 8.25);
    RancherListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("タイトル"), 1800);
    RancherListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("分類"), 1080);
    RancherListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("フォルダ名"), 1800);
    RancherListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ファイル名"), 1320);
    RancherListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ｱｲｺﾝ順位"), 900);
    RancherListView1.Move(4, 4, 465, 195);
    LVType.Move(472, 4, 21, 59);
    LVType.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25);
    MyIconPicture.setScaleMode(ui::vbPixels);
    MyIconPicture.Move(494, 2, 36, 36);
    Label1.Move(494, 40, 36, 14);
    Label1.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25);
    // The face standing in for the designed one is wider: the caption gets a
    // smaller size rather than losing its last character at the window's edge.
    for (double points = 8.25; Label1.TextWidth(Label1.Caption()) > Label1.Width() * ui::TwipsPerPixel && points > 5;) {
        points -= 0.75;
        Label1.setFont(QStringLiteral("ＭＳ Ｐゴシック"), points);
    }
    Frame1.Move(472, 66, 59, 115);
    Command1.Move(4, 16, 51, 30);
    Command1.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25);
    Command2.Move(4, 48, 51, 30);
    Command2.setFont(QStringLiteral("ＭＳ Ｐゴシック"), 8.25);
    Command3.Move(4, 80, 51, 30);

    Image1.Move(0, 0, 28, 28);
    Image1.setPicture(LauncherArt::shrunkPicture());
    Image1.setVisible(false);

    Timer1.setInterval(20000);
    Timer1.setEnabled(true);
    designGrid();
}
