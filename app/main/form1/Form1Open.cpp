// The file list under the mouse and the keyboard: a double click opens a
// folder row's folder or the file by the end of its name; the right button
// opens a pop-up menu; a held button past the drag threshold drags the
// selection. Row clicks and drops belong to the drag model and the file
// operations, the keys to Form1Keys.cpp.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/main/logic/DocumentOpener.h"
#include "app/main/logic/OpenDispatch.h"
#include "app/shared/logic/NodeFolderPath.h"

#include "app/launcher/windows/RancherForm.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ExternalDrag.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <exception>

void Form1::wireOpenAndNavigation()
{
    // File list.
    ListView1.DblClick.connect([this] { ListView1_DblClick(); });
    ListView1.ItemClick.connect([this](ui::ListItem item) { ListView1_ItemClick(item); });
    ListView1.MouseDown.connect([this](int b, int s, int x, int y) { ListView1_MouseDown(b, s, x, y); });
    ListView1.MouseMove.connect([this](int b, int s, int x, int y) { ListView1_MouseMove(b, s, x, y); });
    ListView1.MouseUp.connect([this](int b, int s, int x, int y) { ListView1_MouseUp(b, s, x, y); });
    mnuApplication.Click.connect([this] { mnuApplication_Click(); });

    // Path box, warp paths, folder up, path label.
    Combo1.Click.connect([this] { Combo1_Click(); });
    mnuOkiniIris.Click.connect([this](int i) { mnuOkiniIris_Click(i); });
    mnuOkiniIris2.Click.connect([this](int i) { mnuokiniiris2_Click(i); });
    PathKeep.Click.connect([this] { PathKeep_Click(); });
    PathDel.Click.connect([this] { PathDel_Click(); });
    // The folder-up image hides while pressed, as the tool-bar buttons do.
    wireMouse(DirUp, {&Form1::DirUp_MouseDown, &Form1::DirUp_MouseMove, &Form1::DirUp_MouseUp});
    CurrentPath.Click.connect([this] { CurrentPath_Click(); });

    // Recent files.
    mnuUsedFiles.Click.connect([this] { mnuUsedFiles_Click(); });
    mnuUsedFiles2.Click.connect([this] { mnuUsedFiles2_Click(); });
    mnuUsedFilesList.Click.connect([this](int i) { mnuUsedFilesList_Click(i); });
    mnuUsedFilesList2.Click.connect([this](int i) { mnuUsedFilesList2_Click(i); });
}

// ---- double click ----

void Form1::ListView1_DblClick()
{
    try {
        // The events queued behind the double click (the release of its
        // second click, a repaint) are handled now, while the list still
        // shows the row the user clicked: once a folder row is opened they
        // would reach the rows of the new folder instead. One yield handles
        // everything queued.
        ui::DoEvents();
        const ui::Node remembered = state.CurrentNode;
        // A double click beside the rows leaves the focused row unselected:
        // nothing is opened then.
        const ui::ListItem row = ListView1.SelectedItem();
        if (!row || !row.Selected())
            return;
        if (!row.Key().isEmpty())
            openFolderRow(row, remembered);
        else
            openFileRow(row);
    } catch (const std::exception&) {
        // A program or help file that cannot be started ends the double click quietly.
        core::logPassedOver(mainLog(), "ListView1_DblClick");
    }
}

void Form1::openFolderRow(const ui::ListItem& row, const ui::Node& remembered)
{
    const int index = row.Key().mid(1).toInt();
    ui::TreeView* tree = LastUsedTree == 1 ? &TreeView1 : LastUsedTree == 2 ? &TreeView2 : nullptr;
    if (tree)
        state.CurrentNode = tree->Nodes(index);
    ui::Node node = state.CurrentNode;
    if (!node || row.Text() != node.Text()) {
        ui::MsgBox(QStringLiteral("ファイルリスト情報エラーです！　最新の情報を取ってください"), ui::vbCritical);
        state.CurrentNode = remembered;
        return;
    }
    node.setExpanded(true);
    if (tree)
        tree->setSelectedItem(node);
    // The expansion may have re-read the folder's parent, and with it the node.
    if (!node)
        return;
    state.CurrentFolderPath = NodeFolderPath(node.FullPath()).chopped(1);
    state.CurrentFolderPrefix = state.CurrentFolderPath + u'\\';
    DrawListView1();
}

void Form1::openFileRow(const ui::ListItem& row)
{
    if (state.CurrentNode.Index() != ListedNode.Index())
        SyncCurrentFolder();
    const OpenAction action = DecideOpen(state.CurrentFolderPrefix, row.Text());
    switch (action.kind) {
    case OpenAction::RunProgram: RunProgram(action); break;
    case OpenAction::ShowHelp: helpViewer.showFile(action.path); break;
    case OpenAction::ProtectedFile:
        // The encryption tool decides by the file's contents and name.
        Ango_DragDrop(&ListView1, 0, 0);
        break;
    case OpenAction::Shortcut: OpenRecentLink(-1); break;
    case OpenAction::Document:
        state.Drag.armList();
        OpenWithAssociatedApp();
        break;
    }
}

// ---- opening with a program ----

void Form1::OpenWithAssociatedApp()
{
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row)
        return;
    if (DocumentOpener::openWithAssociatedApp(state.CurrentFolderPrefix + row.Text()) == DocumentOpener::NoProgram)
        mnuApplication_Click();
}

void Form1::mnuApplication_Click()
{
    try {
        const ui::ListItem row = ListView1.SelectedItem();
        if (!row)
            return;
        DocumentOpener::openWithChosenProgram(state.CurrentFolderPrefix + row.Text());
    } catch (const std::exception&) {
        // Never a message: a program that cannot be started ends here.
        core::logPassedOver(mainLog(), "mnuApplication_Click");
    }
}

// ---- mouse ----

void Form1::ListView1_MouseDown(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift;
    DragStockClear2();
    state.Drag.press(DragSource::FileList, X, Y);
    const QPoint pointer = ui::Cursor::position();
    ListMouseDownPt = {pointer.x() / ui::TwipsPerPixel, pointer.y() / ui::TwipsPerPixel};
}

void Form1::ListView1_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Shift;
    try {
        MytxtToolTip.setVisible(false);
        const bool moved = state.Drag.movedPastThreshold(X, Y);
        if (state.Drag.FileListActive() && moved
            && (Button == ui::vbLeftButton || Button == (ui::vbLeftButton | ui::vbRightButton))) {
            state.Drag.start(recordFileListDrag());
            beginOwnDrag(ListView1);
        }
        if (state.Drag.FileListActive() && moved && (Button == ui::vbRightButton || Button == ui::vbMiddleButton)) {
            QStringList data;
            int allowedEffects = 0;
            ListView1_OLEStartDrag(data, allowedEffects);
            // Returns once the other program has taken or refused the files.
            ui::DragFilesOut(ListView1, data);
        }
        keepChosenNodeHighlighted();
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "ListView1_MouseMove");
        ListView1.Drag(ui::vbCancelDrag);
        DragStockClear();
        DrawListView1();
        ListView1_MouseUp(0, 0, X, Y);
    }
}

void Form1::ListView1_OLEStartDrag(QStringList& Data, int& AllowedEffects)
{
    AllowedEffects = 1;  // copy only
    Data.clear();
    // Folder rows are not handed over.
    for (int i = 1; i <= ListView1.ListItems.Count(); ++i) {
        const ui::ListItem row = ListView1.ListItems(i);
        if (row.Selected() && row.Key().isEmpty())
            Data.append(state.CurrentFolderPrefix + row.Text());
    }
}

void Form1::ListView1_MouseUp(int Button, int Shift, int X, int Y)
{
    (void)Shift, (void)X, (void)Y;
    if (Button != ui::vbRightButton)
        return;
    const ui::ListItem row = ListView1.SelectedItem();
    if (!row) {
        DragStockClear2();
        return;
    }
    if (!row.Selected() || !state.Drag.FileListActive())
        return;
    try {
        PopupOrigin = 3;
        if (!row.Key().isEmpty()) {
            // The folder menu as the list shows it: no refresh, no format.
            mnuNewInfo.setEnabled(false);
            mnuDumy5.setVisible(false);
            mnuFormat.setVisible(false);
            PopupMenu(mnupopup2);
        } else {
            PopupMenu(mnuPopUpMenuListView);
        }
        // The chosen command has run, with the list still the active side.
        state.Drag.putDown(DragSource::FileList);
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), "ListView1_MouseUp");
        DragStockClear2();
    }
}
