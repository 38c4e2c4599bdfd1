// The deletion engine over the twin trees' node stores and the list's rows.
#include "app/main/logic/DeletionEngine.h"

#include "app/state/AppState.h"
#include "app/state/Logging.h"
#include "app/state/OperationGuard.h"

#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/OperationContext.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/names/NameRules.h"
#include "app/fileops/trash/TrashFolder.h"
#include "app/fshelpbind/FshelpUnavailable.h"
#include "app/main/logic/DriveNode.h"
#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/FolderNodeReader.h"
#include "app/main/logic/SubFolderLaneRead.h"
#include "app/main/logic/SubFolderNames.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/TwinTrees.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ListItemStore.h"
#include "platform/ui/NodeStore.h"

#include <memory>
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

bool askCompleteDelete()
{
    return ui::MsgBox(lines({QStringLiteral("完全削除です．"), QStringLiteral("ごみ箱には移動しません．")}),
                      ui::vbOKCancel | ui::vbQuestion)
           == ui::vbOK;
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

// A file deleted at once (read-only cleared first, a link removed as it
// is): the drive's calls only, made off the window's thread.
bool deleteFileForGood(const QString& path)
{
    const auto info = core::fileInfo(path);
    const bool link = info && info->isLink;
    return (link || (info && core::setAttributes(path, 0, info->id))) && core::deleteFile(path);
}

void tellFileNotDeleted(fileops::ProgressSink& progress)
{
    progress.close();
    ui::MsgBox(lines({QStringLiteral("           ファイルを削除できません．"),
                      QStringLiteral("           作業を強制的に中断します．"),
                      QStringLiteral("（ディスクが書き込み禁止になっていませんか？）")}),
               ui::vbOKOnly | ui::vbCritical);
}

// How a run of files deleted for good ended. The step writes it; the window
// reads it in the step's calls and once the step has ended, never after the
// step was left behind.
struct FileRun {
    qsizetype gone = 0;      // files deleted, from the run's first
    bool cancelled = false;  // the cancel was taken as a file was shown
    bool failed = false;     // the file after the gone ones could not be deleted
};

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

// A selected row as the deletion found it: the row's handle, name and
// folder node, so that a row is removed as itself, never as "row i".
struct DeletionEngine::SelectedRow {
    ui::ListItem row;
    QString name;
    bool isFolder = false;
    ui::Node node;
};

// What a deletion of the list's rows did, for what is shown after it.
struct DeletionEngine::ListDeletion {
    bool refreshed = false;    // a drive was read again after a deletion stopped half-way
    bool insideTrash = false;  // rows in a trash folder stayed where they were
    bool movedIntoTrash = false;
};

DeletionEngine::DeletionEngine(ui::NodeStore& tree1, ui::NodeStore& tree2, ui::ListItemStore& rows, ui::Node& added1,
                               ui::Node& added2, const ui::Node& listed, AppState& state, Window window)
    : tree1_(tree1),
      tree2_(tree2),
      rows_(rows),
      added1_(added1),
      added2_(added2),
      listed_(listed),
      state_(state),
      window_(std::move(window))
{}

void DeletionEngine::deleteCompletely(const std::function<void()>& deletion)
{
    if (OperationGuard::busy(state_))
        return;
    if (!state_.TrashEnabled) {
        deletion();
        return;
    }
    if (!askCompleteDelete())
        return;
    state_.TrashEnabled = false;
    window_.showTrash(false);
    // Back on whichever way the deletion ends, a thrown error included.
    OnExit back([this] {
        state_.TrashEnabled = true;
        window_.showTrash(true);
    });
    deletion();
}

// ---- the file list's Delete key ----

void DeletionEngine::deleteListSelection()
{
    if (OperationGuard::busy(state_) || !askDeleteSelectedFiles())
        return;
    showListAfterDeletion(deleteSelectedRows());
}

DeletionEngine::ListDeletion DeletionEngine::deleteSelectedRows()
{
    const OperationGuard running(state_);
    ListDeletion done;
    window_.operation([&](fileops::OperationContext& ctx) {
        ctx.progress.open(QStringLiteral("削除中"), true);
        ctx.yield();
        window_.playSound(core::programFolder() + QStringLiteral("\\delete.wav"));
        if (!state_.CurrentNode || !listed_ || state_.CurrentNode.Index() != listed_.Index())
            window_.syncCurrentFolder();
        // Taken once: a drive read again meanwhile changes the current folder.
        const QString prefix = state_.CurrentFolderPrefix;
        const QList<SelectedRow> selection = selectedRows();
        for (qsizetype i = 0; i < selection.size();) {
            const SelectedRow& item = selection[i];
            if (!item.isFolder && !state_.TrashEnabled) {
                qsizetype end = i;
                while (end < selection.size() && !selection[end].isFolder)
                    ++end;
                if (!deleteListedFilesForGood(ctx, selection.mid(i, end - i), prefix))
                    break;
                i = end;
                continue;
            }
            const QString path = prefix + item.name;
            if (!(item.isFolder ? deleteListedFolder(ctx, item, path, done) : deleteListedFile(ctx, item, path, done)))
                break;
            ++i;
        }
        ctx.progress.close();
    });
    return done;
}

QList<DeletionEngine::SelectedRow> DeletionEngine::selectedRows() const
{
    QList<SelectedRow> selection;
    for (int i = 1; i <= rows_.Count(); ++i) {
        const ui::ListItem row = rows_(i);
        if (!row.Selected())
            continue;
        SelectedRow s{row, row.Text(), !row.Key().isEmpty(), ui::Node()};
        if (s.isFolder) {
            bool ok = false;
            const int index = row.Key().mid(1).toInt(&ok);
            if (ok && index >= 1 && index <= tree1_.Count())
                s.node = tree1_(index);
        }
        selection.append(s);
    }
    return selection;
}

bool DeletionEngine::deleteListedFile(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                                      ListDeletion& done)
{
    showDeleting(ctx, path);
    if (takeCancel(ctx))
        return false;
    return moveRowIntoTrash(ctx, item, path, FileClashes, done);
}

// The files go in one step on the operation's own thread, so that a drive
// that stops answering holds that thread and the progress window's cancel
// ends the deletion; each file is shown first, as one deleted on the
// window's thread, and its row goes once it is gone.
bool DeletionEngine::deleteListedFilesForGood(fileops::OperationContext& ctx, const QList<SelectedRow>& files,
                                              const QString& prefix)
{
    QStringList paths;
    for (const SelectedRow& file : files)
        paths.append(prefix + file.name);
    auto run = std::make_shared<FileRun>();
    qsizetype removed = 0;
    const auto removeGoneRows = [&] {
        for (; removed < run->gone; ++removed)
            rows_.Remove(files[removed].row);
    };
    // Used only inside the calls that the step hands to the window.
    fileops::OperationContext* const operation = &ctx;
    const auto* const removeGone = &removeGoneRows;
    const bool ended = fileops::runOffWindowThread(ctx, [run, paths, operation, removeGone](fileops::WindowLink& link) {
        for (const QString& path : paths) {
            const bool shown = link.onWindow([&] {
                (*removeGone)();
                showDeleting(*operation, path);
                run->cancelled = takeCancel(*operation);
            });
            if (!shown || run->cancelled || link.stopRequested())
                return;
            if (!deleteFileForGood(path)) {
                run->failed = true;
                return;
            }
            ++run->gone;
        }
    });
    if (!ended) {
        // A deletion that the drive holds is left behind: it may still end.
        takeCancel(ctx);
        return false;
    }
    removeGoneRows();
    if (run->failed) {
        tellFileNotDeleted(ctx.progress);
        return false;
    }
    return !run->cancelled && !takeCancel(ctx);
}

bool DeletionEngine::deleteListedFolder(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                                        ListDeletion& done)
{
    if (!askWindowsDirGuard(path, state_.WindowsDir))
        return false;
    if (!item.node || item.node.Text() != item.name) {
        ctx.progress.close();
        ui::MsgBox(QStringLiteral("削除するﾌｫﾙﾀﾞｰが見つかりません。作業を中断します。情報の更新を行ってください。"),
                   ui::vbOKOnly);
        return false;
    }
    // The folder is the one in hand while it goes.
    const QString keptPath = std::exchange(state_.CurrentFolderPath, path);
    OnExit restorePath([&] { state_.CurrentFolderPath = keptPath; });
    if (state_.TrashEnabled) {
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

bool DeletionEngine::deleteListedFolderForGood(fileops::OperationContext& ctx, const SelectedRow& item,
                                               const QString& path, ListDeletion& done)
{
    const fileops::DeleteResult r = fileops::DeleteFolderTree(ctx, fileops::DeleteForm::Delete, path);
    if (!r.failedFolder.isEmpty()) {
        window_.rereadListedDrive(item.node);
        done.refreshed = true;
    }
    if (!r.deleted)
        return false;
    rows_.Remove(item.row);
    return true;
}

bool DeletionEngine::moveRowIntoTrash(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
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
        rows_.Remove(item.row);
        return true;
    }
    switch (tellTrashRefusal(r, path, clashes)) {
    case AfterRefusal::InsideTrash: done.insideTrash = true; return true;
    case AfterRefusal::GoOn: return true;
    case AfterRefusal::Stop: break;
    }
    return false;
}

void DeletionEngine::showListAfterDeletion(const ListDeletion& done)
{
    if (done.insideTrash)
        ui::MsgBox(trash::insideTrashText(), ui::vbOKOnly | ui::vbExclamation);
    // Whichever way the walk ended, the trees and the list show the disk:
    // the listed folder and its drive's trash folder are read again.
    if (done.movedIntoTrash && !state_.CurrentFolderPrefix.isEmpty())
        showTrashFolderNode(state_.CurrentFolderPrefix.at(0));
    if (done.refreshed)
        return;
    // Selected first: showing the node may expand its parent, whose
    // handler would otherwise make the parent the node read again.
    if (state_.CurrentNode)
        state_.CurrentNode.setSelected(true);
    window_.refresh(listed_);
}

// ---- the trees' Delete key ----

void DeletionEngine::deleteCurrentFolder()
{
    if (OperationGuard::busy(state_))
        return;
    window_.playSound(core::programFolder() + QStringLiteral("\\delete.wav"));
    const ui::Node node = state_.CurrentNode;
    if (!node)
        return;
    const QString folder = NodeFolderPath(node.FullPath()).chopped(1);
    state_.CurrentFolderPath = folder;
    if (refusedAsDrive(folder, node) || !askWindowsDirGuard(folder, state_.WindowsDir))
        return;
    // The node to show afterwards, chosen before anything goes.
    bool redraw = false;
    const ui::Node show = nodeToShowAfterDeleting(node, listed_, redraw);
    if (deleteTreeFolder(node, folder))
        showAfterTreeDeletion(show, redraw);
}

// False when the folder lies in a trash folder: it stays, and nothing is shown anew.
bool DeletionEngine::deleteTreeFolder(const ui::Node& node, const QString& folder)
{
    TwinTrees twins(tree1_, tree2_, 1);
    if (state_.TrashEnabled) {
        const std::optional<trash::MoveResult> moved = trash::moveInWaiting(folder, window_.driveWaitRules());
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
        const OperationGuard running(state_);
        window_.operation([&](fileops::OperationContext& ctx) {
            r = fileops::DeleteFolderTree(ctx, fileops::DeleteForm::Delete, folder);
        });
    }
    if (r.deleted && node)
        twins.remove(node.Index());
    else if (!r.failedFolder.isEmpty())
        window_.rereadListedDrive(node);
    return true;
}

void DeletionEngine::showAfterTreeDeletion(ui::Node show, bool redraw)
{
    // A node removed meanwhile (a failed deletion re-reads the drive) is
    // never touched: the listed node, else nothing, takes its place.
    if (!show)
        show = listed_;
    if (!show)
        return;
    state_.CurrentNode = show;
    if (redraw)
        window_.drawList();
    if (state_.CurrentNode)
        state_.CurrentNode.setSelected(true);
    window_.focusLastTree();
}

// ---- the trash folder's node ----

// After an item went into a drive's trash folder, the node of that folder
// shows it: made when the trash folder is new, its children read again.
// A drive node not read yet is left to its expansion. The folder is read on
// the drive's lane before any node changes: a wait that the user's input
// ends leaves the nodes as they were; a drive not ready leaves the node
// without children, as a folder node that did not answer.
void DeletionEngine::showTrashFolderNode(QChar driveLetter)
{
    const ui::Node drive = driveNodeOf(tree1_, driveLetter);
    if (!drive
        || ui::askDriveAndWait<trash::FolderKind>(
               driveLetter, [driveLetter] { return trash::folderKind(driveLetter); }, nullptr, window_.driveWaitRules())
               != trash::FolderKind::Real)
        return;
    TwinTrees twins(tree1_, tree2_, 1);
    twins.recordAddsIn(added1_, added2_);
    if (!drive.Child()) {
        twins.addPlaceholder(drive.Index());
        return;
    }
    if (drive.Child().Text() == ExpandPlaceholderText)
        return;
    const SubFolderAnswer read = ReadSubFoldersOnLane(trash::folderOf(driveLetter) + u'\\', window_.driveWaitRules());
    // The window's events ran meanwhile: the drive node may have gone or
    // lost its children.
    if (read.end == ui::DriveWaitEnd::Interrupted || !drive || !drive.Child()
        || drive.Child().Text() == ExpandPlaceholderText)
        return;
    ui::Node trashNode;
    for (ui::Node c = drive.Child(); c; c = c.Next())
        if (trash::isFolderName(c.Text()))
            trashNode = c;
    // A listed folder inside the trash node goes with the re-read: the list
    // then shows the trash folder itself.
    const bool listedInside =
        trashNode && listed_ && listed_.Index() != trashNode.Index() && isWithinNode(listed_, trashNode);
    try {
        if (!trashNode) {
            trashNode = twins.addChild(drive.Index(), trash::FolderName, FolderNodeImage(trash::FolderName)).node1;
            twins.sort(drive.Index());
        } else {
            twins.removeChildren(trashNode);
        }
        if (read.end == ui::DriveWaitEnd::Answered) {
            FolderNodeReader reader(twins);
            reader.readChildren(trashNode.Index(), read.reading);
            twins.sort(trashNode.Index());
        }
    } catch (const FshelpUnavailable&) {
        core::logPassedOver(mainLog(), "reading the trash folder's node");
    }
    if (listedInside && trashNode) {
        state_.CurrentNode = trashNode;
        window_.drawList();
    }
}
