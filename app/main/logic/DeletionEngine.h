#pragma once
// The deletion engine: the Delete key of the file list and of the folder
// trees, and the complete delete, on the twin trees' node stores and the
// list's rows. With the trash on, items go into their drive's trash folder
// (one rename, never a copy, never a replacement); with it off, or for a
// complete delete, files are deleted at once and folders through
// DeleteFolderTree, which asks first.
//
// It asks through the dialog service and the operation's questions. What
// only the window can do (run an operation with its progress window and
// questions, play a cue, list or re-read a folder, show the trash state on
// its icon, give a tree the focus) it asks of the window's hooks.
#include "platform/ui/DriveWait.h"
#include "platform/ui/ListItem.h"
#include "platform/ui/Node.h"

#include <QChar>
#include <QList>
#include <QString>

#include <functional>

struct AppState;
namespace ui {
class ListItemStore;
class NodeStore;
}  // namespace ui
namespace fileops {
class OperationContext;
}  // namespace fileops

class DeletionEngine {
public:
    // What the engine needs of the window that shows the trees and the list.
    struct Window {
        // Runs step as one long operation of the window: the operation's
        // questions and its progress window.
        std::function<void(const std::function<void(fileops::OperationContext&)>& step)> operation;
        // Plays a sound cue (a program path).
        std::function<void(const QString& wav)> playSound;
        // Makes the listed folder the state's folder in hand.
        std::function<void()> syncCurrentFolder;
        // Lists the folder of the state's current node.
        std::function<void()> drawList;
        // Reads node again as the refresh command does; no node: the
        // state's current node.
        std::function<void(const ui::Node& node)> refresh;
        // Reads the listed folder's drive again (otherwise: the node whose
        // drive is read when nothing is listed).
        std::function<void(const ui::Node& otherwise)> rereadListedDrive;
        // How a wait for a drive ends (the window's input, or not).
        std::function<ui::DriveWaitRules()> driveWaitRules;
        // Shows the trash on or off on its icon.
        std::function<void(bool on)> showTrash;
        // Gives the focus back to the tree last used.
        std::function<void()> focusLastTree;
    };

    // rows: the file list's rows; tree1 the tree whose nodes the folder rows
    // name by key ("d<index>"). added1/added2 take every node the engine
    // adds (the window's Nodd, Nodd2); listed is the node the file list
    // shows (the window's ListedNode).
    DeletionEngine(ui::NodeStore& tree1, ui::NodeStore& tree2, ui::ListItemStore& rows, ui::Node& added1,
                   ui::Node& added2, const ui::Node& listed, AppState& state, Window window);

    // The file list's Delete key: the selected rows of the state's current
    // folder, once the user agrees; a row goes from the list with its item.
    void deleteListSelection();
    // The trees' Delete key: the folder of the state's current node, its
    // nodes taken from both trees.
    void deleteCurrentFolder();
    // The complete delete: with the trash on, asked first, then deletion runs
    // with the trash off, and the trash is on again on every way out.
    void deleteCompletely(const std::function<void()>& deletion);

private:
    struct SelectedRow;
    struct ListDeletion;

    // The list's steps; a row's step is false when the deletion ends there.
    ListDeletion deleteSelectedRows();
    QList<SelectedRow> selectedRows() const;
    bool deleteListedFile(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                          ListDeletion& done);
    bool deleteListedFilesForGood(fileops::OperationContext& ctx, const QList<SelectedRow>& files,
                                  const QString& prefix);
    bool deleteListedFolder(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                            ListDeletion& done);
    bool deleteListedFolderForGood(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                                   ListDeletion& done);
    bool moveRowIntoTrash(fileops::OperationContext& ctx, const SelectedRow& item, const QString& path,
                          const QString& clashes, ListDeletion& done);
    void showListAfterDeletion(const ListDeletion& done);

    // The trees' steps.
    bool deleteTreeFolder(const ui::Node& node, const QString& folder);
    void showAfterTreeDeletion(ui::Node show, bool redraw);
    // The node of the drive's trash folder shows what went in.
    void showTrashFolderNode(QChar driveLetter);

    ui::NodeStore& tree1_;
    ui::NodeStore& tree2_;
    ui::ListItemStore& rows_;
    ui::Node& added1_;
    ui::Node& added2_;
    const ui::Node& listed_;
    AppState& state_;
    Window window_;
};
