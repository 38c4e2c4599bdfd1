#pragma once
// What the other windows (tools, the trash window, the backup window) read
// and drive of the main window. The main window implements it; tests of
// those windows implement it with a small form of their own, so that they
// build and run without the main window.
#include "app/state/DragRecord.h"

#include "platform/ui/Node.h"
#include "platform/ui/Picture.h"

#include <QRect>
#include <QString>
#include <QStringList>

namespace ui {
class ListView;
class TreeView;
}  // namespace ui

// The hidden images whose drag icons the drag sources take.
enum class DragIconKind {
    Copy,    // PutDrag
    Move,    // PutDrag2
    NoDrop,  // Image1
};

// The tool-bar overlays that cover a tool's button while the tool runs.
enum class ToolOverlay {
    Scramble,    // Image16, over Ango
    Split,       // Image19, over objFileSeparate
    Search,      // Image22, over Prece
    Backup,      // Image24, over BackUp
    Trash,       // Image18, over TrashBox
    SystemInfo,  // Image20, over SysInfo
    Launcher,    // Image23, over MyRancher
    Customize,   // Image17, over Castamize
};

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // Controls others read: the file list and the two trees (1 TreeView1, 2 TreeView2).
    virtual ui::ListView& fileList() = 0;
    virtual ui::TreeView& folderTree(int tree) = 0;
    // The drive list's entries ("c: [HOME]"), in drive order.
    virtual QStringList driveListEntries() const = 0;
    virtual ui::Picture dragIcon(DragIconKind kind) const = 0;
    virtual void setToolOverlay(ToolOverlay overlay, bool visible) = 0;

    // The main window's public operations.
    virtual void DrawListView1() = 0;
    virtual void DragStockClear() = 0;
    virtual void DragStockClear2() = 0;
    virtual void SoundPlay(const QString& WavName) = 0;
    virtual void SyncCurrentFolder() = 0;
    virtual void mnuNewInfo_Click() = 0;
    // Reads a node's sub-folders again from the disk without making it
    // current: the file list stays on its folder, shown afresh when it is
    // that node's or one below it, or, when that folder is gone, on the
    // nearest folder above it that stands.
    virtual void rereadNodeInPlace(ui::Node node) = 0;
    // What a drag from the file list would carry now: its selected rows.
    virtual DragRecord recordFileListDrag() const = 0;
    // Shows a help file (a program path) in the program's help viewer.
    virtual void openHelpFile(const QString& path) = 0;
    // The drag stock shows its empty picture again (a parked drag is gone).
    virtual void showEmptyDragStock() = 0;
    // The main window's frame and its tool bar on the desktop, in pixels
    // (empty while unknown): where other windows open clear of the tool bar.
    virtual QRect frameOnScreen() const { return {}; }
    virtual QRect toolBarOnScreen() const { return {}; }
};
