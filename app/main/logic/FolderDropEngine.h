#pragma once
// The folder drop engine: one dragged folder moved or copied onto a folder
// node, with the twin trees' node stores kept in step with the disk. Nodes
// that a merge makes redundant are parked under node 1, so that no other
// node's index changes while the drop runs, and purged when it ends.
//
// It asks through the operation's questions and the dialog service. What
// only the window can do (read a folder into the trees as its expand
// handler does, list a folder, close the overwrite question) it asks of
// the window's hooks; the list after the drop is the window's, driven by
// what the engine returns.
#include "app/main/logic/DropRequest.h"
#include "app/main/logic/SubFolderNames.h"

#include "platform/ui/Node.h"
#include "platform/ui/NodeStore.h"

#include <QString>

#include <functional>
#include <optional>

struct AppState;
namespace fileops {
class OperationContext;
struct FolderMoveResult;
}  // namespace fileops

class FolderDropEngine {
public:
    // What the engine needs of the window that shows the trees.
    struct Window {
        // The tree's (1 or 2) expand handler on node: its sub-folders read.
        std::function<void(int tree, const ui::Node& node)> expand;
        // Lists the folder of the state's current node.
        std::function<void()> drawList;
        // Reads the listed folder's drive again (otherwise: the node read
        // when nothing is listed).
        std::function<void(const ui::Node& otherwise)> rereadListedDrive;
        // Closes the overwrite question's window after a copy.
        std::function<void()> closeOverwriteQuestion;
    };

    // added1/added2 take every node the engine adds (the window's Nodd,
    // Nodd2); listed is the node the file list shows (the window's ListedNode).
    FolderDropEngine(ui::NodeStore& tree1, ui::NodeStore& tree2, ui::Node& added1, ui::Node& added2,
                     const ui::Node& listed, AppState& state, Window window);

    // What one folder's drop did.
    struct Outcome {
        DropResult result;
        // The folder was moved or copied (or tried): the list after a drag
        // from a tree is to be brought up to date.
        bool ran = false;
        // The dragged folder's parent when the drop began.
        ui::Node sourceParent;
    };
    // One dragged folder dropped on a folder node: the request names the
    // folder (its node in the receiving tree, path and name; it is the
    // state's folder in hand meanwhile), the drop node, the receiving tree
    // and whether it moves. mergeAll holds the merge question's "all"
    // answer for the drop's later folders (the run's overwriteAllFolders).
    Outcome drop(fileops::OperationContext& ctx, bool& mergeAll, const DropRequest& request);
    // Removes the nodes parked under node 1 from both trees.
    static void purgeParkedNodes(ui::NodeStore& tree1, ui::NodeStore& tree2);

private:
    // The same-named folder merged into; no value when not merging.
    using MergeTarget = std::optional<ui::Node>;
    enum class SameNamedFolder { None, MergeInto, Abandon };

    ui::Node node1(int index) const { return tree1_(index); }
    ui::Node node2(int index) const { return tree2_(index); }
    void parkTwinNode(int index);
    void reparentTwinNode(int index, int parentIndex);
    // A node for a folder that now exists under the node at parentIndex.
    void addDroppedFolderNode(const DropRequest& request, int parentIndex, const QString& name, bool withPlaceholder);
    // The node's sub-folders read again from the disk (after a partial
    // change), on its drive's lane while the operation waits.
    void rereadFolderNode(fileops::OperationContext& ctx, ui::Node node);
    // The node's children made those of the reading; none (no expand mark)
    // for a drive that did not answer, as a click shows such a folder.
    void replaceChildren(ui::Node node, const std::optional<SubFolderReading>& reading);
    void showStoppedCopy(fileops::OperationContext& ctx, const DropRequest& request, const MergeTarget& merge,
                         const QString& targetFolder);
    void loadMergeSourceChildren(const DropRequest& request, const ui::Node& source);
    // MergeInto sets merge to the same-named folder.
    SameNamedFolder sameNamedFolderIn(fileops::OperationContext& ctx, bool& mergeAll, const DropRequest& request,
                                      MergeTarget& merge);
    // Merges the sub-tree of the request's folder into target, its
    // same-named folder, in both trees; reselect follows the listed folder
    // to its counterpart.
    void mergeFolderNodes(const DropRequest& request, const ui::Node& target, ui::Node& reselect);
    void moveDroppedFolder(fileops::OperationContext& ctx, const DropRequest& request, const QString& targetPrefix,
                           const MergeTarget& merge, DropResult& result);
    void showMovedFolder(fileops::OperationContext& ctx, const DropRequest& request,
                         const fileops::FolderMoveResult& moved, int sourceIndex, const MergeTarget& merge,
                         DropResult& result);
    void copyDroppedFolder(fileops::OperationContext& ctx, const DropRequest& request, const QString& targetPrefix,
                           const MergeTarget& merge, DropResult& result);

    ui::NodeStore& tree1_;
    ui::NodeStore& tree2_;
    ui::Node& added1_;
    ui::Node& added2_;
    const ui::Node& listed_;
    AppState& state_;
    Window window_;
};
