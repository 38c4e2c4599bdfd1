// The launcher's list view: the entries as a report list in a window of
// its designed size, with sorting, a preview of the selected entry's icon,
// running on a double click, registration by a drop, and deletion.
#include "RancherForm.h"

#include "app/launcher/logic/LauncherPrograms.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/ProgramStarter.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyCodes.h"

namespace {

const QString MissingText = QStringLiteral("このファイルは存在しません\rディスクから削除されたか，移動しています！？");
const QString CannotRunText =
    QStringLiteral("アプリケーションを実行できません\rファイル管理プログラムから実行してみて下さい");
const QString NotAProgramText = QStringLiteral("実行可能ファイル(EXE,COM,BAT,PIF)\r以外のファイル登録は出来ません！！");
const QString NotAFileText = QStringLiteral("フォルダの登録場所ではありません");

}  // namespace

void RancherForm::wireList()
{
    mnuListView.Click.connect([this] { mnuListView_Click(); });
    LVType.MouseUp.connect([this](int b, int s, int x, int y) { LVType_MouseUp(b, s, x, y); });
    Command2.MouseUp.connect([this](int b, int s, int x, int y) { Command2_MouseUp(b, s, x, y); });
    RancherListView1.ItemClick.connect([this](ui::ListItem item) { RancherListView1_ItemClick(item); });
    RancherListView1.DblClick.connect([this] { RancherListView1_DblClick(); });
    RancherListView1.ColumnClick.connect([this](ui::ColumnHeader c) { RancherListView1_ColumnClick(c); });
    RancherListView1.MouseMove.connect([this](int b, int s, int x, int y) { RancherListView1_MouseMove(b, s, x, y); });
    RancherListView1.MouseUp.connect([this](int b, int s, int x, int y) { RancherListView1_MouseUp(b, s, x, y); });
    RancherListView1.DragOver.connect(
        [this](ui::Control* src, int x, int y, int st) { RancherListView1_DragOver(src, x, y, st); });
    RancherListView1.DragDrop.connect([this](ui::Control* src, int x, int y) { RancherListView1_DragDrop(src, x, y); });
}

// ---- switching ----

void RancherForm::mnuListView_Click()
{
    Timer1.setEnabled(false);
    if (shrunk)
        Image1_Click();
    // Its ticks do nothing while the list is shown.
    restartTimer1();
    IconHandles.clear();
    IconCapacity = 0;
    showGridControls(false);
    GridView = false;
    FromGrid = false;
    mnuIconDelete.setVisible(false);
    Picture1.Cls();
    // The grid's title hint would stand over the list.
    TitleLabel.setVisible(false);
    // The grid's size stays in GridColumns and GridRows for the way back and the list file.
    LayoutBusy = true;
    const QSize list = listWindowSize();
    Move(Left(), Top(), list.width(), list.height());
    Picture1.Move(0, 0, DesignGridWidth, DesignGridHeight);
    LVType.setLeft(DesignLVTypeLeft);
    Frame1.setLeft(DesignFrame1Left);
    LayoutBusy = false;
}

void RancherForm::LVType_MouseUp(int, int, int, int)
{
    GridView = true;
    mnuIconDelete.setVisible(true);
    IconCapacity = 20;
    IconHandles.assign(size_t(IconCapacity) + 1, ui::Picture());
    showGridControls(true);
    LayoutBusy = true;
    FitWindowToGrid();
    LoadEntryIcons();
    Form_Paint();
    LayoutBusy = false;
}

// ---- the rows ----

void RancherForm::RancherListView1_ItemClick(ui::ListItem Item)
{
    if (!Item)
        return;
    const QString file = Item.SubItems(3);
    PreviewIcon =
        iconService && !file.isEmpty() ? iconService->extractIcon(Item.SubItems(2) + u'\\' + file) : ui::Picture();
    // Without an icon the box keeps what it showed.
    if (!PreviewIcon.isNull()) {
        MyIconPicture.Cls();
        MyIconPicture.PaintPicture(PreviewIcon, 0, 0);
    }
}

void RancherForm::RancherListView1_DblClick()
{
    // A double click runs the entry whatever the click mode says.
    const ui::ListItem row = RancherListView1.SelectedItem();
    if (!row) {
        ui::MsgBox(MissingText, ui::vbCritical);
        return;
    }
    startEntry({row.Text(), row.SubItems(1), row.SubItems(2), row.SubItems(3), row.SubItems(4)});
}

bool RancherForm::startEntry(const LauncherEntry& e)
{
    if (!launcherprograms::makeCurrent(e.folder)) {
        ui::MsgBox(MissingText, ui::vbCritical);
        return false;
    }
    // A desktop entry starts from its Exec line, anything else as itself, with no arguments.
    const auto launch = launcherprograms::launchFor(e, {});
    const bool started =
        launch && core::programStarter().start(launch->program, launch->args, e.folder, core::WindowNormalFocus) > 32;
    if (!started || !launcherprograms::makeCurrent(core::programFolder())) {
        ui::MsgBox(CannotRunText, ui::vbCritical);
        return false;
    }
    return true;
}

void RancherForm::RancherListView1_ColumnClick(ui::ColumnHeader ColumnHeader)
{
    // Sorted once: rows added later are appended, and the sorted order is the
    // entries' order from now on, in the grid and in the list file.
    RancherListView1.setSortKey(ColumnHeader.Index() - 1);
    RancherListView1.setSortOrder(ui::lvwAscending);
    RancherListView1.setSorted(true);
    ui::DoEvents();
    RancherListView1.setSorted(false);
}

void RancherForm::Command2_MouseUp(int, int, int, int)
{
    // The row by its handle: the list may have changed since it was selected.
    const ui::ListItem row = RancherListView1.SelectedItem();
    if (row)
        RancherListView1.ListItems.Remove(row);
}

// ---- mouse and drops ----

void RancherForm::RancherListView1_MouseMove(int, int, int, int) { restartTimer1(); }

void RancherForm::RancherListView1_MouseUp(int Button, int, int, int)
{
    restartTimer1();
    if (Button != ui::vbRightButton)
        return;
    const ui::ListItem row = RancherListView1.SelectedItem();
    if (row && !row.Text().isEmpty())
        PopupMenu(mnuMain);
}

void RancherForm::RancherListView1_DragOver(ui::Control*, int, int, int)
{
    Show();
    Timer1.setInterval(0);
    Timer1.setEnabled(false);
}

void RancherForm::RancherListView1_DragDrop(ui::Control*, int, int)
{
    Timer1.setInterval(0);
    Timer1.setEnabled(false);
    // What the drag carried when it started, whatever the main window shows now.
    const DragRecord record = state.Drag.record();
    if (record.source != DragSource::FileList || record.rows.isEmpty() || record.rows.first().isFolder) {
        ui::MsgBox(NotAFileText, ui::vbCritical);
    } else {
        const QString folder = core::withoutTrailingBackslash(record.folderPath);
        const QString name = record.rows.first().name;
        if (launcherprograms::kindOf(folder + u'\\' + name) == launcherprograms::Kind::Document) {
            ui::MsgBox(NotAProgramText, ui::vbCritical);
        } else if (!launcherprograms::canStore(folder) || !launcherprograms::canStore(name)) {
            // The list file could never hold the entry.
            ui::MsgBox(RancherDialog::RefusedText, ui::vbOKOnly | ui::vbExclamation);
        } else {
            Show();
            LayoutBusy = false;
            openRegistration(folder, name);
        }
    }
    restartTimer1();
}
