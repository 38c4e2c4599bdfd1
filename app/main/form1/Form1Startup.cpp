#include "app/main/form1/Form1.h"

#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/Logging.h"
#include "platform/core/SystemQueries.h"

#include "app/launcher/windows/RancherForm.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Screen.h"

#include <array>
#include <exception>

namespace {

// From the drive placeholders on, a step that fails is passed over and the
// start-up goes on with the next one, without a message (noted in the
// log): a drive without a medium or a missing support library must not
// keep the program from starting.
template <class Step>
void passOver(const char* step, Step&& run)
{
    try {
        run();
    } catch (const std::exception&) {
        core::logPassedOver(mainLog(), step);
    }
}

}  // namespace

void Form1::recordDesignLayout()
{
    LastFormHeight = Height();
    DesignLayout = layout::record(currentLayout());
}

void Form1::Form_Load()
{
    // Start values: the shared state as a fresh one holds it; the window's
    // own are its members' initialisers (Form1.h).
    state.reset();
    startUp();
}

// The start-up after the start values, in its order.
void Form1::startUp()
{
    // The design layout first, before the settings can move anything.
    recordDesignLayout();
    fixToolBarHeight();
    recordDesignColours();
    attachImageLists();

    LoadSettings();
    if (SettingsBroken)
        return;  // the settings reader has ended the program

    SoundPlay(core::programFolder() + QStringLiteral("\\start.wav"));
    showSplash();
    buildDriveTrees();
    listWindowsDrive();
    passOver("hiding the splash", [&] { Form2.Unload(); });
    // Files dropped from other programs onto the window are not taken:
    // nothing registers for them.
    forgetPreviewIcons();
    showTrashState();
    startLauncher();
    passOver("reading the recent files", [&] { mnuUsedFiles_Click(); });
    bindShortcutLookup();
}

void Form1::fixToolBarHeight()
{
    // 38 pixels on every screen, whatever the twips per pixel.
    Picture1.setHeight(38 * ui::Screen::TwipsPerPixelY());
}

// The customize dialog's colour reset goes back to these.
void Form1::recordDesignColours()
{
    state.DefaultColorMain = int32_t(BackColor());
    state.DefaultColorList = int32_t(ListView1.BackColor());
    state.DefaultColorTreeBar = int32_t(TreeViewSeparatorLine.BackColor());
    state.DefaultColorListBar = int32_t(TreeViewListViewSeparatorLine.BackColor());
    state.DefaultColorToolTip = int32_t(MytxtToolTip.BackColor());
    state.DefaultColorPathBox = int32_t(Combo1.BackColor());
}

void Form1::attachImageLists()
{
    TreeView1.setImageList(&ImageList1);
    TreeView2.setImageList(&ImageList1);
    ListView1.setSmallIcons(&ImageList1);
}

// The splash is drawn before the slow part (reading the drives).
void Form1::showSplash()
{
    if (state.ShowLogo != 1)
        return;
    Form2.Move(ui::Screen::Width() / 2 - 3060, ui::Screen::Height() / 2 - 1395);
    Form2.Show();
    ui::DoEvents();
}

// A drive without a medium must not keep the program from starting: a
// drive whose root cannot be listed just gets no expand placeholder.
void Form1::buildDriveTrees()
{
    BuildDriveNodes();
    passOver("adding the drive placeholders", [&] { AddDrivePlaceholders(); });
}

// The drive of the Windows directory becomes the current folder, expanded
// and listed.
void Form1::listWindowsDrive()
{
    passOver("finding the Windows directory", [&] { state.WindowsDir = GetWindowsDir(); });
    // Without a Windows directory no drive matches (an empty text would be
    // found in every node's text, the root's included).
    const QString windowsDrive = state.WindowsDir.left(2);
    for (int i = 1; !windowsDrive.isEmpty() && i <= LastDriveIndex && i <= TreeView1.Nodes.Count(); ++i) {
        ui::Node node = TreeView1.Nodes(i);
        if (!node.Text().contains(windowsDrive, Qt::CaseInsensitive))
            continue;
        state.CurrentNode = node;
        ListedNode = node;
        waitForStartUpProbe(node);
        passOver("expanding the Windows drive", [&] { node.setExpanded(true); });
        passOver("selecting the Windows drive", [&] { TreeView1.setSelectedItem(node); });
        passOver("focusing the lower tree", [&] { focusTree(1); });
        passOver("selecting the Windows drive above", [&] { TreeView2.setSelectedItem(TreeView2.Nodes(i)); });
        passOver("taking the Windows drive as current", [&] { SyncCurrentFolder(); });
        // Listed once the window shows, so that a large folder does not
        // keep the window from appearing.
        passOver("listing the Windows drive", [&] { listAfterStartUp(); });
        break;
    }
}

void Form1::forgetPreviewIcons()
{
    PreviewIconInstance = 0;
    state.IconInstance = 0;
}

// The trash button shows the trash switched off when the settings say so.
void Form1::showTrashState()
{
    if (!state.TrashEnabled)
        passOver("showing the trash off", [&] { TrashBox.setPicture(Image14.Picture()); });
}

void Form1::startLauncher()
{
    if (state.LauncherAtStart == 1)
        passOver("showing the launcher", [&] { RancherForm.showResident(); });
    // The launcher comes first: the main window stays hidden until the
    // launcher shows it.
    if (state.LauncherFirst == 1) {
        passOver("hiding the main window", [&] { Hide(); });
        StartedHidden = true;
        passOver("showing the launcher first", [&] { RancherForm.showResident(); });
    }
}

// Binds the library's shortcut lookup before the first recent file is
// opened; the answer is not used. A missing library is passed over here
// without a word (noted in the log) and shows at the first command that
// needs it.
void Form1::bindShortcutLookup()
{
    passOver("binding the shortcut lookup", [&] {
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
