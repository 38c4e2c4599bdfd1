#include "MainWindowFixture.h"

#include "app/main/logic/SettingsLayout.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/KeyCodes.h"

#include <functional>

namespace {

const QString IniPath = QStringLiteral("C:\\tavo\\tavo.ini");
const QString ExitQuestion = QStringLiteral("終了します。\rよろしいですね？");
const QString Broken = QStringLiteral(
    "イニシャルファイルが壊れています．\r壊れたイニシャルファイルを削除しますので，\rもう一度起動して下さい");
const QString SaveFailed = QStringLiteral("tavo.ini　ファイルが開けませんでした．\r設定は，保存されません");

// The program's settings as its own save writes them after a run that
// changed nothing but the window's place.
Settings designSettings()
{
    Settings s;
    s.Form1Top = 2000;
    s.Form1Left = 1000;
    putLayout(s, layout::designed());
    s.Form1BackColor = 0xC8D0D4;
    s.ListView1BackColor = 0xFFFFFF;
    s.TreeViewSeparatorLineBackColor = 0xC0C0C0;
    s.TreeViewListViewSeparatorLineBackColor = 0xC0C0C0;
    s.MytxtToolTipBackColor = 0xC0FFC0;
    s.Combo1BackColor = 0xFFFFFF;
    return s;
}

QStringList linesOf(const std::string& bytes)
{
    QStringList lines = QString::fromStdString(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

std::string bytesOf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + "\r\n").toStdString(); }

class SettingsWindow : public MainWindowTest {
protected:
    // The options of the customize dialog, as a comparable tuple.
    static auto options(const AppState& s)
    {
        return std::make_tuple(s.ConfirmOverwrite, s.ListPattern, s.ListAttrMask, s.LauncherAtStart, s.ShowLogo,
                               s.LauncherFirst, s.ScrollSpeed, s.ReservedSetting, s.TrashEnabled, s.SoundOn,
                               s.FloppyFastDrag);
    }

    std::vector<ui::Color> colours(Form1& f)
    {
        return {f.BackColor(),          f.ListView1.BackColor(),    f.TreeViewSeparatorLine.BackColor(),
                f.TreeViewListViewSeparatorLine.BackColor(), f.MytxtToolTip.BackColor(), f.Combo1.BackColor()};
    }

    void writeIni(const Settings& s)
    {
        drives.build({QStringLiteral("C:\\tavo\\")});
        ASSERT_EQ(SettingsFile::save(IniPath, s), core::DataFileStatus::Ok);
    }
};

TEST_F(SettingsWindow, EverythingTheExitImageSavesComesBackAtTheNextStart)
{
    start();
    form.Show();
    state.ConfirmOverwrite = false;
    state.ListPattern = QStringLiteral("*.txt");
    state.ListAttrMask = 35;
    state.LauncherAtStart = 1;
    state.ShowLogo = 0;
    state.ScrollSpeed = 9;
    state.TrashEnabled = false;
    state.FloppyFastDrag = true;
    form.setTop(1800);
    form.setLeft(750);
    form.setWidth(9000);
    form.setHeight(8200);
    // The bars dragged and released.
    form.TreeViewSeparatorLine_MouseDown(ui::vbLeftButton, 0, 10, 10);
    form.TreeViewSeparatorLine_MouseMove(ui::vbLeftButton, 0, 10, 700);
    form.TreeViewSeparatorLine_MouseUp(ui::vbLeftButton, 0, 10, 700);
    form.TreeViewListViewSeparatorLine_MouseDown(ui::vbLeftButton, 0, 10, 10);
    form.TreeViewListViewSeparatorLine_MouseMove(ui::vbLeftButton, 0, 900, 10);
    form.TreeViewListViewSeparatorLine_MouseUp(ui::vbLeftButton, 0, 900, 10);
    const ui::Color picked[] = {0x112233, 0x223344, 0x334455, 0x445566, 0x556677, 0x667788};
    form.setBackColor(picked[0]);
    form.ListView1.setBackColor(picked[1]);
    form.TreeViewSeparatorLine.setBackColor(picked[2]);
    form.TreeViewListViewSeparatorLine.setBackColor(picked[3]);
    form.MytxtToolTip.setBackColor(picked[4]);
    form.Combo1.setBackColor(picked[5]);
    form.warpPaths.append(QStringLiteral("C:\\a b\\"));
    form.warpPaths.append(QStringLiteral("D:\\日本語\\"));

    const MainLayout layoutBefore = form.currentLayout();
    const auto optionsBefore = options(state);
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbQuestion);
    form.SystemEnd_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(drives.exists(IniPath));
    EXPECT_EQ(linesOf(*drives.read(IniPath)).size(), 39 + 2);

    // The next start.
    const size_t asked = dialogs.log().size();
    AppState state2;
    Form1 form2(state2);
    form2.Load();
    EXPECT_EQ(options(state2), optionsBefore);
    EXPECT_EQ(form2.Top(), 1800);
    EXPECT_EQ(form2.Left(), 750);
    EXPECT_EQ(form2.currentLayout(), layoutBefore);
    EXPECT_EQ(form2.LastFormHeight, 8200);
    EXPECT_EQ(colours(form2), std::vector<ui::Color>(std::begin(picked), std::end(picked)));
    EXPECT_EQ(form2.warpPaths.paths(), (QStringList{QStringLiteral("C:\\a b\\"), QStringLiteral("D:\\日本語\\")}));
    EXPECT_EQ(form2.mnuOkiniIris2(1).Caption(), QStringLiteral("D:\\日本語\\"));
    // The design stays the design, for the layout reset and the colour reset.
    EXPECT_EQ(form2.DesignLayout, layout::record(layout::designed()));
    EXPECT_EQ(uint32_t(state2.DefaultColorList), 0xFFFFFFu);
    // No message at all: the file was there and whole.
    EXPECT_EQ(dialogs.log().size(), asked);
    // The trash option's picture follows the option read.
    EXPECT_EQ(form2.TrashBox.Picture(), form2.Image14.Picture());
}

TEST_F(SettingsWindow, AFileOfExactlyTheRecordsLeavesTheWarpMenusAsDesigned)
{
    writeIni(designSettings());
    start();
    EXPECT_EQ(form.Combo1.ListCount(), 1);
    EXPECT_EQ(form.mnuOkiniIris.Count(), 1);
    EXPECT_EQ(form.mnuOkiniIris(0).Caption(), QStringLiteral("（なし）"));
    EXPECT_EQ(form.Top(), 2000);
    EXPECT_EQ(form.Left(), 1000);
    EXPECT_EQ(ends, 0);
}

TEST_F(SettingsWindow, WithoutAFileTheStartValuesStayAndTheStartGoesOn)
{
    start();   // the fixture expects the message, error icon and OK only
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(form.Width(), 7635);
    EXPECT_EQ(form.Height(), 6690);
    EXPECT_GT(form.TreeView1.Nodes.Count(), 1);
    EXPECT_FALSE(drives.exists(IniPath));
}

struct BrokenCase {
    const char* name;
    std::function<void(QStringList&)> spoil;
};

class BrokenFile : public SettingsWindow, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, IsDeletedAfterTheMessageAndTheProgramEnds)
{
    Settings s = designSettings();
    s.SoundOn = true;   // a start sound would play if the start-up went on
    s.WarpPaths = {QStringLiteral("C:\\x\\")};
    writeIni(s);
    QStringList lines = linesOf(*drives.read(IniPath));
    GetParam().spoil(lines);
    drives.write(IniPath, bytesOf(lines));

    dialogs.expectMsgBox(Broken, ui::vbOK).withStyle(ui::vbOKOnly);
    start();

    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(drives.exists(IniPath));
    // Nothing after the settings ran: no start sound, no drive nodes.
    EXPECT_TRUE(sounds.played().isEmpty());
    EXPECT_EQ(form.TreeView1.Nodes.Count(), 0);
    // And nothing of the broken file was taken.
    EXPECT_FALSE(state.SoundOn);
    EXPECT_EQ(form.Top(), 3120);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenFile,
    ::testing::Values(
        BrokenCase{"ThirtyEightRecords", [](QStringList& l) { l = l.mid(0, 38); }},
        BrokenCase{"NumberThatIsText", [](QStringList& l) { l[2] = QStringLiteral("\"abc\""); }},
        BrokenCase{"MaskBeyondSixteenBits", [](QStringList& l) { l[2] = QStringLiteral("\" 70000\""); }},
        BrokenCase{"LineWithoutQuotes", [](QStringList& l) { l[5] = QStringLiteral(" 7635"); }},
        BrokenCase{"PatternNamingAnotherFolder", [](QStringList& l) { l[1] = QStringLiteral("\"..\\*.*\""); }},
        BrokenCase{"NegativeWindowWidth", [](QStringList& l) { l[5] = QStringLiteral("\"-7635\""); }},
        BrokenCase{"SystemColour", [](QStringList& l) { l[31] = QStringLiteral("\"-2147483643\""); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindow, OnlyExactlyBlankFalseReadsAsFalse)
{
    Settings s = designSettings();
    writeIni(s);
    QStringList lines = linesOf(*drives.read(IniPath));
    lines[0] = QStringLiteral("\"False\"");     // ConfirmOverwrite
    lines[37] = QStringLiteral("\" False\"");   // SoundOn
    drives.write(IniPath, bytesOf(lines));
    start();
    EXPECT_TRUE(state.ConfirmOverwrite);
    EXPECT_FALSE(state.SoundOn);
}

struct ExitCase {
    const char* name;
    bool launcherResident;
    int answer;
    bool saved;
    int ends;
    bool shown;
};

class ExitImage : public SettingsWindow, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitImage, AsksThenSavesAndEndsOrHides)
{
    const ExitCase& c = GetParam();
    start();
    form.Show();
    state.SoundOn = true;
    state.LauncherResident = c.launcherResident;
    form.SystemEnd_MouseDown(ui::vbRightButton, 0, 0, 0);
    EXPECT_FALSE(form.SystemEnd.Visible());
    form.SystemEnd_MouseMove(0, 0, 0, 0);
    EXPECT_TRUE(form.MytxtToolTip.Visible());
    EXPECT_EQ(form.MytxtToolTip.Text(), QStringLiteral("終了"));
    EXPECT_EQ(form.MytxtToolTip.Left(), 7080 - 320);

    dialogs.expectMsgBox(ExitQuestion, c.answer).withStyle(ui::vbOKCancel | ui::vbQuestion);
    form.SystemEnd_MouseUp(ui::vbRightButton, 0, 0, 0);

    // The end sound comes first, whatever the answer.
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("C:\\tavo\\end.wav")});
    EXPECT_TRUE(form.SystemEnd.Visible());
    EXPECT_FALSE(form.MytxtToolTip.Visible());
    EXPECT_EQ(drives.exists(IniPath), c.saved);
    EXPECT_EQ(ends, c.ends);
    EXPECT_EQ(form.isShown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Settings, ExitImage,
                         ::testing::Values(ExitCase{"Ok", false, ui::vbOK, true, 1, false},
                                           ExitCase{"Cancel", false, ui::vbCancel, false, 0, true},
                                           ExitCase{"OkWithTheLauncherOpen", true, ui::vbOK, true, 0, false},
                                           ExitCase{"CancelWithTheLauncherOpen", true, ui::vbCancel, false, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindow, EachExitWhileTheLauncherKeepsTheProgramWritesAgain)
{
    start();
    form.Show();
    state.LauncherResident = true;
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    ASSERT_TRUE(drives.exists(IniPath));
    state.ListPattern = QStringLiteral("*.doc");
    form.Show();
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    EXPECT_EQ(linesOf(*drives.read(IniPath))[1], QStringLiteral("\"*.doc\""));
}

TEST_F(SettingsWindow, AFailedSaveIsReportedAndTheProgramStillEnds)
{
    writeIni(designSettings());
    const std::string before = *drives.read(IniPath);
    start();
    state.ListPattern = QStringLiteral("*.new");
    core::faults().failOn(core::FsOp::OpenWrite, IniPath, core::FsError::AccessDenied);
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK);
    dialogs.expectMsgBox(SaveFailed, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    core::faults().clear();
    EXPECT_EQ(ends, 1);
    // The last good file is still there, whole.
    EXPECT_EQ(*drives.read(IniPath), before);
}

TEST_F(SettingsWindow, TheCloseBoxNeverWrites)
{
    writeIni(designSettings());
    const std::string before = *drives.read(IniPath);
    start();
    state.ListPattern = QStringLiteral("*.new");
    form.Unload(ui::vbFormControlMenu);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(*drives.read(IniPath), before);
}

}  // namespace
