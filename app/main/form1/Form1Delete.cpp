// Deleting: the Delete key of the file list and of the folder trees, and
// the delete commands of both pop-up menus. With the trash on, items go
// into their drive's trash folder (one rename, never a copy, never a
// replacement); with it off, or for a complete delete, files are deleted at
// once and folders through DeleteFolderTree, which asks first.
#include "app/main/form1/Form1.h"

#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/names/NameRules.h"
#include "app/fileops/trash/TrashFolder.h"
#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/OperationAsker.h"
#include "app/fshelpbind/FshelpUnavailable.h"
#include "app/main/logic/DriveNode.h"
#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/FolderNodeReader.h"
#include "app/main/logic/SubFolderNames.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/TwinTrees.h"
#include "app/state/Logging.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/DriveWait.h"
#include "platform/ui/KeyCodes.h"

#include <functional>
#include <utility>

namespace {

QString lines(const QStringList& parts) { return parts.join(u'\r'); }

// What the trash holds too many of, by where the deletion came from.
const QString FileClashes = QStringLiteral("同盟のファイルがゴミ箱内に溜まり過ぎています．");
const QString FolderClashes = QStringLiteral("同名のフォルダがゴミ箱内に溜まり過ぎています．");
const QString TreeFolderClashes = QStringLiteral("同盟のフォルダがゴミ箱内に溜まり過ぎています．");

// Puts something back when the scope ends, whichever way it ends.
class OnExit {
public:
    explicit OnExit(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~OnExit() { undo_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> undo_;
};

bool askWindowsDirGuard(const QString& folder, const QString& windowsDir)
{
    switch (names::windowsDirGuard(folder, windowsDir)) {
    case names::WindowsDirGuard::Free: return true;
    case names::WindowsDirGuard::Refused:
        ui::MsgBox(lines({QStringLiteral("ウインドウズディレクトリ　及び"),
                          QStringLiteral("システムディレクトリの削除は出来ません")}),
                   ui::vbOKOnly | ui::vbCritical);
        return false;
    case names::WindowsDirGuard::Ask: break;
    }
    // The path is shown in capitals; the shared texts stay as they are.
    return ui::MsgBox(
               lines({folder.toUpper() + QStringLiteral(" :　選択されたフォルダは,ウインドウズは以下のフォルダです．"),
                      QStringLiteral("削除される事によりウインドウズが正常に機能しなくなる"),
                      QStringLiteral("可能性があります．　削除を続行してもよろしいのですね？")}),
               ui::vbOKCancel | ui::vbCritical)
           == ui::vbOK;
}

bool askDeleteSelectedFiles()
{
    return ui::MsgBox(lines({QStringLiteral("選択されたファイルを削除します．"), QStringLiteral("よろしいですね？")}),
                      ui::vbOKCancel | ui::vbQuestion)
           != ui::vbCancel;
}

// How a deletion goes on after the trash refused an item.
enum class AfterRefusal {
    InsideTrash,  // the item lies in a trash folder: nothing said, it stays
    GoOn,         // told; the other items go on
    Stop,         // told; the deletion ends
};

// Tells why the trash refused the item at path; clashes names what the
// trash holds too many of.
AfterRefusal tellTrashRefusal(const trash::MoveResult& r, const QString& path, const QString& clashes)
{
    switch (r.refusal) {
    case trash::Refusal::InsideTrash: return AfterRefusal::InsideTrash;
    case trash::Refusal::TooManyClashes:
        ui::MsgBox(lines({clashes, QStringLiteral("ゴミ箱を空にしてからもう一度やり直してください．")}),
                   ui::vbOKOnly | ui::vbCritical);
        return AfterRefusal::GoOn;
    default: ui::MsgBox(trash::refusalText(r, path), ui::vbOKOnly | ui::vbCritical); return AfterRefusal::Stop;
    }
}

// The progress window names the item going now.
void showDeleting(fileops::OperationContext& ctx, const QString& path)
{
    ctx.progress.showItem(path);
    ctx.progress.open(QStringLiteral("削除中"), false);
    ctx.yield();
}

// A cancel asked for through the progress window, taken (and cleared).
bool takeCancel(fileops::OperationContext& ctx)
{
    if (!ctx.CancelRequested)
        return false;
    ctx.CancelRequested = false;
    return true;
}

// A file deleted at once; false after the failure was told.
bool deleteFileForGood(fileops::ProgressSink& progress, const QString& path)
{
    const auto info = core::fileInfo(path);
    const bool link = info && info->isLink;
    if ((link || (info && core::setAttributes(path, 0, info->id))) && core::deleteFile(path))
        return true;
    progress.close();
    ui::MsgBox(lines({QStringLiteral("           ファイルを削除できません．"),
                      QStringLiteral("           作業を強制的に中断します．"),
                      QStringLiteral("（ディスクが書き込み禁止になっていませんか？）")}),
               ui::vbOKOnly | ui::vbCritical);
    return false;
}

// The root node and the drive nodes (they have no parent) are not deleted.
bool refusedAsDrive(const QString& folder, const ui::Node& node)
{
    if (folder.size() >= 3 && node.Parent())
        return false;
    ui::MsgBox(lines({QStringLiteral("ドライブの削除は認めていません"),
                      QStringLiteral("リスト内から要らないフォルダ　,　ファイルを"),
                      QStringLiteral("選択して削除して下さい！！")}),
               ui::vbOKOnly | ui::vbCritical);
    return true;
}

// The node to show once the tree's node goes: the listed one, unless it
// lies inside the deleted folder, which it goes with; then the next
// sibling, else the parent. redraw: the list is drawn again.
ui::Node nodeToShowAfterDeleting(const ui::Node& node, const ui::Node& listed, bool& redraw)
{
    redraw = false;
    if (isWithinNode(listed, node)) {
        redraw = true;
        return node.Next() ? node.Next() : node.Parent();
    }
    if (node.Parent() && listed && node.Parent().Index() == listed.Index())
        redraw = true;
    return listed;
}

}  // namespace

void Form1::wireDelete()
{
    mnuDelete.Click.connect([this] { mnuDelete_Click(); });
    mnuDeleteComplete.Click.connect([this] { mnuDeleteComplete_Click(); });
    mnuRMDir.Click.connect([this] { mnuRMDir_Click(); });
    mnuRMDirComplete.Click.connect([this] { mnuRMDirComplete_Click(); });
}

// ---- the commands ----

void Form1::mnuDelete_Click() { ListView1_KeyDown(ui::vbKeyDelete, 0); }

void Form1::mnuDeleteComplete_Click()
{
    if (OperationGuard::busy(state))
        return;
    if (!state.TrashEnabled) {
        ListView1_KeyDown(ui::vbKeyDelete, 0);
        return;
    }
    if (!askCompleteDelete())
        return;
    withTrashOff([this] { ListView1_KeyDown(ui::vbKeyDelete, 0); });
}

void Form1::mnuRMDir_Click()
{
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    if (state.FileListActive)
        ListView1_KeyDown(ui::vbKeyDelete, ui::vbShiftMask);
    else
        TreeView1_KeyDown(ui::vbKeyDelete, ui::vbShiftMask);
}

void Form1::mnuRMDirComplete_Click()
{
    if (OperationGuard::busy(state))
        return;
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    if (!state.TrashEnabled) {
        mnuRMDir_Click();
        return;
    }
    if (!askCompleteDelete())
        return;
    withTrashOff([this] { mnuRMDir_Click(); });
}

bool Form1::askCompleteDelete()
{
    return ui::MsgBox(lines({QStringLiteral("完全削除です．"), QStringLiteral("ごみ箱には移動しません．")}),
                      ui::vbOKCancel | ui::vbQuestion)
           == ui::vbOK;
}

void Form1::withTrashOff(const std::function<void()>& deletion)
{
    state.TrashEnabled = false;
    TrashBox.setPicture(Image14.Picture());
    // Back on whichever way the deletion ends, a thrown error included.
    OnExit back([this] {
        state.TrashEnabled = true;
        TrashBox.setPicture(Image15.Picture());
    });
    deletion();
}

// ---- the file list's Delete key ----

// A selected row as the deletion found it: the row's handle, name and
// folder node, so that a row is removed as itself, never as "row i".
struct Form1::SelectedRow {
    ui::ListItem row;
    QString name;
    bool isFolder = false;
    ui::Node node;
};

// What a deletion of the list's rows did, for what is shown after it.
struct Form1::ListDeletion {
    bool refreshed = false;    // a drive was read again after a deletion stopped half-way
    bool insideTrash = false;  // rows in a trash folder stayed where they were
    bool movedIntoTrash = false;
};

void Form1::deleteListSelection()
{
    if (OperationGuard::busy(state) || !askDeleteSelectedFiles())
        return;
    showListAfterDeletion(deleteSelectedRows());
}

Form1::ListDeletion Form1::deleteSelectedRows()
{
    const OperationGuard running(state);
    OperationAsker asker(CpMvMsgForm);
    Form4Progress progress(Form4);
    fileops::OperationContext ctx(asker, progress);
    progress.open(QStringLiteral("削除中"), true);
    ctx.yield();
    SoundPlay(core::programFolder() + QStringLiteral("\\delete.wav"));
    if (!state.CurrentNode || !ListedNode || state.CurrentNode.Index() != ListedNode.Index())
        SyncCurrentFolder();
    // Taken once: a drive read again meanwhile changes the current folder.
    const QString prefix = state.CurrentFolderPrefix;
    ListDeletion done;
    for (const SelectedRow& item : selectedRows()) {
        const QString path = prefix + item.name;
        if (!(item.isFolder ? deleteListedFolder(ctx, item, path, done) : deleteListedFile(ctx, item, path, done)))
            break;
    }
    progress.close();
    return done;
}

QList<Form1::SelectedRow> Form1::selectedRows()
{
    QList<SelectedRow> selection;
    for (int i = 1; i <= ListView1.ListItems.Count(); ++i) {
        const ui::ListItem row = ListView1.ListItems(i);
        if (!row.Selected())
            continue;
        SelectedRow s{row, row.Text(), !row.Key().isEmpty(), ui::Node()};
        if (s.isFolder) {
            bool ok = false;
            const int index = row.Key().mid(1).toInt(&ok);
            if (ok && index >= 1 && index <= TreeView1.Nodes.Count())
                s.node = TreeView1.Nodes(index);
        }
        selection.append(s);
    }
    return selection;
}

bool Form1::deleteListedFile(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                             ListDeletion& done)
{
    showDeleting(ctx, path);
    if (takeCancel(ctx))
        return false;
    if (state.TrashEnabled)
        return moveRowIntoTrash(ctx, item, path, FileClashes, done);
    if (!deleteFileForGood(ctx.progress, path))
        return false;
    ListView1.ListItems.Remove(item.row);
    return true;
}

bool Form1::deleteListedFolder(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                               ListDeletion& done)
{
    if (!askWindowsDirGuard(path, state.WindowsDir))
        return false;
    if (!item.node || item.node.Text() != item.name) {
        ctx.progress.close();
        ui::MsgBox(QStringLiteral("削除するﾌｫﾙﾀﾞｰが見つかりません。作業を中断します。情報の更新を行ってください。"),
                   ui::vbOKOnly);
        return false;
    }
    // The folder is the one in hand while it goes.
    const QString keptPath = std::exchange(state.CurrentFolderPath, path);
    OnExit restorePath([&] { state.CurrentFolderPath = keptPath; });
    if (state.TrashEnabled) {
        if (trash::isInside(path)) {
            done.insideTrash = true;
            return true;
        }
        showDeleting(ctx, path);
        if (!moveRowIntoTrash(ctx, item, path, FolderClashes, done))
            return false;
    } else if (!deleteListedFolderForGood(ctx, item, path, done)) {
        return false;
    }
    return !takeCancel(ctx);
}

bool Form1::deleteListedFolderForGood(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                                      ListDeletion& done)
{
    const fileops::DeleteResult r = fileops::DeleteFolderTree(ctx, fileops::DeleteForm::Delete, path);
    if (!r.failedFolder.isEmpty()) {
        rereadListedDrive(item.node);
        done.refreshed = true;
    }
    if (!r.deleted)
        return false;
    ListView1.ListItems.Remove(item.row);
    return true;
}

bool Form1::moveRowIntoTrash(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                             const QString& clashes, ListDeletion& done)
{
    // Inside the deletion only its cancel ends the wait for the drive.
    const std::optional<trash::MoveResult> moved =
        trash::moveInWaiting(path, {false, [&ctx] { return static_cast<bool>(ctx.CancelRequested); }});
    if (!moved) {
        takeCancel(ctx);
        return false;
    }
    const trash::MoveResult& r = *moved;
    if (r.moved()) {
        done.movedIntoTrash = true;
        ListView1.ListItems.Remove(item.row);
        return true;
    }
    switch (tellTrashRefusal(r, path, clashes)) {
    case AfterRefusal::InsideTrash: done.insideTrash = true; return true;
    case AfterRefusal::GoOn: return true;
    case AfterRefusal::Stop: break;
    }
    return false;
}

void Form1::showListAfterDeletion(const ListDeletion& done)
{
    if (done.insideTrash)
        ui::MsgBox(trash::insideTrashText(), ui::vbOKOnly | ui::vbExclamation);
    // Whichever way the walk ended, the trees and the list show the disk:
    // the listed folder and its drive's trash folder are read again.
    if (done.movedIntoTrash && !state.CurrentFolderPrefix.isEmpty())
        showTrashFolderNode(state.CurrentFolderPrefix.at(0));
    if (done.refreshed)
        return;
    // Selected first: showing the node may expand its parent, whose
    // handler would otherwise make the parent the node read again.
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    RefreshNode = ListedNode;
    RefreshRequest = static_cast<bool>(ListedNode);
    mnuNewInfo_Click();
}

// The drive node of the listed folder, read again (after a deletion that
// stopped half-way, the disk and the trees may differ anywhere on it); the
// drive of otherwise while the list shows the root node.
void Form1::rereadListedDrive(const ui::Node& otherwise)
{
    auto driveOf = [](ui::Node node) {
        while (node && node.Parent())
            node = node.Parent();
        return node && node.Index() != 1 ? node : ui::Node();
    };
    ui::Node top = driveOf(ListedNode);
    if (!top)
        top = driveOf(otherwise);
    if (!top)
        return;
    state.CurrentNode = top;
    top.setSelected(true);
    RefreshRequest = false;
    mnuNewInfo_Click();
}

// ---- the trees' Delete key ----

void Form1::deleteCurrentFolder()
{
    if (OperationGuard::busy(state))
        return;
    SoundPlay(core::programFolder() + QStringLiteral("\\delete.wav"));
    const ui::Node node = state.CurrentNode;
    if (!node)
        return;
    const QString folder = NodeFolderPath(node.FullPath()).chopped(1);
    state.CurrentFolderPath = folder;
    if (refusedAsDrive(folder, node) || !askWindowsDirGuard(folder, state.WindowsDir))
        return;
    // The node to show afterwards, chosen before anything goes.
    bool redraw = false;
    const ui::Node show = nodeToShowAfterDeleting(node, ListedNode, redraw);
    if (deleteTreeFolder(node, folder))
        showAfterTreeDeletion(show, redraw);
}

// False when the folder lies in a trash folder: it stays, and nothing is shown anew.
bool Form1::deleteTreeFolder(const ui::Node& node, const QString& folder)
{
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
    if (state.TrashEnabled) {
        const std::optional<trash::MoveResult> moved = trash::moveInWaiting(folder, driveWaitRules());
        if (!moved)
            return false;  // the user's input came first: it is handled next
        const trash::MoveResult& r = *moved;
        if (r.moved()) {
            twins.remove(node.Index());
            showTrashFolderNode(folder.at(0));
        } else if (tellTrashRefusal(r, folder, TreeFolderClashes) == AfterRefusal::InsideTrash) {
            return false;  // entries leave the trash only through the trash window
        }
        return true;
    }
    fileops::DeleteResult r;
    {
        const OperationGuard running(state);
        OperationAsker asker(CpMvMsgForm);
        Form4Progress progress(Form4);
        fileops::OperationContext ctx(asker, progress);
        r = fileops::DeleteFolderTree(ctx, fileops::DeleteForm::Delete, folder);
    }
    if (r.deleted && node)
        twins.remove(node.Index());
    else if (!r.failedFolder.isEmpty())
        rereadListedDrive(node);
    return true;
}

void Form1::showAfterTreeDeletion(ui::Node show, bool redraw)
{
    // A node removed meanwhile (a failed deletion re-reads the drive) is
    // never touched: the listed node, else nothing, takes its place.
    if (!show)
        show = ListedNode;
    if (!show)
        return;
    state.CurrentNode = show;
    if (redraw)
        DrawListView1();
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);
    focusLastUsedTree();
}

// ---- the trash folder's node ----

// After an item went into a drive's trash folder, the node of that folder
// shows it: made when the trash folder is new, its children read again.
// A drive node not read yet is left to its expansion.
void Form1::showTrashFolderNode(QChar driveLetter)
{
    const ui::Node drive = driveNodeOf(TreeView1.Nodes, driveLetter);
    if (!drive
        || ui::askDriveAndWait<trash::FolderKind>(
               driveLetter, [driveLetter] { return trash::folderKind(driveLetter); }, nullptr, driveWaitRules())
               != trash::FolderKind::Real)
        return;
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
    twins.recordAddsIn(Nodd, Nodd2);
    if (!drive.Child()) {
        twins.addPlaceholder(drive.Index());
        return;
    }
    if (drive.Child().Text() == ExpandPlaceholderText)
        return;
    ui::Node trashNode;
    for (ui::Node c = drive.Child(); c; c = c.Next())
        if (trash::isFolderName(c.Text()))
            trashNode = c;
    // A listed folder inside the trash node goes with the re-read: the list
    // then shows the trash folder itself.
    const bool listedInside =
        trashNode && ListedNode && ListedNode.Index() != trashNode.Index() && isWithinNode(ListedNode, trashNode);
    try {
        if (!trashNode) {
            trashNode = twins.addChild(drive.Index(), trash::FolderName, FolderNodeImage(trash::FolderName)).node1;
            twins.sort(drive.Index());
        } else {
            twins.removeChildren(trashNode);
        }
        FolderNodeReader reader(twins);
        reader.readChildren(trashNode.Index());
        twins.sort(trashNode.Index());
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), "reading the trash folder's node");
    }
    if (listedInside && trashNode) {
        state.CurrentNode = trashNode;
        DrawListView1();
    }
}
