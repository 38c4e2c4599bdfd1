/*
 * Exercises the main window's tool bar: each button's look, hint, sound and command, the overlays
 * that cover buttons while their tool is open, the clock, and the customize dialog's effect on the
 * window. A press swaps a button for its pressed look, a move shows the hint, and the release
 * restores the button and runs the command. Tests enter at three depths: calling the form's
 * handlers, raising the image's own events, or sending real mouse events to the shown window.
 * Expected hints, places and cues come largely from the tool-bar table. Messages and modal windows
 * are scripted before the release that raises them.
 */
#include "MainWindowFixture.h"

#include "app/main/windows/Form3.h"
#include "app/main/logic/ToolBarButtons.h"

#include "app/fileops/trashwindow/TrashForm.h"
#include "app/launcher/windows/RancherForm.h"
#include "app/tools/backup/BackUpForm.h"
#include "app/tools/search/SarchForm.h"
#include "app/tools/sysinfo/SysInfom.h"
#include "platform/core/FileService.h"
#include "platform/ui/KeyCodes.h"
#include "tests/testkit/FakeClock.h"
#include "tests/testkit/RecordingStarter.h"

#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>

#include <functional>

// Test names and failures name a table entry by its image.
static void PrintTo(const ToolBarButton& entry, std::ostream* os) { *os << entry.name.toStdString(); }
// Both printers stand outside the unnamed namespace below because GoogleTest finds PrintTo through
// the namespace of its argument's type.
static void PrintTo(const ToolBarOverlay& entry, std::ostream* os) { *os << entry.name.toStdString(); }

namespace {

using Handler = void (Form1::*)(int, int, int, int);

// Holds pointers to members, not to objects, because each test makes its own Form1; the test body
// joins them to its form with the .* operator.
struct ButtonCase {
    const char* name;
    ui::Image Form1::*button;
    ui::Image Form1::*pressedLook;
    Handler down, move, up;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// Buttons whose tools come later: the look, the hint and the sound, and
// nothing more. The encryption button does nothing more without a
// selected row.
const ButtonCase QuietButtons[] = {
    {"BackUp", &Form1::BackUp, &Form1::BackUpDown, &Form1::BackUp_MouseDown, &Form1::BackUp_MouseMove,
     &Form1::BackUp_MouseUp},
    {"Prece", &Form1::Prece, &Form1::Image9, &Form1::Prece_MouseDown, &Form1::Prece_MouseMove, &Form1::Prece_MouseUp},
    {"Ango", &Form1::Ango, &Form1::Image4, &Form1::Ango_MouseDown, &Form1::Ango_MouseMove, &Form1::Ango_MouseUp},
    {"objFileSeparate", &Form1::objFileSeparate, &Form1::Image8, &Form1::objFileSeparate_MouseDown,
     &Form1::objFileSeparate_MouseMove, &Form1::objFileSeparate_MouseUp},
};

class ToolBarWindow : public MainWindowTest {
protected:
    // For tests that send real mouse events: these go to a native window, which must be exposed
    // before it can receive them. Tests that call handlers directly can do with start().
    void startShown()
    {
        start();
        form.Show();
        window = form.window()->windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    // The middle of a control, in the window's coordinates.
    QPoint middleOf(const ui::Control& c) const
    {
        // Mouse events are sent to the whole window, so the control's own centre has to be mapped
        // into the window's coordinates.
        QWidget* w = c.widget();
        return w->mapTo(form.window(), w->rect().center());
    }
    // left is where a box of the design width, 1155 twips, would begin: the button's left less
    // 320. For a button at 5040 that is 4720, so the centre is expected at 4720 + 577 = 5297, give
    // or take 15 twips for rounding to pixels.
    void expectHint(const QString& text, int left)
    {
        EXPECT_TRUE(form.MytxtToolTip.Visible());
        EXPECT_EQ(form.MytxtToolTip.Text(), text);
        EXPECT_EQ(form.MytxtToolTip.Top(), 640);
        // A hint wider than the box widens it on both sides: it stays centred
        // where the box of design width stands.
        EXPECT_NEAR(form.MytxtToolTip.Left() + form.MytxtToolTip.Width() / 2, left + 1155 / 2, 15);
        // A widened box may begin further left than the design place, but never to the right of
        // it.
        EXPECT_LE(form.MytxtToolTip.Left(), left);
    }

    QWindow* window = nullptr;
};

class QuietButton : public ToolBarWindow, public ::testing::WithParamInterface<std::tuple<ButtonCase, int>> {};

TEST_P(QuietButton, LooksPressedShowsItsHintAndSoundsOnRelease)
{
    const auto& [c, mouseButton] = GetParam();
    start();
    // Set after start(), which resets the shared state and with it this flag.
    state.SoundOn = true;
    ui::Image& button = form.*c.button;
    ui::Image& look = form.*c.pressedLook;
    // The table entry supplies the hint and cue to expect, so the test follows a change of the
    // table.
    const ToolBarButton* entry = toolBarButton(button.Name());
    ASSERT_NE(entry, nullptr);

    (form.*c.down)(mouseButton, ui::vbShiftMask, 10, 10);
    // The button hides and its pressed look takes its place; the release below reverses this.
    EXPECT_FALSE(button.Visible());
    EXPECT_TRUE(look.Visible());
    (form.*c.move)(mouseButton, 0, 10, 10);
    expectHint(entry->hint, button.Left() - 320);
    (form.*c.up)(mouseButton, 0, 10, 10);

    EXPECT_TRUE(button.Visible());
    EXPECT_FALSE(form.MytxtToolTip.Visible());
    // The cue is appended to a folder without a trailing backslash, so it has to bring its own:
    // \kinou.wav gives C:\tavo\kinou.wav. An entry without a cue must play nothing.
    const QStringList cue =
        entry->soundCue.isEmpty() ? QStringList() : QStringList{QStringLiteral("C:\\tavo") + entry->soundCue};
    // Comparing the whole list also shows that the press and the move made no sound.
    EXPECT_EQ(sounds.played(), cue);
    // Nothing opened, nothing asked.
    EXPECT_TRUE(noMessagesSinceStart());
    EXPECT_FALSE(form.Form3.IsLoaded());
    EXPECT_FALSE(form.RancherForm.IsLoaded());
}

// Four buttons with two mouse buttons make eight cases, named like BackUpLeft and BackUpRight.
// Right clicks must act just as left ones do.
INSTANTIATE_TEST_SUITE_P(ToolBar, QuietButton,
                         ::testing::Combine(::testing::ValuesIn(QuietButtons),
                                            ::testing::Values(int(ui::vbLeftButton), int(ui::vbRightButton))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == ui::vbLeftButton ? "Left" : "Right");
                         });

TEST_F(ToolBarWindow, SoundOffMakesEveryReleaseSilent)
{
    // SoundOn is off after a fresh start, so nothing needs to be switched off here.
    start();
    for (const ButtonCase& c : QuietButtons) {
        (form.*c.down)(1, 0, 0, 0);
        (form.*c.up)(1, 0, 0, 0);
    }
    form.Castamize_MouseUp(1, 0, 0, 0);
    EXPECT_TRUE(sounds.played().isEmpty());
    // Shows that the release did its work, so the silence is not just that of a dead button.
    EXPECT_TRUE(form.Form3.isShown());
}

// The system information shows modal, its overlay over the button while it
// is up, and lists one row per drive of the drive list.
TEST_F(ToolBarWindow, SysInfoShowsTheSystemInformationWithItsOverlay)
{
    start();
    state.SoundOn = true;
    EXPECT_FALSE(form.Image6.Visible());
    form.SysInfo_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(form.Image6.Visible());
    bool overlayShown = false;
    int rows = -1;
    // Scripted before the release, because the modal window opens and closes within
    // SysInfo_MouseUp.
    dialogs.expectModal(QStringLiteral("SysInfom"), [&](ui::ModalWindow&) {
        overlayShown = form.Image20.Visible();
        rows = form.SysInfom.ListView1.ListItems.Count();
        // Setting a command button's value to true clicks it, which closes the window and lets the
        // release return.
        form.SysInfom.Command1.setValue(true);
    });
    form.SysInfo_MouseUp(1, 0, 0, 0);
    EXPECT_FALSE(form.Image6.Visible());
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(form.Image20.Visible());
    // The row count was taken while the window was open; it is compared with the drive box first
    // and then with the fixture's two drives.
    EXPECT_EQ(rows, form.Drive1.ListCount());
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});

    // Through its overlay: the same window, and the overlay goes when it closes.
    form.Image20.setVisible(true);
    // The press takes the overlay away, and unlike the overlays of tools that stay open, this one
    // does not come back after the release.
    form.Image20_MouseDown(1, 0, 0, 0);
    EXPECT_FALSE(form.Image20.Visible());
    dialogs.expectModal(QStringLiteral("SysInfom"), [&](ui::ModalWindow&) { form.SysInfom.Command1.setValue(true); });
    form.Image20_MouseUp(1, 0, 0, 0);
    EXPECT_FALSE(form.Image20.Visible());
    EXPECT_TRUE(form.SysInfo.Visible());
    // Nothing left over means that both clicks really opened the window.
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(ToolBarWindow, TheLauncherAndHelpButtonsLeaveTheirHintShown)
{
    start();
    drives.write(QStringLiteral("C:\\tavo\\tavo.html"),
                 "<html><head><title>ヘルプ</title></head><body>使い方</body></html>");
    // The hint comes from the move and must outlast the release here, whereas the quiet buttons
    // hide theirs on release.
    form.MyRancher_MouseMove(0, 0, 0, 0);
    form.MyRancher_MouseDown(0, 0, 0, 0);
    form.MyRancher_MouseUp(0, 0, 0, 0);
    expectHint(QStringLiteral("ランチャー"), 2490 - 320);
    EXPECT_TRUE(state.LauncherResident);
    EXPECT_TRUE(form.RancherForm.isShown());
    EXPECT_TRUE(form.Image23.Visible());

    form.Image12_MouseMove(0, 0, 0, 0);
    form.Image12_MouseDown(0, 0, 0, 0);
    form.Image12_MouseUp(0, 0, 0, 0);
    expectHint(QStringLiteral("ヘルプ"), 6570 - 320);
    EXPECT_TRUE(form.helpViewer.isShown());
    // The help file was written after the start, so it has to be looked up when the button is
    // clicked.
    EXPECT_EQ(form.helpViewer.shownFile(), QStringLiteral("C:\\tavo\\tavo.html"));
    EXPECT_EQ(form.helpViewer.windowTitle(), QStringLiteral("ヘルプ"));
    form.helpViewer.close();

    // Moving over the hint box, the bare tool bar or the warp-path button hides it.
    for (ui::Event<int, int, int, int>* mouseMove :
         {&form.MytxtToolTip.MouseMove, &form.Picture1.MouseMove, &form.PathKeep.MouseMove}) {
        // Shown again in each round, because the handler before has just hidden it.
        form.MytxtToolTip.setVisible(true);
        (*mouseMove)(0, 0, 1, 1);
        EXPECT_FALSE(form.MytxtToolTip.Visible());
    }
}

TEST_F(ToolBarWindow, AMissingHelpFileIsReported)
{
    start();
    state.SoundOn = true;
    dialogs.expectMsgBox(QStringLiteral("HELPファイルが見つかりません"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    form.Image12_MouseUp(0, 0, 0, 0);
    // The cue comes before the help is tried.
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    EXPECT_FALSE(form.helpViewer.isShown());
}

TEST_F(ToolBarWindow, TheCustomizeButtonOpensTheDialogAtTheWindowsCorner)
{
    start();
    // The dialog is expected at the window's own corner, so the window is moved to a place that no
    // default would match by chance.
    form.setLeft(1200);
    form.setTop(900);
    form.Castamize_MouseDown(0, 0, 0, 0);
    form.Castamize_MouseUp(0, 0, 0, 0);
    EXPECT_TRUE(form.Form3.isShown());
    EXPECT_EQ(form.Form3.Left(), 1200);
    EXPECT_EQ(form.Form3.Top(), 900);
    // The customize dialog is not modal: the release has returned, and the overlay stays for as
    // long as the dialog is open.
    EXPECT_TRUE(form.Image17.Visible());

    // A second click, on the overlay now, brings it back to the corner.
    form.Form3.setLeft(5000);
    // Pressing the overlay hides it and the button beneath, so that the pressed look can be seen.
    form.Image17_MouseDown(0, 0, 0, 0);
    EXPECT_FALSE(form.Image17.Visible());
    EXPECT_FALSE(form.Castamize.Visible());
    form.Image17_MouseMove(0, 0, 0, 0);
    expectHint(QStringLiteral("ｵﾌﾟｼｮﾝ"), 5040 - 320);
    form.Image17_MouseUp(0, 0, 0, 0);
    // The overlay returns because the dialog is still open, and the button returns beneath it.
    EXPECT_TRUE(form.Image17.Visible());
    EXPECT_TRUE(form.Castamize.Visible());
    EXPECT_EQ(form.Form3.Left(), 1200);

    // Closing the dialog is what finally removes the overlay.
    form.Form3.Command2_Click();
    EXPECT_FALSE(form.Image17.Visible());
}

// Pairs an overlay with the button it covers. The handlers are the overlay's own, while the hint
// and the place expected are the button's.
struct OverlayCase {
    const char* name;
    ui::Image Form1::*overlay;
    ui::Image Form1::*button;
    Handler down, move, up;
};
void PrintTo(const OverlayCase& c, std::ostream* os) { *os << c.name; }

class Overlay : public ToolBarWindow, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(Overlay, PassesPressAndReleaseToTheButtonItCovers)
{
    const OverlayCase& c = GetParam();
    start();
    ui::Image& overlay = form.*c.overlay;
    ui::Image& button = form.*c.button;
    // Made visible by hand, so that no tool has to be opened first.
    overlay.setVisible(true);
    (form.*c.down)(2, 0, 0, 0);
    EXPECT_FALSE(overlay.Visible());
    EXPECT_FALSE(button.Visible());
    (form.*c.move)(0, 0, 0, 0);
    // Placed by the button's left, not the overlay's.
    expectHint(toolBarButton(button.Name())->hint, button.Left() - 320);
    (form.*c.up)(2, 0, 0, 0);
    // For these five the release brings the overlay back together with the button. Image20
    // differs, since its modal window has already closed when the release returns.
    EXPECT_TRUE(overlay.Visible());
    EXPECT_TRUE(button.Visible());
}

INSTANTIATE_TEST_SUITE_P(
    ToolBar, Overlay,
    ::testing::Values(OverlayCase{"Image16", &Form1::Image16, &Form1::Ango, &Form1::Image16_MouseDown,
                                  &Form1::Image16_MouseMove, &Form1::Image16_MouseUp},
                      OverlayCase{"Image18", &Form1::Image18, &Form1::TrashBox, &Form1::Image18_MouseDown,
                                  &Form1::Image18_MouseMove, &Form1::Image18_MouseUp},
                      OverlayCase{"Image19", &Form1::Image19, &Form1::objFileSeparate, &Form1::Image19_MouseDown,
                                  &Form1::Image19_MouseMove, &Form1::Image19_MouseUp},
                      OverlayCase{"Image22", &Form1::Image22, &Form1::Prece, &Form1::Image22_MouseDown,
                                  &Form1::Image22_MouseMove, &Form1::Image22_MouseUp},
                      OverlayCase{"Image24", &Form1::Image24, &Form1::BackUp, &Form1::Image24_MouseDown,
                                  &Form1::Image24_MouseMove, &Form1::Image24_MouseUp}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- every button and overlay of the table is wired ----

class WiredToolBar : public ToolBarWindow {
protected:
    // Starts the window before each test body, so the tests built on this class do not call
    // start() themselves. The folder sub gives the encryption and split commands a row to refuse.
    void SetUp() override
    {
        drives.build({QStringLiteral("C:\\sub\\a.txt=x")});
        start();
    }

    // Scripts what the command asks on its release; returns the check of
    // what it opened, if it opens a window.
    std::function<void()> expectCommand(ToolCommand command)
    {
        // Commands fall into two kinds. Those that ask or open a modal window are scripted here
        // and return an empty check; those that leave a window open return a check to run after
        // the release.
        switch (command) {
        case ToolCommand::Reform:
            // Cancel keeps the window as it is.
            dialogs.expectMsgBox(QStringLiteral("サイズが初期値に戻ります。\rリフォームしてもよろしいですか？"),
                                 ui::vbCancel);
            return {};
        case ToolCommand::BackUp: return [this] { EXPECT_TRUE(form.backUpWindow().isShown()); };
        case ToolCommand::Launcher: return [this] { EXPECT_TRUE(form.RancherForm.isShown()); };
        case ToolCommand::DragStock:
            dialogs.expectMsgBox(QStringLiteral("ドラッグ情報はありません。"), ui::vbOK);
            return {};
        case ToolCommand::Search: return [this] { EXPECT_TRUE(form.searchWindow().isShown()); };
        // Given a folder row, the encryption and the split refuse it with their own message.
        case ToolCommand::Encrypt:
            // These commands act on the selected row and do nothing visible without one, so the
            // folder is selected to make them answer.
            select(QStringLiteral("sub")).setSelected(true);
            dialogs.expectMsgBox(QStringLiteral("ファイルの暗号化のみをサポートしています．"), ui::vbOK);
            return {};
        case ToolCommand::Split:
            select(QStringLiteral("sub")).setSelected(true);
            dialogs.expectMsgBox(QStringLiteral("ファイルの分割のみをサポートしています．"), ui::vbOK);
            return {};
        case ToolCommand::Options: return [this] { EXPECT_TRUE(form.Form3.isShown()); };
        case ToolCommand::Trash: return [this] { EXPECT_TRUE(form.trashWindow().isShown()); };
        case ToolCommand::SysInfo:
            dialogs.expectModal(QStringLiteral("SysInfom"),
                                [this](ui::ModalWindow&) { form.SysInfom.Command1.setValue(true); });
            return {};
        case ToolCommand::Help:
            // SetUp writes no help file, so the command is recognised by its complaint.
            dialogs.expectMsgBox(QStringLiteral("HELPファイルが見つかりません"), ui::vbOK);
            return {};
        case ToolCommand::Exit:
            // Cancelled, so that the click does not end the program.
            dialogs.expectMsgBox(QStringLiteral("終了します。\rよろしいですね？"), ui::vbCancel);
            return {};
        }
        // A command added to the enum without a case above ends up here and fails its test instead
        // of passing unchecked.
        ADD_FAILURE() << "no check for this command";
        return {};
    }

    // No pending script means the question was asked or the modal window opened. For the other
    // commands the check looks for the window; an empty function tests as false and is skipped.
    void expectReached(const std::function<void()>& check)
    {
        EXPECT_EQ(dialogs.pending(), 0);
        if (check)
            check();
    }
};

class WiredButton : public WiredToolBar, public ::testing::WithParamInterface<ToolBarButton> {};

// Through the image's own events, as the window system delivers them.
TEST_P(WiredButton, ShowsItsHintLooksPressedAndReachesItsCommand)
{
    const ToolBarButton& entry = GetParam();
    ui::Image* button = form.toolBarImage(entry.name);
    ASSERT_NE(button, nullptr);
    // Taken before any event, since a message box raised by the release must find its answer
    // waiting.
    const std::function<void()> check = expectCommand(entry.command);

    button->MouseMove(0, 0, 10, 10);
    // Uses the table's left, so the hint also tells whether the image belongs to the right entry.
    expectHint(entry.hint, entry.left - 320);
    button->MouseDown(ui::vbLeftButton, 0, 10, 10);
    // A button with a pressed look hides to show it.
    EXPECT_EQ(button->Visible(), entry.pressedLook.isEmpty());
    button->MouseUp(ui::vbLeftButton, 0, 10, 10);
    // Holds for buttons with and without a pressed look.
    EXPECT_TRUE(button->Visible());
    expectReached(check);
}

INSTANTIATE_TEST_SUITE_P(ToolBar, WiredButton, ::testing::ValuesIn(toolBarButtons()),
                         [](const auto& info) { return info.param.name.toStdString(); });

class WiredOverlay : public WiredToolBar, public ::testing::WithParamInterface<ToolBarOverlay> {};

TEST_P(WiredOverlay, PassesItsEventsToTheButtonItCovers)
{
    const ToolBarOverlay& entry = GetParam();
    ui::Image* overlay = form.toolBarImage(entry.name);
    // The table links an overlay to its button by name; the hint, the place and the command are
    // then all taken from the button's entry.
    const ToolBarButton* covered = toolBarButton(entry.covers);
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(covered, nullptr);
    ui::Image* button = form.toolBarImage(covered->name);
    const std::function<void()> check = expectCommand(covered->command);
    overlay->setVisible(true);

    overlay->MouseMove(0, 0, 10, 10);
    expectHint(covered->hint, covered->left - 320);
    overlay->MouseDown(ui::vbLeftButton, 0, 10, 10);
    EXPECT_FALSE(overlay->Visible());
    EXPECT_FALSE(button->Visible());
    overlay->MouseUp(ui::vbLeftButton, 0, 10, 10);
    // Whether the overlay comes back depends on the command, so only the button is checked here.
    EXPECT_TRUE(button->Visible());
    expectReached(check);
}

INSTANTIATE_TEST_SUITE_P(ToolBar, WiredOverlay, ::testing::ValuesIn(toolBarOverlays()),
                         [](const auto& info) { return info.param.name.toStdString(); });

TEST_F(ToolBarWindow, TheLauncherOverlayShowsTheOpenLauncherAgain)
{
    start();
    form.RancherForm.showResident();
    // Hidden but not closed: the launcher is still resident, which is the state its overlay stands
    // for. A click must show the same window again.
    form.RancherForm.Hide();
    form.Image23_MouseDown(0, 0, 0, 0);
    form.Image23_MouseUp(0, 0, 0, 0);
    EXPECT_TRUE(form.RancherForm.isShown());
    EXPECT_TRUE(form.Image23.Visible());
}

// Through the window system's event path: the pressed button hides itself,
// and the release must still reach it.
TEST_F(ToolBarWindow, AClickWithTheMouseActsOnRelease)
{
    startShown();
    state.SoundOn = true;
    // Taken once, while the button is visible, and used for every click below; the overlay later
    // lies under the same point.
    const QPoint at = middleOf(form.Castamize);
    QTest::mouseMove(window, at);
    expectHint(QStringLiteral("ｵﾌﾟｼｮﾝ"), 5040 - 320);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_FALSE(form.Castamize.Visible());
    // The press alone must not even load the dialog.
    EXPECT_FALSE(form.Form3.IsLoaded());
    // Goes to the window at the spot where the button has just hidden itself, so it arrives only
    // if the press keeps hold of the mouse.
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(form.Castamize.Visible());
    EXPECT_TRUE(form.Form3.isShown());
    EXPECT_EQ(sounds.played().last(), QStringLiteral("C:\\tavo\\kinou.wav"));

    // Now covered: a click on the overlay reaches the button too.
    form.Form3.setLeft(5000);
    // The right button this time, and with the overlay on top instead of the button.
    QTest::mousePress(window, Qt::RightButton, {}, at);
    EXPECT_FALSE(form.Image17.Visible());
    QTest::mouseRelease(window, Qt::RightButton, {}, at);
    EXPECT_TRUE(form.Image17.Visible());
    EXPECT_TRUE(form.Castamize.Visible());
    EXPECT_EQ(form.Form3.Left(), form.Left());
    form.Form3.Unload();
}

TEST_F(ToolBarWindow, TheExitImageAsksOnAMouseClick)
{
    startShown();
    const QPoint at = middleOf(form.SystemEnd);
    dialogs.expectMsgBox(QStringLiteral("終了します。\rよろしいですね？"), ui::vbCancel);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    EXPECT_TRUE(form.SystemEnd.Visible());
    // The answer was Cancel, so the end handler must not have run.
    EXPECT_EQ(ends, 0);
}

TEST_F(ToolBarWindow, TheClockShowsTheInjectedTimeAndADoubleClickSwitchesIt)
{
    testkit::FakeClock clock;
    QTime now(13, 45, 7);
    // The lambda holds a reference to now, so changing the variable is enough to set the time that
    // the next tick reads.
    form.timeOfDay = [&now] { return now; };
    start();
    // The caption is a placeholder until the first tick, one second after the start.
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("Time"));
    clock.advance(1000);
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("13:45:07"));
    now = QTime(9, 5, 0);
    clock.advance(1000);
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("09:05:00"));

    // Off: stopped at once.
    form.NowTime.DblClick();
    EXPECT_FALSE(form.ClockOn);
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("Time"));
    EXPECT_EQ(form.Timer1.Interval(), 0);
    now = QTime(23, 59, 59);
    // Five seconds would be five ticks for a running timer; the caption must not change.
    clock.advance(5000);
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("Time"));

    // On: the time at once, without waiting for a tick.
    form.NowTime.DblClick();
    EXPECT_TRUE(form.ClockOn);
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("23:59:59"));
    EXPECT_EQ(form.Timer1.Interval(), 1000);
    now = QTime(0, 0, 1);
    clock.advance(1000);
    EXPECT_EQ(form.NowTime.Caption(), QStringLiteral("00:00:01"));
}

TEST_F(ToolBarWindow, ADoubleClickOnTheIconStartsTheScreenSaver)
{
    // Must be in place before the double click, so that the program start is recorded and nothing
    // is really launched.
    auto& starter = testkit::RecordingStarter::install();
    start();
    starter.startResult = core::StartFileNotFound;  // no screen saver here: nothing happens
    form.MyIconPicture.DblClick();
    // An ASSERT, because the lines below read calls[0].
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("xdg-screensaver"));
    EXPECT_EQ(starter.calls[0].args, QStringList{QStringLiteral("activate")});
    EXPECT_EQ(starter.calls[0].windowState, core::WindowMaximizedFocus);
    // The failed start must stay silent.
    EXPECT_TRUE(noMessagesSinceStart());
    testkit::RecordingStarter::uninstall();
}

// ---- the customize dialog's two menu entries ----

TEST_F(ToolBarWindow, SystemOptionOpensTheDialogAtTheCornerWithTheCue)
{
    start();
    state.SoundOn = true;
    form.setLeft(600);
    form.setTop(700);
    // Shown beforehand so the test can see the menu command hide it.
    form.MytxtToolTip.setVisible(true);
    form.mnuSystemOption.Click();
    EXPECT_TRUE(form.Form3.isShown());
    EXPECT_EQ(form.Form3.Left(), 600);
    EXPECT_EQ(form.Form3.Top(), 700);
    EXPECT_FALSE(form.MytxtToolTip.Visible());
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\kinou.wav")});
    // Tabs count from 1, so the dialog opens on its first page.
    EXPECT_EQ(form.Form3.TabStrip1.SelectedItem().Index(), 1);
}

TEST_F(ToolBarWindow, ChangeOfAttributesOpensTheAttributePageWhereTheDialogWas)
{
    drives.build({QStringLiteral("C:\\b.txt=x")});
    start();
    state.SoundOn = true;
    // Changed after the list was filled: 2 is the hidden attribute and 32 the archive attribute.
    // The ticked box below therefore shows what the file has now.
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\b.txt"), 2 | 32));
    row(QStringLiteral("b.txt")).setSelected(true);
    form.ListView1.setSelectedItem(row(QStringLiteral("b.txt")));
    form.mnuAttribute.Click();
    EXPECT_TRUE(form.Form3.isShown());
    EXPECT_EQ(form.Form3.Left(), 3165);  // its own design place, not the window's corner
    EXPECT_EQ(form.Form3.TabStrip1.SelectedItem().Index(), 3);
    EXPECT_EQ(form.Form3.AttributeFileName.Caption(), QStringLiteral("b.txt"));
    EXPECT_EQ(form.Form3.HideCheck.Value(), ui::vbChecked);
    // Sound is on, yet this menu entry plays no cue, unlike the system option entry.
    EXPECT_TRUE(sounds.played().isEmpty());
}

// ---- the customize dialog acting on the window ----

TEST_F(ToolBarWindow, TheDialogsColoursTrashAndPatternReachTheWindow)
{
    drives.build({QStringLiteral("C:\\a.txt=x"), QStringLiteral("C:\\c.doc=y")});
    start();
    form.mnuSystemOption_Click();
    ::Form3& dialog = form.Form3;

    // The answer of the colour dialog is scripted before the click that opens it.
    dialogs.expectColor(0x00336699);
    dialog.ColerCommand2.setValue(true);
    EXPECT_EQ(form.ListView1.BackColor(), 0x00336699u);
    dialogs.expectColor(0x00010203);
    dialog.ColorCommand5.setValue(true);
    EXPECT_EQ(form.MytxtToolTip.BackColor(), 0x00010203u);
    // One click puts back both colours changed above, the list's to the value recorded at start-up
    // and the hint box's to its design colour.
    dialog.ColorCommand8.setValue(true);
    EXPECT_EQ(form.ListView1.BackColor(), uint32_t(state.DefaultColorList));
    EXPECT_EQ(form.MytxtToolTip.BackColor(), ui::rgb(192, 255, 192));

    dialog.TabStrip1.setSelectedItem(2);
    dialog.VarietyNameText.setText(QStringLiteral("*.txt"));
    // Applying the pattern refills the main window's list at once, so a.txt stays and c.doc goes.
    dialog.Command3.setValue(true);
    EXPECT_TRUE(row(QStringLiteral("a.txt")));
    EXPECT_FALSE(row(QStringLiteral("c.doc")));

    dialog.TabStrip1.setSelectedItem(4);
    dialog.TrashCheck.setValue(ui::vbUnchecked);
    // This is the button that applies the trash setting and closes the dialog. The checks below
    // cover both, as well as the overlay, which must go with the dialog.
    dialog.Command1.setValue(true);
    EXPECT_FALSE(state.TrashEnabled);
    EXPECT_EQ(form.TrashBox.Picture(), form.Image14.Picture());
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_FALSE(form.Image17.Visible());
}

TEST_F(ToolBarWindow, AFolderChangeWhileTheDialogIsOpenKeepsItsFile)
{
    // The same name in two folders: a dialog that kept only the name and joined it to the current
    // folder would change the wrong file.
    drives.build({QStringLiteral("C:\\one\\same.txt=1"), QStringLiteral("C:\\two\\same.txt=2")});
    start();
    list(child(driveNode(u'C'), QStringLiteral("one")));
    ASSERT_TRUE(row(QStringLiteral("same.txt")));
    row(QStringLiteral("same.txt")).setSelected(true);
    form.ListView1.setSelectedItem(row(QStringLiteral("same.txt")));
    // Opens the attribute page for the file in one, before the folder changes.
    form.mnuAttribute_Click();

    list(child(driveNode(u'C'), QStringLiteral("two")));
    // Makes sure the window has really moved on; otherwise the test would pass without proving
    // anything.
    ASSERT_EQ(state.CurrentFolderPrefix, QStringLiteral("c:\\two\\"));
    form.Form3.HideCheck.setValue(ui::vbChecked);
    form.Form3.Command1.setValue(true);

    // The mask 0x27 keeps the values 1, 2, 4 and 32 and drops any other bits the file system
    // reports. The file in one gains 2, hidden, beside its 32, and its namesake in two keeps 32
    // alone.
    EXPECT_EQ(core::getAttributes(QStringLiteral("C:\\one\\same.txt")) & 0x27u, 2u | 32u);
    EXPECT_EQ(core::getAttributes(QStringLiteral("C:\\two\\same.txt")) & 0x27u, 32u);
}

}  // namespace

// The window places its tool bar from the tool-bar table: each button, its
// pressed look and each overlay stand where the table says.
TEST_F(ToolBarWindow, EveryButtonAndOverlayStandsWhereTheTableSays)
{
    start();
    for (const ToolBarButton& entry : toolBarButtons()) {
        // Names the table entry in any failure, since all entries share one test.
        SCOPED_TRACE(entry.name.toStdString());
        ui::Image* button = form.toolBarImage(entry.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->Left(), entry.left);
        EXPECT_EQ(button->Top(), 0);
        // Buttons without a pressed look have no second image to find. The others need it at the
        // same left, or the button would seem to jump when pressed.
        if (!entry.pressedLook.isEmpty()) {
            ui::Image* pressed = form.toolBarImage(entry.pressedLook);
            ASSERT_NE(pressed, nullptr);
            EXPECT_EQ(pressed->Left(), entry.left);
            EXPECT_FALSE(pressed->Picture().isNull());
        }
    }
    for (const ToolBarOverlay& entry : toolBarOverlays()) {
        SCOPED_TRACE(entry.name.toStdString());
        ui::Image* overlay = form.toolBarImage(entry.name);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->Left(), entry.left);
        // No tool is open after the start, so no overlay may cover its button.
        EXPECT_FALSE(overlay->Visible());
        EXPECT_FALSE(overlay->Picture().isNull());
    }
}

// Every hint shows whole on one line, centred under its button as before.
TEST_F(ToolBarWindow, EveryHintFitsItsBox)
{
    startShown();
    for (const ToolBarButton& entry : toolBarButtons()) {
        SCOPED_TRACE(entry.name.toStdString());
        ui::Image* button = form.toolBarImage(entry.name);
        ASSERT_NE(button, nullptr);
        // Hidden before each move, so a hint still showing from the previous button cannot pass
        // for this one's.
        form.MytxtToolTip.setVisible(false);
        // A move over the button shows its hint.
        button->MouseMove(0, 0, 100, 100);
        // Lets the text box lay out its new text before the lines are counted.
        QCoreApplication::processEvents();
        if (!form.MytxtToolTip.Visible())
            continue;  // a button without a hint on moves
        ASSERT_EQ(form.MytxtToolTip.Text(), entry.hint);
        auto* edit = qobject_cast<QTextEdit*>(form.MytxtToolTip.widget());
        ASSERT_NE(edit, nullptr);
        // A hint too wide for its box would wrap to a second line.
        EXPECT_EQ(edit->document()->firstBlock().layout()->lineCount(), 1);
        EXPECT_GE(form.MytxtToolTip.Width(), form.MytxtToolTip.TextFitWidth());
        const int centre = form.MytxtToolTip.Left() + form.MytxtToolTip.Width() / 2;
        // The designed place is that of a box 1155 twips wide. However much the real box has
        // grown, its centre must stay within 15 twips of designed.left + 577.
        const HintPlace designed = hintPlaceFor(button->Left());
        EXPECT_NEAR(centre, designed.left + 1155 / 2, 15);
    }
}
