/*
 * Drives the customize dialog, Form3, through its controls and checks what reaches AppState, the
 * main window's hooks and the attributes of files on a fixture drive. The load reads state and
 * selectedRow, so a test sets them before form.Show(), then works the boxes and ends with Apply
 * (Command3), OK (Command1) or Cancel (Command2). Apply takes over the page in front and leaves
 * the dialog open, while OK saves and unloads. Tabs 1 to 4 are the copy, list, attribute and
 * general pages. An expected message or colour choice is queued in dialogs before the step that
 * raises it.
 */
#include "app/main/windows/Form3.h"

#include "platform/core/AttributeStore.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/StuckCall.h"
#include "tests/testkit/SwappedLink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Message boxes are expected by their whole text, so the \r line breaks and the full-width
// punctuation have to match the dialog's own string exactly.
const QString SoundQuestion = QStringLiteral("効果音を鳴らす場合，ウィンドウズ９５の環境によって\r"
                                             "ウインドウズがハングアップしてしまうことがあります．\r"
                                             "この場合，Ctr + Alt + Del キーを押してウインドウズ\r"
                                             "を再起動して下さい．\r"
                                             "再起動後直ちに本システムの音を鳴らさないように設定して下さい．\r"
                                             "\r"
                                             "音を鳴らすように設定してもよろしいですか？");
const QString PatternRefused = QStringLiteral("表示ファイルの種類には，今のフォルダのファイル名だけを指定できます．\r"
                                              "\\ / \" と改行などの制御文字は使えません．");
// One text serves several failures of the attribute page: an unreadable path, a link, a file
// replaced since the load and a change the drive did not keep.
const QString NoFile = QStringLiteral("ファイルが指定されていません．");

// The same file name in two folders, so that a write which followed a later folder change would
// land on a file that exists and be noticed.
const QString WorkFile = QStringLiteral("C:\\work\\a.txt");
const QString OtherFile = QStringLiteral("C:\\other\\a.txt");

// The options the dialog edits, for comparing a state before and after.
struct Options {
    bool ConfirmOverwrite, FloppyFastDrag, TrashEnabled, SoundOn;
    QString ListPattern;
    int ListAttrMask, ShowLogo, LauncherAtStart, LauncherFirst, ScrollSpeed;
    // The defaulted comparison takes in each member, so an option added to the struct joins the
    // before-and-after check as soon as of() fills it.
    bool operator==(const Options&) const = default;
    static Options of(const AppState& s)
    {
        // Filled by position: the order here has to follow the declarations above, since two
        // swapped bools or ints would still compile.
        return {s.ConfirmOverwrite, s.FloppyFastDrag, s.TrashEnabled,    s.SoundOn,       s.ListPattern,
                s.ListAttrMask,     s.ShowLogo,       s.LauncherAtStart, s.LauncherFirst, s.ScrollSpeed};
    }
};

// GoogleTest finds this by argument-dependent lookup and prints both sides with it when a
// comparison fails, which shows the option that differs.
void PrintTo(const Options& o, std::ostream* os)
{
    *os << "{confirm " << o.ConfirmOverwrite << ", fdd " << o.FloppyFastDrag << ", trash " << o.TrashEnabled
        << ", sound " << o.SoundOn << ", pattern " << o.ListPattern.toStdString() << ", mask " << o.ListAttrMask
        << ", logo " << o.ShowLogo << ", launcher " << o.LauncherAtStart << "/" << o.LauncherFirst << ", scroll "
        << o.ScrollSpeed << "}";
}

class CustomizeTest : public UiTest {
protected:
    CustomizeTest() : drives(QStringLiteral("C"))
    {
        // An entry with "=" makes a file with the text after it as content; one that ends in a
        // backslash makes a folder.
        drives.build(
            {WorkFile + QStringLiteral("=x"), QStringLiteral("C:\\work\\sub\\"), OtherFile + QStringLiteral("=y")});
        state.CurrentFolderPath = QStringLiteral("C:\\work");
        state.CurrentFolderPrefix = QStringLiteral("C:\\work\\");
        // Six different values, so that the reset test can tell when a colour goes to the wrong
        // part of the window.
        state.DefaultColorMain = 0x101010;
        state.DefaultColorList = 0x202020;
        state.DefaultColorTreeBar = 0x303030;
        state.DefaultColorListBar = 0x404040;
        state.DefaultColorToolTip = 0x505050;
        state.DefaultColorPathBox = 0x606060;
        // Set before any Show(), because the load already calls back through the hooks, for
        // instance to put the overlay on.
        form.setHooks(hooks());
    }
    void TearDown() override
    {
        // Runs before the base class tears down. Tests that end with OK or Cancel have unloaded
        // the dialog already, so this call also meets a form that is not loaded.
        form.Unload();
        UiTest::TearDown();
    }

    // Stands in for the main window: each hook reads or records into a member of the fixture. The
    // lambdas hold this, which works because form is itself a member and cannot outlive the
    // fixture.
    CustomizeHooks hooks()
    {
        CustomizeHooks h;
        // operator[] adds an entry for a colour that is missing, so even reading a colour leaves a
        // trace in the map. ColorTable's check on the map's size relies on that.
        h.backColor = [this](MainColor c) { return colors[c]; };
        h.setBackColor = [this](MainColor c, ui::Color v) { colors[c] = v; };
        h.selectedRowText = [this] { return selectedRow; };
        h.setRunningOverlay = [this](bool on) { overlay.push_back(on); };
        h.showTrashState = [this](bool on) { trashLooks.push_back(on); };
        h.drawFileList = [this] { ++draws; };
        return h;
    }

    void clickTab(int tab) { form.TabStrip1.setSelectedItem(tab); }
    // 0x37 keeps the bits 1, 2, 4, 16 and 32: read-only, hidden, system, folder and archive. Bit 8
    // and those above 32 are dropped, so the tests compare only the bits they are about.
    uint32_t attributesOf(const QString& path) { return core::getAttributes(path) & 0x37; }

    testkit::DriveFixture drives;
    testkit::ScriptedDialogs dialogs;
    AppState state;
    std::map<MainColor, ui::Color> colors;
    // The name in the list's selected row, read through the hook. Empty means no row, and the
    // attribute page then edits the current folder itself.
    QString selectedRow;
    // Calls are kept in order, not just the last value, so {true, false} proves one switch on at
    // the load and one off at the unload, with no repeats.
    std::vector<bool> overlay;
    std::vector<bool> trashLooks;
    int draws = 0;
    // Declared last, so it is built after the state it refers to and the records its hooks write
    // into, and destroyed before them.
    Form3 form{state};
};

// ---- OK without visiting a page ----

class UntouchedOk : public CustomizeTest, public ::testing::WithParamInterface<int> {};

// OK writes back the options from all pages, including pages that were not opened. The dialog's
// working copies must therefore be filled by the load itself; a copy left at some default would
// overwrite an option here.
TEST_P(UntouchedOk, KeepsEveryOption)
{
    switch (GetParam()) {
    // LauncherFirst stays 0 here because the two launcher options exclude each other: with both
    // set, the load would drop LauncherAtStart and the comparison would fail. Case 2 covers the
    // other one.
    case 1:  // every option away from its start value, sound off
        state.ConfirmOverwrite = false;
        state.FloppyFastDrag = true;
        state.ListPattern = QStringLiteral("*.txt");
        state.ListAttrMask = 3;
        state.ShowLogo = 0;
        state.LauncherAtStart = 1;
        state.TrashEnabled = false;
        state.ScrollSpeed = 7;
        break;
    case 2:  // the other launcher option, sound on
        state.LauncherFirst = 1;
        state.SoundOn = true;
        state.ListAttrMask = 36;
        break;
    default:  // start values
        break;
    }
    const Options before = Options::of(state);
    // With the sound already on, OK still asks, and only the answer OK keeps it on. Without this
    // reply in place, case 2 could not end as it began.
    if (state.SoundOn)
        dialogs.expectMsgBox(SoundQuestion, ui::vbOK).withButtons(ui::vbOKCancel).withIcon(ui::vbQuestion);
    form.Show();
    form.Command1.setValue(true);

    EXPECT_EQ(Options::of(state), before);
    EXPECT_FALSE(form.IsLoaded());
    // A single entry: the load does not touch the trash look, and OK sets it once to the value in
    // force, even when that did not change.
    EXPECT_EQ(trashLooks, std::vector<bool>{before.TrashEnabled});
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
}

std::string untouchedCaseName(const ::testing::TestParamInfo<int>& info)
{
    // Indexed by the parameter, so the order must follow the cases 0, 1 and 2 of the switch, and a
    // new value needs a name here too.
    static const char* names[] = {"StartValues", "EveryOptionChangedSoundOff", "TheOtherLauncherOptionSoundOn"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Customize, UntouchedOk, ::testing::Values(0, 1, 2), untouchedCaseName);

// ---- the sound question ----

struct SoundCase {
    // One row of the sound table: the option before, what the user does, and the option after OK.
    const char* name;
    bool soundBefore;
    int box;     // the user's setting of SoundCheck1 before OK; -1 leaves it
    int answer;  // 0: no question expected
    bool soundAfter;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class SoundQuestionTable : public CustomizeTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundQuestionTable, AskedAtEveryOkWithTheBoxChecked)
{
    const SoundCase& c = GetParam();
    state.SoundOn = c.soundBefore;
    // vbOK is 1 and vbCancel is 2, which leaves 0 free to mean that no question is expected.
    if (c.answer)
        dialogs.expectMsgBox(SoundQuestion, c.answer).withButtons(ui::vbOKCancel).withIcon(ui::vbQuestion);
    form.Show();
    // Skipped for -1, so the box keeps what the load gave it: checked when the option was on.
    if (c.box >= 0)
        form.SoundCheck1.setValue(c.box);
    form.Command1_Click();
    EXPECT_EQ(state.SoundOn, c.soundAfter);
}

// Cancel turns the sound off rather than leaving it as it was: OnAgainAnsweredCancel starts with
// true and ends with false, although the user did not touch the box.
INSTANTIATE_TEST_SUITE_P(Customize, SoundQuestionTable,
                         ::testing::Values(SoundCase{"OnAgainAnsweredOk", true, -1, ui::vbOK, true},
                                           SoundCase{"OnAgainAnsweredCancel", true, -1, ui::vbCancel, false},
                                           SoundCase{"TurnedOnAnsweredOk", false, 1, ui::vbOK, true},
                                           SoundCase{"TurnedOnAnsweredCancel", false, 1, ui::vbCancel, false},
                                           SoundCase{"TurnedOff", true, 0, 0, false},
                                           SoundCase{"StaysOff", false, -1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomizeTest, ApplyOnTheGeneralPageSetsTheSoundWithoutAQuestion)
{
    // The question belongs to OK alone. Apply takes the box as it stands in both directions, and
    // the empty log shows that no dialog came up for either step.
    form.Show();
    clickTab(4);
    form.SoundCheck1.setValue(ui::vbChecked);
    form.Command3.setValue(true);
    EXPECT_TRUE(state.SoundOn);
    form.SoundCheck1.setValue(ui::vbUnchecked);
    form.Command3.setValue(true);
    EXPECT_FALSE(state.SoundOn);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(dialogs.log().empty());
}

// ---- the two launcher options ----

struct LauncherCase {
    // The stored pair before the load and the pair of boxes after it. The same two box values are
    // also what OK is expected to store.
    const char* name;
    int atStart, first;
    int rancherCheck, rancherOnly;  // the boxes after the load
};
void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.name; }

class LauncherLoadTable : public CustomizeTest, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(LauncherLoadTable, TheBoxesAreNeverCheckedTogether)
{
    const LauncherCase& c = GetParam();
    state.LauncherAtStart = c.atStart;
    state.LauncherFirst = c.first;
    form.Show();
    EXPECT_EQ(form.RancherCheck.Value(), c.rancherCheck);
    EXPECT_EQ(form.RancherOnly.Value(), c.rancherOnly);
    // OK stores what the boxes show, which also mends a pair that should not occur: BothFirstWins
    // goes in as 1 and 1, shows 0 and 1, and is stored as 0 and 1.
    form.Command1_Click();
    EXPECT_EQ(state.LauncherAtStart, c.rancherCheck);
    EXPECT_EQ(state.LauncherFirst, c.rancherOnly);
}

INSTANTIATE_TEST_SUITE_P(Customize, LauncherLoadTable,
                         ::testing::Values(LauncherCase{"Neither", 0, 0, 0, 0}, LauncherCase{"AtStart", 1, 0, 1, 0},
                                           LauncherCase{"First", 0, 1, 0, 1},
                                           LauncherCase{"BothFirstWins", 1, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomizeTest, CheckingOneLauncherOptionUnchecksTheOther)
{
    form.Show();
    clickTab(4);
    // Checking a box clears its partner at once, before any Apply. The steps end with RancherCheck
    // on and RancherOnly off, which is the pair Apply then stores.
    form.RancherCheck.setValue(ui::vbChecked);
    form.RancherOnly.setValue(ui::vbChecked);
    EXPECT_EQ(form.RancherCheck.Value(), ui::vbUnchecked);
    form.RancherCheck.setValue(ui::vbChecked);
    EXPECT_EQ(form.RancherOnly.Value(), ui::vbUnchecked);
    form.Command3_Click();
    EXPECT_EQ(state.LauncherAtStart, 1);
    EXPECT_EQ(state.LauncherFirst, 0);
}

// ---- tab changes and apply ----

TEST_F(CustomizeTest, ChoosingTheCopyPageAgainDropsAnUnappliedChoice)
{
    form.Show();
    // A click changes only the pending choice and the label colours; state.ConfirmOverwrite stays
    // true until Apply or OK.
    form.NoMsgCp.Click();
    EXPECT_FALSE(form.PendingConfirmOverwrite);
    EXPECT_EQ(form.NoMsgCp.BackColor(), ui::rgb(255, 255, 128));
    // Leaving the page and coming back reloads the pending choice from the state, so the unapplied
    // click is lost and the strong yellow (blue 128) moves back to MsgCp while NoMsgCp turns pale
    // (blue 192).
    clickTab(2);
    clickTab(1);
    EXPECT_TRUE(form.PendingConfirmOverwrite);
    EXPECT_EQ(form.MsgCp.BackColor(), ui::rgb(255, 255, 128));
    EXPECT_EQ(form.NoMsgCp.BackColor(), ui::rgb(255, 255, 192));

    // Chosen again because the tab change dropped the first click; this time Apply follows while
    // the copy page is still in front.
    form.NoMsgCp.Click();
    form.FDD_Icon.setValue(ui::vbChecked);
    form.Command3.setValue(true);
    EXPECT_FALSE(state.ConfirmOverwrite);
    EXPECT_TRUE(state.FloppyFastDrag);
    EXPECT_TRUE(form.IsLoaded());
}

TEST_F(CustomizeTest, AMouseClickOnAChoiceLabelChoosesIt)
{
    form.Show();
    QWidget* label = form.NoMsgCp.widget();
    const QPointF at(5, 5);
    // The buttons argument is the state after the event: a left press carries LeftButton, and its
    // release below carries NoButton. Both go straight to the label in its own coordinates, so the
    // test does not depend on where the window stands.
    QMouseEvent down(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(label, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(label, &up);
    EXPECT_FALSE(form.PendingConfirmOverwrite);
}

TEST_F(CustomizeTest, ApplyOnTheListPageRefillsTheListAndOkDoesNot)
{
    form.Show();
    clickTab(2);
    form.VarietyNameText.setText(QStringLiteral("*.txt"));
    form.objHideShow.setValue(ui::vbUnchecked);
    form.Command3.setValue(true);
    EXPECT_EQ(state.ListPattern, QStringLiteral("*.txt"));
    // The start mask is 39 (1 + 2 + 4 + 32); unchecking the hidden box takes 2 away and leaves 37.
    EXPECT_EQ(state.ListAttrMask, 37);
    // One redraw for Apply. OK below stores the second pattern, but the count stays at 1.
    EXPECT_EQ(draws, 1);
    EXPECT_GE(dialogs.yieldCount(), 1);

    form.VarietyNameText.setText(QStringLiteral("*.bmp"));
    form.Command1_Click();
    EXPECT_EQ(state.ListPattern, QStringLiteral("*.bmp"));
    EXPECT_EQ(draws, 1);
}

TEST_F(CustomizeTest, ChoosingTheListPageAgainDropsAnUnappliedPattern)
{
    // Only the read-only bit is stored, so the load checks one box and the system box checked
    // below is purely the user's change.
    state.ListAttrMask = 1;
    form.Show();
    form.VarietyNameText.setText(QStringLiteral("*.doc"));
    form.objSystemShow.setValue(ui::vbChecked);
    clickTab(2);
    EXPECT_EQ(form.VarietyNameText.Text(), QStringLiteral("*.*"));
    EXPECT_EQ(form.PendingPattern, QStringLiteral("*.*"));
    // Boxes of bits the mask has are checked again; others keep their state.
    EXPECT_EQ(form.objReadOnlyShow.Value(), ui::vbChecked);
    EXPECT_EQ(form.objSystemShow.Value(), ui::vbChecked);
    // 1 from the stored mask plus 4 from the system box, which was left checked. The pattern goes
    // back to the stored one, but the pending mask follows the boxes as they now stand.
    EXPECT_EQ(form.PendingListAttr.sum(), 5);
}

TEST_F(CustomizeTest, ChoosingTheGeneralPageResetsThreeBoxesFromTheOptions)
{
    // The option is on while the box is unchecked below, so the box still being off after the tab
    // is chosen shows that this page does not reset it from the state.
    state.SoundOn = true;
    form.Show();
    form.RancherCheck.setValue(ui::vbChecked);
    form.RogoCheck.setValue(ui::vbUnchecked);
    form.TrashCheck.setValue(ui::vbUnchecked);
    form.RancherOnly.setValue(ui::vbChecked);
    form.SoundCheck1.setValue(ui::vbUnchecked);
    clickTab(4);
    EXPECT_EQ(form.RancherCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(form.RogoCheck.Value(), ui::vbChecked);
    EXPECT_EQ(form.TrashCheck.Value(), ui::vbChecked);
    EXPECT_EQ(form.RancherOnly.Value(), ui::vbChecked);
    EXPECT_EQ(form.SoundCheck1.Value(), ui::vbUnchecked);
    // The slider and the number beside it show the stored speed, which starts at 4.
    EXPECT_EQ(form.Slider1.Value(), 4);
    EXPECT_EQ(form.Label8.Caption(), QStringLiteral("4"));
}

TEST_F(CustomizeTest, ApplyOnTheGeneralPageSwitchesTheTrashLook)
{
    form.Show();
    clickTab(4);
    form.TrashCheck.setValue(ui::vbUnchecked);
    form.RogoCheck.setValue(ui::vbUnchecked);
    form.Command3_Click();
    EXPECT_FALSE(state.TrashEnabled);
    EXPECT_EQ(state.ShowLogo, 0);
    // The only entry comes from Apply: loading the dialog and choosing the page do not call the
    // hook.
    EXPECT_EQ(trashLooks, std::vector<bool>{false});
}

TEST_F(CustomizeTest, TheSliderActsAtOnceAndCancelKeepsIt)
{
    form.Show();
    clickTab(4);
    // The slider has no pending value: moving it writes state.ScrollSpeed directly, so Cancel has
    // nothing to take back.
    form.Slider1.setValue(9);
    EXPECT_EQ(state.ScrollSpeed, 9);
    EXPECT_EQ(form.Label8.Caption(), QStringLiteral("9"));
    form.Command2.setValue(true);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_EQ(state.ScrollSpeed, 9);
}

TEST_F(CustomizeTest, ASpeedTheSliderCannotShowIsBroughtToItsEnd)
{
    // The slider runs from 0 to 10, so 15 is shown as 10 and -3 as 0. The limited value is written
    // back to the state as well, which keeps slider, caption and option in step.
    for (const auto& [stored, shown] : {std::pair{15, 10}, std::pair{-3, 0}}) {
        state.ScrollSpeed = stored;
        form.Show();
        clickTab(4);
        EXPECT_EQ(form.Slider1.Value(), shown);
        EXPECT_EQ(state.ScrollSpeed, shown);
        EXPECT_EQ(form.Label8.Caption(), QString::number(shown));
        // Unloaded so that the next round's Show() runs the load again; on a loaded form it would
        // not read the new speed.
        form.Unload();
    }
}

TEST_F(CustomizeTest, TheOverlayCoversTheButtonWhileTheDialogIsLoaded)
{
    form.Show();
    EXPECT_EQ(overlay, std::vector<bool>{true});
    // Showing it again changes nothing: the load does not run again.
    form.Show();
    EXPECT_EQ(overlay, std::vector<bool>{true});
    // Unloading with the reason for the window's close box has to take the overlay off too, not
    // only OK and Cancel.
    form.Unload(ui::vbFormControlMenu);
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
}

// ---- the list pattern: a pattern the settings file cannot hold is refused when typed ----

struct PatternCase {
    // A text typed into the pattern box and whether it is taken. The refused rows hold a path
    // separator, a quote or a control character; blanks, Japanese and an empty text pass.
    const char* name;
    QString typed;
    bool accepted;
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class PatternTable : public CustomizeTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternTable, OnlyANameOfTheFolderInHandIsTaken)
{
    const PatternCase& c = GetParam();
    form.Show();
    // A known accepted pattern first, so that a refusal has something to fall back to that differs
    // from the start value "*.*".
    form.VarietyNameText.setText(QStringLiteral("*.txt"));
    if (!c.accepted)
        dialogs.expectMsgBox(PatternRefused, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbExclamation);
    // The check runs as the text changes, not at OK. That is why the message is queued before this
    // line, and why the box and PendingPattern already hold the old pattern again right after it.
    form.VarietyNameText.setText(c.typed);
    const QString want = c.accepted ? c.typed : QStringLiteral("*.txt");
    EXPECT_EQ(form.PendingPattern, want);
    EXPECT_EQ(form.VarietyNameText.Text(), want);
    form.Command1_Click();
    EXPECT_EQ(state.ListPattern, want);
}

INSTANTIATE_TEST_SUITE_P(Customize, PatternTable,
                         ::testing::Values(PatternCase{"Extension", QStringLiteral("*.bmp"), true},
                                           PatternCase{"Japanese", QStringLiteral("日本語?.txt"), true},
                                           PatternCase{"Blanks", QStringLiteral(" a b*"), true},
                                           PatternCase{"Empty", QString(), true},
                                           PatternCase{"Backslash", QStringLiteral("..\\*.*"), false},
                                           PatternCase{"Slash", QStringLiteral("../*"), false},
                                           PatternCase{"Quote", QStringLiteral("a\"b"), false},
                                           PatternCase{"Tab", QStringLiteral("a\tb"), false},
                                           PatternCase{"LineBreak", QStringLiteral("a\rb"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- colours ----

struct ColorCase {
    // Pairs a colour button with the part of the window it changes. The member pointer lets one
    // test body press any of them.
    const char* name;
    ui::CommandButton Form3::*button;
    MainColor target;
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class ColorTable : public CustomizeTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorTable, TheChosenColourActsAtOnceAndACancelKeepsIt)
{
    const ColorCase& c = GetParam();
    colors[c.target] = 0x00ABCDEF;
    form.Show();
    // An empty optional plays the user cancelling the colour dialog: the colour must stay as it
    // was.
    dialogs.expectColor(std::nullopt);
    (form.*c.button).setValue(true);
    EXPECT_EQ(colors[c.target], 0x00ABCDEFu);
    dialogs.expectColor(0x00123456);
    (form.*c.button).setValue(true);
    EXPECT_EQ(colors[c.target], 0x00123456u);
    // Cancelling the customize dialog does not bring the old colour back, because the choice went
    // through the hook the moment it was made.
    form.Command2_Click();
    EXPECT_EQ(colors[c.target], 0x00123456u);
    EXPECT_EQ(colors.size(), 1u);  // no other colour was touched
}

INSTANTIATE_TEST_SUITE_P(Customize, ColorTable,
                         ::testing::Values(ColorCase{"Frame", &Form3::ColoerCommand1, MainColor::Form},
                                           ColorCase{"List", &Form3::ColerCommand2, MainColor::List},
                                           ColorCase{"TreeBar", &Form3::ColorCommand3, MainColor::TreeBar},
                                           ColorCase{"ListBar", &Form3::Command4, MainColor::ListBar},
                                           ColorCase{"ToolTip", &Form3::ColorCommand5, MainColor::ToolTip},
                                           ColorCase{"PathBox", &Form3::ColorCommand6, MainColor::PathBox}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomizeTest, ResetColoursGivesTheDesignColoursBack)
{
    form.Show();
    form.ColorCommand8.setValue(true);
    // The whole map is compared, so a colour that was not reset or went to the wrong part fails.
    // The values are the DefaultColor fields set in the fixture, applied without asking.
    const std::map<MainColor, ui::Color> want{{MainColor::Form, 0x101010},    {MainColor::List, 0x202020},
                                              {MainColor::TreeBar, 0x303030}, {MainColor::ListBar, 0x404040},
                                              {MainColor::ToolTip, 0x505050}, {MainColor::PathBox, 0x606060}};
    EXPECT_EQ(colors, want);
    EXPECT_TRUE(dialogs.log().empty());
}

// ---- the attribute page ----

TEST_F(CustomizeTest, TheAttributePageShowsTheSelectedFilesBits)
{
    // 2 is hidden and 32 is archive; together they give the pending sum of 34 checked below.
    ASSERT_TRUE(core::setAttributes(WorkFile, 2 | 32));
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    EXPECT_EQ(form.AttributeFileName.Caption(), QStringLiteral("a.txt"));
    EXPECT_EQ(form.HideCheck.Value(), ui::vbChecked);
    EXPECT_EQ(form.ArkaibeCheck.Value(), ui::vbChecked);
    EXPECT_EQ(form.ReadOnlyCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(form.SystemCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(form.PendingFileAttr.sum(), 34);
    // The load checks boxes itself, and that must not count as an edit, or OK would write
    // attributes the user did not change.
    EXPECT_FALSE(form.FileAttrEdited);
}

TEST_F(CustomizeTest, AFolderRowsFolderBitShowsAsNoBox)
{
    selectedRow = QStringLiteral("sub");
    form.Show();
    clickTab(3);
    // A folder carries bit 16, for which the page has no box. It is left out of the pending sum,
    // which is therefore 0 and not 16.
    EXPECT_EQ(form.PendingFileAttr.sum(), 0);
    for (const ui::CheckBox* box : {&form.HideCheck, &form.ReadOnlyCheck, &form.SystemCheck, &form.ArkaibeCheck})
        EXPECT_EQ(box->Value(), ui::vbUnchecked) << box->Name().toStdString();
}

TEST_F(CustomizeTest, WithoutASelectedRowThePageEditsTheFolderItself)
{
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\work"), 4));
    form.Show();
    EXPECT_TRUE(form.AttributeFileName.Caption().isEmpty());
    EXPECT_EQ(form.SystemCheck.Value(), ui::vbChecked);
    clickTab(3);
    form.HideCheck.setValue(ui::vbChecked);
    form.Command3.setValue(true);
    // The system bit 4 set at the start plus the hidden bit 2 gives 6. The mask 0x7 leaves out the
    // folder bit.
    EXPECT_EQ(attributesOf(QStringLiteral("C:\\work")) & 0x7, 6u);
}

TEST_F(CustomizeTest, AnUnreadablePathIsReportedOnlyWhenThePageIsChosen)
{
    // Changing the prefix alone is enough to make the read fail, because the page builds its path
    // from the prefix and the row's text, here empty.
    state.CurrentFolderPrefix = QStringLiteral("C:\\gone\\");
    form.Show();  // the load passes over the failure silently
    EXPECT_TRUE(dialogs.log().empty());
    dialogs.expectMsgBox(NoFile, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbCritical);
    // Choosing the page reads the path again, and now the failure is told. The dialog stays open
    // after it.
    clickTab(3);
    EXPECT_TRUE(form.IsLoaded());
}

TEST_F(CustomizeTest, ChoosingTheAttributePageAgainChecksButNeverUnchecks)
{
    ASSERT_TRUE(core::setAttributes(WorkFile, 2 | 32));
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    form.HideCheck.setValue(ui::vbUnchecked);
    form.SystemCheck.setValue(ui::vbChecked);
    clickTab(3);
    EXPECT_EQ(form.HideCheck.Value(), ui::vbChecked);
    EXPECT_EQ(form.SystemCheck.Value(), ui::vbChecked);
    // The file's 34 (2 + 32) is read again and checks the hidden box once more, while the system
    // box keeps the user's 4: 34 + 4 = 38.
    EXPECT_EQ(form.PendingFileAttr.sum(), 38);
}

// The attributes are written only when the page was changed...
TEST_F(CustomizeTest, OkLeavesTheAttributesAloneWhenThePageWasNotChanged)
{
    ASSERT_TRUE(core::setAttributes(WorkFile, 2 | 32));
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    clickTab(3);
    // Changed meanwhile by someone else: an OK without edits must not put the old bits back.
    ASSERT_TRUE(core::setAttributes(WorkFile, 32));
    // The page still holds 34 from the load. The outcome of 32 shows that OK skips the write when
    // no box was edited.
    form.Command1_Click();
    EXPECT_EQ(attributesOf(WorkFile), 32u);
}

// ...and only to the file the page named when the dialog loaded.
TEST_F(CustomizeTest, AFolderChangeWhileTheDialogIsOpenDoesNotRedirectTheAttributes)
{
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    // Path, prefix and row all move after the load. Had the page built its path anew, it would now
    // name C:\other.
    state.CurrentFolderPath = QStringLiteral("C:\\other");
    state.CurrentFolderPrefix = QStringLiteral("C:\\other\\");
    selectedRow.clear();
    clickTab(3);
    EXPECT_EQ(form.AttributeFileName.Caption(), QStringLiteral("a.txt"));
    form.SystemCheck.setValue(ui::vbChecked);
    form.Command1_Click();
    // A file nobody has set attributes on reads as 32 here, so the system box adds 4 to that for
    // the loaded file, and the other one stays at plain 32.
    EXPECT_EQ(attributesOf(WorkFile), 4u | 32u);
    EXPECT_EQ(attributesOf(OtherFile), 32u);
}

TEST_F(CustomizeTest, ApplyOnTheAttributePageWritesAtOnce)
{
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    clickTab(3);
    form.ReadOnlyCheck.setValue(ui::vbChecked);
    form.Command3.setValue(true);
    EXPECT_EQ(attributesOf(WorkFile), 1u | 32u);
    EXPECT_TRUE(form.IsLoaded());
    // An edit after Apply is pending again, so Cancel drops it and the read-only bit written by
    // Apply remains.
    form.ReadOnlyCheck.setValue(ui::vbUnchecked);
    form.Command2_Click();  // Cancel writes nothing
    EXPECT_EQ(attributesOf(WorkFile), 1u | 32u);
}

// A link has no attributes of its own: apply and OK refuse the change with
// the page's message, and what it points at keeps its mode and attribute.
TEST_F(CustomizeTest, TheAttributesOfALinkAreRefusedWithTheMessage)
{
    const std::string target = drives.native(OtherFile);
    // The target starts with a mode and an attribute mark of its own. Unchecking read-only and
    // checking system would alter them if the write went through the link.
    testkit::setMarks(target, {0444, "2"});
    ASSERT_EQ(::symlink(target.c_str(), drives.native(QStringLiteral("C:\\work\\link")).c_str()), 0);
    selectedRow = QStringLiteral("link");
    form.Show();
    clickTab(3);
    form.ReadOnlyCheck.setValue(ui::vbUnchecked);
    form.SystemCheck.setValue(ui::vbChecked);

    dialogs.expectMsgBox(NoFile, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbCritical);
    form.Command3.setValue(true);
    EXPECT_TRUE(form.IsLoaded());
    // A second reply for a second attempt: the refused Apply leaves the change pending, so OK
    // tries again and is refused again. Unlike Apply, OK closes the dialog even so.
    dialogs.expectMsgBox(NoFile, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbCritical);
    form.Command1_Click();
    EXPECT_FALSE(form.IsLoaded());

    // The link must also still be a link, not a plain file put in its place by the write.
    EXPECT_TRUE(drives.isLink(QStringLiteral("C:\\work\\link")));
    EXPECT_EQ(testkit::marksOf(target), (testkit::FileMarks{0444, "2"}));
}

// Only the file read at load is changed: another one put under its name
// since is not, and the change fails with the page's message.
TEST_F(CustomizeTest, AFilePutUnderTheNameSinceTheLoadIsNotChanged)
{
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    clickTab(3);
    const QString aside = QStringLiteral("C:\\work\\read.txt");
    // A rename keeps the file itself, so the one read at load now lives under read.txt while a
    // different file takes its old name.
    ASSERT_EQ(::rename(drives.native(WorkFile).c_str(), drives.native(aside).c_str()), 0);
    drives.write(WorkFile, "another");
    // Both are recorded after the swap and before the change, so the comparisons at the end cover
    // only what Apply did.
    const testkit::FileMarks read = testkit::marksOf(drives.native(aside));
    const testkit::FileMarks another = testkit::marksOf(drives.native(WorkFile));
    form.ReadOnlyCheck.setValue(ui::vbChecked);
    form.HideCheck.setValue(ui::vbChecked);

    dialogs.expectMsgBox(NoFile, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbCritical);
    form.Command3.setValue(true);
    EXPECT_TRUE(form.IsLoaded());
    // The failed change still counts as edited, so it remains pending for a later Apply or OK.
    EXPECT_TRUE(form.FileAttrEdited);
    EXPECT_EQ(testkit::marksOf(drives.native(WorkFile)), another);
    EXPECT_EQ(testkit::marksOf(drives.native(aside)), read);
}

// A file gone since the load cannot be changed: passed over without a word,
// as any change that cannot be made; the box still counts as edited.
TEST_F(CustomizeTest, AFileGoneSinceTheLoadIsPassedOverWithoutAWord)
{
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    clickTab(3);
    // No message is queued here, in contrast to the replaced file above: with nothing left under
    // the name, Apply stays silent.
    ASSERT_EQ(::unlink(drives.native(WorkFile).c_str()), 0);
    form.HideCheck.setValue(ui::vbChecked);
    form.Command3.setValue(true);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(form.FileAttrEdited);
    // The attempt must not bring the file back by creating it.
    EXPECT_FALSE(drives.exists(WorkFile));
}

// A change that the drive did not keep is no change: the page's message,
// the box still counts as edited, and the file reads as it did.
struct NotKeptCase {
    // One kind of drive that loses a change, with the box whose bit it cannot hold: hidden needs
    // extended attributes, read-only needs the file's mode.
    const char* name;
    bool noXattrs;           // a drive without extended attributes
    bool modeWithoutEffect;  // a drive whose files all keep one mode
    ui::CheckBox Form3::*box;
};
void PrintTo(const NotKeptCase& c, std::ostream* os) { *os << c.name; }

class NotKept : public CustomizeTest, public ::testing::WithParamInterface<NotKeptCase> {
protected:
    void TearDown() override
    {
        // The store is a single instance shared by the whole test program, so the switch has to go
        // back or later tests would run without extended attributes.
        core::AttributeStore::instance().simulateNoXattrs(false);
        CustomizeTest::TearDown();
    }
};

TEST_P(NotKept, TheChangeFailsWithTheMessage)
{
    const NotKeptCase& c = GetParam();
    core::AttributeStore::instance().simulateNoXattrs(c.noXattrs);
    // A fault on the mode change plays the drive with fixed modes: the file's mode does not move,
    // and the dialog has to notice.
    if (c.modeWithoutEffect)
        core::faults().failOn(core::FsOp::ChangeMode, WorkFile, core::FsError::Io);
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    clickTab(3);
    const testkit::FileMarks before = testkit::marksOf(drives.native(WorkFile));
    (form.*c.box).setValue(ui::vbChecked);

    dialogs.expectMsgBox(NoFile, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbCritical);
    form.Command3.setValue(true);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(form.FileAttrEdited);
    // The file reads as the untouched 32 and its marks equal those taken before, so no half of the
    // change is left behind.
    EXPECT_EQ(attributesOf(WorkFile), 32u);
    EXPECT_EQ(testkit::marksOf(drives.native(WorkFile)), before);
}

INSTANTIATE_TEST_SUITE_P(Customize, NotKept,
                         ::testing::Values(NotKeptCase{"HiddenWithoutXattrs", true, false, &Form3::HideCheck},
                                           NotKeptCase{"ReadOnlyWithoutEffect", false, true, &Form3::ReadOnlyCheck}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomizeTest, TheDialogStartsAfreshAtEveryLoad)
{
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    form.HideCheck.setValue(ui::vbChecked);
    form.NoMsgCp.Click();
    form.Command2_Click();

    // With the row gone, the second load is about the folder. The edited flag, the hidden box and
    // the copy choice left by the cancelled round must not carry over.
    selectedRow.clear();
    form.Show();
    EXPECT_FALSE(form.FileAttrEdited);
    EXPECT_EQ(form.HideCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(form.PendingFileAttr.sum(), 0);
    EXPECT_TRUE(form.PendingConfirmOverwrite);
    // 39 is the full start mask again: 1 + 2 + 4 + 32.
    EXPECT_EQ(form.PendingListAttr.sum(), 39);
}

}  // namespace

// ---- texts that fit their labels ----

// The attribute page's warning shows whole, each sentence on a line of its
// own (the ideographic spaces after a sentence pad it to the line's end).
// ---- a drive that stops answering ----
// The file's drive holds the request for the whole test (until released):
// nothing passes by the drive answering.

TEST_F(CustomizeTest, AFileWhoseDriveHoldsItsLookOpensAsAnUnreadableOne)
{
    ASSERT_TRUE(core::setAttributes(WorkFile, 2 | 32));
    selectedRow = QStringLiteral("a.txt");
    const testkit::NotReadyAfter shortly(std::chrono::milliseconds(200));
    // Set up before Show(), since it is the load that looks at the file. The look stays held until
    // release(), so a Show() that returns with it unanswered did not wait for the drive.
    testkit::StuckCall stuck(core::FsOp::Stat, WorkFile);
    form.Show();
    EXPECT_FALSE(stuck.answered()) << "the dialog waited for the drive";
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.HideCheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(form.ArkaibeCheck.Value(), ui::vbUnchecked);
    // Not read, so OK changes nothing even when the page was changed.
    form.ReadOnlyCheck.setValue(ui::vbChecked);
    stuck.release();
    // The drive works again before OK is pressed, so the unchanged attributes come from the
    // dialog's refusal to write what it could not read, not from a drive that is still stuck.
    testkit::waitUntilLaneIdle(u'C');
    form.Command1_Click();
    EXPECT_EQ(attributesOf(WorkFile), 2u | 32u);
}

TEST_F(CustomizeTest, AnAttributeChangeWhoseDriveHoldsItIsToldAsNotReady)
{
    ASSERT_TRUE(core::setAttributes(WorkFile, 32));
    selectedRow = QStringLiteral("a.txt");
    form.Show();
    clickTab(3);
    form.ReadOnlyCheck.setValue(ui::vbChecked);
    const testkit::NotReadyAfter shortly(std::chrono::milliseconds(200));
    // Created only after the load and the tab change: the page has read the file normally, and
    // just the write is held. The message then names the drive as not ready instead of using the
    // page's own text.
    testkit::StuckCall stuck(core::FsOp::SetAttributes, WorkFile);
    dialogs.expectMsgBox(QStringLiteral("指定されたドライブ [C:\\] の準備が出来ていません．"), ui::vbOK);
    form.Command3.setValue(true);
    EXPECT_FALSE(stuck.answered()) << "the dialog waited for the drive";
    EXPECT_TRUE(form.IsLoaded());
    // The change lands when the drive answers; a late one is not undone.
    stuck.release();
    // The held write finishes apart from the dialog, so the test waits until the drive has no more
    // work before it reads 1 + 32.
    testkit::waitUntilLaneIdle(u'C');
    EXPECT_EQ(attributesOf(WorkFile), 1u | 32u);
}

TEST_F(CustomizeTest, TheAttributeWarningFitsWithEachSentenceOnItsOwnLine)
{
    form.Show();
    clickTab(3);
    // Lets the pending show and layout events run, so that the label has its final size before it
    // is measured.
    processEvents();
    auto* label = qobject_cast<QLabel*>(form.Label1.widget());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(form.Label1.Caption().startsWith(QStringLiteral("ここでは，ファイルの属性を設定します．　　")));
    // The caption keeps its ideographic spaces, while the widget's own text has line breaks. The
    // split therefore looks at the widget, which is what the user sees.
    const QStringList lines = label->text().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("ここでは，ファイルの属性を設定します．"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("通常は")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("システムによっては")));
    // The wrapped text at the label's real width must not need more height than the label has, or
    // its last line would be cut.
    EXPECT_LE(label->heightForWidth(label->contentsRect().width()), label->contentsRect().height());
}

// The scroll-speed scale reads "遅い" at the slider's left end and "速い" at its right end.
TEST_F(CustomizeTest, TheSpeedScaleNamesBothEndsOfTheSlider)
{
    form.Show();
    clickTab(4);
    processEvents();
    auto* label = qobject_cast<QLabel*>(form.Label7.widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(form.Label7.Caption(), QStringLiteral("遅い　　　　　　速い"));
    EXPECT_EQ(form.Label7.Width(), form.Slider1.Width());
    const QFontMetrics metrics(label->font());
    // Measured on the widget's text in the widget's font, not on the caption, because it is the
    // drawn text that has to span the slider.
    const int shown = metrics.horizontalAdvance(label->text());
    const int room = label->contentsRect().width();
    EXPECT_LE(shown, room);
    // Ends within a blank's width of the right edge.
    EXPECT_GE(shown, room - metrics.horizontalAdvance(u' ') - 1);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("遅い")));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("速い")));
}

// ---- only the page in front takes the keys ----

class PageReach : public CustomizeTest {
protected:
    void SetUp() override
    {
        // Keeps the sound question away, so that OK in these tests raises no message box.
        state.SoundOn = false;
        selectedRow = QStringLiteral("a.txt");
        form.Show();
        // Keys go to QApplication::focusWidget(), which is null as long as no window of the
        // program is active.
        form.window()->activateWindow();
        processEvents();
    }
    void press(int key, const QString& text = QString())
    {
        // Press and release both matter: Tab moves the focus on the press, while Qt's buttons act
        // on Space at the release. The focus widget is asked for anew each time, so the release
        // after a Tab goes to the widget that has just gained the focus.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            QApplication::sendEvent(QApplication::focusWidget(), &event);
        }
    }
    // The page that holds w, or nullptr.
    ui::Frame* pageOf(const QWidget* w)
    {
        // A null result is a normal answer: the tab strip and the buttons below belong to no page.
        for (ui::Frame* page : {&form.CopyMesode, &form.ObjFileVariety, &form.AttributeFrame, &form.GeneralFrame}) {
            if (page->widget()->isAncestorOf(w))
                return page;
        }
        return nullptr;
    }
};

// The Tab key goes round what the user sees: the tab strip, the page in
// front and the buttons below; never a control of a page behind it.
TEST_F(PageReach, TabGoesRoundThePageInFrontOnly)
{
    // In the order of the tabs, since the loop takes the page in front as pages[tab - 1].
    const std::vector<ui::Frame*> pages = {&form.CopyMesode, &form.ObjFileVariety, &form.AttributeFrame,
                                           &form.GeneralFrame};
    for (int tab = 1; tab <= 4; ++tab) {
        clickTab(tab);
        form.Command1.SetFocus();
        ASSERT_EQ(QApplication::focusWidget(), form.Command1.widget());
        bool frontReached = false;
        // A fixed number of presses, so the test need not know how many controls a page has. It
        // also ends if the focus never returns to the OK button.
        for (int stop = 0; stop < 40; ++stop) {
            press(Qt::Key_Tab);
            const QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            const ui::Frame* page = pageOf(focus);
            EXPECT_TRUE(page == nullptr || page == pages[size_t(tab - 1)])
                << "tab " << tab << ": " << focus->objectName().toStdString() << " on a page behind";
            // Controls outside the pages pass the check above, so a Tab key that only went round
            // the buttons would pass too. This makes sure the page in front was entered at least
            // once.
            frontReached = frontReached || page != nullptr;
        }
        EXPECT_TRUE(frontReached) << "tab " << tab;
    }
}

// The focus left on the attribute page when another tab is chosen: a Space
// then changes nothing the user cannot see, and OK writes no attribute.
TEST_F(PageReach, ASpaceAfterATabChangeLeavesAPageBehindAlone)
{
    ASSERT_TRUE(core::setAttributes(WorkFile, 32));
    clickTab(3);
    form.HideCheck.SetFocus();
    // Proves that the focus really was on the hidden box; otherwise the Space below could miss it
    // for some other reason.
    ASSERT_EQ(QApplication::focusWidget(), form.HideCheck.widget());
    clickTab(1);
    // Sent to whatever holds the focus after the tab change. Had the box kept it, the Space would
    // check hidden unseen, and OK would write 34 instead of leaving 32.
    press(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(form.HideCheck.Value(), ui::vbUnchecked);
    form.Command1_Click();
    EXPECT_EQ(attributesOf(WorkFile), 32u);
}
