// The smaller controls: their properties and the events the windows rely on.
#include "UiTest.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QToolTip>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

using namespace ui;

namespace {

// One of each smaller control with the state most tests start from. Members are built in the order
// of their declaration, so Frame1 has to stand before the option buttons and the label that take
// it as their parent.
class OptionsForm : public Form {
public:
    OptionsForm() : Form("Form3") {}
    CheckBox TrashCheck{this, "TrashCheck", "ゴミ箱を使用する"};
    TextBox VarietyNameText{this, "VarietyNameText"};
    // The last argument makes the box multi-line, which the test of Enter depends on.
    TextBox MytxtToolTip{this, "MytxtToolTip", true};
    ComboBox Combo1{this, "Combo1"};
    ListBox List1{this, "List1"};
    Frame Frame1{this, "Frame1", "コピーの上書き設定"};
    OptionButton Option1{&Frame1, "Option1", "a"};
    OptionButton Option2{&Frame1, "Option2", "b"};
    Label MsgCp{&Frame1, "MsgCp", "コピー先に同名ファイルがある場合にメッセイジを表示する"};
    TabStrip TabStrip1{this, "TabStrip1"};
    Slider Slider1{this, "Slider1"};
    CommandButton Command1{this, "Command1", "O K"};
    CommandButton Command2{this, "Command2", "Cancel"};
    Image Ango{this, "Ango"};
    PictureBox Picture1{this, "Picture1"};

protected:
    // Runs when the form is loaded, which the first touch of a control's property also brings
    // about. What is set here raises no events and is the state a form has again after an unload.
    void design() override
    {
        // Positions and sizes are in twips, 15 to the pixel.
        Move(0, 0, 6780, 3705);
        TrashCheck.setValue(vbChecked);
        VarietyNameText.setText("*.*");
        Combo1.AddItem("選択されたパス");
        Frame1.Move(100, 100, 3000, 1500);
        Option1.Move(120, 300, 1000, 300);
        Option2.Move(120, 700, 1000, 300);
        MsgCp.Move(1200, 300, 1500, 600);
        // An index of 0 adds at the end: "attr", added second, becomes tab 2. Tabs count from 1.
        TabStrip1.Tabs.Add(0, "general", "一般");
        TabStrip1.Tabs.Add(0, "attr", "属性");
        // The range comes before the value, because a slider holds its value within its range.
        Slider1.setMin(1);
        Slider1.setMax(11);
        Slider1.setValue(4);
        Command1.setDefault(true);
        Command2.setCancel(true);
        Ango.Move(3000, 0, 480, 480);
        // 1500 twips are 100 pixels, the size the drawing test expects once the border is off.
        Picture1.Move(3600, 0, 1500, 1500);
    }
};

// GoogleTest builds a new fixture for each test, so every test starts with a form that has not
// been loaded.
class ControlsTest : public UiTest {
protected:
    OptionsForm form;
};

}  // namespace

TEST_F(ControlsTest, CheckBoxClickFiresOnProgramChangesOfValue)
{
    int clicks = 0;
    // Connected before anything touches the form, so clicks raised by the design values would be
    // counted.
    form.TrashCheck.Click.connect([&] { ++clicks; });
    EXPECT_EQ(form.TrashCheck.Value(), vbChecked);  // the design, loaded by the touch
    EXPECT_EQ(clicks, 0);                           // design values raise nothing
    form.TrashCheck.setValue(vbUnchecked);
    EXPECT_EQ(clicks, 1);
    // The same value again is no change, so the count stays at 1.
    form.TrashCheck.setValue(vbUnchecked);
    EXPECT_EQ(clicks, 1);
    form.TrashCheck.setValue(vbChecked);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, TextBoxChangeFiresOnProgramChanges)
{
    int changes = 0;
    form.VarietyNameText.Change.connect([&] { ++changes; });
    EXPECT_EQ(form.VarietyNameText.Text(), QStringLiteral("*.*"));
    form.VarietyNameText.setText("*.txt");
    form.VarietyNameText.setText("*.txt");
    // Two assignments of the same text count as one change, and the design's "*.*" as none.
    EXPECT_EQ(changes, 1);
    // The start counts from 0: in "*.txt", three characters from position 2 are "txt".
    form.VarietyNameText.setSelStart(2);
    form.VarietyNameText.setSelLength(3);
    EXPECT_EQ(form.VarietyNameText.SelText(), QStringLiteral("txt"));
    form.MytxtToolTip.setText("暗号化");
    EXPECT_EQ(form.MytxtToolTip.Text(), QStringLiteral("暗号化"));
}

TEST_F(ControlsTest, ComboBoxListBasics)
{
    auto& c = form.Combo1;
    int clicks = 0;
    c.Click.connect([&] { ++clicks; });
    EXPECT_EQ(c.ListCount(), 1);
    EXPECT_EQ(c.ListIndex(), -1);  // adding never chooses
    c.AddItem("C:\\WINDOWS\\");
    c.AddItem("D:\\work\\");
    // Put in at index 1, this pushes the later entries down, so "C:\WINDOWS\" moves from 1 to 2
    // and "D:\work\" from 2 to 3.
    c.AddItem("C:\\first\\", 1);
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(c.List(1), QStringLiteral("C:\\first\\"));
    // An index past the end reads as an empty string and is not an error.
    EXPECT_EQ(c.List(9), QString());
    c.setListIndex(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(c.Text(), QStringLiteral("C:\\WINDOWS\\"));
    // Choosing the entry that is already chosen raises no second click.
    c.setListIndex(2);
    EXPECT_EQ(clicks, 1);
    c.RemoveItem(1);
    EXPECT_EQ(c.ListCount(), 3);
    EXPECT_EQ(c.List(2), QStringLiteral("D:\\work\\"));
}

TEST_F(ControlsTest, ListBoxExtendedMultiSelect)
{
    auto& l = form.List1;
    l.setMultiSelect(vbMultiSelectExtended);
    for (const char* p : {"選択されたパス", "C:\\a\\", "C:\\b\\", "C:\\c\\"})
        l.AddItem(p);
    l.setSelected(1, true);
    l.setSelected(3, true);
    EXPECT_EQ(l.SelCount(), 2);
    // Removing from the last index down, as the warp-path dialog does.
    for (int k = l.ListCount() - 1; k >= 1; --k) {
        // Index 3 goes first, which leaves 1 and 2 where they were. After 1 has gone too, "C:\b\"
        // has moved from 2 to 1. The loop stops before 0, so the first entry is never considered.
        if (l.Selected(k))
            l.RemoveItem(k);
    }
    EXPECT_EQ(l.ListCount(), 2);
    EXPECT_EQ(l.List(1), QStringLiteral("C:\\b\\"));
}

TEST_F(ControlsTest, AFramesTopLineRunsThroughItsCaptionAboveTheControlsBelowIt)
{
    // The frame needs its final layout before its picture is taken and the position of Option1 is
    // read.
    form.Show();
    QWidget* frame = form.Frame1.widget();
    const QImage picture = frame->grab().toImage();
    // The first row right of the caption that is not the frame's background.
    const int x = picture.width() - 4;
    // The top row serves as the background sample, so this only works while the frame's line lies
    // below row 0.
    const QRgb background = picture.pixel(x, 0);
    // Walks down the column to the first pixel of another colour. If there is no line it ends at
    // the picture's height, which then fails the checks below.
    int line = 0;
    while (line < picture.height() && picture.pixel(x, line) == background)
        ++line;
    const int captionHeight = QFontMetrics(frame->font()).height();
    // With a caption 15 pixels high, for example, the line has to lie above row 10, through the
    // text and not beneath it.
    EXPECT_LT(line, captionHeight * 2 / 3);
    EXPECT_LT(line, form.Option1.widget()->y());
}

TEST_F(ControlsTest, OptionButtonsInAFrameExcludeEachOther)
{
    int clicks2 = 0;
    form.Option2.Click.connect([&] { ++clicks2; });
    // Choosing Option2 next must clear this one without a call from the program, since both have
    // the same frame as parent.
    form.Option1.setValue(true);
    form.Option2.setValue(true);
    EXPECT_FALSE(form.Option1.Value());
    EXPECT_TRUE(form.Option2.Value());
    EXPECT_EQ(clicks2, 1);
    // Inside the frame, positions count from the frame's corner.
    EXPECT_EQ(form.Option2.widget()->parentWidget(), form.Frame1.widget());
    // 120 twips are 8 pixels; 700 / 15 is 46.67 and rounds to 47.
    EXPECT_EQ(form.Option2.widget()->pos(), QPoint(8, 47));
}

TEST_F(ControlsTest, TabStripClickOnEveryChange)
{
    int clicks = 0;
    form.TabStrip1.Click.connect([&] { ++clicks; });
    EXPECT_EQ(form.TabStrip1.Tabs.Count(), 2);
    // The first tab is selected from the start, without a click having been asked for.
    EXPECT_EQ(form.TabStrip1.SelectedItem().Index(), 1);
    form.TabStrip1.setSelectedItem(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form.TabStrip1.SelectedItem().Key(), QStringLiteral("attr"));
    // Tabs are found by key without regard to case: the key was given as "attr".
    EXPECT_TRUE(form.TabStrip1.Tabs("ATTR").Selected());
}

TEST_F(ControlsTest, SliderChangeOnValue)
{
    int changes = 0;
    form.Slider1.Change.connect([&] { ++changes; });
    EXPECT_EQ(form.Slider1.Value(), 4);
    form.Slider1.setValue(11);
    EXPECT_EQ(changes, 1);
    // Beyond the maximum of 11, so the value is held there.
    form.Slider1.setValue(40);
    EXPECT_EQ(form.Slider1.Value(), 11);
}

TEST_F(ControlsTest, EnterAndEscClickTheDefaultAndCancelButtons)
{
    form.Show();
    int ok = 0, cancel = 0, keyDowns = 0;
    form.Command1.Click.connect([&] { ++ok; });
    form.Command2.Click.connect([&] { ++cancel; });
    form.KeyDown.connect([&](int, int) { ++keyDowns; });
    // A single-line box has no use of its own for Esc or Enter, so both go on to the form's cancel
    // and default buttons.
    form.VarietyNameText.SetFocus();
    QWidget* focus = form.VarietyNameText.widget();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &esc);
    EXPECT_EQ(cancel, 1);
    // Esc must reach only the cancel button, so the default one has not been clicked yet.
    EXPECT_EQ(ok, 0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &enter);
    EXPECT_EQ(ok, 1);
    // A key one control has had is not the form's as well.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &del);
    // Covers Esc and Enter as well as Delete: none of the three was reported as the form's
    // KeyDown.
    EXPECT_EQ(keyDowns, 0);
    // A multi-line box keeps Enter for itself.
    form.MytxtToolTip.SetFocus();
    QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form.MytxtToolTip.widget(), &enter2);
    // Still 1 from the Enter in the single-line box, so this one did not reach the default button.
    EXPECT_EQ(ok, 1);
}

TEST_F(ControlsTest, MouseEventsCarryButtonsShiftAndTwips)
{
    form.Show();
    std::vector<QString> log;
    form.Ango.MouseDown.connect([&](int b, int s, int x, int y) {
        log.push_back(QStringLiteral("down %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y));
    });
    form.Ango.MouseUp.connect([&](int b, int s, int x, int y) {
        log.push_back(QStringLiteral("up %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y));
    });
    form.Ango.Click.connect([&] { log.push_back("click"); });
    QWidget* w = form.Ango.widget();
    // Widget pixels become twips: (4, 6) times 15 gives 60 and 90. The left button is reported as
    // 1 and the Shift key as mask 1.
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(4, 6), w->mapToGlobal(QPointF(4, 6)), Qt::LeftButton,
                     Qt::LeftButton, Qt::ShiftModifier);
    QCoreApplication::sendEvent(w, &down);
    // Shift is no longer held, so its mask is 0 here. One pixel further right makes x 75, and the
    // click must come after the release.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 6), w->mapToGlobal(QPointF(5, 6)), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &up);
    // Ango sits at 3000 twips of the form: its own events count from its corner.
    EXPECT_EQ(log, (std::vector<QString>{"down 1 1 60 90", "up 1 0 75 90", "click"}));
}

TEST_F(ControlsTest, APressOnALabelIsNotItsFramesOrFormsAsWell)
{
    // The label lies in the frame and the frame in the form. Qt hands an unaccepted mouse event on
    // to the parent widget, so the press would show up two more times if the label let it through.
    form.Show();
    std::vector<QString> log;
    form.MsgCp.MouseDown.connect(
        [&](int, int, int x, int y) { log.push_back(QStringLiteral("label %1 %2").arg(x).arg(y)); });
    form.Frame1.MouseDown.connect([&](int, int, int, int) { log.push_back("frame"); });
    form.MouseDown.connect([&](int, int, int, int) { log.push_back("form"); });
    QWidget* w = form.MsgCp.widget();
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(2, 3), w->mapToGlobal(QPointF(2, 3)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &down);
    // (2, 3) pixels are 30 and 45 twips from the label's own corner, not from that of the frame.
    EXPECT_EQ(log, (std::vector<QString>{"label 30 45"}));
}

// A key as Qt sends it, with the Windows key code and shift mask that the handler must get for it.
struct KeyCase {
    Qt::Key qt;
    Qt::KeyboardModifiers modifiers;
    int code;
    int shift;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "key code " << c.code << ", shift " << c.shift; }

// Takes the form from ControlsTest and adds the key as a parameter.
class KeyEventTest : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyEventTest, KeyDownGetsWindowsKeyCodes)
{
    // No key gives -1, so a handler that is never called fails both checks.
    int code = -1, shift = -1;
    form.VarietyNameText.KeyDown.connect([&](int c, int s) {
        code = c;
        shift = s;
    });
    // Loading is enough for the box to receive events sent to it directly; the window need not be
    // shown.
    form.Load();
    QKeyEvent e(QEvent::KeyPress, GetParam().qt, GetParam().modifiers);
    QCoreApplication::sendEvent(form.VarietyNameText.widget(), &e);
    EXPECT_EQ(code, GetParam().code);
    EXPECT_EQ(shift, GetParam().shift);
}

// The masks are 1 for Shift, 2 for Ctrl and 4 for Alt. Pressing Shift or Alt counts in its own
// mask although the event carries no modifier, hence 16 with 1 and 18 with 4. Letters have the
// code of their capital: A is 65.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEventTest,
    ::testing::Values(KeyCase{Qt::Key_Delete, Qt::NoModifier, 46, 0}, KeyCase{Qt::Key_F2, Qt::NoModifier, 113, 0},
                      KeyCase{Qt::Key_F1, Qt::NoModifier, 112, 0}, KeyCase{Qt::Key_Return, Qt::NoModifier, 13, 0},
                      KeyCase{Qt::Key_Shift, Qt::NoModifier, 16, 1}, KeyCase{Qt::Key_Alt, Qt::NoModifier, 18, 4},
                      KeyCase{Qt::Key_Delete, Qt::ShiftModifier, 46, 1},
                      KeyCase{Qt::Key_A, Qt::ControlModifier, 65, 2}),
    [](const auto& info) {
        // Test names must be unique, and Delete appears twice; the shift value keeps code46shift0
        // and code46shift1 apart.
        return "code" + std::to_string(info.param.code) + "shift" + std::to_string(info.param.shift);
    });

TEST_F(ControlsTest, KeyboardStateFollowsKeysAndCanBeOverridden)
{
    form.Load();
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(form.VarietyNameText.widget(), &shiftDown);
    EXPECT_TRUE(Keyboard::isKeyDown(vbKeyShift));
    // The release still carries the Shift modifier, so the state has to follow the key itself and
    // not the modifiers of the event.
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(form.VarietyNameText.widget(), &shiftUp);
    EXPECT_FALSE(Keyboard::isKeyDown(vbKeyShift));
    // From here the given mask answers instead of the keys, so Alt counts as held although no
    // event said so.
    Keyboard::setOverride(vbAltMask);
    EXPECT_TRUE(Keyboard::isKeyDown(vbKeyMenu));
    EXPECT_EQ(Keyboard::shiftState(), vbAltMask);
    // The override belongs to Keyboard and not to the form, so it would last into later tests if
    // it were not taken back.
    Keyboard::clearOverride();
    EXPECT_FALSE(Keyboard::isKeyDown(vbKeyMenu));
}

TEST_F(ControlsTest, PictureBoxKeepsItsDrawingUntilCls)
{
    form.Show();
    auto& p = form.Picture1;
    // In pixels, the positions below can be compared directly with those in the snapshot.
    p.setScaleMode(vbPixels);
    // A border would take room from the inside, and the width checked at the end would be less
    // than 100.
    p.setBorderStyle(0);
    p.setPicture(Picture::filled(100, 100, Qt::white));
    // The blue square covers 20 to 29 across and 30 to 39 down, so (25, 35) lies inside it and (5,
    // 5) outside.
    p.PaintPicture(Picture::filled(10, 10, Qt::blue), 20, 30);
    QImage shot = p.snapshot();
    EXPECT_EQ(shot.pixelColor(25, 35), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::white));
    // Clears what was painted but not the picture set before, so the spot turns white again.
    p.Cls();
    shot = p.snapshot();
    EXPECT_EQ(shot.pixelColor(25, 35), QColor(Qt::white));
    EXPECT_EQ(p.ScaleWidth(), 100);
}

TEST_F(ControlsTest, ImagePictureAndVisibility)
{
    const Picture on = Picture::filled(32, 32, Qt::green);
    form.Ango.setPicture(on);
    EXPECT_EQ(form.Ango.Picture(), on);
    form.Ango.setVisible(false);
    EXPECT_FALSE(form.Ango.Visible());
    // The reads after this load the form anew from its design, where the image is visible and has
    // no picture. What was set while it ran is gone.
    ASSERT_TRUE(form.Unload());
    EXPECT_TRUE(form.Ango.Visible());
    EXPECT_TRUE(form.Ango.Picture().isNull());
}

// A tool-bar image hides itself when pressed, so that the pressed look
// beneath it shows; the release must still reach it, through the window
// system's own routing of the press and the release.
TEST_F(ControlsTest, AControlHiddenByItsPressStillGetsTheRelease)
{
    // The handler of the release may show the image again or leave it hidden; the release must
    // arrive either way.
    struct Case {
        const char* name;
        bool showAgainOnRelease;
    };
    for (const Case c : {Case{"shown again by the handler", true}, Case{"left hidden", false}}) {
        SCOPED_TRACE(c.name);
        // Set anew in each round, because the second case leaves the image hidden and both use the
        // same form.
        form.Ango.setPicture(Picture::filled(32, 32, Qt::green));
        form.Ango.setVisible(true);
        form.Show();
        std::vector<QString> log;
        form.Ango.MouseDown.connect([&](int, int, int, int) {
            log.push_back("down");
            form.Ango.setVisible(false);
        });
        form.Ango.MouseUp.connect([&](int, int, int, int) {
            log.push_back("up");
            if (c.showAgainOnRelease)
                form.Ango.setVisible(true);
        });
        QWidget* w = form.Ango.widget();
        // A widget's top-level window has a handle only once it has been created, hence the Show
        // above and the check below.
        QWindow* window = w->window()->windowHandle();
        ASSERT_NE(window, nullptr);
        // The events go to the window and not to the widget, so the point has to be given in the
        // window's coordinates.
        const QPoint at = w->mapTo(w->window(), QPoint(4, 4));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, at);
        // The property changes at once, even though the control still has a release to come.
        EXPECT_FALSE(form.Ango.Visible());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(log, (std::vector<QString>{"down", "up"}));
        EXPECT_EQ(form.Ango.Visible(), c.showAgainOnRelease);
        // The widget itself must agree with the property after the release, and no graphics effect
        // may stay on it.
        EXPECT_EQ(w->isVisible(), c.showAgainOnRelease);
        EXPECT_EQ(w->graphicsEffect(), nullptr);
        // The handlers refer to this round's log and case, which end with the round. Left
        // connected, they would use them in the next one after they are gone.
        form.Ango.MouseDown.disconnectAll();
        form.Ango.MouseUp.disconnectAll();
    }
}

TEST_F(ControlsTest, ColoursAreWindowsColourValues)
{
    form.MsgCp.setBackColor(rgb(255, 255, 128));
    // Red is in the lowest byte and blue in the third: 255, 255, 128 becomes FF, FF and 80 read
    // from the right.
    EXPECT_EQ(form.MsgCp.BackColor(), 0x0080FFFFu);
    EXPECT_EQ(toQColor(form.MsgCp.BackColor()), QColor(255, 255, 128));
    form.MsgCp.setForeColor(rgb(0, 0, 255));
    EXPECT_EQ(form.MsgCp.widget()->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

// A path too long for its one-line label shows its beginning and end with
// "…" between, and whole as the label's tip; the caption stays whole.
TEST_F(ControlsTest, APathTooLongForItsLabelShowsItsMiddleAsAnEllipsis)
{
    const QString path = QStringLiteral("<ﾎｰﾑﾃﾞｨﾚｸﾄﾘ>   C:\\.local\\share\\tavo5\\WINDOWS");
    // Only a label held to one line can run out of width; with wrapping on, the path could
    // continue below.
    form.MsgCp.setWordWrap(false);
    form.MsgCp.setBorderStyle(vbFixedSingleBorder);
    form.MsgCp.setPathEllipsis(true);
    form.MsgCp.setCaption(path);
    form.Show();
    auto* label = qobject_cast<QLabel*>(form.MsgCp.widget());
    const QString shown = label->text();
    // The property returns what was set, while the Qt label beneath holds the shortened text.
    EXPECT_EQ(form.MsgCp.Caption(), path);
    EXPECT_TRUE(shown.startsWith(path.left(4)) && shown.endsWith(path.right(4)) && shown.contains(QChar(0x2026)))
        << shown.toStdString();
    // The shortened text has to fit inside the border, so it is measured against the contents and
    // not the full width of the label.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
    // Sent by hand, so the test need not wait for the mouse to rest on the label.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(label, &tip);
    EXPECT_EQ(QToolTip::text(), path);
    // The tip belongs to the whole application and would otherwise stay open after this check.
    QToolTip::hideText();

    // 600 twips, or 40 pixels, more than the text needs leave room for the border. The whole path
    // must then come back without the caption being set again.
    form.MsgCp.setWidth(form.MsgCp.TextWidth(path) + 600);
    EXPECT_EQ(label->text(), path);
}
