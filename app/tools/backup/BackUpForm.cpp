/*
 * Runs the backup window: it edits a destination and a list of source rows, loads and saves them
 * as one of three slots, and starts a backup or restore from them. The list and Text1 are
 * themselves the working copy; condition() and run() read them back when needed, and a slot file
 * changes only on a confirmed save. Folders and files arrive as drops, which work on the record in
 * the shared drag session and finish in resetDragState(). A run holds the shared operation guard,
 * so that other handlers which ask for it stand back meanwhile.
 */
#include "app/tools/backup/BackUpForm.h"
#include "app/state/Logging.h"

#include "app/fileops/windows/OperationAsker.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/windows/Artwork.h"
#include "app/state/OperationGuard.h"
#include "app/tools/backup/MessageBoxBackUpQuestions.h"
#include "app/tools/common/NameKind.h"

#include "platform/core/DataFileReader.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/SoundPlayer.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WindowFrame.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace {

const QString SlotNames[] = {QStringLiteral("ファイル１"), QStringLiteral("ファイル２"), QStringLiteral("ファイル３")};
constexpr int RowIcon = 1;
// The list picture of a folder stands for every row, files included.
constexpr int FolderListImage = 1;
// A label's border and a little air on either side of its text, in twips.
constexpr int LabelPadding = 60;

// While the window is topmost, whatever asks or copies puts it out of the way.
class MinimizedWhile {
public:
    explicit MinimizedWhile(ui::Form& form) : form(form) { form.setWindowState(ui::vbMinimized); }
    // Runs on each way out of the scope, early returns and exceptions included, so the window
    // cannot stay minimized after a refused question or a failed run.
    ~MinimizedWhile() { form.setWindowState(ui::vbNormal); }
    MinimizedWhile(const MinimizedWhile&) = delete;
    MinimizedWhile& operator=(const MinimizedWhile&) = delete;

private:
    ui::Form& form;
};

}  // namespace

// The form keeps references to the state, the main window and the two dialogs, so all four must
// outlive it.
BackUpForm::BackUpForm(AppState& state, MainWindowPort& main, ::Form4& progress, ::CpMvMsgForm& question)
    : ui::Form(QStringLiteral("BackUpForm")), state(state), main(main), progress(progress), question(question)
{
    Command5.Click.connect([this] { Command5_Click(); });
    Fukugen.Click.connect([this] { Fukugen_Click(); });
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
    Command3.Click.connect([this] { Command3_Click(); });
    Command4.Click.connect([this] { Command4_Click(); });
    Command6.Click.connect([this] { Command6_Click(); });
    Command7.Click.connect([this] { Command7_Click(); });
    Command8.Click.connect([this] { Command8_Click(); });
    BackUpListView1.DragDrop.connect([this](ui::Control* s, int x, int y) { BackUpListView1_DragDrop(s, x, y); });
    Frame2.DragDrop.connect([this](ui::Control* s, int x, int y) { Frame2_DragDrop(s, x, y); });
    Text1.DragDrop.connect([this](ui::Control* s, int x, int y) { Text1_DragDrop(s, x, y); });
}

void BackUpForm::design()
{
    setCaption(QStringLiteral("定期ﾊﾞｯｸｱｯﾌﾟ"));
    setBorderStyle(ui::vbFixedDialog);
    setMaxButton(false);
    setMinButton(false);
    setShowInTaskbar(false);
    MoveClient(0, 330, 6045, 5340);
    const ui::Color grey = ui::Color(0xC0C0C0);
    const ui::Color yellow = ui::Color(0x00FFFF);
    for (ui::Label* label : {&Label1, &Label2}) {
        label->setBackColor(grey);
        label->setForeColor(yellow);
        label->setBorderStyle(1);
    }
    // The design's width held the caption in its own face; this screen's
    // face may need more, taken on the left so the label still ends beside Label2.
    const int label1Width = std::max(1935, Label1.TextWidth(Label1.Caption()) + LabelPadding);
    // The right edge stays at 930 + 1935 = 2865: a width of 2200 puts the left at 665. A label
    // wider than 2865 starts at 0 and runs on to the right instead.
    Label1.Move(std::max(0, 930 + 1935 - label1Width), 30, label1Width, 225);
    Label2.Move(3000, 30, 1935, 225);
    Frame2.Move(240, 330, 5535, 615);
    // The subtraction takes off the origin of Frame2, 240 and 330, turning window coordinates into
    // ones inside the frame.
    Text1.Move(480 - 240, 540 - 330, 5055, 270);
    Text1.setLocked(true);
    Frame1.Move(240, 1050, 5535, 2415);
    BackUpListView1.Move(240, 240, 5055, 1575);
    BackUpListView1.setView(ui::lvwReport);
    BackUpListView1.setMultiSelect(true);
    BackUpListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("保存するﾌｵﾙﾀﾞｰ、ﾌｧｲﾙ名"), 3100);
    BackUpListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ﾌｧｲﾙの種類"), 1440);
    Command7.Move(3480, 1950, 975, 345);
    Command1.Move(1290, 3000, 975, 375);
    Command2.Move(480, 3720, 1455, 255);
    Command4.Move(2280, 3720, 1455, 255);
    Command3.Move(4080, 3720, 1455, 255);
    Picture1.Move(240, 3600, 5535, 1575);
    Command8.Move(1680, 480, 2055, 255);
    Command5.Move(180, 960, 1695, 495);
    Fukugen.Move(1940, 960, 1695, 495);
    Command6.Move(3690, 960, 1695, 495);
    // The slot buttons sit on the button panel, not under it.
    for (ui::CommandButton* slotButton : {&Command2, &Command4, &Command3})
        slotButton->ZOrder(0);
    ImageList1.setImageSize(16, 16);
    // The only picture added, so it gets index 1, which RowIcon names.
    ImageList1.Add(Artwork::listImage(FolderListImage));
    BackUpListView1.setSmallIcons(&ImageList1);
}

void BackUpForm::Form_Load()
{
    main.setToolOverlay(ToolOverlay::Backup, true);
    BackUpConfirm = true;
    // Must come before the load, which builds the file's path from BackUpSlot.
    BackUpSlot = 1;
    Label2.setCaption(SlotNames[0]);
    LoadBackUpCondition();
    setTopMost(true);
    openClearOfToolBar();
}

// The window stays above every other: it opens beside the main window, or
// below its tool bar, so that it never covers a tool-bar button.
void BackUpForm::openClearOfToolBar()
{
    const QRect owner = main.frameOnScreen();
    // With the frame unknown, the window keeps the place design() gave it.
    if (owner.isEmpty())
        return;
    // Gives null when the centre of the main window lies on no screen, for instance when it is
    // dragged mostly off the desktop; the primary screen then serves.
    const QScreen* screen = QGuiApplication::screenAt(owner.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Form sizes are in twips while the frame, tool bar and screen are in pixels, so the size is
    // converted before placing and the result converted back.
    const QSize size(ui::toPixels(Width()), ui::toPixels(Height()));
    const QPoint place = ui::placeClearOf(size, owner, main.toolBarOnScreen(), screen->availableGeometry());
    Move(ui::toTwips(place.x()), ui::toTwips(place.y()));
}

void BackUpForm::Form_Unload(bool& cancel)
{
    (void)cancel;
    main.setToolOverlay(ToolOverlay::Backup, false);
}

void BackUpForm::selectSlot(int slot)
{
    // A click on the slot already in hand reloads nothing, so rows edited since the load stay.
    // Changing slots drops them without asking.
    if (BackUpSlot != slot) {
        BackUpSlot = slot;
        // Loading only appends, so without this the new slot's rows would follow the old ones.
        BackUpListView1.ListItems.Clear();
        LoadBackUpCondition();
    }
    // Slots count from 1 and the array from 0: slot 3 takes SlotNames[2]. A slot outside 1 to 3
    // would read past the array.
    Label2.setCaption(SlotNames[slot - 1]);
}

void BackUpForm::LoadBackUpCondition()
{
    const QString path = backUpConditionPath(BackUpSlot);
    const BackUpConditionRead read = readBackUpCondition(path);
    if (read.status == BackUpConditionRead::Unreadable) {
        ui::Beep();
        return;
    }
    // Tells a destination that was read as empty, which clears the box, from a file that broke off
    // before it, which leaves the box alone.
    if (read.destinationRead)
        Text1.setText(read.condition.destination);
    // Rows read ahead of a fault are shown too, before the file is moved aside, so the user can
    // save them again.
    for (const BackUpSourceRow& row : read.condition.rows)
        appendRow(row);
    if (read.status == BackUpConditionRead::Broken) {
        // Kept for the user to mend, out of the way of the next save.
        const QString broken = QStringLiteral("保存ファイルへの読み込みに失敗しました\rファイルが壊れています．");
        if (const auto aside = core::moveAsideBroken(path))
            ui::MsgBox(broken + QStringLiteral("\r%1 に移しました．").arg(*aside), ui::vbCritical);
        else
            ui::MsgBox(broken + QStringLiteral("\r%1 を移せませんでした．").arg(path), ui::vbCritical);
    }
}

void BackUpForm::SaveBackUpCondition()
{
    // Declared first so that it spans both the question and the message about a failed write.
    const MinimizedWhile aside(*this);
    if (ui::MsgBox(QStringLiteral("ファイル") + QString::number(BackUpSlot) + QStringLiteral("を保存しますか？"),
                   ui::vbYesNo)
        == ui::vbNo)
        return;
    // Written whole under a temporary name, so a failure leaves the old slot.
    if (writeBackUpCondition(backUpConditionPath(BackUpSlot), condition()) != core::DataFileStatus::Ok)
        ui::MsgBox(QStringLiteral("保存ファイルへの書き込みに失敗しました"), ui::vbCritical);
}

BackUpCondition BackUpForm::condition() const
{
    BackUpCondition c;
    c.destination = Text1.Text();
    for (int i = 1; i <= BackUpListView1.ListItems.Count(); ++i) {
        const ui::ListItem item = BackUpListView1.ListItems(i);
        // The kind column goes back word for word, because its text alone marks a row as a folder.
        c.rows.append({item.Text(), item.SubItems(1)});
    }
    return c;
}

void BackUpForm::Command1_Click()
{
    // Runs from the last row to the first: removing row 2 makes row 3 the new row 2, which a
    // forward loop would step over.
    for (int i = BackUpListView1.ListItems.Count(); i >= 1; --i)
        if (BackUpListView1.ListItems(i).Selected())
            BackUpListView1.ListItems.Remove(i);
}

// Empties only what the window shows; the slot's file stays as it was until the next save.
void BackUpForm::Command7_Click()
{
    Text1.setText(QString());
    BackUpListView1.ListItems.Clear();
}

void BackUpForm::Command6_Click() { Unload(); }

void BackUpForm::appendRow(const BackUpSourceRow& row)
{
    ui::ListItem item = BackUpListView1.ListItems.Add(0, QString(), row.path, 0, RowIcon);
    item.setSubItem(1, row.kind);
}

// Gives no value once the user has been told, so callers need only stop.
std::optional<QString> BackUpForm::folderOfRow(const DraggedRow& row)
{
    // A list refilled since the drag began may name another folder by the
    // same node: the node must still carry the row's name.
    if (!row.node || row.node.Text() != row.name) {
        ui::MsgBox(QStringLiteral("ファイルリスト情報エラーです！　最新の情報を取ってください"), ui::vbCritical);
        return std::nullopt;
    }
    return core::withoutTrailingBackslash(NodeFolderPath(row.node.FullPath()));
}

bool BackUpForm::acceptedPath(const QString& path)
{
    if (core::DataFileWriter::canHold(path))
        return true;
    // The slot file could never hold it: refused here rather than lost at the save.
    ui::MsgBox(path + QStringLiteral("\rこの名前は登録できません．(ダブルクォーテーションまたは改行を含んでいます)"),
               ui::vbCritical);
    return false;
}

void BackUpForm::BackUpListView1_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    // A copy, because record() returns a reference into the session, whose contents could change
    // while a message box is open.
    const DragRecord record = state.Drag.record();
    try {
        if (record.source == DragSource::FileList) {
            for (const DraggedRow& row : record.rows) {
                BackUpSourceRow source;
                if (row.isFolder) {
                    const std::optional<QString> folder = folderOfRow(row);
                    // One bad row ends the whole drop; the rows before it have already been added
                    // and stay.
                    if (!folder)
                        break;
                    source = {*folder, BackUpFolderKind};
                } else {
                    // A file list's folderPath ends in a backslash, so joining is enough:
                    // "C:\dir\" and "a.txt" give "C:\dir\a.txt".
                    source = {record.folderPath + row.name, kindTextOf(row.name)};
                }
                if (!acceptedPath(source.path))
                    break;
                appendRow(source);
            }
        } else if (record.fromTree() && acceptedPath(record.folderPath)) {
            // A tree's path already comes without the trailing backslash, the form a row keeps.
            // Rows from the search or trash window match neither branch and add nothing.
            appendRow({record.folderPath, BackUpFolderKind});
        }
    } catch (const std::exception&) {
        // Rows taken so far stay.
        core::logPassedOver(toolsLog(), "BackUpListView1_DragDrop");
    }
    // Reached after a full drop, a break or a caught exception alike, so the drag does not stay in
    // hand.
    resetDragState();
}

void BackUpForm::Frame2_DragDrop(ui::Control* Source, int X, int Y)
{
    (void)Source, (void)X, (void)Y;
    const DragRecord record = state.Drag.record();
    try {
        if (record.source == DragSource::FileList && !record.rows.isEmpty()) {
            // Only the first row counts, since there is one destination: with a file first and a
            // folder second, the drop is refused.
            const DraggedRow& first = record.rows.front();
            if (first.isFolder) {
                if (const std::optional<QString> folder = folderOfRow(first); folder && acceptedPath(*folder))
                    Text1.setText(*folder);
            } else {
                const MinimizedWhile aside(*this);
                ui::MsgBox(QStringLiteral("ﾌｧｲﾙは指定できません。"), ui::vbOKOnly);
            }
        } else if (record.fromTree() && acceptedPath(record.folderPath)) {
            Text1.setText(record.folderPath);
        }
    } catch (const std::exception&) {
        core::logPassedOver(toolsLog(), "Frame2_DragDrop");
    }
    resetDragState();
}

void BackUpForm::Command5_Click() { run(BackUpDirection::Backup); }

void BackUpForm::Fukugen_Click() { run(BackUpDirection::Restore); }

void BackUpForm::run(BackUpDirection direction)
{
    // Asked before the guard below is taken, which would itself make the state busy.
    if (OperationGuard::busy(state))
        return;
    // The rows as they stand now: the window takes no input while the run goes on.
    QList<BackUpSourceRow> rows;
    for (int i = 1; i <= BackUpListView1.ListItems.Count(); ++i) {
        const ui::ListItem item = BackUpListView1.ListItems(i);
        // A backup takes the whole list, a restore only the selected rows: with 2 of 5 selected, 5
        // and 2.
        if (direction == BackUpDirection::Backup || item.Selected())
            rows.append({item.Text(), item.SubItems(1)});
    }
    const MinimizedWhile aside(*this);
    // Locals are destroyed in reverse order, so the operation count goes down before the window
    // returns to normal, even if the run throws.
    const OperationGuard running(state);
    OperationAsker asker(question);
    MessageBoxBackUpQuestions backUpQuestions;
    Form4Progress sink(progress);
    const BackUpRunResult result = runBackUp(asker, backUpQuestions, sink, direction, rows, Text1.Text());
    // A refused run leaves the earlier BackUpConfirm in place.
    if (result.kind != BackUpRunResult::Refused)
        BackUpConfirm = result.confirm;
    BackUpStop = result.kind == BackUpRunResult::Stopped;
}

void BackUpForm::resetDragState()
{
    main.folderTree(2).setDropHighlight({});
    main.folderTree(1).setDropHighlight({});
    main.fileList().setDropHighlight({});
    // clear() always ends the drag, and returns true only when one was parked. A drag picked up
    // from the stock still counts as parked, so dropping it here empties the stock's picture as
    // well.
    if (state.Drag.clear())
        main.showEmptyDragStock();
}
