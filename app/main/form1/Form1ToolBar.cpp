// The tool bar: the button pattern (press, hint, release with its sound),
// the tool-running overlays, the hint box, the help, the screen saver, the
// clock and the two menu entries that open the customize dialog.
#include "app/main/form1/Form1.h"

#include "app/main/windows/Form3.h"
#include "app/main/logic/ToolBarButtons.h"

#include "app/launcher/windows/RancherForm.h"
#include "app/tools/sysinfo/SysInfom.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramStarter.h"
#include "platform/ui/DialogService.h"

#include <QWidget>

#include <algorithm>

// ---- the pattern ----

void Form1::pressToolButton(ui::Image& button) { button.setVisible(false); }

// The table entry is found by the image's name. An image without an entry leaves the hint box
// untouched, whatever it shows at that moment.
void Form1::showToolHint(const ui::Image& button)
{
    const ToolBarButton* entry = toolBarButton(button.Name());
    if (!entry)
        return;
    const HintPlace at = hintPlaceFor(button.Left());
    // The text goes in before TextFitWidth is asked below, because the width has to be that of the
    // new hint and not of the last one.
    MytxtToolTip.setText(entry->hint);
    // As wide as the hint needs in the face this screen has, widened
    // evenly on both sides so that it stays centred under the button.
    const int width = std::max(HintBoxWidth, MytxtToolTip.TextFitWidth());
    MytxtToolTip.setTop(at.top);
    // Half of the extra width goes to the left. A hint needing 40 units more than HintBoxWidth
    // starts 20 further left and so ends 20 further right; a hint that fits gives a shift of 0.
    MytxtToolTip.setLeft(at.left - (width - HintBoxWidth) / 2);
    MytxtToolTip.setWidth(width);
    MytxtToolTip.setVisible(true);
}

// Counterpart of pressToolButton for the release. An image without a table entry still comes back
// and loses its hint, but makes no sound; an entry with hidesHint off keeps its hint up.
void Form1::releaseToolButton(ui::Image& button)
{
    const ToolBarButton* entry = toolBarButton(button.Name());
    if (!entry || entry->hidesHint)
        MytxtToolTip.setVisible(false);
    // Done whether or not an entry was found, since pressToolButton hid the button without asking
    // the table.
    button.setVisible(true);
    // The cue is joined straight onto the folder, so it has to bring its own separator, as
    // "\\kinou.wav" does in separateFile.
    if (entry && !entry->soundCue.isEmpty())
        SoundPlay(core::programFolder() + entry->soundCue);
}

// Connects just the handlers that are set; a null one leaves that event without a connection. The
// member pointers are copied into the lambdas, so the MouseHandlers passed in may be a temporary.
void Form1::wireMouse(ui::Control& control, MouseHandlers handlers)
{
    // A tool-bar button hides itself on the press; the runtime still hands it
    // the moves and the release, as the control that took a press keeps the pointer.
    if (const MouseHandler down = handlers.down)
        control.MouseDown.connect([this, down](int b, int s, int x, int y) { (this->*down)(b, s, x, y); });
    if (const MouseHandler move = handlers.move)
        control.MouseMove.connect([this, move](int b, int s, int x, int y) { (this->*move)(b, s, x, y); });
    if (const MouseHandler up = handlers.up)
        control.MouseUp.connect([this, up](int b, int s, int x, int y) { (this->*up)(b, s, x, y); });
}

// The lambdas keep a reference to the overlay, so the image must live as long as its connections.
// That reference is also how the shared functions learn which overlay was hit.
void Form1::wireOverlay(ui::Image& overlay)
{
    overlay.MouseDown.connect([this, &overlay](int b, int s, int x, int y) { overlayDown(overlay, b, s, x, y); });
    overlay.MouseMove.connect([this, &overlay](int b, int s, int x, int y) { overlayMove(overlay, b, s, x, y); });
    overlay.MouseUp.connect([this, &overlay](int b, int s, int x, int y) { overlayUp(overlay, b, s, x, y); });
}

// The one place that ties a command to its handlers. wireToolBar uses it for the buttons and
// coveredButtonHandlers for the overlays, so a changed entry here takes effect for both.
Form1::MouseHandlers Form1::toolHandlers(ToolCommand command)
{
    switch (command) {
    case ToolCommand::Reform:
        return {&Form1::reformicon_Mousedown, &Form1::reformicon_MouseMove, &Form1::reformicon_MouseUp};
    case ToolCommand::BackUp: return {&Form1::BackUp_MouseDown, &Form1::BackUp_MouseMove, &Form1::BackUp_MouseUp};
    case ToolCommand::Launcher:
        return {&Form1::MyRancher_MouseDown, &Form1::MyRancher_MouseMove, &Form1::MyRancher_MouseUp};
    // The drag stock has no pressed look: a press on it does nothing.
    case ToolCommand::DragStock: return {nullptr, &Form1::DragStock_MouseMove, &Form1::DragStock_MouseUp};
    case ToolCommand::Search: return {&Form1::Prece_MouseDown, &Form1::Prece_MouseMove, &Form1::Prece_MouseUp};
    case ToolCommand::Encrypt: return {&Form1::Ango_MouseDown, &Form1::Ango_MouseMove, &Form1::Ango_MouseUp};
    case ToolCommand::Split:
        return {&Form1::objFileSeparate_MouseDown, &Form1::objFileSeparate_MouseMove, &Form1::objFileSeparate_MouseUp};
    case ToolCommand::Options:
        return {&Form1::Castamize_MouseDown, &Form1::Castamize_MouseMove, &Form1::Castamize_MouseUp};
    case ToolCommand::Trash: return {&Form1::TrashBox_MouseDown, &Form1::TrashBox_MouseMove, &Form1::TrashBox_MouseUp};
    case ToolCommand::SysInfo: return {&Form1::SysInfo_MouseDown, &Form1::SysInfo_MouseMove, &Form1::SysInfo_MouseUp};
    case ToolCommand::Help: return {&Form1::Image12_MouseDown, &Form1::Image12_MouseMove, &Form1::Image12_MouseUp};
    case ToolCommand::Exit:
        return {&Form1::SystemEnd_MouseDown, &Form1::SystemEnd_MouseMove, &Form1::SystemEnd_MouseUp};
    }
    // A command outside the cases gets three null pointers, which wireMouse and the overlay
    // functions pass over.
    return {};
}

void Form1::wireToolBar()
{
    // The pointer is dereferenced without a check, so each name in the button table must be one
    // that toolBarImage knows. The same holds for the overlay table below.
    for (const ToolBarButton& entry : toolBarButtons())
        wireMouse(*toolBarImage(entry.name), toolHandlers(entry.command));
    for (const ToolBarOverlay& entry : toolBarOverlays())
        wireOverlay(*toolBarImage(entry.name));

    // These three moves take the hint away when the pointer leaves a button without a click.
    // Showing a hint starts no timer, so a surface beside the buttons that lacks such a handler
    // would leave the hint standing.
    MytxtToolTip.MouseMove.connect([this](int b, int s, int x, int y) { MytxtToolTip_MouseMove(b, s, x, y); });
    Picture1.MouseMove.connect([this](int b, int s, int x, int y) { Picture1_MouseMove(b, s, x, y); });
    PathKeep.MouseMove.connect([this](int b, int s, int x, int y) { PathKeep_MouseMove(b, s, x, y); });
    MyIconPicture.DblClick.connect([this] { MyIconPicture_DblClick(); });
    NowTime.DblClick.connect([this] { NowTime_DblClick(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    mnuSystemOption.Click.connect([this] { mnuSystemOption_Click(); });
    mnuAttribute.Click.connect([this] { mnuAttribute_Click(); });

    // The splitter bars.
    wireMouse(TreeViewSeparatorLine, {&Form1::TreeViewSeparatorLine_MouseDown, &Form1::TreeViewSeparatorLine_MouseMove,
                                      &Form1::TreeViewSeparatorLine_MouseUp});
    wireMouse(TreeViewListViewSeparatorLine,
              {&Form1::TreeViewListViewSeparatorLine_MouseDown, &Form1::TreeViewListViewSeparatorLine_MouseMove,
               &Form1::TreeViewListViewSeparatorLine_MouseUp});
    wireMouse(TreeViewListViewSeparatorLine2,
              {&Form1::TreeViewListViewSeparatorLine2_MouseDown, &Form1::TreeViewListViewSeparatorLine2_MouseMove,
               &Form1::TreeViewListViewSeparatorLine2_MouseUp});
}

// ---- buttons ----

void Form1::BackUp_MouseDown(int, int, int, int) { pressToolButton(BackUp); }
// The pointer's position is ignored: the hint is placed by the button's own left edge, so repeated
// moves over one button give the same result.
void Form1::BackUp_MouseMove(int, int, int, int) { showToolHint(BackUp); }

void Form1::MyRancher_MouseDown(int, int, int, int) { pressToolButton(MyRancher); }
void Form1::MyRancher_MouseMove(int, int, int, int) { showToolHint(MyRancher); }
// The button is back and its sound started before the launcher window comes up.
void Form1::MyRancher_MouseUp(int, int, int, int)
{
    releaseToolButton(MyRancher);
    RancherForm.showResident();
}

void Form1::Prece_MouseDown(int, int, int, int) { pressToolButton(Prece); }
void Form1::Prece_MouseMove(int, int, int, int) { showToolHint(Prece); }

void Form1::Ango_MouseDown(int, int, int, int) { pressToolButton(Ango); }
void Form1::Ango_MouseMove(int, int, int, int) { showToolHint(Ango); }

void Form1::objFileSeparate_MouseDown(int, int, int, int) { pressToolButton(objFileSeparate); }
void Form1::objFileSeparate_MouseMove(int, int, int, int) { showToolHint(objFileSeparate); }

void Form1::Castamize_MouseDown(int, int, int, int) { pressToolButton(Castamize); }
void Form1::Castamize_MouseMove(int, int, int, int) { showToolHint(Castamize); }
// Also called by mnuSystemOption_Click with four zeros and no press before it, so it must not rely
// on its arguments or on the button being hidden.
void Form1::Castamize_MouseUp(int, int, int, int)
{
    releaseToolButton(Castamize);
    // Moving the dialog loads it first when it is not loaded yet.
    Form3.setLeft(Left());
    Form3.setTop(Top());
    // Shown without vbModal, unlike SysInfom, so the main window stays usable beside the dialog.
    Form3.Show();
    ui::DoEvents();
    // Brought to the front last, after the waiting events have run, so that none of them can put
    // another window over it.
    Form3.ZOrder(0);
}

// This button has a picture of its own for the pressed state: Image6 shows while the button is
// held, and SysInfo_MouseUp has to take it down again.
void Form1::SysInfo_MouseDown(int, int, int, int)
{
    pressToolButton(SysInfo);
    Image6.setVisible(true);
}

void Form1::SysInfo_MouseMove(int, int, int, int) { showToolHint(SysInfo); }

// Spells out the steps of releaseToolButton, with Image6 removed before the sound. The hint is
// hidden here whatever the entry's hidesHint says.
void Form1::SysInfo_MouseUp(int, int, int, int)
{
    MytxtToolTip.setVisible(false);
    SysInfo.setVisible(true);
    Image6.setVisible(false);
    // The lookup is used without a check, so the button table must keep an entry under exactly
    // this name.
    SoundPlay(core::programFolder() + toolBarButton(u"SysInfo")->soundCue);
    // Image20 marks the tool as running. The modal Show returns when the window is closed, so the
    // two calls around it cover the window's whole life.
    Image20.setVisible(true);
    SysInfom.Show(ui::vbModal);
    Image20.setVisible(false);
}

void Form1::Image12_MouseDown(int, int, int, int) { pressToolButton(Image12); }
void Form1::Image12_MouseMove(int, int, int, int) { showToolHint(Image12); }
void Form1::Image12_MouseUp(int, int, int, int)
{
    releaseToolButton(Image12);
    // The button has been restored by now, so a failed showFile needs nothing undone and ends with
    // the message.
    if (!helpViewer.showFile(HelpViewer::programHelpFile()))
        ui::MsgBox(QStringLiteral("HELPファイルが見つかりません"), ui::vbOKOnly | ui::vbCritical);
}

// ---- overlays: a click on one is a click on the button it covers ----

Form1::MouseHandlers Form1::coveredButtonHandlers(const ui::Image& overlay)
{
    // Two lookups lead from the overlay's name to the button it covers, and that button's command
    // gives the handlers. A miss in either one ends in null handlers, so the overlay then reacts
    // by itself alone.
    const ToolBarOverlay* entry = toolBarOverlay(overlay.Name());
    const ToolBarButton* covered = entry ? toolBarButton(entry->covers) : nullptr;
    return covered ? toolHandlers(covered->command) : MouseHandlers{};
}

// An overlay hides itself and the button beneath, so that the pressed look shows.
void Form1::overlayDown(ui::Image& overlay, int b, int s, int x, int y)
{
    overlay.setVisible(false);
    if (const MouseHandler down = coveredButtonHandlers(overlay).down)
        (this->*down)(b, s, x, y);
}

// The overlay stays as it is. The covered button's handler passes its own image to showToolHint,
// so the hint appears where it would without the overlay.
void Form1::overlayMove(ui::Image& overlay, int b, int s, int x, int y)
{
    if (const MouseHandler move = coveredButtonHandlers(overlay).move)
        (this->*move)(b, s, x, y);
}

void Form1::overlayUp(ui::Image& overlay, int b, int s, int x, int y)
{
    // The overlay returns before the button's handler runs. A handler may switch overlays itself,
    // as SysInfo_MouseUp does with Image20, and its last setting has to stand.
    overlay.setVisible(true);
    if (const MouseHandler up = coveredButtonHandlers(overlay).up)
        (this->*up)(b, s, x, y);
}

// Each overlay's handlers by name, the way its events take.
void Form1::Image16_MouseDown(int b, int s, int x, int y) { overlayDown(Image16, b, s, x, y); }
// These forward to the same functions that wireOverlay connects, so a direct call acts just like
// the mouse event.
void Form1::Image16_MouseMove(int b, int s, int x, int y) { overlayMove(Image16, b, s, x, y); }
void Form1::Image16_MouseUp(int b, int s, int x, int y) { overlayUp(Image16, b, s, x, y); }
void Form1::Image17_MouseDown(int b, int s, int x, int y) { overlayDown(Image17, b, s, x, y); }
void Form1::Image17_MouseMove(int b, int s, int x, int y) { overlayMove(Image17, b, s, x, y); }
void Form1::Image17_MouseUp(int b, int s, int x, int y) { overlayUp(Image17, b, s, x, y); }
void Form1::Image18_MouseDown(int b, int s, int x, int y) { overlayDown(Image18, b, s, x, y); }
void Form1::Image18_MouseMove(int b, int s, int x, int y) { overlayMove(Image18, b, s, x, y); }
void Form1::Image18_MouseUp(int b, int s, int x, int y) { overlayUp(Image18, b, s, x, y); }
void Form1::Image19_MouseDown(int b, int s, int x, int y) { overlayDown(Image19, b, s, x, y); }
void Form1::Image19_MouseMove(int b, int s, int x, int y) { overlayMove(Image19, b, s, x, y); }
void Form1::Image19_MouseUp(int b, int s, int x, int y) { overlayUp(Image19, b, s, x, y); }
void Form1::Image20_MouseDown(int b, int s, int x, int y) { overlayDown(Image20, b, s, x, y); }
void Form1::Image20_MouseMove(int b, int s, int x, int y) { overlayMove(Image20, b, s, x, y); }
void Form1::Image20_MouseUp(int b, int s, int x, int y) { overlayUp(Image20, b, s, x, y); }
void Form1::Image22_MouseDown(int b, int s, int x, int y) { overlayDown(Image22, b, s, x, y); }
void Form1::Image22_MouseMove(int b, int s, int x, int y) { overlayMove(Image22, b, s, x, y); }
void Form1::Image22_MouseUp(int b, int s, int x, int y) { overlayUp(Image22, b, s, x, y); }
void Form1::Image23_MouseDown(int b, int s, int x, int y) { overlayDown(Image23, b, s, x, y); }
void Form1::Image23_MouseMove(int b, int s, int x, int y) { overlayMove(Image23, b, s, x, y); }
void Form1::Image23_MouseUp(int b, int s, int x, int y) { overlayUp(Image23, b, s, x, y); }
void Form1::Image24_MouseDown(int b, int s, int x, int y) { overlayDown(Image24, b, s, x, y); }
void Form1::Image24_MouseMove(int b, int s, int x, int y) { overlayMove(Image24, b, s, x, y); }
void Form1::Image24_MouseUp(int b, int s, int x, int y) { overlayUp(Image24, b, s, x, y); }

// ---- hint box ----

void Form1::MytxtToolTip_MouseMove(int, int, int, int) { MytxtToolTip.setVisible(false); }
void Form1::Picture1_MouseMove(int, int, int, int) { MytxtToolTip.setVisible(false); }
void Form1::PathKeep_MouseMove(int, int, int, int) { MytxtToolTip.setVisible(false); }

// ---- screen saver and clock ----

void Form1::MyIconPicture_DblClick()
{
    // The desktop's screen saver; without one nothing happens and the
    // window stays as it is.
    core::programStarter().start(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")}, QString(),
                                 core::WindowMaximizedFocus);
}

// ClockOn goes along with the time, so a tick words the caption the same way as the double click
// that started the clock.
void Form1::Timer1_Timer() { NowTime.setCaption(clockCaption(ClockOn, timeOfDay())); }

// Switches the clock on or off. ClockOn keeps the old state until the last line, so each branch
// handles the state being left and passes the new one to clockCaption as a plain true or false.
void Form1::NowTime_DblClick()
{
    if (ClockOn) {
        // An interval of 0 stops the ticks, so the caption set next is not overwritten by a later
        // one.
        Timer1.setInterval(0);
        NowTime.setCaption(clockCaption(false, QTime()));
    } else {
        Timer1.setInterval(1000);
        // Set at once, as the first tick comes a full second (1000 ms) later and the old caption
        // would stand until then.
        NowTime.setCaption(clockCaption(true, timeOfDay()));
    }
    ClockOn = !ClockOn;
}

// ---- menu entries ----

void Form1::mnuSystemOption_Click() { Castamize_MouseUp(0, 0, 0, 0); }

// Opens the same dialog as Castamize_MouseUp, but leaves it where it is and turns to a given tab.
void Form1::mnuAttribute_Click()
{
    Form3.Show();
    ui::DoEvents();
    // The tab is chosen after the dialog is shown and the waiting events have run, so this choice
    // is the last one made.
    Form3.TabStrip1.setSelectedItem(3);
}

// ---- what the customize dialog reaches ----

CustomizeHooks Form1::customizeHooks()
{
    // Maps a colour role to the control that carries it. These are the controls whose colours
    // recordDesignColours keeps, so a new role needs a line in both places.
    auto control = [this](MainColor c) -> ui::Control& {
        switch (c) {
        case MainColor::Form: return *this;
        case MainColor::List: return ListView1;
        case MainColor::TreeBar: return TreeViewSeparatorLine;
        case MainColor::ListBar: return TreeViewListViewSeparatorLine;
        case MainColor::ToolTip: return MytxtToolTip;
        case MainColor::PathBox: break;
        }
        // Reached for PathBox; a value outside the enumeration would end here too, so a reference
        // is returned on every path.
        return Combo1;
    };
    // Each hook holds its own copy of what it captures, but that includes this window's pointer,
    // so the hooks must not be called after the window is gone.
    CustomizeHooks hooks;
    hooks.backColor = [control](MainColor c) { return control(c).BackColor(); };
    hooks.setBackColor = [control](MainColor c, ui::Color color) { control(c).setBackColor(color); };
    // A row can be the list's current item without being selected. Both are checked, and an empty
    // text stands for no selected row.
    hooks.selectedRowText = [this] {
        const ui::ListItem row = ListView1.SelectedItem();
        return row && row.Selected() ? row.Text() : QString();
    };
    hooks.setRunningOverlay = [this](bool visible) { Image17.setVisible(visible); };
    // Off uses Image14, the picture Form1::showTrashState sets at start-up, so both ways of
    // switching the trash off look alike.
    hooks.showTrashState = [this](bool on) { TrashBox.setPicture(on ? Image15.Picture() : Image14.Picture()); };
    hooks.drawFileList = [this] { DrawListView1(); };
    return hooks;
}
