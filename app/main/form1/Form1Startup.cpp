#include "app/main/form1/Form1.h"

#include "app/fshelpbind/FshelpLibrary.h"
#include "platform/core/SystemQueries.h"

#include "app/launcher/RancherForm.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Screen.h"

#include <array>
#include <exception>

namespace {

// From the drive placeholders on, a step that fails is passed over and the
// start-up goes on with the next one, without a message: a drive without
// a medium or a missing support library must not keep the program from
// starting.
template <class Step>
void passOver(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

}  // namespace

void Form1::recordDesignLayout()
{
    LastFormHeight = Height();
    DesignLayout.FormWidth = Width();
    DesignLayout.FormHeight = Height();
    DesignLayout.TreeViewSeparatorLineTop = TreeViewSeparatorLine.Top();
    DesignLayout.TreeViewSeparatorLineWidth = TreeViewSeparatorLine.Width();
    DesignLayout.TreeViewListViewSeparatorLineLeft = TreeViewListViewSeparatorLine.Left();
    DesignLayout.TreeViewListViewSeparatorLineHeight = TreeViewListViewSeparatorLine.Height();
    DesignLayout.TreeViewListViewSeparatorLine2Top = TreeViewListViewSeparatorLine2.Top();
    DesignLayout.TreeViewListViewSeparatorLine2Left = TreeViewListViewSeparatorLine2.Left();
    DesignLayout.TreeView1Top = TreeView1.Top();
    DesignLayout.TreeView1Left = TreeView1.Left();
    DesignLayout.TreeView1Width = TreeView1.Width();
    DesignLayout.TreeView1Height = TreeView1.Height();
    DesignLayout.TreeView2Top = TreeView2.Top();
    DesignLayout.TreeView2Left = TreeView2.Left();
    DesignLayout.TreeView2Width = TreeView2.Width();
    DesignLayout.TreeView2Height = TreeView2.Height();
    DesignLayout.ListView1Top = ListView1.Top();
    DesignLayout.ListView1Left = ListView1.Left();
    DesignLayout.ListView1Width = ListView1.Width();
    DesignLayout.ListView1Height = ListView1.Height();
    DesignLayout.Frame1Top = Frame1.Top();
    DesignLayout.Frame1Left = Frame1.Left();
}

void Form1::Form_Load()
{
    // 1. Start values.
    state.SkipAllAnswered = false;
    state.SoundOn = false;
    state.CancelRequested = false;
    state.RefreshAfterCancel = false;
    state.DragFromTrash = false;
    state.DragFromSearch = false;
    state.ListAttrMask = 39;
    state.ListPattern = QStringLiteral("*.*");
    state.ConfirmOverwrite = true;
    state.FileListActive = false;
    state.TreeView1Active = false;
    state.TreeView2Active = false;
    state.LauncherResident = false;
    state.ShowLogo = 1;
    state.LauncherAtStart = 0;
    state.LauncherFirst = 0;
    state.ScrollSpeed = 4;
    state.TrashEnabled = true;
    state.ReservedSetting = true;
    state.FloppyFastDrag = false;
    OverwriteAllFolders = false;
    ListSortColumn = 1;
    ListViewMode = 3;
    ClockOn = true;
    TreeSeparatorDragging = false;
    ListSeparatorDragging = false;
    CornerSeparatorDragging = false;
    NewFolderPending = false;
    CapacityCheckMode = false;
    LastUsedTree = 1;
    StartedHidden = false;

    // 2. The design layout, before the settings can move anything.
    recordDesignLayout();

    // 3. The tool bar is 38 pixels high on every screen.
    Picture1.setHeight(38 * ui::Screen::TwipsPerPixelY());

    // 4. Design colours, for the customize dialog's colour reset.
    state.DefaultColorMain = int32_t(BackColor());
    state.DefaultColorList = int32_t(ListView1.BackColor());
    state.DefaultColorTreeBar = int32_t(TreeViewSeparatorLine.BackColor());
    state.DefaultColorListBar = int32_t(TreeViewListViewSeparatorLine.BackColor());
    state.DefaultColorToolTip = int32_t(MytxtToolTip.BackColor());
    state.DefaultColorPathBox = int32_t(Combo1.BackColor());

    // 5.
    TreeView1.setImageList(&ImageList1);
    TreeView2.setImageList(&ImageList1);
    ListView1.setSmallIcons(&ImageList1);

    // 6. A broken settings file ends the program here.
    LoadSettings();
    if (SettingsBroken)
        return;

    // 7.
    const QString programFolder = core::programFolder();
    SoundPlay(programFolder + QStringLiteral("\\start.wav"));

    // 8. The splash, drawn before the slow part.
    if (state.ShowLogo == 1) {
        Form2.Move(ui::Screen::Width() / 2 - 3060, ui::Screen::Height() / 2 - 1395);
        Form2.Show();
        ui::DoEvents();
    }

    // 9.
    BuildDriveNodes();

    // 10.
    passOver([&] { AddDrivePlaceholders(); });

    // 11.
    passOver([&] { state.WindowsDir = GetWindowsDir(); });

    // 12. The drive of the Windows directory becomes the current folder.
    // Without a Windows directory no drive matches (an empty text would be
    // found in every node's text, the root's included).
    const QString windowsDrive = state.WindowsDir.left(2);
    for (int i = 1; !windowsDrive.isEmpty() && i <= LastDriveIndex && i <= TreeView1.Nodes.Count(); ++i) {
        ui::Node node = TreeView1.Nodes(i);
        if (!node.Text().contains(windowsDrive, Qt::CaseInsensitive))
            continue;
        state.CurrentNode = node;
        ListedNode = node;
        passOver([&] { node.setExpanded(true); });
        passOver([&] { TreeView1.setSelectedItem(node); });
        passOver([&] { TreeView1.SetFocus(); });
        passOver([&] { TreeView2.setSelectedItem(TreeView2.Nodes(i)); });
        passOver([&] { SyncCurrentFolder(); });
        // Listed once the window shows, so that a large folder does not
        // keep the window from appearing.
        passOver([&] { listAfterStartUp(); });
        break;
    }

    // 13.
    passOver([&] { Form2.Unload(); });

    // 14. Files dropped from other programs onto the window are not taken:
    // nothing registers for them.

    // 15.
    PreviewIconInstance = 0;
    state.IconInstance = 0;

    // 16.
    if (!state.TrashEnabled)
        passOver([&] { TrashBox.setPicture(Image14.Picture()); });

    // 17.
    if (state.LauncherAtStart == 1) {
        state.LauncherResident = true;
        passOver([&] { RancherForm.Show(); });
    }

    // 18. The launcher comes first: the main window stays hidden until the
    // launcher shows it.
    if (state.LauncherFirst == 1) {
        passOver([&] { Hide(); });
        StartedHidden = true;
        state.LauncherResident = true;
        passOver([&] { RancherForm.Show(); });
    }

    // 19.
    passOver([&] { mnuUsedFiles_Click(); });

    // 20. Binds the library's shortcut lookup before the first recent file
    // is opened; the answer is not used.
    passOver([&] {
        std::array<char, 1024> buffer{};
        FshelpLibrary::instance().GetLinkFileFullPath("DumyCall", "DumyCall", buffer.data());
    });
}

void Form1::Form_Unload(bool& cancel)
{
    // While the launcher stays open the main window only hides; otherwise
    // closing it ends the program, without writing the settings.
    if (state.LauncherResident) {
        cancel = true;
        Hide();
        return;
    }
    ui::Application::End();
}

void Form1::Form_MouseMove(int Button, int Shift, int X, int Y)
{
    (void)Button, (void)Shift, (void)X, (void)Y;
    MytxtToolTip.setVisible(false);
}
