// The launcher's options dialog.
#include "app/launcher/windows/Form8.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/WindowFit.h"

namespace {

class Form8Test : public UiTest {
protected:
    Form8Test() { host.Move(3000, 1500, 8055, 3120); }
    AppState state;
    ui::Form host{QStringLiteral("Host")};
    Form8 dialog{state, host};
};

TEST_F(Form8Test, OpensBesideTheLauncherWithTheDelayInSeconds)
{
    state.AutoShrinkDelay = 20000;
    state.SingleClickRun = true;
    dialog.Load();
    EXPECT_EQ(dialog.Caption(), QStringLiteral("Rancher  Option"));
    // The dialog opens 600 to the right of and below the host placed at 3000, 1500.
    EXPECT_EQ(dialog.Left(), 3600);
    EXPECT_EQ(dialog.Top(), 2100);
    EXPECT_TRUE(dialog.Option2.Value());
    EXPECT_TRUE(dialog.Text1.Visible());
    EXPECT_EQ(dialog.Text1.Text(), QStringLiteral(" 20"));
    EXPECT_TRUE(dialog.Option3.Value());
    // Setting the button's value presses it, so this applies and closes. The delay survives
    // unchanged because 20000 is a whole number of seconds.
    dialog.Command1.setValue(true);
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(state.AutoShrinkDelay, 20000);
    EXPECT_TRUE(state.SingleClickRun);
}

// Every control is set in the window's 11.25-point bold type, and every
// caption and the delay shows whole in it, with the delay's row shown.
TEST_F(Form8Test, EveryControlIsInTheWindowsTypeAndShowsWhole)
{
    // The delay must not be 0, or the row with the text and its label would be hidden and its fit
    // not checked.
    state.AutoShrinkDelay = 65000;
    dialog.Show();
    for (ui::Control* c : std::initializer_list<ui::Control*>{&dialog.Frame1, &dialog.Option1, &dialog.Option2,
                                                              &dialog.Text1, &dialog.Label1, &dialog.Frame2,
                                                              &dialog.Option3, &dialog.Option4, &dialog.Command1}) {
        EXPECT_DOUBLE_EQ(c->font().pointSizeF(), 11.25) << c->Name().toStdString();
        EXPECT_TRUE(c->font().bold()) << c->Name().toStdString();
    }
    ASSERT_TRUE(dialog.Label1.Visible());
    EXPECT_EQ(testkit::clippedParts(dialog).join(u'\n').toStdString(), "");
}

// A null text leaves the box as the opening filled it, which differs from typing an empty text.
struct ApplyCase {
    const char* name;
    int before;
    const char* text;
    bool off;   // "しない"
    int after;
};
void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class Form8Apply : public Form8Test, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(Form8Apply, TheSecondsAreRoundedAndCapped)
{
    const ApplyCase& c = GetParam();
    state.AutoShrinkDelay = c.before;
    dialog.Load();
    if (c.text)
        dialog.Text1.setText(QString::fromUtf8(c.text));
    // The off choice comes after the text, so the row can show that a text already typed no longer
    // matters.
    if (c.off)
        dialog.Option1.setValue(true);
    dialog.Command1_Click();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(state.AutoShrinkDelay, c.after);
}

// Opening and confirming is not always neutral: 7500 is shown as 7 and so comes back as 7000. With
// the off choice "abc" is not refused, since the text is not read as a delay.
INSTANTIATE_TEST_SUITE_P(Table, Form8Apply,
                         ::testing::Values(ApplyCase{"Unchanged", 20000, nullptr, false, 20000},
                                           ApplyCase{"SevenAndAHalfTruncatedOnOpening", 7500, nullptr, false, 7000},
                                           ApplyCase{"Ninety", 20000, "90", false, 65000},
                                           ApplyCase{"SixtyFive", 20000, "65", false, 65000},
                                           ApplyCase{"TwoAndAHalf", 20000, "2.5", false, 2000},
                                           ApplyCase{"ThreeAndAHalf", 20000, "3.5", false, 4000},
                                           ApplyCase{"OffWhateverTheText", 20000, "abc", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Typing 0 with the delay option chosen is stored like the off choice, so the next opening selects
// Option1 and hides the seconds. Choosing Option2 again shows them at once.
TEST_F(Form8Test, ZeroSecondsTurnsItOffAndTheNextOpeningSaysSo)
{
    state.AutoShrinkDelay = 20000;
    dialog.Load();
    dialog.Text1.setText(QStringLiteral("0"));
    dialog.Command1_Click();
    EXPECT_EQ(state.AutoShrinkDelay, 0);
    dialog.Load();
    EXPECT_TRUE(dialog.Option1.Value());
    EXPECT_FALSE(dialog.Option2.Value());
    EXPECT_FALSE(dialog.Text1.Visible());
    EXPECT_FALSE(dialog.Label1.Visible());
    dialog.Option2.setValue(true);
    EXPECT_TRUE(dialog.Text1.Visible());
    EXPECT_TRUE(dialog.Label1.Visible());
}

TEST_F(Form8Test, ATextThatIsNoNumberIsRefusedAndTheDialogStays)
{
    state.AutoShrinkDelay = 20000;
    dialog.Load();
    // The dialog is loaded once and stays open through all three texts, so a refusal must leave it
    // ready for another try. Each round scripts its own message.
    for (const char* text : {"abc", "-3", ""}) {
        dialog.Text1.setText(QString::fromUtf8(text));
        testkit::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("0から65までの数字を入力して下さい．"), ui::vbOK);
        dialog.Command1_Click();
        EXPECT_TRUE(dialog.IsLoaded()) << text;
        EXPECT_EQ(state.AutoShrinkDelay, 20000);
    }
}

TEST_F(Form8Test, DoubleClickRunning)
{
    state.SingleClickRun = true;
    dialog.Load();
    dialog.Option4.setValue(true);
    dialog.Command1_Click();
    EXPECT_FALSE(state.SingleClickRun);
    // A second opening reads the state again, which shows that the choice was stored and not just
    // left in the control.
    dialog.Load();
    EXPECT_TRUE(dialog.Option4.Value());
}

TEST_F(Form8Test, AClosingFromTheDesktopAppliesAsTheButtonDoes)
{
    state.AutoShrinkDelay = 20000;
    dialog.Show();
    dialog.Text1.setText(QStringLiteral("9"));
    // Closing from the desktop takes the typed 9 as 9000, so this way out does not discard
    // changes.
    dialog.window()->close();
    EXPECT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(state.AutoShrinkDelay, 9000);
}

}  // namespace
