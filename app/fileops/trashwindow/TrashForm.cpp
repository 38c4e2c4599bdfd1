#include "app/fileops/trashwindow/TrashForm.h"
#include "app/state/Logging.h"

#include "app/fileops/trashemptying/TrashEmptying.h"
#include "app/fileops/trashemptying/TrashNodes.h"

#include "app/fileops/engine/MessageBoxQuestions.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/OperationAsker.h"
#include "app/shared/logic/FileTypeIcon.h"
#include "app/shared/windows/Artwork.h"
#include "app/state/OperationGuard.h"

#include "platform/core/DateTimeText.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/UiError.h"

#include <QElapsedTimer>
#include <QHash>

namespace {

constexpr int FolderRowIcon = 1;
constexpr int FileRowIcon = 2;
// The program's list picture of a plain file.
constexpr int PlainFileListImage = 16;
const QString FolderTypeText = QStringLiteral("ﾌｫﾙﾀﾞｰ");
constexpr int SizeColumn = 3;
// How often deleted rows leave the list while the trash is emptied.
constexpr int RowDropIntervalMs = 250;
constexpr int RowDropAfterYieldMs = 5;

// Every question of the emptying but the overwrite window, which a
// deletion never asks, as the program's message boxes.
class EmptyingAsker : public fileops::MessageBoxQuestions {
public:
    OverwriteAnswerCode askOverwrite(const fileops::OverwriteQuestion&) override { return AnswerCancelAll; }
};

// A row's drive as one bit (letters without case), so that the rows whose
// entries went are told apart by name and drive without a text made per row.
uint32_t driveBit(const QString& driveText)
{
    const QChar letter = driveText.isEmpty() ? QChar() : driveText.at(0).toLower();
    return letter >= u'a' && letter <= u'z' ? 1u << (letter.unicode() - u'a') : 1u << 26;
}

// What every drive's trash holds, in the order of drives, each drive read
// on its own lane, all at once, while the window's events run. A drive that
// does not answer is passed over, as a drive without a disk is.
QList<QList<trash::TrashRow>> readEveryDrivesTrash(const QStringList& drives)
{
    const std::vector<std::optional<QList<trash::TrashRow>>> read = ui::askDrivesAndWait<QList<trash::TrashRow>>(
        drives, [](const QString& drive, core::LaneQuery& self) { return trash::readDriveTrash(drive, &self); });
    QList<QList<trash::TrashRow>> rows;
    for (const auto& drive : read)
        rows.append(drive.value_or(QList<trash::TrashRow>()));
    return rows;
}

}  // namespace

TrashForm::TrashForm(AppState& state, MainWindowPort& main, ::Form4& progress)
    : ui::Form(QStringLiteral("TrashForm")),
      state(state),
      main(main),
      progress(progress),
      rowDrag(state, ListView1, DragSource::Trash, [](const ui::ListItem& item) {
          DraggedRow dragged;
          dragged.name = item.Text();
          dragged.isFolder = !item.Key().isEmpty();
          dragged.folder = item.SubItems(1);
          return dragged;
      })
{
    Command1.Click.connect([this] { Command1_Click(); });
    Command2.Click.connect([this] { Command2_Click(); });
    ListView1.ColumnClick.connect([this](ui::ColumnHeader h) { ListView1_ColumnClick(h); });
    ListView1.ItemClick.connect([this](ui::ListItem item) { ListView1_ItemClick(item); });
    ListView1.MouseDown.connect([this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); });
    ListView1.MouseMove.connect([this](int b, int s, int x, int y) { ListView1_MouseMove(b, s, x, y); });
}

TrashForm::~TrashForm()
{
    // The hook must never outlive the list it reaches.
    state.TrashRowRestored = nullptr;
}

void TrashForm::design()
{
    setCaption(QStringLiteral("ゴミ箱"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    Move(0, 0, 7515, 4485);
    Picture1.Move(0, 0, 7395, 3300);
    ListView1.Move(60, 60, 7275, 3180);
    ListView1.setView(ui::lvwReport);
    // The date column fits "2026/12/17 08:02:25" in the CJK font.
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ﾌｫﾙﾀﾞ名"), 2500);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("ゴミ箱存在ドライブ"), 1700);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("サイズ"), 1000, ui::lvwColumnRight);
    ListView1.ColumnHeaders.Add(0, QString(), QStringLiteral("日付"), 2000);
    ImageList1.setImageSize(16, 16);
    ImageList1.Add(Artwork::listImage(FolderImage));
    ImageList1.Add(Artwork::listImage(PlainFileListImage));
    ListView1.setSmallIcons(&ImageList1);
    Picture2.Move(0, 3300, 7395, 720);
    Combo1.Move(120, 180, 2400, 300);
    Combo1.AddItem(trash::AllDrivesItem);
    Command2.Move(2760, 120, 2220, 420);
    Command1.Move(5100, 120, 2160, 420);
}

void TrashForm::Form_Load()
{
    main.setToolOverlay(ToolOverlay::Trash, true);
    fillList();
    ListView1_ColumnClick(ListView1.ColumnHeaders(1));
    state.TrashRowRestored = [this](const QString& driveText, const QString& name) { removeRow(driveText, name); };
}

void TrashForm::Form_Unload(bool& cancel)
{
    (void)cancel;
    state.TrashRowRestored = nullptr;
    main.setToolOverlay(ToolOverlay::Trash, false);
}

void TrashForm::fillList()
{
    const QStringList drives = main.driveListEntries();
    const QList<trash::TrashRow> found = trash::trashListRows(readEveryDrivesTrash(drives));
    // One step for the whole list: a trash of 100,000 files lists quickly.
    std::vector<ui::ListItemStore::NewRow> rows;
    rows.reserve(size_t(found.size()));
    for (const trash::TrashRow& row : found)
        rows.push_back({row.name,
                        {row.driveText, row.isFolder ? FolderTypeText : QString::number(row.size),
                         core::dateTimeText(row.lastWriteTime)},
                        row.isFolder ? FolderRowIcon : FileRowIcon});
    ui::ListItemStore& items = ListView1.ListItems;
    const int first = items.Count() + 1;
    items.appendRows(std::move(rows));
    for (int i = 0; i < found.size(); ++i)
        if (found[i].isFolder)
            items(first + i).setKey(found[i].key);
    for (const QString& driveText : drives)
        addDriveChoice(trash::driveChoiceText(driveText));
}

void TrashForm::addDriveChoice(const QString& text)
{
    // The list keeps its items in order.
    int at = 0;
    while (at < Combo1.ListCount() && Combo1.List(at) < text)
        ++at;
    if (Combo1.List(at) == text)
        return;
    Combo1.AddItem(text, at);
}

QList<trash::TrashRow> TrashForm::rows() const
{
    QList<trash::TrashRow> list;
    list.reserve(ListView1.ListItems.Count());
    for (int i = 1; i <= ListView1.ListItems.Count(); ++i) {
        const ui::ListItem item = ListView1.ListItems(i);
        trash::TrashRow row;
        row.key = item.Key();
        row.name = item.Text();
        row.driveText = item.SubItems(1);
        row.isFolder = !row.key.isEmpty();
        list.append(row);
    }
    return list;
}

void TrashForm::removeRow(const QString& driveText, const QString& name)
{
    // One row: the list keeps its selection and where it is scrolled to.
    for (int i = 1; i <= ListView1.ListItems.Count(); ++i) {
        const ui::ListItem item = ListView1.ListItems(i);
        if (item.Text() == name && trash::sameDrive(item.SubItems(1), driveText)) {
            ListView1.ListItems.Remove(item);
            return;
        }
    }
}

void TrashForm::dropRows(const GoneEntries& entries)
{
    if (entries.isEmpty())
        return;
    ListView1.ListItems.removeIf([&](const ui::ListRowData& row) {
        const auto it = entries.constFind(row.text);
        return it != entries.constEnd() && (*it & driveBit(row.subItems.empty() ? QString() : row.subItems[0]));
    });
}

void TrashForm::Command1_Click() { Unload(); }

void TrashForm::ListView1_ColumnClick(ui::ColumnHeader ColumnHeader)
{
    const int c = ColumnHeader.Index();
    if (c < 1 || c == SizeColumn)
        return;
    try {
        if (c == 1)
            ListView1.ListItems.sortGrouped(0, false, [](const ui::ListRowData& row) { return !row.key.isEmpty(); });
        else
            ListView1.ListItems.sort(c - 1, false);
    } catch (const ui::UiError&) {
        core::logPassedOver(fileopsLog(), "TrashForm::ListView1_ColumnClick");
        ui::MsgBox(QStringLiteral("ソート時エラーが発生しました．"), ui::vbCritical);
    }
}

void TrashForm::ListView1_ItemClick(ui::ListItem Item)
{
    if (!Item || Item.Text().isEmpty())
        return;
    ListView1.setDragIcon(main.dragIcon(DragIconKind::Copy));
    main.DragStockClear2();
    state.Drag.armRows(DragSource::Trash);
}

void TrashForm::ListView1_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift;
    rowDrag.pressed(X, Y);
}

void TrashForm::ListView1_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    rowDrag.moved(Button, X, Y);
}

void TrashForm::Command2_Click()
{
    if (ListView1.ListItems.Count() == 0 || OperationGuard::busy(state))
        return;
    const QString choice = Combo1.Text();
    if (choice.isEmpty()) {
        ui::MsgBox(QStringLiteral("ごみ箱を空にするドライブを選択して下さい．"), ui::vbCritical);
        return;
    }
    // The button is the user's say: the emptying starts at once.
    const QString drive = trash::chosenDrive(choice);
    const QList<trash::TrashRow> order = trash::emptyingOrder(rows(), drive);
    trash::EmptyingOutcome outcome;
    {
        const OperationGuard running(state);
        EmptyingAsker asker;
        Form4Progress sink(progress);
        fileops::OperationContext ctx(asker, sink);
        progress.Show();
        ui::DoEvents();
        // Rows whose entries went leave the list in batches: one repaint of
        // the list per deleted file made a trash of small files many times
        // slower to empty.
        GoneEntries gone;
        QElapsedTimer sinceDropped;
        sinceDropped.start();
        outcome = trash::emptyTrash(ctx, order, [&](const trash::TrashRow& row) {
            gone[row.name] |= driveBit(row.driveText);
            // Right after the window's turn, so that dropping a batch from a
            // long list never stretches the time until its next one.
            if (sinceDropped.elapsed() >= RowDropIntervalMs && ctx.msSinceYield() <= RowDropAfterYieldMs) {
                dropRows(gone);
                gone.clear();
                sinceDropped.restart();
            }
        });
        dropRows(gone);
    }
    updateTrashNodes(drive, outcome.kind);
    progress.Unload();
    if (outcome.kind == trash::EmptyingOutcome::FileFailed || outcome.kind == trash::EmptyingOutcome::NoTrashFolder)
        ui::MsgBox(trash::systemErrorText(), ui::vbCritical);
}

void TrashForm::updateTrashNodes(const QString& drive, trash::EmptyingOutcome::Kind kind)
{
    ui::NodeStore& tree1 = main.folderTree(1).Nodes;
    if (kind == trash::EmptyingOutcome::Emptied) {
        trash::pruneTrashNodes(tree1, main.folderTree(2).Nodes, drive);
        main.DrawListView1();
        return;
    }
    if (kind != trash::EmptyingOutcome::Cancelled) {
        // A failure: the nodes show what is left, and the list stays where
        // the user had it.
        for (const ui::Node& node : trash::trashNodes(tree1, drive))
            main.rereadNodeInPlace(node);
        return;
    }
    // A cancel: every trash node is read again, each becoming current; the
    // list shows the last.
    const QList<ui::Node> nodes = trash::trashNodes(tree1, QString());
    for (const ui::Node& node : nodes) {
        if (!node)
            continue;
        state.CurrentNode = node;
        main.mnuNewInfo_Click();
    }
    if (nodes.isEmpty())
        main.DrawListView1();
}
