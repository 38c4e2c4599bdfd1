// Forms: loading, unloading back to the design, modal shows, geometry.
#include "UiTest.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UiError.h"
#include "platform/ui/Twips.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <QScreen>
#include <QTimer>

using namespace ui;

namespace {

// A progress window as the long operations use it.
class ProgressForm : public Form {
public:
    ProgressForm() : Form("Form4")
    {
        DedEnd.Click.connect([this] { ++cancels; });
    }
    Label FileCpMvName{this, "FileCpMvName"};
    CommandButton DedEnd{this, "DedEnd", "取り消し"};
    CheckBox Check1{this, "Check1", "check"};
    int loads = 0, unloads = 0, resizes = 0, cancels = 0, activates = 0;
    bool refuseQuery = false, refuseUnload = false;
    int lastUnloadMode = -1;

    void Form_Load() override { ++loads; }
    // Asked before Form_Unload: a refusal here ends the unload, and Form_Unload does not run.
    void Form_QueryUnload(bool& cancel, int mode) override
    {
        lastUnloadMode = mode;
        cancel = refuseQuery;
    }
    void Form_Unload(bool& cancel) override
    {
        ++unloads;
        cancel = refuseUnload;
    }
    void Form_Resize() override { ++resizes; }
    void Form_Activate() override { ++activates; }

protected:
    // The state that an unload puts back. FileCpMvName gets no caption and Check1 is hidden here,
    // so a reloaded form has an empty label and no visible check box, whatever was set before.
    void design() override
    {
        setCaption("操作中");
        setBorderStyle(vbSizable);
        setMaxButton(false);
        setMinButton(false);
        Move(600, 3915, 6570, 975);
        FileCpMvName.Move(2580, 30, 3915, 435);
        DedEnd.Move(2640, 540, 1725, 405);
        Check1.setVisible(false);
    }
};

// The overwrite question: five buttons store an answer and hide the window.
class QuestionForm : public Form {
public:
    QuestionForm() : Form("CpMvMsgForm")
    {
        objOverWrite.Click.connect([this] { answer(1); });
        objCancel.Click.connect([this] { answer(-1); });
    }
    CommandButton objOverWrite{this, "objOverWrite", "上書きする"};
    CommandButton objCancel{this, "objCancel", "コピー処理を 全て中止"};
    int OverwriteAnswer = 0;

protected:
    void design() override
    {
        setCaption("コピーメッセイジウインドウ");
        setBorderStyle(vbFixedDialog);
        setShowInTaskbar(false);
        Move(2190, 2520, 6045, 4860);
    }

private:
    // The answer is stored before Hide() because hiding ends a modal show; the caller of
    // Show(vbModal) then reads OverwriteAnswer from the form, which is hidden but still loaded.
    void answer(int a)
    {
        OverwriteAnswer = a;
        Hide();
    }
};

class FormTest : public UiTest {};

}  // namespace

TEST_F(FormTest, SettingAControlOfAnUnloadedFormLoadsItWithoutShowingIt)
{
    ProgressForm form;
    EXPECT_FALSE(form.IsLoaded());
    // Setting the caption is enough to load the form: design() and Form_Load have run by the next
    // line, and the later Show() finds it loaded and does not load it again.
    form.FileCpMvName.setCaption("C:\\a.txt");
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.loads, 1);
    EXPECT_FALSE(form.isShown());
    EXPECT_EQ(form.Caption(), QStringLiteral("操作中"));
    form.Show();
    EXPECT_TRUE(form.isShown());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.loads, 1);
}

TEST_F(FormTest, UnloadPutsTheDesignBackAndTheNextLoadRunsFormLoadAgain)
{
    ProgressForm form;
    form.Show();
    // Each of these moves a property away from its design or default value, so that one left over
    // after the reload would show.
    form.setCaption("削除中");
    form.FileCpMvName.setCaption("C:\\x");
    form.DedEnd.setVisible(false);
    form.Check1.setVisible(true);
    form.Check1.setValue(vbChecked);
    form.setWidth(9000);
    ASSERT_TRUE(form.Unload());
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(form.isShown());
    EXPECT_EQ(form.unloads, 1);

    form.Load();
    EXPECT_EQ(form.loads, 2);
    EXPECT_EQ(form.Caption(), QStringLiteral("操作中"));
    EXPECT_EQ(form.FileCpMvName.Caption(), QString());
    EXPECT_TRUE(form.DedEnd.Visible());
    EXPECT_FALSE(form.Check1.Visible());
    EXPECT_EQ(form.Check1.Value(), vbUnchecked);
    EXPECT_EQ(form.Width(), 6570);
}

TEST_F(FormTest, ShowRaisesResizeAndActivate)
{
    ProgressForm form;
    form.Load();
    // Loading may raise Resize on its own, so the count is taken after Load() and only the one
    // that Show() adds is checked.
    const int resizesBefore = form.resizes;
    form.Show();
    processEvents();
    EXPECT_EQ(form.resizes, resizesBefore + 1);
    EXPECT_GE(form.activates, 1);
}

TEST_F(FormTest, UnloadOfAnUnloadedFormDoesNothing)
{
    ProgressForm form;
    // Nothing to unload counts as success, and asking must not load the form just to unload it.
    EXPECT_TRUE(form.Unload());
    EXPECT_EQ(form.loads, 0);
    EXPECT_EQ(form.unloads, 0);
}

TEST_F(FormTest, QueryUnloadAndUnloadMayCancel)
{
    ProgressForm form;
    form.Show();
    form.refuseQuery = true;
    EXPECT_FALSE(form.Unload());
    EXPECT_EQ(form.unloads, 0);
    form.refuseQuery = false;
    form.refuseUnload = true;
    EXPECT_FALSE(form.Unload());
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(form.isShown());
    form.refuseUnload = false;
    EXPECT_TRUE(form.Unload());
}

TEST_F(FormTest, TheCloseBoxAsksQueryUnloadWithTheControlMenuMode)
{
    ProgressForm form;
    form.Show();
    form.refuseQuery = true;
    // QWidget::close() sends the close event that a click on the close box would, so the unload
    // starts from the window and not from a call to Unload().
    form.window()->close();
    EXPECT_EQ(form.lastUnloadMode, vbFormControlMenu);
    EXPECT_TRUE(form.IsLoaded());
    form.refuseQuery = false;
    form.window()->close();
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(FormTest, AModalShowIsAnsweredByTheScript)
{
    testkit::ScriptedDialogs dialogs;
    QuestionForm question;
    dialogs.expectModal("CpMvMsgForm", [&](ModalWindow&) {
        EXPECT_TRUE(question.isShown());
        // Setting a button's value to true raises its Click, so this runs answer(1), which hides
        // the form.
        question.objOverWrite.setValue(true);
    });
    question.Show(vbModal);
    EXPECT_EQ(question.OverwriteAnswer, 1);
    EXPECT_FALSE(question.isShown());
    EXPECT_TRUE(question.IsLoaded());
    ASSERT_EQ(dialogs.log().size(), 1u);
    EXPECT_EQ(dialogs.log()[0].kind, testkit::Question::Modal);
}

TEST_F(FormTest, AScriptThatLeavesTheModalWindowUpFails)
{
    QuestionForm question;
    testkit::ScriptedDialogs dialogs;
    dialogs.expectModal("CpMvMsgForm", [](ModalWindow&) {});
    // The macro catches the failure reported inside Show() and passes only if its text contains
    // "still shown"; without it the expected failure would fail this test.
    EXPECT_NONFATAL_FAILURE(question.Show(vbModal), "still shown");
    EXPECT_FALSE(question.isShown());
}

TEST_F(FormTest, TheRealModalLoopEndsWhenTheFormHides)
{
    testkit::ScriptedDialogs dialogs;
    QuestionForm question;
    bool ranInsideLoop = false;
    // The last argument, true, has the script run from inside the real modal loop; the click must
    // then end that loop, or Show() would never return.
    dialogs.expectModal(
        "CpMvMsgForm",
        [&](ModalWindow&) {
            ranInsideLoop = question.isShown();
            question.objCancel.setValue(true);
        },
        true);
    question.Show(vbModal);
    EXPECT_TRUE(ranInsideLoop);
    EXPECT_EQ(question.OverwriteAnswer, -1);
    EXPECT_FALSE(question.isShown());
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(FormTest, TheRealModalLoopEndsWhenTheFormUnloads)
{
    testkit::ScriptedDialogs dialogs;
    QuestionForm question;
    dialogs.expectModal(
        "CpMvMsgForm", [&](ModalWindow&) { question.Unload(); }, true);
    question.Show(vbModal);
    EXPECT_FALSE(question.IsLoaded());
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(FormTest, OuterGeometryRoundTripsInTwips)
{
    ProgressForm form;
    // At 15 twips to the pixel all four numbers are whole pixels (211, 208, 509 and 446), so the
    // sums of frame and client below can match exactly.
    form.Move(3165, 3120, 7635, 6690);
    EXPECT_EQ(form.Left(), 3165);
    EXPECT_EQ(form.Top(), 3120);
    EXPECT_EQ(form.Width(), 7635);
    EXPECT_EQ(form.Height(), 6690);
    form.Show();
    processEvents();
    // Shown, the window keeps the outer size it was given: frame plus client.
    const QMargins m = form.frameMargins();
    const QSize client = form.window()->size();
    EXPECT_EQ(toTwips(client.width() + m.left() + m.right()), 7635);
    EXPECT_EQ(toTwips(client.height() + m.top() + m.bottom()), 6690);
    EXPECT_EQ(form.Width(), 7635);
    EXPECT_EQ(form.ScaleWidth(), toTwips(client.width()));
}

TEST_F(FormTest, AFormPlacedByItsClientAreaKeepsItsLastRowInside)
{
    // The progress window's cancel button ends 30 twips above the bottom of
    // its 975-twip client area; placed by its outer size it would fall under
    // the frame.
    ProgressForm form;
    form.DedEnd.Move(2640, 540, 1725, 405);
    form.MoveClient(600, 3915, 6570, 975);
    EXPECT_EQ(form.ScaleHeight(), 975);
    EXPECT_EQ(form.ScaleWidth(), 6570);
    form.Show();
    processEvents();
    const QWidget* button = form.DedEnd.widget();
    // The button ends at 540 + 405 = 945 twips, or 63 pixels, so bottom() is 62; the client area
    // is 975 / 15 = 65 pixels high.
    EXPECT_LE(button->geometry().bottom(), form.window()->height());
    const QMargins m = form.frameMargins();
    EXPECT_EQ(form.Height(), 975 + toTwips(m.top() + m.bottom()));
    EXPECT_EQ(form.Left(), 600);

    // Moving it keeps the client size; giving it a size ends the rule.
    form.Move(0, 0);
    EXPECT_EQ(form.ScaleHeight(), 975);
    form.Move(0, 0, 6570, 975);
    // 975 is now the outer height, so the frame is taken out of it and no longer added.
    EXPECT_EQ(form.Height(), 975);
}

TEST_F(FormTest, SettingTheSizeRaisesResizeAtOnce)
{
    ProgressForm form;
    form.Load();
    const int before = form.resizes;
    form.setHeight(5000);
    // Checked without running events: the raise has to happen inside setHeight().
    EXPECT_EQ(form.resizes, before + 1);
    form.setHeight(5000);
    EXPECT_EQ(form.resizes, before + 1);
    form.setWidth(8000);
    EXPECT_EQ(form.resizes, before + 2);
}

TEST_F(FormTest, AUserResizeUpdatesTheOuterSize)
{
    ProgressForm form;
    form.Show();
    processEvents();
    const int before = form.resizes;
    const QMargins m = form.frameMargins();
    // Sizes the client area in pixels without going through the form, as a user's drag does; the
    // outer width then becomes 500 pixels plus the side margins, in twips (7500 if the frame has
    // none).
    form.window()->resize(500, 300);
    processEvents();
    EXPECT_EQ(form.Width(), toTwips(500 + m.left() + m.right()));
    EXPECT_EQ(form.Height(), toTwips(300 + m.top() + m.bottom()));
    EXPECT_GT(form.resizes, before);
}

TEST_F(FormTest, ControlsAreInTwipsOfTheClientArea)
{
    ProgressForm form;
    form.Show();
    EXPECT_EQ(form.DedEnd.Left(), 2640);
    // Twips divided by 15: 2640 gives 176, 540 gives 36, 1725 gives 115 and 405 gives 27.
    EXPECT_EQ(form.DedEnd.widget()->geometry(), QRect(176, 36, 115, 27));
    form.DedEnd.setLeft(2647);  // rounds to the nearest pixel, keeps the twips
    // 2647 / 15 = 176.47, which rounds to 176.
    EXPECT_EQ(form.DedEnd.widget()->x(), 176);
    EXPECT_EQ(form.DedEnd.Left(), 2647);
}

TEST_F(FormTest, ScaleModePixelsCountsControlsInPixels)
{
    ProgressForm form;
    form.setScaleMode(vbPixels);
    form.DedEnd.Move(10, 20, 100, 30);
    EXPECT_EQ(form.DedEnd.widget()->geometry(), QRect(10, 20, 100, 30));
    // Read back in the unit of the scale mode: 100, not 1500 twips.
    EXPECT_EQ(form.DedEnd.Width(), 100);
    // The form's own size stays in twips.
    form.setWidth(36 * 15);
    EXPECT_EQ(form.Width(), 540);
}

TEST_F(FormTest, BorderStylesAndTaskBar)
{
    QuestionForm question;
    question.Load();
    const Qt::WindowFlags f = question.window()->windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog);  // a dialog of the program's group: no task-bar button
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(question.window()->minimumSize(), question.window()->maximumSize());  // fixed

    ProgressForm progress;
    progress.Load();
    const Qt::WindowFlags g = progress.window()->windowFlags();
    EXPECT_FALSE(g.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(g.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_NE(progress.window()->minimumSize(), progress.window()->maximumSize());  // sizable
}

// A form whose properties are the design's, for the frame buttons.
class DeclaredForm : public Form {
public:
    // The design values of one window. The name is only a pointer and copies share it, so the text
    // has to outlive them; the cases here use string literals.
    struct Properties {
        const char* name;
        int borderStyle;
        bool minButton, maxButton, controlBox, showInTaskbar;
    };
    // The Form base is built before p_, so the name comes from the argument; design() reads p_ and
    // therefore may run only after construction, at the load.
    explicit DeclaredForm(const Properties& p) : Form(p.name), p_(p) {}

protected:
    void design() override
    {
        setBorderStyle(p_.borderStyle);
        setMinButton(p_.minButton);
        setMaxButton(p_.maxButton);
        setControlBox(p_.controlBox);
        setShowInTaskbar(p_.showInTaskbar);
        Move(600, 600, 4800, 3600);
    }

private:
    Properties p_;
};

struct FrameCase {
    DeclaredForm::Properties properties;
    Qt::WindowType type;
    bool minimize, maximize, close;
};
// GoogleTest finds this by the type of its argument and prints the case's name in a failure in
// place of the raw bytes.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.properties.name; }

// UiTest is already a test fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class FrameButtonTable : public UiTest, public ::testing::WithParamInterface<FrameCase> {};

// Each window gets the frame its properties declare; a fixed dialog is a
// dialog, also when it has no task-bar button.
TEST_P(FrameButtonTable, TheWindowFlagsFollowTheDeclaredProperties)
{
    const FrameCase& c = GetParam();
    DeclaredForm form(c.properties);
    form.Load();
    const Qt::WindowFlags f = form.window()->windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, c.type);
    EXPECT_EQ(f.testFlag(Qt::WindowMinimizeButtonHint), c.minimize);
    EXPECT_EQ(f.testFlag(Qt::WindowMaximizeButtonHint), c.maximize);
    EXPECT_EQ(f.testFlag(Qt::WindowCloseButtonHint), c.close);
    EXPECT_EQ(form.frameButtons().minimize, c.minimize);
    EXPECT_EQ(form.frameButtons().maximize, c.maximize);
    form.Unload();
}

// PasswordWindow declares a minimise button, yet as a fixed dialog it gets none. WarpPathList and
// ToolWindow have no control box and so no close button. TrashWindow is fixed too, but
// vbFixedSingle makes it a Qt::Window and not a dialog. The last argument names each test after
// its window; such names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, FrameButtonTable,
    ::testing::Values(
        FrameCase{{"MainWindow", vbSizable, true, false, true, true}, Qt::Window, true, false, true},
        FrameCase{{"SystemInformation", vbFixedDialog, false, false, true, false}, Qt::Dialog, false, false, true},
        FrameCase{{"PasswordWindow", vbFixedDialog, true, false, true, false}, Qt::Dialog, false, false, true},
        FrameCase{{"TrashWindow", vbFixedSingle, false, false, true, true}, Qt::Window, false, false, true},
        FrameCase{{"WarpPathList", vbFixedSingle, false, false, false, true}, Qt::Window, false, false, false},
        FrameCase{{"ToolWindow", vbFixedToolWindow, false, false, false, false}, Qt::Tool, false, false, false}),
    [](const auto& info) { return std::string(info.param.properties.name); });

namespace {

// The turns of the event loop that the window's queued reaction to a
// state change may take.
constexpr int SettleTurns = 20;

// Lets the window's queued reaction to a state change run.
void settle(const QWidget* window, Qt::WindowStates expected)
{
    // Returns at once, without running events, if the state is already the expected one. After
    // SettleTurns turns it gives up without a failure, so the caller has to check the state.
    for (int turn = 0; turn < SettleTurns && window->windowState() != expected; ++turn)
        QCoreApplication::processEvents();
}

}  // namespace

// The window manager maximises or minimises a window that has no such
// button: it goes back to its normal state and place.
TEST_F(FormTest, AStateTheButtonsDoNotAllowIsUndone)
{
    DeclaredForm form({"MainWindow", vbSizable, false, false, true, true});
    form.Show();
    const QRect normal = form.window()->geometry();
    for (Qt::WindowState wmState : {Qt::WindowMaximized, Qt::WindowFullScreen, Qt::WindowMinimized}) {
        // Set on the widget, past form.setWindowState(), so that the form does not take the change
        // for the program's own.
        form.window()->setWindowState(wmState);  // as the window manager does
        settle(form.window(), Qt::WindowNoState);
        EXPECT_EQ(form.WindowState(), vbNormal) << wmState;
        EXPECT_EQ(form.window()->geometry(), normal) << wmState;
    }
    form.Unload();
}

TEST_F(FormTest, AStateTheButtonsAllowIsKept)
{
    DeclaredForm form({"Sizable", vbSizable, true, true, true, true});
    form.Show();
    form.window()->setWindowState(Qt::WindowMaximized);
    // Every turn the undo could take, so that a late one is seen too.
    for (int turn = 0; turn < SettleTurns; ++turn) {
        QCoreApplication::processEvents();
        ASSERT_EQ(form.WindowState(), vbMaximized) << "turn " << turn;
    }
    form.Unload();
}

// A window without a minimise button that the program minimises itself
// stays minimised until the program restores it.
TEST_F(FormTest, TheProgramMayMinimiseAWindowWithoutTheButton)
{
    DeclaredForm form({"BackupWindow", vbFixedDialog, false, false, true, false});
    form.Show();
    form.setWindowState(vbMinimized);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.WindowState(), vbMinimized);
    // Restoring ends the leave given by the program's own minimising: the next one, set on the
    // widget, is undone again.
    form.setWindowState(vbNormal);
    form.window()->setWindowState(Qt::WindowMinimized);  // now the window manager's doing
    settle(form.window(), Qt::WindowNoState);
    EXPECT_EQ(form.WindowState(), vbNormal);
    form.Unload();
}

struct ScreenCase {
    const char* name;
    QRect frame, expected;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class KeptOnScreenTable : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(KeptOnScreenTable, TheFrameIsMovedOntoTheAvailableArea)
{
    const QRect available(0, 0, 1280, 760);
    EXPECT_EQ(keptOnScreen(GetParam().frame, available), GetParam().expected);
}

// PastTheBottomRight moves to 1280 - 500 = 780 and 760 - 400 = 360. LargerThanTheScreen keeps its
// size; as it cannot fit, its top left corner goes to 0, 0 and the overhang falls to the right and
// the bottom.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeptOnScreenTable,
    ::testing::Values(ScreenCase{"Inside", QRect(100, 100, 500, 400), QRect(100, 100, 500, 400)},
                      ScreenCase{"PastTheBottomRight", QRect(1000, 600, 500, 400), QRect(780, 360, 500, 400)},
                      ScreenCase{"AboveTheLeft", QRect(-50, -20, 500, 400), QRect(0, 0, 500, 400)},
                      ScreenCase{"LargerThanTheScreen", QRect(300, 200, 1600, 900), QRect(0, 0, 1600, 900)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, ScreenSizeIsInTwips)
{
    const QSize px = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(Screen::Width(), px.width() * 15);
    EXPECT_EQ(Screen::Height(), px.height() * 15);
    // The progress window's centred place, as its callers compute it.
    EXPECT_EQ(Screen::Width() / 2 - 3060, px.width() * 15 / 2 - 3060);
}

TEST_F(FormTest, ModalShowOfAShownFormIsAnError)
{
    testkit::ScriptedDialogs dialogs;
    QuestionForm question;
    question.Show();
    EXPECT_THROW(question.Show(vbModal), UiError);
}

namespace {

// Label1 is a child of Frame1, so its place counts from the frame, while the other controls sit on
// the form itself. The layout leaves the lower middle of the form free for the pixel check.
class ColouredForm : public Form {
public:
    ColouredForm() : Form("ColouredForm") {}
    Frame Frame1{this, "Frame1", "frame"};
    Label Label1{&Frame1, "Label1", "label"};
    Label Label2{this, "Label2", "label"};
    CommandButton Button1{this, "Button1", "button"};
    TreeView TreeView1{this, "TreeView1"};

protected:
    void design() override
    {
        setWidth(6000);
        setHeight(4500);
        Frame1.Move(120, 120, 2400, 1200);
        Label1.Move(120, 300, 1800, 300);
        Label2.Move(120, 1500, 1800, 300);
        Button1.Move(120, 2000, 1800, 400);
        TreeView1.Move(3000, 120, 2400, 2400);
    }
};

}  // namespace

// A form's back colour is the form's: the controls on it keep theirs.
TEST_F(FormTest, ABackColourOnTheFormStaysOffItsControls)
{
    ColouredForm form;
    form.Show();
    processEvents();
    const QColor red(255, 0, 0);
    // Works for controls placed directly on the form, since Left() and Top() count from the
    // parent; Label1 inside the frame needs its own sum below.
    auto centre = [](const QImage& image, Control& c) {
        return image.pixelColor(toPixels(c.Left() + c.Width() / 2), toPixels(c.Top() + c.Height() / 2));
    };
    // Taken before the colour is set, to show that the controls keep their colours and did not
    // just turn into something other than red.
    const QColor labelBefore = form.Label2.widget()->palette().color(QPalette::Window);
    const QColor treeBefore = form.TreeView1.widget()->palette().color(QPalette::Base);

    form.setBackColor(rgb(255, 0, 0));
    processEvents();
    EXPECT_EQ(form.BackColor(), rgb(255, 0, 0));
    // Qt hands a parent's palette on to its children, so a colour set on the form's palette could
    // reach any of these roles.
    for (Control* c :
         std::initializer_list<Control*>{&form.Frame1, &form.Label1, &form.Label2, &form.Button1, &form.TreeView1}) {
        EXPECT_NE(c->widget()->palette().color(QPalette::Window), red) << c->Name().toStdString();
        EXPECT_NE(c->widget()->palette().color(QPalette::Base), red) << c->Name().toStdString();
        EXPECT_NE(c->widget()->palette().color(QPalette::Button), red) << c->Name().toStdString();
    }
    EXPECT_EQ(form.Label2.widget()->palette().color(QPalette::Window), labelBefore);
    EXPECT_EQ(form.TreeView1.widget()->palette().color(QPalette::Base), treeBefore);

    // What a person sees: the form's free area red, the frame and the label
    // on it not.
    const QImage shot = form.widget()->grab().toImage();
    // Right of the frame, which ends at 120 + 2400 = 2520 twips, left of the tree at 3000, and
    // below both: the free area.
    EXPECT_EQ(shot.pixelColor(toPixels(2700), toPixels(3800)), red);
    EXPECT_NE(centre(shot, form.Frame1), red);
    // Frame offset plus label offset plus a step inward: 270 twips across and 570 down, pixels 18
    // and 38, within Label1.
    EXPECT_NE(shot.pixelColor(toPixels(120 + 120 + 30), toPixels(120 + 300 + 150)), red);
}

// ---- a window opened clear of its owner's tool bar ----

struct PlaceCase {
    const char* name;
    QRect owner;
    QPoint expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceClearOfTable : public ::testing::TestWithParam<PlaceCase> {};

// A 400 x 360 window beside an owner whose tool bar is its top 40 pixels,
// on a screen of 1280 x 800.
TEST_P(PlaceClearOfTable, TheWindowCoversNoneOfTheToolBarAndStaysOnTheScreen)
{
    const QRect screen(0, 0, 1280, 800);
    const QSize size(400, 360);
    const QRect owner = GetParam().owner;
    // For the owner at 100, 100 with width 500 the tool bar is at 104, 123 and measures 492 x 40.
    const QRect toolBar(owner.left() + 4, owner.top() + 23, owner.width() - 8, 40);
    const QPoint place = placeClearOf(size, owner, toolBar, screen);
    EXPECT_EQ(place, GetParam().expected);
    // These two rules hold for every row, whatever point it expects, so a row with a badly chosen
    // point fails here even if placeClearOf returns that point.
    EXPECT_FALSE(QRect(place, size).intersects(toolBar));
    EXPECT_TRUE(screen.contains(QRect(place, size)));
}

// RoomOnTheRight: 100 + 500 = 600, and 600 + 400 fits in 1280. RoomOnTheLeftOnly: the right would
// need 1200 + 400 = 1600, so the window goes to 700 - 400 = 300. LowOwnerKeptOnTheScreen: from 600
// it would end at 960, so it moves up to 800 - 360 = 440. WideOwnerBelowTheToolBar: neither side
// has room, so it is centred across, (1280 - 400) / 2 = 440, and starts where the tool bar ends,
// 23 + 40 = 63.
INSTANTIATE_TEST_SUITE_P(
    Owners, PlaceClearOfTable,
    ::testing::Values(PlaceCase{"RoomOnTheRight", QRect(100, 100, 500, 450), QPoint(600, 100)},
                      PlaceCase{"RoomOnTheLeftOnly", QRect(700, 100, 500, 450), QPoint(300, 100)},
                      PlaceCase{"LowOwnerKeptOnTheScreen", QRect(100, 600, 500, 450), QPoint(600, 440)},
                      PlaceCase{"WideOwnerBelowTheToolBar", QRect(0, 0, 1280, 760), QPoint(440, 63)}),
    [](const auto& info) { return std::string(info.param.name); });
