// The folder trees: drive nodes, lazy expansion, refresh, collapse, focus
// and the current folder. Both trees hold the same nodes at the same
// indexes (TwinTrees); a handler given a node of either tree reaches the
// other tree's node by index.
#include "app/main/form1/Form1.h"

#include "app/main/logic/DriveList.h"
#include "app/main/logic/DriveNode.h"
#include "app/main/logic/FolderDrop.h"
#include "app/main/logic/FolderNodeReader.h"
#include "app/shared/logic/NodeFolderPath.h"
#include "app/shared/logic/TwinTrees.h"

#include "platform/core/DriveLanes.h"
#include "platform/core/DriveMap.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace {

// A node's children in display order: one still "...", or two neighbours
// with the same text, mean the tree no longer matches the folder.
bool childrenConsistent(const ui::Node& node)
{
    for (ui::Node child = node.Child(); child; child = child.Next()) {
        if (child.Text() == ExpandPlaceholderText)
            return false;
        const ui::Node next = child.Next();
        if (next && next.Text() == child.Text())
            return false;
    }
    return true;
}

// Answers an outcome of a read of folder nodes as the window does: a folder
// that cannot be read empties the file list (and the status frame then
// describes that empty folder), a sub-folder that cannot be probed gets
// the error message. True when the read went through and the caller goes on.
bool nodeReadingWentThrough(Form1& form, const ui::Node& folder, const FolderNodeReader& reader,
                            FolderNodeReader::Outcome outcome)
{
    if (outcome == FolderNodeReader::Outcome::CannotStart) {
        form.ListView1.ListItems.Clear();
        form.describeEmptyListing(folder);
        form.DragStockClear2();
        return false;
    }
    if (outcome == FolderNodeReader::Outcome::ProbeFailed) {
        form.showFolderInfoError(reader.failedFolder());
        return false;
    }
    return true;
}

}  // namespace

ui::TreeView& Form1::treeView(int tree) { return tree == 2 ? TreeView2 : TreeView1; }

bool Form1::treeInHand(int tree) const { return state.Drag.side() == treeSide(tree); }

// ---- start-up nodes ----

void Form1::AddTwinNode(int relativeIndex, int relationship, const QString& key, const QString& text, int image,
                        int activeTree)
{
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, activeTree);
    twins.recordAddsIn(Nodd, Nodd2);
    twins.add(relativeIndex > 0 ? ui::NodeRef(relativeIndex) : ui::NodeRef(), relationship, key, text, image);
}

void Form1::BuildDriveNodes()
{
    AddTwinNode(0, ui::tvwLast, RootNodeKey, RootNodeText, RootNodeImage);
    ListedNode = TreeView1.Nodes(1);
    Tree2BottomMark = TreeView2.Nodes(1);
    Tree1BottomMark = TreeView1.Nodes(1);
    const int drives = Drive1.ListCount();
    LastDriveIndex = drives + 1;

    for (int i = 1; i <= drives; ++i) {
        const QString entry = Drive1.List(i - 1);
        const int type = core::driveMap().driveType(entry.isEmpty() ? QChar() : entry.at(0));
        AddTwinNode(0, ui::tvwLast, DriveNodeKey(i + 1), DriveNodeText(entry, type), DriveNodeImage(type));
    }
}

void Form1::AddDrivePlaceholders()
{
    // Every drive's root is looked at on its own lane, all at once; the
    // start-up waits a moment for them all, so that healthy drives have
    // their marks when the window shows, but never for a drive that is slow
    // or does not answer: its mark comes when its answer does.
    std::vector<StartUpProbe> probes;
    for (int k = LastDriveIndex - 1; k >= 1; --k) {
        const ui::Node node = TreeView1.Nodes(k + 1);
        const QString head = node.Text().left(2);
        if (head.size() != 2 || head.at(1) != u':')
            continue;
        const QChar letter = head.at(0);
        probes.push_back({node, core::askDrive<bool>(
                                    letter, std::function<bool()>([letter] { return DriveRootHasEntries(letter); }))});
    }
    std::vector<std::shared_ptr<core::DriveAnswer<bool>>> answers;
    for (const StartUpProbe& probe : probes)
        answers.push_back(probe.answer);
    waitForAll(answers, startUpProbeWait);
    for (StartUpProbe& probe : probes) {
        if (probe.answer->ended())
            markDriveWithEntries(probe);
        else
            lateStartUpProbes_.push_back(std::move(probe));
    }
    if (!lateStartUpProbes_.empty())
        lookAtLateStartUpProbesSoon();
}

void Form1::markDriveWithEntries(const StartUpProbe& probe)
{
    const ui::Node node = probe.node;
    if (node && node.Children() == 0 && probe.answer->value().value_or(false))
        AddTwinNode(node.Index(), ui::tvwChild, QString(), ExpandPlaceholderText, ExpandPlaceholderImage);
}

void Form1::lookAtLateStartUpProbesSoon()
{
    if (std::exchange(lateProbeLookArmed_, true))
        return;
    QTimer::singleShot(LateProbeLook, TreeView1.widget(), [this] { lookAtLateStartUpProbes(); });
}

void Form1::lookAtLateStartUpProbes()
{
    lateProbeLookArmed_ = false;
    // A long operation counts on the node numbers it has seen: the marks wait for its end.
    if (!OperationGuard::busy(state)) {
        auto answered = std::stable_partition(lateStartUpProbes_.begin(), lateStartUpProbes_.end(),
                                              [](const StartUpProbe& probe) { return !probe.answer->ended(); });
        for (auto probe = answered; probe != lateStartUpProbes_.end(); ++probe)
            markDriveWithEntries(*probe);
        lateStartUpProbes_.erase(answered, lateStartUpProbes_.end());
    }
    if (!lateStartUpProbes_.empty())
        lookAtLateStartUpProbesSoon();
}

bool Form1::startUpProbesPending() const { return !lateStartUpProbes_.empty(); }

void Form1::waitForStartUpProbe(const ui::Node& node)
{
    const auto late = std::find_if(lateStartUpProbes_.begin(), lateStartUpProbes_.end(),
                                   [&node](const StartUpProbe& probe) { return probe.node == node; });
    if (late == lateStartUpProbes_.end())
        return;
    const StartUpProbe probe = *late;
    lateStartUpProbes_.erase(late);
    if (ui::waitForDrive(*probe.answer, driveWaitRules()) == ui::DriveWaitEnd::Answered)
        markDriveWithEntries(probe);
    else {
        lateStartUpProbes_.push_back(probe);
        lookAtLateStartUpProbesSoon();
    }
}

// ---- reading folder nodes on their drive's lane ----

ui::DriveWaitRules Form1::driveWaitRules() const
{
    // Outside a long operation the user's next click ends a wait; during
    // one, input is refused anyway and the wait lasts until the drive
    // answers or counts as not ready.
    ui::DriveWaitRules rules;
    rules.inputEnds = !OperationGuard::busy(state);
    return rules;
}

ui::DriveWaitRules Form1::changeWaitRules() const
{
    return OperationGuard::busy(state) ? driveWaitRules() : ui::changeWaitRules();
}

SubFolderAnswer Form1::readSubFoldersOnLane(const QString& folderPrefix)
{
    return ReadSubFoldersOnLane(folderPrefix, driveWaitRules());
}

void Form1::showFolderNodeNotReady(const ui::Node& folder)
{
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
    twins.removeChildren(folder);
    ListView1.ListItems.Clear();
    describeEmptyListing(folder, DriveReadiness::NotReady);
    DragStockClear2();
}

// ---- expansion ----

void Form1::TreeView1_Expand(ui::Node node) { expandFolderNode(node, 1); }
void Form1::TreeView2_Expand(ui::Node node) { expandFolderNode(node, 2); }

ui::DriveWaitEnd Form1::expandFolderNode(ui::Node node, int tree)
{
    if (!node)
        return ui::DriveWaitEnd::Answered;
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, tree);
    twins.recordAddsIn(Nodd, Nodd2);
    // The handler's own tree, whichever tree the caller's node came from.
    const ui::Node own = twins.active(node.Index());
    if (!own)
        return ui::DriveWaitEnd::Answered;

    LastNodeHead = own.Text().left(2);
    RefreshNode = node;
    RefreshRequest = true;

    if (own.Child().Text() == ExpandPlaceholderText) {
        const SubFolderAnswer read = readSubFoldersOnLane(NodeFolderPath(own.FullPath()));
        // The window's events ran meanwhile: the node may have gone, or
        // have been read by another handler.
        if (!own || read.end == ui::DriveWaitEnd::Interrupted)
            return read.end;
        if (read.end == ui::DriveWaitEnd::NotReady) {
            showFolderNodeNotReady(own);
            return read.end;
        }
        if (own.Child().Text() == ExpandPlaceholderText) {
            FolderNodeReader reader(twins);
            if (!nodeReadingWentThrough(*this, own, reader, reader.replacePlaceholder(own.Index(), read.reading)))
                return read.end;
        }
    }

    if (!keepChildOrder_)
        twins.sort(own.Index());

    if (!childrenConsistent(own)) {
        // A folder whose sub-folders were all skipped keeps its placeholder;
        // re-reading the parent drops it and adds it afresh. The node given
        // to this handler may be gone afterwards: nothing below touches it.
        if (const ui::Node parent = own.Parent())
            RefreshNode = parent;
        return refreshNode(true);
    }
    return ui::DriveWaitEnd::Answered;
}

// ---- refresh ----

void Form1::mnuNewInfo_Click() { refreshNode(true); }

ui::DriveWaitEnd Form1::refreshNode(bool listAfter)
{
    if (state.CurrentNode)
        state.CurrentNode.setSelected(true);

    const bool requested = RefreshRequest;
    const ui::Node target = requested ? RefreshNode : state.CurrentNode;
    if (!target) {
        // The node to re-read went away meanwhile: the request is spent.
        RefreshRequest = false;
        return ui::DriveWaitEnd::Answered;
    }

    // Read before anything changes: a wait that ends without an answer
    // leaves the node as it was.
    const SubFolderAnswer read = readSubFoldersOnLane(NodeFolderPath(target.FullPath()));
    RefreshRequest = false;
    if (!target || read.end == ui::DriveWaitEnd::Interrupted)
        return read.end;
    if (read.end == ui::DriveWaitEnd::NotReady) {
        showFolderNodeNotReady(target);
        return read.end;
    }

    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
    twins.recordAddsIn(Nodd, Nodd2);
    twins.removeChildren(target);

    // Removing children numbered below the target renumbers it: read its
    // index now.
    const int targetIndex = target.Index();
    FolderNodeReader reader(twins);
    if (!nodeReadingWentThrough(*this, target, reader, reader.readChildren(targetIndex, read.reading)))
        return read.end;

    twins.sort(targetIndex);
    if (listAfter)
        DrawListView1();
    return read.end;
}

void Form1::rereadNodeInPlace(ui::Node node)
{
    if (!node || isParkedNode(node))
        return;
    // Read before anything changes: a wait that the user's input ends
    // leaves the node as it was.
    const SubFolderAnswer read = readSubFoldersOnLane(NodeFolderPath(node.FullPath()));
    if (!node || read.end == ui::DriveWaitEnd::Interrupted)
        return;
    if (read.end == ui::DriveWaitEnd::NotReady) {
        showRereadNotReady(node, isWithinNode(ListedNode, node));
        return;
    }
    // The list shows the node's folder or one below it: its node may go
    // with the old children.
    const bool listedHere = isWithinNode(ListedNode, node);
    const bool listedBelow = listedHere && ListedNode != node;
    const QString listedPrefix = listedHere ? NodeFolderPath(ListedNode.FullPath()) : QString();
    TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
    twins.recordAddsIn(Nodd, Nodd2);
    twins.removeChildren(node);
    const int index = node.Index();
    FolderNodeReader reader(twins);
    ui::Node listed = node;
    reader.readChildren(index, read.reading);
    twins.sort(index);
    // Down the new nodes to the listed folder, as far as it still stands.
    for (ui::Node child = listedBelow ? node.Child() : ui::Node(); child;) {
        const QString prefix = NodeFolderPath(child.FullPath());
        if (!listedPrefix.startsWith(prefix)) {
            child = child.Next();
            continue;
        }
        listed = child;
        if (prefix == listedPrefix)
            break;
        if (child.Child().Text() == ExpandPlaceholderText) {
            const SubFolderAnswer below = readSubFoldersOnLane(prefix);
            if (!child)
                return;
            // The old listed node has gone: the list shows the deepest node
            // reached, and the user's input that ended the wait comes next.
            if (below.end == ui::DriveWaitEnd::Interrupted)
                break;
            if (below.end == ui::DriveWaitEnd::NotReady) {
                showRereadNotReady(child, true);
                return;
            }
            if (child.Child().Text() == ExpandPlaceholderText) {
                reader.replacePlaceholder(child.Index(), below.reading);
                twins.sort(child.Index());
            }
        }
        child = child.Child();
    }
    if (!listedHere)
        return;
    state.CurrentNode = listed;
    listed.setSelected(true);
    DrawListView1();
}

void Form1::showRereadNotReady(ui::Node folder, bool listedWithin)
{
    if (!listedWithin) {
        TwinTrees twins(TreeView1.Nodes, TreeView2.Nodes, 1);
        twins.removeChildren(folder);
        return;
    }
    // The listed folder's node goes with the children: the list shows the
    // folder that did not answer.
    state.CurrentNode = folder;
    ListedNode = folder;
    folder.setSelected(true);
    showFolderNodeNotReady(folder);
}

// ---- collapse, focus, current folder ----

// The twins differ only in their tree, and a node knows its own.
void Form1::TreeView1_Collapse(ui::Node node) { collapseFolderNode(node); }
void Form1::TreeView2_Collapse(ui::Node node) { collapseFolderNode(node); }

void Form1::collapseFolderNode(ui::Node node)
{
    if (!node)
        return;
    LastNodeHead = node.Text().left(2);
    RefreshNode = node;
    RefreshRequest = true;
    if (!node.Selected())
        return;
    if (state.Drag.DragStocked())
        DragStockClear();
    RefreshRequest = true;
    state.CurrentNode = node;
    DrawListView1();
}

void Form1::SyncCurrentFolder()
{
    if (!ListedNode)
        return;
    state.CurrentFolderPrefix = NodeFolderPath(ListedNode.FullPath());
    state.CurrentFolderPath = state.CurrentFolderPrefix.chopped(1);
    state.CurrentNode = ListedNode;
    ListedNode.setSelected(true);
}
