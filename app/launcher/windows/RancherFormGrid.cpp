// The launcher grid's mouse, its drops, the entry dialog's commit and the
// starting of entries.
#include "RancherForm.h"

#include "LauncherArt.h"

#include "app/launcher/logic/GridGeometry.h"
#include "app/launcher/logic/LauncherPrograms.h"

#include "platform/core/CurrentFolder.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/ProgramStarter.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiError.h"

#include <cstdlib>
#include <utility>

namespace {

// Picture1 carries this tag as drag source, so DragOver and DragDrop can tell the grid's own drag
// from one that started elsewhere.
const QString GridDragTag = QStringLiteral("IconMove");
const QString OccupiedLine = QStringLiteral("ドロップした所にはアイコンが既に登録されています。");
// Yes means swap and No means insert, so the handlers that show this line must turn vbNo into
// InsertMode. Neither answer cancels the move.
const QString ChoiceLine = QStringLiteral("[はい] で入れ替え　[いいえ] で挿入  になります");

}  // namespace

void RancherForm::wireGrid()
{
    Picture1.MouseDown.connect([this](int b, int s, int x, int y) { Picture1_MouseDown(b, s, x, y); });
    Picture1.MouseMove.connect([this](int b, int s, int x, int y) { Picture1_MouseMove(b, s, x, y); });
    Picture1.MouseUp.connect([this](int b, int s, int x, int y) { Picture1_MouseUp(b, s, x, y); });
    Picture1.DragOver.connect([this](ui::Control* src, int x, int y, int st) { Picture1_DragOver(src, x, y, st); });
    Picture1.DragDrop.connect([this](ui::Control* src, int x, int y) { Picture1_DragDrop(src, x, y); });
    mnuApprication.Click.connect([this] { mnuApprication_Click(); });
    mnuExchangeNames.Click.connect([this] { mnuExchangeNames_Click(); });
    mnuDelBlanck.Click.connect([this] { mnuDelBlanck_Click(); });
    mnuDelNotBlanck.Click.connect([this] { mnuDelNotBlanck_Click(); });
}

void RancherForm::designGrid()
{
    mnuMain.setVisible(false);
    Picture1.setTag(GridDragTag);
    Picture1.setMouseIcon(LauncherArt::pickUpPointer());
    // Image2 stays hidden and serves as the store of the drag icon, which the drag handlers copy
    // from it.
    Image2.setPicture(LauncherArt::gridDragPicture());
    Image2.Move(0, 0, 32, 32);
    Image2.setVisible(false);
    TitleLabel.setForeColor(ui::rgb(192, 0, 0));
    TitleLabel.setAlignment(ui::vbCenter);
    TitleLabel.Move(0, 0, 40, 14);
    TitleLabel.setVisible(false);
}

// ---- cells and their looks ----

int RancherForm::entryOfCell(int cell) const { return grid.entryInCell(cell, FirstShown, entryCount()); }

// IconHandles is indexed by entry number, so slot 0 is unused. An entry with a title but no icon
// gets the generic picture; one with neither draws nothing, and the cell stays blank.
void RancherForm::drawEntryIcon(int index, QPoint at)
{
    if (!entryExists(index))
        return;
    const ui::Picture icon = size_t(index) < IconHandles.size() ? IconHandles[size_t(index)] : ui::Picture();
    const int px = gridgeometry::IconPixels;
    if (!icon.isNull())
        Picture1.PaintPicture(icon, at.x(), at.y(), px, px);
    else if (!RancherListView1.ListItems(index).Text().isEmpty())
        Picture1.PaintPicture(LauncherArt::genericProgramPicture(), at.x(), at.y(), px, px);
}

// The cell picture paints over the icon too, so callers draw the icon again afterwards.
void RancherForm::drawCellLook(int cell, bool pressed)
{
    const int columns = grid.GridColumns;
    const QPoint frame = gridgeometry::cellOrigin(cell, columns);
    Picture1.PaintPicture(pressed ? LauncherArt::pressedCellPicture() : LauncherArt::cellPicture(), frame.x(),
                          frame.y());
}

void RancherForm::timerOff()
{
    Timer1.setInterval(0);
    Timer1.setEnabled(false);
}

// Sets the interval back to AutoShrinkDelay because timerOff left it at 0.
void RancherForm::timerOn()
{
    Timer1.setEnabled(true);
    Timer1.setInterval(state.AutoShrinkDelay);
}

// ---- press, move, release ----

void RancherForm::Picture1_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    if (!GridView)
        return;
    // The release reads these back: pressSeen proves that a press came first, and the point serves
    // as the single-click test, the start of a drag and the place the Run command acts on.
    pressSeen = true;
    PressX = X;
    PressY = Y;
    // A negative result is a margin, 0 the cell with the scroll and menu zones, and a positive one
    // an entry cell.
    const int cell = gridgeometry::cellAt({X, Y}, grid.size());
    // The margins right of and below the cells belong to none of them.
    if (cell < 0)
        return;
    TargetIndex = cell;
    const int index = entryOfCell(cell);
    if (cell != 0 && index != 0) {
        // Remembered so that the next move or release can restore the look. The entry is kept
        // beside the cell, so the right icon returns even if FirstShown changes in between.
        PressedCell = cell;
        PressedEntry = index;
        drawCellLook(cell, true);
        drawEntryIcon(index, gridgeometry::pressedIconOrigin(cell, grid.GridColumns));
        ui::DoEvents();
    }
    if (cell != 0) {
        // Cell and entry numbers differ by the scroll position: with FirstShown at 21, cell 3
        // shows entry 3 + 21 - 1 = 23.
        if (Button == ui::vbRightButton && entryExists(cell + FirstShown - 1)) {
            FromGrid = true;
            menuRow = RancherListView1.ListItems(cell + FirstShown - 1);
            PopupMenu(mnuMain);
        }
        return;
    }
    const gridgeometry::ScrollZone zone = gridgeometry::scrollZone({X, Y});
    if (zone == gridgeometry::ScrollZone::Menu) {
        PopupMenu(mnuIconMain);
        return;
    }
    ui::Beep();
    // The left button scrolls by one entry, any other by CellCount - 1. With 20 cells a step back
    // from 25 gives 6, and the next one would give -13 and is held at 1.
    const int step = Button == ui::vbLeftButton ? 1 : grid.CellCount - 1;
    if (zone == gridgeometry::ScrollZone::Back)
        FirstShown = std::max(1, FirstShown - step);
    else
        FirstShown += step;
    Form_Paint();
}

void RancherForm::Picture1_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    if (!GridView)
        return;
    restartTimer1();
    // The first move after a press ends the pressed look. Clearing PressedCell keeps later moves
    // and the release from redrawing it; whether the entry runs doesn't depend on it.
    if (PressedCell != 0) {
        drawCellLook(PressedCell, false);
        if (entryExists(PressedEntry))
            drawEntryIcon(PressedEntry, gridgeometry::iconOrigin(PressedCell, grid.GridColumns));
        PressedCell = 0;
    }
    if (Button == ui::vbLeftButton && !pickingUp()) {
        // A drag needs more than 15 pixels on at least one axis: from a press at 100, 115 still
        // counts as a click and 116 starts the drag.
        if (std::abs(PressX - X) <= 15 && std::abs(PressY - Y) <= 15)
            return;
        // Looked up from the press point, since the pointer may already be over a neighbouring
        // cell.
        const int cell = gridgeometry::cellAt({PressX, PressY}, grid.size());
        if (cell <= 0)
            return;
        SourceIndex = cell + FirstShown - 1;
        if (!entryExists(SourceIndex))
            return;
        // The row's handle is kept as well as its number, because rows may be removed or shifted
        // before the entry is put down.
        carriedRow = RancherListView1.ListItems(SourceIndex);
        Picture1.setDragIcon(Image2.Picture());
        // The timer must rest while the entry is carried; RancherRecord_Click turns it on again
        // after the move.
        timerOff();
        Picture1.Drag(ui::vbBeginDrag);
        return;
    }
    if (Button != 0)
        return;
    // The title hint; with no entry shown the label stays as it is.
    if (grid.lastShownEntry(FirstShown, entryCount()) < FirstShown)
        return;
    const int cell = gridgeometry::cellAt({X, Y}, grid.size());
    const int index = cell > 0 ? entryOfCell(cell) : 0;
    // The hint shows over the icon itself, not over the rest of its cell.
    if (index == 0 || !gridgeometry::inIcon({X, Y}, cell, grid.GridColumns)) {
        TitleLabel.setVisible(false);
        return;
    }
    const QString title = RancherListView1.ListItems(index).Text();
    TitleLabel.setCaption(title);
    // Twips are rounded up to whole pixels so the text isn't cut off. At 15 twips per pixel, 301
    // twips give (301 + 14) / 15 = 21, and 4 pixels of margin make 25.
    const int width = (TitleLabel.TextWidth(title) + ui::TwipsPerPixel - 1) / ui::TwipsPerPixel + 4;
    TitleLabel.Move(X + 8, Y + 8, width, TitleLabel.Height());
    TitleLabel.setVisible(true);
}

// A release either puts down a carried entry or counts towards running one. mnuApprication_Click
// also calls this directly, with -1 as the button.
void RancherForm::Picture1_MouseUp(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    restartTimer1();
    // The second release of a double click comes without a press of its own.
    const bool pressed = std::exchange(pressSeen, false);
    if (!GridView) {
        RunArmed = 0;
        ArmedCell = 0;
        return;
    }
    if (PressedCell != 0) {
        const int cell = PressedCell;
        const int index = PressedEntry;
        // Cleared before DoEvents, which can deliver further mouse events that would otherwise
        // handle the same pressed cell again.
        PressedCell = 0;
        if (entryExists(index)) {
            drawCellLook(cell, false);
            ui::DoEvents();
            drawEntryIcon(index, gridgeometry::iconOrigin(cell, grid.GridColumns));
            ui::DoEvents();
        }
    }
    const int cell = gridgeometry::cellAt({X, Y}, grid.size());
    if (cell < 0)
        return;
    TargetIndex = cell;
    // Cell 0 is left out so that the user can still scroll while carrying an entry, then release
    // it over a cell further on.
    if (cell != 0 && pickingUp()) {
        Picture1.setMousePointer(ui::vbDefault);
        // Whatever ran since the pick-up, this release moves what it carries.
        FromGrid = true;
        TargetIndex = cell + FirstShown - 1;
        // A blank or absent target needs no question; InsertMode then stays false, as DragDrop set
        // it at the pick-up.
        if (carriedRow && entryExists(TargetIndex) && !RancherListView1.ListItems(TargetIndex).Text().isEmpty()) {
            const int answer =
                ui::MsgBox(OccupiedLine + QStringLiteral("\rうわがきしてもよろしいですか？\r") + ChoiceLine,
                           ui::vbYesNo | ui::vbQuestion);
            InsertMode = answer == ui::vbNo;
        }
        RancherRecord_Click();
        return;
    }
    const int hit =
        cell > 0 && entryOfCell(cell) != 0 && gridgeometry::inFrame({X, Y}, cell, grid.GridColumns) ? cell : 0;
    if (hit == 0) {
        RunArmed = 0;
        ArmedCell = 0;
        return;
    }
    // Arming the cell here makes the test below run it at once. With SingleClickRun a double click
    // still starts the entry once: the first release runs it and clears RunArmed, the second has
    // no press and merely arms the cell.
    if ((state.SingleClickRun && pressed && X == PressX && Y == PressY) || Button == -1) {
        RunArmed = 1;
        ArmedCell = hit;
    }
    // Without the shortcut above it takes two releases on one cell: 3 then 3 runs the entry, while
    // 3 then 5 disarms and the next release starts afresh.
    if (RunArmed == 0) {
        RunArmed = 1;
        ArmedCell = hit;
    } else if (hit != ArmedCell) {
        RunArmed = 0;
        ArmedCell = 0;
    } else {
        runEntry(hit);
    }
}

void RancherForm::runEntry(int cell)
{
    const LauncherEntry e = entry(cell + FirstShown - 1);
    // A blank entry starts nothing and keeps its mark, as does a failed start.
    if (e.folder.isEmpty() || !startEntry(e))
        return;
    // Disarmed after a successful start, so the next release arms again instead of running the
    // entry a second time.
    RunArmed = 0;
    ArmedCell = 0;
}

// ---- the entry menu ----

void RancherForm::mnuApprication_Click()
{
    // In the list the command runs the selected entry, as a double click does.
    if (!GridView) {
        RancherListView1_DblClick();
        return;
    }
    if (!menuRow || menuRow.Text().isEmpty())
        return;
    // Replays a release at the point of the right click that opened the menu; the -1 arms and runs
    // the cell in a single call.
    Picture1_MouseUp(-1, 0, PressX, PressY);
}

void RancherForm::mnuDelBlanck_Click()
{
    if (menuRow && !menuRow.Text().isEmpty())
        DeleteIconAtMouse(false);
}

void RancherForm::mnuDelNotBlanck_Click() { DeleteIconAtMouse(true); }

// With Pack the row goes and the later ones move up: deleting 3 of 5 turns entry 4 into entry 3.
// Without it the row stays as a blank, and the others keep their places.
void RancherForm::DeleteIconAtMouse(bool Pack)
{
    if (ui::MsgBox(QStringLiteral("本当に削除してもよろしいのですね?!"), ui::vbOKCancel | ui::vbCritical)
        == ui::vbCancel)
        return;
    // The row the menu was opened on, wherever it stands now.
    if (!menuRow)
        return;
    // Read before the removal, since the icon slot is still needed once the row is gone.
    const int index = menuRow.Index();
    if (Pack) {
        RancherListView1.ListItems.Remove(index);
        renumberEntries();
        if (size_t(index) < IconHandles.size()) {
            // The icons must shift along with the rows, or each later entry would show its
            // neighbour's icon. The empty slot at the end keeps the vector's size.
            IconHandles.erase(IconHandles.begin() + index);
            IconHandles.push_back(ui::Picture());
        }
    } else {
        setEntryFields(menuRow, {});
        if (size_t(index) < IconHandles.size())
            IconHandles[size_t(index)] = ui::Picture();
    }
    Form_Paint();
}

void RancherForm::renumberEntries()
{
    const int n = entryCount();
    for (int i = 1; i <= n; ++i)
        RancherListView1.ListItems(i).setSubItem(4, QString::number(i));
}

// Column 4, the entry's number, is left alone because it belongs to the position. A swap or a
// blanking therefore needs no renumbering.
void RancherForm::setEntryFields(ui::ListItem row, const LauncherEntry& fields)
{
    row.setText(fields.title);
    row.setSubItem(1, fields.category);
    row.setSubItem(2, fields.folder);
    row.setSubItem(3, fields.file);
}

// ---- drags over the grid and drops ----

void RancherForm::Picture1_DragOver(ui::Control* Source, int X, int Y, int State)
{
    (void)X, (void)Y;
    Show();
    // The grid's own drag got its icon and stopped the timer in Picture1_MouseMove.
    if (Source && Source->Tag() == GridDragTag)
        return;
    const bool fileList = Source && state.Drag.record().source == DragSource::FileList;
    if (State == ui::vbEnter) {
        if (fileList)
            Source->setDragIcon(Image2.Picture());
        timerOff();
    } else if (State == ui::vbLeave) {
        // The icon was replaced on entering, so the hook supplies the file list's own again when
        // the drag moves on.
        if (fileList && hooks.fileDragIcon)
            Source->setDragIcon(hooks.fileDragIcon());
        timerOn();
    }
}

void RancherForm::Picture1_DragDrop(ui::Control* Source, int X, int Y)
{
    const bool fromGrid = Source && Source->Tag() == GridDragTag;
    // The drag as it was recorded when it started: resetting the main
    // window's drag state empties the shared record.
    const DragRecord record = state.Drag.record();
    if (!fromGrid && hooks.dragStockClear)
        hooks.dragStockClear();
    const int cell = gridgeometry::cellAt({X, Y}, grid.size());
    if (cell < 0) {
        if (!fromGrid)
            timerOn();
        return;
    }
    if (!fromGrid && cell == 0)
        return;
    timerOff();

    if (fromGrid) {
        // Tells RancherRecord_Click that this is a move of carriedRow, not a new registration.
        FromGrid = true;
        TargetIndex = cell;
        InsertMode = false;
        if (cell == 0) {
            // A drop on cell 0 moves nothing yet: the entry stays on the pointer, and a later
            // release over an entry cell completes the move in Picture1_MouseUp.
            Picture1.setMousePointer(ui::vbCustom);
            return;
        }
        TargetIndex = cell + FirstShown - 1;
        if (entryExists(TargetIndex) && !RancherListView1.ListItems(TargetIndex).Text().isEmpty()) {
            if (ui::MsgBox(OccupiedLine + QStringLiteral("\r入れ替えてもよろしいですか？\r") + ChoiceLine,
                           ui::vbYesNo | ui::vbQuestion)
                == ui::vbNo)
                InsertMode = true;
        }
        RancherRecord_Click();
        return;
    }

    // Only files of the main window's list register or open: a folder, a
    // tree's folder, a found file or a trash item does neither.
    if (record.source != DragSource::FileList || record.rows.isEmpty() || record.rows.first().isFolder) {
        ui::MsgBox(QStringLiteral("フォルダの登録場所ではありません"), ui::vbCritical);
        timerOn();
        return;
    }
    const QString folder = core::withoutTrailingBackslash(record.folderPath);
    bool storable = launcherprograms::canStore(folder);
    // Every dragged name is tested, though a registration takes just the first.
    for (const DraggedRow& row : record.rows)
        storable = storable && launcherprograms::canStore(row.name);
    if (!storable) {
        ui::MsgBox(RancherDialog::RefusedText, ui::vbOKOnly | ui::vbExclamation);
        timerOn();
        return;
    }
    const QString name = record.rows.first().name;
    // The first row decides for the whole drag: a program is registered in the cell, while a
    // document has all the dragged files opened with the entry it was dropped on.
    if (launcherprograms::kindOf(folder + u'\\' + name) != launcherprograms::Kind::Document) {
        TargetIndex = cell + FirstShown - 1;
        if (entryExists(TargetIndex) && !RancherListView1.ListItems(TargetIndex).Text().isEmpty()) {
            // Here No abandons the drop, unlike the question for the grid's own entries, where it
            // means insert.
            if (ui::MsgBox(OccupiedLine + QStringLiteral("\rうわがきしてもよろしいですか？"),
                           ui::vbYesNo | ui::vbQuestion)
                == ui::vbNo) {
                timerOn();
                return;
            }
        }
        // Stays set while the dialog is open; the commit and the cancel both clear it.
        LayoutBusy = true;
        FromGrid = false;
        openRegistration(folder, name);
    } else if (GridView) {
        const int index = entryOfCell(cell);
        if (index != 0 && !entry(index).folder.isEmpty() && gridgeometry::inIcon({X, Y}, cell, grid.GridColumns))
            openDocuments(index, record);
    }
    timerOn();
}

// Starts the entry's program once per dragged file, from the entry's folder, so three files mean
// three starts. A failure is reported and the loop goes on with the next file.
void RancherForm::openDocuments(int index, const DragRecord& record)
{
    const LauncherEntry e = entry(index);
    const auto failed = [] { ui::MsgBox(QStringLiteral(" 実行できません．"), ui::vbCritical); };
    core::CurrentFolder& current = core::currentFolder();
    // The first character is taken as the drive, so the entry's folder must not be empty;
    // Picture1_DragDrop checks that before calling.
    if (!current.changeDrive(e.folder.at(0)))
        failed();
    if (!current.changeFolder(e.folder))
        failed();
    for (const DraggedRow& row : record.rows) {
        if (row.isFolder)
            continue;
        // Joined without a separator, so the recorded folder path has to end with a backslash
        // here.
        const auto launch = launcherprograms::launchFor(e, {record.folderPath + row.name});
        // A result of 32 or less means failure, as with the Windows WinExec call.
        if (!launch
            || core::programStarter().start(launch->program, launch->args, e.folder, core::WindowNormalFocus) <= 32)
            failed();
    }
    // The current folder belongs to the whole process, so it is set back to the program's own
    // after the starts.
    if (!launcherprograms::makeCurrent(core::programFolder()))
        failed();
}

void RancherForm::openRegistration(const QString& folder, const QString& file)
{
    // The commit of a new entry stores this folder; the text box is read back only when an
    // existing entry is changed.
    registerFolder = folder;
    RancherDialog.EXELabel.setCaption(file);
    RancherDialog.AppliText.setText(folder);
    RancherDialog.Show(ui::vbModal);
}

// ---- the commit and the cancel ----

void RancherForm::RancherRecord_Click()
{
    // One commit serves four cases: changing a row in place, adding one in the list view, filling
    // the cell a file was dropped on, and moving a carried entry. ChangeMode, GridView and
    // FromGrid choose between them, so they must be right before the call.
    if (ChangeMode) {
        ChangeMode = false;
        // A typed folder loses its last "\\" only: what the user typed stays.
        QString folder = RancherDialog.AppliText.Text();
        if (folder.endsWith(u'\\'))
            folder.chop(1);
        ui::ListItem row = FromGrid ? menuRow : RancherListView1.SelectedItem();
        if (row) {
            row.setText(RancherDialog.TitleText.Text());
            row.setSubItem(1, RancherDialog.SpeaceText.Text());
            row.setSubItem(2, folder);
        }
    } else {
        const int n = entryCount();
        if (!GridView) {
            ui::ListItem row = RancherListView1.ListItems.Add(0, QString(), RancherDialog.TitleText.Text(), 0, 1);
            row.setSubItem(1, RancherDialog.SpeaceText.Text());
            row.setSubItem(2, registerFolder);
            row.setSubItem(3, RancherDialog.EXELabel.Caption());
            row.setSubItem(4, QString::number(n + 1));
        } else if (!FromGrid) {
            // Blank rows fill the gap up to the target: with 5 entries and a drop on 8, entries 6,
            // 7 and 8 are appended and 8 is then filled. An existing target is overwritten in
            // place.
            for (int k = n + 1; k <= TargetIndex; ++k)
                appendEntry({{}, {}, {}, {}, QString::number(k)});
            setEntryFields(RancherListView1.ListItems(TargetIndex), {RancherDialog.TitleText.Text(),
                                                                     RancherDialog.SpeaceText.Text(),
                                                                     registerFolder,
                                                                     RancherDialog.EXELabel.Caption(),
                                                                     {}});
        } else if (!carriedRow) {
            // The carried entry was deleted while it was picked up.
            LayoutBusy = false;
            timerOn();
            FromGrid = false;
            return;
        } else {
            moveCarriedEntry();
        }
    }
    // A move inside the grid gets here without the dialog having been opened.
    if (RancherDialog.IsLoaded())
        RancherDialog.Unload();
    RancherListView1.Refresh();
    if (GridView) {
        FitWindowToGrid();
        // Must come before the paint, which relies on icons that match the entries' new order and
        // contents.
        LoadEntryIcons();
        Form_Paint();
    }
    LayoutBusy = false;
    timerOn();
    // Left set, it would make the next registration pass for a move.
    FromGrid = false;
}

void RancherForm::moveCarriedEntry()
{
    const int n = entryCount();
    for (int k = n + 1; k <= TargetIndex; ++k)
        appendEntry({{}, {}, {}, {}, QString::number(k)});
    ui::ListItem source = carriedRow;
    ui::ListItem target = RancherListView1.ListItems(TargetIndex);
    // Copied first, because both the swap and the insertion overwrite or remove the source row.
    const LauncherEntry carried = entry(source.Index());
    if (!InsertMode) {
        // Swapping with a blank target amounts to a plain move that leaves a blank behind.
        setEntryFields(source, entry(TargetIndex));
        setEntryFields(target, carried);
        return;
    }
    // Take A B C D E. Carrying D to 2 removes it first and gives A D B C E. Carrying B to 4 leaves
    // the source in place, inserts before D and then blanks the old row: A, blank, C, B, D, E, one
    // row more.
    if (source.Index() >= TargetIndex)
        RancherListView1.ListItems.Remove(source);
    ui::ListItem inserted = RancherListView1.ListItems.Add(TargetIndex, QString(), carried.title);
    setEntryFields(inserted, carried);
    // The handle is empty if the row was removed above, so this blanks only a source that stood
    // before the target.
    if (source)
        setEntryFields(source, {});
    renumberEntries();
}

void RancherForm::RancherCancel_Click()
{
    // Otherwise the next registration would be committed as a change to an existing row. The
    // entries are untouched, so no icons are loaded again.
    ChangeMode = false;
    if (RancherDialog.IsLoaded())
        RancherDialog.Unload();
    if (GridView) {
        FitWindowToGrid();
        Form_Paint();
    }
    LayoutBusy = false;
    timerOn();
}

void RancherForm::mnuExchangeNames_Click()
{
    if (GridView && (!menuRow || menuRow.Text().isEmpty()))
        return;
    ChangeMode = true;
    // In the grid the row is the one the menu was opened on, in the list the selected one;
    // RancherRecord_Click makes the same choice when it writes the fields back.
    const ui::ListItem row = FromGrid ? menuRow : RancherListView1.SelectedItem();
    if (!row) {
        ChangeMode = false;
        return;
    }
    if (FromGrid)
        LayoutBusy = true;
    RancherDialog.EXELabel.setCaption(row.SubItems(3));
    RancherDialog.TitleText.setText(row.Text());
    RancherDialog.SpeaceText.setText(row.SubItems(1));
    RancherDialog.AppliText.setText(row.SubItems(2));
    if (!FromGrid)
        RancherDialog.Command4.setCaption(QStringLiteral("変　　更"));
    RancherDialog.Show(ui::vbModal);
    if (GridView) {
        if (isShrunk())
            Image1_Click();
        else
            restartTimer1();
    }
}
