// Names edited in place: renaming a file or folder in the file list or in
// either tree, and a new folder named where its placeholder stands. The
// commands start the edits; the after-edit handlers commit them, and every
// change of a name reaches both trees. Also the copy of a file under a new
// name.
#include "app/main/form1/Form1.h"

#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/names/NameRules.h"
#include "app/main/logic/DriveNotReadyText.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/TwinTrees.h"
#include "app/state/OperationGuard.h"

#include "platform/ui/DialogService.h"

#include <QScopedValueRollback>

#include <utility>

namespace {

const QString FolderTypeText = QStringLiteral("ﾌｫﾙﾀﾞｰ");
constexpr int FolderImage = 1;

}  // namespace

void Form1::wireNames()
{
    mnuNewFolder.Click.connect([this] { mnuNewFolder_Click(); });
    mnuRename.Click.connect([this] { mnuRename_Click(); });
    mnuRenameDir.Click.connect([this] { mnuRenameDir_Click(); });
    mnuNowNameCopy.Click.connect([this] { mnuNowNameCopy_Click(); });
    TreeView1.BeforeLabelEdit.connect([this](bool& c) { TreeView1_BeforeLabelEdit(c); });
    TreeView2.BeforeLabelEdit.connect([this](bool& c) { TreeView2_BeforeLabelEdit(c); });
    TreeView1.AfterLabelEdit.connect([this](bool& c, QString& s) { TreeView1_AfterLabelEdit(c, s); });
    TreeView2.AfterLabelEdit.connect([this](bool& c, QString& s) { TreeView2_AfterLabelEdit(c, s); });
    ListView1.BeforeLabelEdit.connect([this](bool& c) { ListView1_BeforeLabelEdit(c); });
    ListView1.AfterLabelEdit.connect([this](bool& c, QString& s) { ListView1_AfterLabelEdit(c, s); });

    mnuLinkDestTop.Click.connect([this] { mnuLinkDestTop_Click(); });
    mnuLinkStartMenu.Click.connect([this] { mnuLinkStartMenu_Click(); });
    mnuLinkProgFolder.Click.connect([this] { mnuLinkProgFolder_Click(); });
    mnuLinkProgNoFolder.Click.connect([this] { mnuLinkProgNoFolder_Click(); });

    mnu144MB.Click.connect([this] { mnu144MB_Click(); });
    mnu125MB.Click.connect([this] { mnu125MB_Click(); });
    mnu128MB.Click.connect([this] { mnu128MB_Click(); });
    mnu230MB.Click.connect([this] { mnu230MB_Click(); });
    mnu650MB.Click.connect([this] { mnu650MB_Click(); });
}

QString Form1::listedFolderPrefix() const
{
    if (!ListedNode || ListedNode.Index() == 1)
        return QString();
    return NodeFolderPath(ListedNode.FullPath());
}

// ---- the commit shared by both trees and the list ----

void Form1::CommitFolderName(const QString& NewName)
{
    RenameFailed = false;
    QString parentPrefix = state.CurrentFolderPrefix;
    if (!NewFolderPending) {
        const ui::Node parent = state.CurrentNode.Parent();
        // A drive node has no parent folder to rename it within.
        parentPrefix = parent ? NodeFolderPath(parent.FullPath()) : QString();
    }
    const QString newPath = parentPrefix + NewName;

    switch (
        names::commitFolderName(NewName, NewFolderPending, parentPrefix, state.CurrentFolderPath, changeWaitRules())) {
    case names::FolderCommit::Refused: RenameFailed = true; return;
    // The tree and the list stay as they were; a change that lands late
    // shows at the next re-read.
    case names::FolderCommit::NotReady:
        RenameFailed = true;
        ui::MsgBox(DriveNotReadyText(newPath));
        return;
    case names::FolderCommit::Interrupted: RenameFailed = true; return;
    case names::FolderCommit::Reserved:
        ui::MsgBox(QStringLiteral("TRASGQVL:このファルダ名はシステムで予約されています。"),
                   ui::vbOKOnly | ui::vbCritical);
        RenameFailed = true;
        return;
    case names::FolderCommit::CreateFailed:
        RenameFailed = true;
        ui::MsgBox(QStringLiteral("フォルダが作れませんでした．同名のﾌｫﾙﾀﾞｰがある可能性があります。"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    case names::FolderCommit::RenameFailed:
        RenameFailed = true;
        ui::MsgBox(QStringLiteral("旧フォルダ名：") + state.CurrentFolderPath + u'\r' + QStringLiteral("新フォルダ名：")
                       + newPath + u'\r' + QStringLiteral("フォルダ名の変更に失敗しました．") + u'\r'
                       + QStringLiteral("新フォルダ名がすでに存在していないか？　") + u'\r'
                       + QStringLiteral("他のファイルユーティリティーで旧フォルダを削除していないか?") + u'\r'
                       + QStringLiteral("を確かめてからもう一度行って下さい．"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    case names::FolderCommit::Created: return;
    case names::FolderCommit::Renamed:
        state.CurrentFolderPrefix = newPath + u'\\';
        state.CurrentFolderPath = newPath;
        return;
    }
}

void Form1::removeNamePlaceholder(const NameEdit& edit)
{
    // Handles: a placeholder already gone removes nothing.
    TreeView1.Nodes.Remove(edit.node1);
    TreeView2.Nodes.Remove(edit.node2);
}

// ---- new folder ----

void Form1::mnuNewFolder_Click()
{
    endLostNameEdit();
    const bool fromList = state.Drag.FileListActive();
    const int tree = state.Drag.TreeView1Active() ? 1 : state.Drag.TreeView2Active() ? 2 : 0;
    if (!fromList && tree == 0)
        return;

    ui::ListItem row;
    if (fromList) {
        row = ListView1.SelectedItem();
        if (!row || row.Key().isEmpty())
            return;
        const int index = row.Key().mid(1).toInt();
        const ui::Node rowNode = index >= 1 && index <= TreeView1.Nodes.Count() ? TreeView1.Nodes(index) : ui::Node();
        if (!rowNode || !ListedNode || rowNode.Parent().Index() != ListedNode.Index()) {
            ui::MsgBox(QStringLiteral("ﾌｫﾙﾀﾞｰ情報が正確でありません。情報の更新を行ってください。"), ui::vbOKOnly);
            return;
        }
        // The new folder goes into the listed folder.
        if (state.CurrentNode.Index() != ListedNode.Index())
            SyncCurrentFolder();
    }

    ui::Node target = state.CurrentNode;
    if (!target || target.Index() == 1)
        return;
    target.setSelected(true);
    // Reading a node's sub-folders first keeps the placeholder the last node.
    target.setExpanded(true);
    // The reading may have re-read the parent, and with it the node or the list.
    if (!target || (fromList && !row))
        return;
    state.CurrentFolderPrefix = NodeFolderPath(target.FullPath());
    state.CurrentFolderPath = state.CurrentFolderPrefix.chopped(1);

    NewFolderPending = true;
    AddTwinNode(target.Index(), ui::tvwChild, QString(), names::NewFolderPlaceholder, FolderImage);
    nameEdit_ = NameEdit{Nodd, Nodd2, ui::ListItem()};

    if (!fromList) {
        ui::TreeView& view = treeView(tree);
        view.setSelectedItem(tree == 2 ? Nodd2 : Nodd);
        view.StartLabelEdit();
        return;
    }

    // The selected folder row becomes the placeholder; a copy of it keeps
    // that folder in the list.
    ListView1.setSorted(false);
    const QString formerKey = row.Key();
    const QString formerText = row.Text();
    row.setKey(QStringLiteral("a") + QString::number(TreeView1.Nodes.Count()));
    ui::ListItem copy = ListView1.ListItems.Add(row.Index(), formerKey, formerText, 0, row.SmallIcon());
    copy.setSubItem(3, FolderTypeText);
    row.setText(names::NewFolderPlaceholder);
    ListView1.setSelectedItem(row);
    nameEdit_.row = row;
    ListView1.StartLabelEdit();
}

// ---- rename commands ----

void Form1::endLostNameEdit()
{
    // An edit whose node or row was removed while it was open (a refresh)
    // never reaches an after-edit handler: a new command ends it here, so a
    // rename is never taken for a pending new folder.
    nameEdit_ = NameEdit{};
    NewFolderPending = false;
    RenameFailed = false;
}

void Form1::mnuRename_Click()
{
    endLostNameEdit();
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row)
        return;
    nameEdit_ = NameEdit{ui::Node(), ui::Node(), row};
    ListView1.StartLabelEdit();
}

void Form1::mnuRenameDir_Click()
{
    endLostNameEdit();
    ui::Node node = state.CurrentNode;
    if (!node)
        return;
    node.setSelected(true);
    const int tree = state.Drag.TreeView1Active() ? 1 : state.Drag.TreeView2Active() ? 2 : 0;
    if (tree == 0 && !state.Drag.FileListActive())
        return;

    QString folder;
    ui::ListItem row;
    if (tree != 0) {
        // The node's own folder, not one that a drop or a backup left in the path texts.
        state.CurrentFolderPrefix = NodeFolderPath(node.FullPath());
        state.CurrentFolderPath = state.CurrentFolderPrefix.chopped(1);
        if (!node.Key().isEmpty()) {
            ui::MsgBox(node.Text() + QStringLiteral(" はドライブです。"), ui::vbOKOnly | ui::vbCritical);
            return;
        }
        folder = state.CurrentFolderPath;
    } else {
        row = ListView1.SelectedItem();
        if (!row || row.Key().isEmpty())
            return;
        folder = listedFolderPrefix() + row.Text();
    }

    switch (names::windowsDirGuard(folder, state.WindowsDir)) {
    case names::WindowsDirGuard::Free: break;
    case names::WindowsDirGuard::Refused:
        ui::MsgBox(QStringLiteral("ウインドウズディレクトリ　及び") + u'\r'
                       + QStringLiteral("システムディレクトリ名の変更は出来ません"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    case names::WindowsDirGuard::Ask:
        if (ui::MsgBox(folder.toUpper() + QStringLiteral(" :　選択されたフォルダは,ウインドウズは以下のフォルダです．")
                           + u'\r' + QStringLiteral("名前が変更される事によりウインドウズが正常に機能しなくなる")
                           + u'\r' + QStringLiteral("可能性があります．　変更を続行してもよろしいのですね？"),
                       ui::vbOKCancel | ui::vbCritical)
            == ui::vbCancel)
            return;
        break;
    }

    if (tree != 0) {
        const int index = node.Index();
        nameEdit_ = NameEdit{TreeView1.Nodes(index), TreeView2.Nodes(index), ui::ListItem()};
        ui::TreeView& view = treeView(tree);
        view.setSelectedItem(tree == 2 ? nameEdit_.node2 : nameEdit_.node1);
        view.StartLabelEdit();
    } else {
        nameEdit_ = NameEdit{ui::Node(), ui::Node(), row};
        ListView1.StartLabelEdit();
    }
}

// ---- end of a tree edit ----

void Form1::TreeView1_BeforeLabelEdit(bool& Cancel) { Cancel = false; }
void Form1::TreeView2_BeforeLabelEdit(bool& Cancel) { Cancel = false; }
void Form1::TreeView1_AfterLabelEdit(bool& Cancel, QString& NewString) { treeAfterLabelEdit(1, Cancel, NewString); }
void Form1::TreeView2_AfterLabelEdit(bool& Cancel, QString& NewString) { treeAfterLabelEdit(2, Cancel, NewString); }

void Form1::treeAfterLabelEdit(int tree, bool& Cancel, const QString& NewString)
{
    const NameEdit edit = std::exchange(nameEdit_, NameEdit{});
    const bool creating = NewFolderPending;
    // The folder being named, worked out from its node in the tree edited:
    // the new folder's parent, or the folder renamed.
    const ui::Node edited = tree == 2 ? edit.node2 : edit.node1;
    const ui::Node node = creating ? edited.Parent() : edited;
    // The edit ends unnamed: the new folder's placeholder node goes.
    const auto abandon = [&] {
        Cancel = true;
        if (creating) {
            removeNamePlaceholder(edit);
            // The highlight goes back to the folder that was to receive it,
            // not to whichever neighbour the tree picks.
            if (node)
                ui::Node(node).setSelected(true);
        }
        NewFolderPending = false;
        RenameFailed = false;
    };
    if (!node) {
        // The node went while the user typed: nothing to name.
        abandon();
        return;
    }
    state.CurrentNode = node;
    state.CurrentFolderPrefix = NodeFolderPath(node.FullPath());
    state.CurrentFolderPath = state.CurrentFolderPrefix.chopped(1);

    CommitFolderName(NewString);

    if (RenameFailed) {
        abandon();
        return;
    }

    if (creating) {
        ui::Node(edit.node1).setText(NewString);
        ui::Node(edit.node2).setText(NewString);
    } else {
        TwinTrees(TreeView1.Nodes, TreeView2.Nodes).setText(node.Index(), NewString);
        state.CurrentNode = node.Parent();
    }
    state.CurrentNode.setSelected(true);
    {
        // The new folder's node keeps its place at the end of its parent's children.
        const QScopedValueRollback keepOrder(keepChildOrder_, creating);
        DrawListView1();
    }
    // The path texts follow the node now selected and listed.
    if (state.CurrentNode) {
        state.CurrentFolderPrefix = NodeFolderPath(state.CurrentNode.FullPath());
        state.CurrentFolderPath = state.CurrentFolderPrefix.chopped(1);
    }
    NewFolderPending = false;
    RenameFailed = false;
}

// ---- end of a list edit ----

void Form1::ListView1_BeforeLabelEdit(bool& Cancel) { Cancel = false; }

void Form1::ListView1_AfterLabelEdit(bool& Cancel, QString& NewString)
{
    // The list never keeps the typed text: it shows names by being drawn again.
    Cancel = true;
    const NameEdit edit = std::exchange(nameEdit_, NameEdit{});
    const ui::ListItem row = edit.row;
    if (!row) {
        // The list was drawn again while the user typed.
        if (NewFolderPending)
            removeNamePlaceholder(edit);
        NewFolderPending = false;
        RenameFailed = false;
        return;
    }
    if (!row.Key().isEmpty()) {
        listFolderRowEdited(edit, Cancel, NewString);
        return;
    }

    // A file row. Esc leaves the name as it was.
    if (NewString.isNull())
        return;
    if (state.CurrentNode.Index() != ListedNode.Index())
        SyncCurrentFolder();
    const QString prefix = listedFolderPrefix();
    if (prefix.isEmpty()) {
        tellFileRenameFailed();
        return;
    }
    const QString oldName = row.Text();
    const QString newName = NewString;
    switch (names::changeOnLane(
        prefix, [prefix, oldName, newName] { return names::renameInFolder(prefix, oldName, newName); },
        changeWaitRules())) {
    case names::DiskChange::Done: DrawListView1(); return;
    case names::DiskChange::Failed: tellFileRenameFailed(); return;
    case names::DiskChange::NotReady: ui::MsgBox(DriveNotReadyText(prefix)); return;
    case names::DiskChange::Interrupted: return;
    }
}

void Form1::tellFileRenameFailed()
{
    ui::MsgBox(QStringLiteral("既に同じ名前のファイルがあります．") + u'\r'
                   + QStringLiteral("***  名前の変更は出来ません．***"),
               ui::vbOKOnly | ui::vbCritical, QStringLiteral("名前の変更エラー"));
}

void Form1::listFolderRowEdited(const NameEdit& edit, bool& Cancel, const QString& NewString)
{
    Cancel = true;
    const ui::ListItem row = edit.row;
    const int index = row.Key().mid(1).toInt();
    const ui::Node node = index >= 1 && index <= TreeView1.Nodes.Count() ? TreeView1.Nodes(index) : ui::Node();
    const bool creating = NewFolderPending;

    auto undoPlaceholder = [&] {
        if (creating) {
            removeNamePlaceholder(edit);
            ListView1.ListItems.Remove(row);
        }
    };

    if (!node || row.Text() != node.Text() || !node.Parent()) {
        ui::MsgBox(QStringLiteral("情報エラーです！　最新の情報を取って下さい"), ui::vbOKOnly | ui::vbCritical);
        undoPlaceholder();
        NewFolderPending = false;
        RenameFailed = false;
        return;
    }

    // The folder's place comes from its node, whatever other operations
    // left in the path texts.
    state.CurrentNode = node;
    state.CurrentFolderPrefix = NodeFolderPath(node.Parent().FullPath());
    state.CurrentFolderPath = state.CurrentFolderPrefix + row.Text();

    CommitFolderName(NewString);

    if (RenameFailed) {
        undoPlaceholder();
        NewFolderPending = false;
        RenameFailed = false;
        SyncCurrentFolder();
        return;
    }

    TwinTrees(TreeView1.Nodes, TreeView2.Nodes).setText(node.Index(), NewString);
    state.CurrentNode = ListedNode;
    DrawListView1();
    NewFolderPending = false;
    RenameFailed = false;
    SyncCurrentFolder();
    ListView1.setDropHighlight(ui::ListItem());
}

// ---- copy under a new name ----

void Form1::mnuNowNameCopy_Click()
{
    if (state.CurrentNode.Index() != ListedNode.Index())
        SyncCurrentFolder();
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row || !row.Key().isEmpty())
        return;
    const QString name = row.Text();
    const QString answer = ui::InputBox(QStringLiteral("ファイル名を入力して下さい") + u'\r'
                                            + QStringLiteral("既に同じ名前のファイルが存在する場合, 名前の変更複写")
                                            + u'\r' + QStringLiteral("は出来ませんので注意して下さい！！"),
                                        QStringLiteral("ファイルの複写"), name);
    if (answer.isEmpty())
        return;
    const QString prefix = listedFolderPrefix();
    if (!prefix.isEmpty() && OperationGuard::busy(state))
        return;
    // The copy may be long, and its drive may stop answering: it runs on a
    // thread of its own while the window paints, refusing other commands.
    std::optional<bool> copied = false;
    if (!prefix.isEmpty()) {
        const OperationGuard running(state);
        copied = fileops::toEndOffWindowThread<bool>(
            [prefix, name, answer] { return names::copyUnderNewName(prefix, name, answer); });
    }
    if (!copied)
        return;  // the program is ending
    if (*copied) {
        DrawListView1();
        return;
    }
    ui::MsgBox(name + QStringLiteral(" -> ") + answer + u'\r' + QStringLiteral("複写に失敗しました．") + u'\r'
                   + QStringLiteral("既に同じ名前のファイルが存在します"),
               ui::vbOKOnly);
}
