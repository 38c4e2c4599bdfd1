#pragma once
// A small form that plays the main window for the tests of other windows
// (tools, the trash and backup windows): the file list, both trees, the
// drive list's entries, and a record of what the window under test asked
// of it.
#include "app/shared/windows/MainWindowPort.h"

#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"

#include <QStringList>
#include <functional>
#include <map>

namespace testkit {

class MainWindowStandIn : public ui::Form, public MainWindowPort {
public:
    MainWindowStandIn() : ui::Form(QStringLiteral("Form1")) {}

    ui::ListView ListView1{this, "ListView1"};
    ui::TreeView TreeView1{this, "TreeView1"};
    ui::TreeView TreeView2{this, "TreeView2"};

    // What the stand-in answers.
    QStringList drives;
    DragRecord fileListDrag;
    QRect frame, toolBar;   // on the desktop, in pixels

    // What the window under test did.
    std::map<ToolOverlay, bool> overlays;
    QStringList helpShown;
    QStringList sounds;
    int listRedraws = 0;
    int stockClears = 0;
    int stockClears2 = 0;
    int emptyStockShown = 0;
    // Runs at each re-read the window asks for (mnuNewInfo_Click), so that a
    // test can note which node was current then.
    std::function<void()> onNewInfo;
    QStringList rereadInPlace;   // the nodes' full paths

    bool overlayShown(ToolOverlay overlay) const
    {
        const auto it = overlays.find(overlay);
        return it != overlays.end() && it->second;
    }

    ui::ListView& fileList() override { return ListView1; }
    ui::TreeView& folderTree(int tree) override { return tree == 2 ? TreeView2 : TreeView1; }
    QStringList driveListEntries() const override { return drives; }
    ui::Picture dragIcon(DragIconKind kind) const override;
    void setToolOverlay(ToolOverlay overlay, bool visible) override { overlays[overlay] = visible; }
    void DrawListView1() override { ++listRedraws; }
    void DragStockClear() override { ++stockClears; }
    void DragStockClear2() override { ++stockClears2; }
    void SoundPlay(const QString& WavName) override { sounds.append(WavName); }
    void SyncCurrentFolder() override {}
    void mnuNewInfo_Click() override
    {
        if (onNewInfo)
            onNewInfo();
    }
    void rereadNodeInPlace(ui::Node node) override { rereadInPlace.append(node.FullPath()); }
    DragRecord recordFileListDrag() const override { return fileListDrag; }
    void openHelpFile(const QString& path) override { helpShown.append(path); }
    void showEmptyDragStock() override { ++emptyStockShown; }
    QRect frameOnScreen() const override { return frame; }
    QRect toolBarOnScreen() const override { return toolBar; }
};

}  // namespace testkit
