/*
 * Runs the main window against a tavo.ini on the fixture's drives and checks what a start takes
 * from it and what an exit writes back. Most tests save a Settings record through SettingsFile,
 * change single lines of it as text, then call start() and look at the form, the shared state, the
 * logged dialogs and the count of program ends. A file that is to be read has to exist before
 * start(), since the settings are read while the form loads. Expected message boxes are queued
 * before the call that shows them, and injected faults are cleared after it.
 */
#include "MainWindowFixture.h"

#include "app/main/logic/SettingsLayout.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Screen.h"

#include <QRect>
#include <sys/stat.h>

#include <functional>

namespace {

const QString IniPath = QStringLiteral("C:\\tavo\\tavo.ini");
const QString ExitQuestion = QStringLiteral("終了します。\rよろしいですね？");
// The name of the moved file is part of the text, so a test where ".broken" is already taken gets
// its message by replacing that suffix.
const QString Broken =
    QStringLiteral("イニシャルファイルが壊れています．\r壊れたイニシャルファイルを\rC:\\tavo\\tavo.ini.broken\r"
                   "に移しましたので，もう一度起動して下さい");
// Used when the move itself fails, so it names the file at its original path and asks the user to
// remove it before the next start.
const QString BrokenStays =
    QStringLiteral("イニシャルファイルが壊れています．\r壊れたイニシャルファイル\rC:\\tavo\\tavo.ini\r"
                   "を移せませんでした．取り除いてから，もう一度起動して下さい");
const QString SaveFailed = QStringLiteral("tavo.ini　ファイルが開けませんでした．\r設定は，保存されません");

// The program's settings as its own save writes them after a run that
// changed nothing but the window's place.
Settings designSettings()
{
    Settings s;
    // Top differs from 3120, which the form keeps when no file was taken, so a look at Top tells
    // whether the file was applied.
    s.Form1Top = 2000;
    s.Form1Left = 1000;
    // The recorded design makes the layout in the file equal to the form's DesignLayout, so a test
    // sees only the change it makes itself.
    s.Layout = layout::record(layout::designed());
    // Plain colour values, because the reader refuses system colours: a record holding -2147483643
    // makes the whole file count as broken.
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
    // Each record ends with a line break, so "a\r\nb\r\n" splits into "a", "b" and an empty
    // string. The empty one is dropped, which makes the size of the list the number of records.
    QStringList lines = QString::fromStdString(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The reverse of linesOf: it puts back the last line break too, so a list that was not changed
// gives the same bytes again.
std::string bytesOf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + "\r\n").toStdString(); }

class SettingsWindow : public MainWindowTest {
protected:
    // The options of the customize dialog, as a comparable tuple.
    static auto options(const AppState& s)
    {
        // make_tuple copies the values, so a tuple taken before the exit stays as it was and can
        // be compared with the state of a later start.
        return std::make_tuple(s.ConfirmOverwrite, s.ListPattern, s.ListAttrMask, s.LauncherAtStart, s.ShowLogo,
                               s.LauncherFirst, s.ScrollSpeed, s.ReservedSetting, s.TrashEnabled, s.SoundOn,
                               s.FloppyFastDrag);
    }

    // The order has to match the picked colours of the round-trip test, which compares the two
    // lists place by place.
    std::vector<ui::Color> colours(Form1& f)
    {
        return {f.BackColor(),
                f.ListView1.BackColor(),
                f.TreeViewSeparatorLine.BackColor(),
                f.TreeViewListViewSeparatorLine.BackColor(),
                f.MytxtToolTip.BackColor(),
                f.Combo1.BackColor()};
    }

    void writeIni(const Settings& s)
    {
        // The folder is made before the save, which writes straight to a path inside it.
        drives.build({QStringLiteral("C:\\tavo\\")});
        // A failed ASSERT leaves only this helper; the calling test goes on and would then run
        // without its settings file.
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
    // This bar is dragged along Y only, from 10 to 700, and the other one along X only, from 10 to
    // 900. The release repeats the last position of the move.
    form.TreeViewSeparatorLine_MouseMove(ui::vbLeftButton, 0, 10, 700);
    form.TreeViewSeparatorLine_MouseUp(ui::vbLeftButton, 0, 10, 700);
    form.TreeViewListViewSeparatorLine_MouseDown(ui::vbLeftButton, 0, 10, 10);
    form.TreeViewListViewSeparatorLine_MouseMove(ui::vbLeftButton, 0, 900, 10);
    form.TreeViewListViewSeparatorLine_MouseUp(ui::vbLeftButton, 0, 900, 10);
    // Six different values, so two colours that changed places between saving and reading would
    // show.
    const ui::Color picked[] = {0x112233, 0x223344, 0x334455, 0x445566, 0x556677, 0x667788};
    form.setBackColor(picked[0]);
    form.ListView1.setBackColor(picked[1]);
    form.TreeViewSeparatorLine.setBackColor(picked[2]);
    form.TreeViewListViewSeparatorLine.setBackColor(picked[3]);
    form.MytxtToolTip.setBackColor(picked[4]);
    form.Combo1.setBackColor(picked[5]);
    form.warpPaths.append(QStringLiteral("C:\\a b\\"));
    form.warpPaths.append(QStringLiteral("D:\\日本語\\"));

    // Layout and options are noted after the last change and before the exit, because they are
    // what the second form has to show.
    const MainLayout layoutBefore = form.currentLayout();
    const auto optionsBefore = options(state);
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK).withStyle(ui::vbOKCancel | ui::vbQuestion);
    form.SystemEnd_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(ends, 1);
    ASSERT_TRUE(drives.exists(IniPath));
    // 39 fixed records and one line for each of the two warp paths make 41 lines.
    EXPECT_EQ(linesOf(*drives.read(IniPath)).size(), 39 + 2);

    // The next start.
    const size_t asked = dialogs.log().size();
    // A second state and a second form share nothing with the first pair, so a value that matches
    // can only have come through the file.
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
    // The list colour in the file is 0x223344, yet the default kept for the reset is still the
    // designed white.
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
    // The 39 records carry no warp path here, so the combo box keeps its one entry and the menu
    // its single placeholder item.
    EXPECT_EQ(form.Combo1.ListCount(), 1);
    EXPECT_EQ(form.mnuOkiniIris.Count(), 1);
    EXPECT_EQ(form.mnuOkiniIris(0).Caption(), QStringLiteral("（なし）"));
    EXPECT_EQ(form.Top(), 2000);
    EXPECT_EQ(form.Left(), 1000);
    EXPECT_EQ(ends, 0);
}

TEST_F(SettingsWindow, WithoutAFileTheStartValuesStayAndTheStartGoesOn)
{
    start();  // the fixture expects the message, error icon and OK only
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(form.Width(), 7635);
    EXPECT_EQ(form.Height(), 6690);
    EXPECT_GT(form.TreeView1.Nodes.Count(), 1);
    // A start without settings does not create the file; in these tests it appears only after an
    // exit answered with OK.
    EXPECT_FALSE(drives.exists(IniPath));
}

// One way to spoil a good file. The function changes the list of record lines in place, and the
// name becomes the end of the test's name, so it may hold letters and digits only.
struct BrokenCase {
    const char* name;
    std::function<void(QStringList&)> spoil;
};
// GoogleTest finds this by the argument type and prints the case by name, since it cannot show the
// function in a readable way.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenFile : public SettingsWindow, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFile, IsMovedAsideAfterTheMessageAndTheProgramEnds)
{
    Settings s = designSettings();
    s.SoundOn = true;  // a start sound would play if the start-up went on
    // One warp path brings the file to 40 lines. The case with too many paths counts on it.
    s.WarpPaths = {QStringLiteral("C:\\x\\")};
    writeIni(s);
    QStringList lines = linesOf(*drives.read(IniPath));
    GetParam().spoil(lines);
    // Kept as bytes, so the test can show that the moved file is exactly the one that was found,
    // with nothing repaired or rewritten.
    const std::string spoilt = bytesOf(lines);
    drives.write(IniPath, spoilt);

    dialogs.expectMsgBox(Broken, ui::vbOK).withStyle(ui::vbOKOnly);
    start();

    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(drives.exists(IniPath));
    EXPECT_EQ(drives.read(IniPath + QStringLiteral(".broken")), spoilt);
    // Nothing after the settings ran: no start sound, no drive nodes.
    EXPECT_TRUE(sounds.played().isEmpty());
    // The tree is empty because the start stops right after the settings; a start that goes on has
    // more than one node.
    EXPECT_EQ(form.TreeView1.Nodes.Count(), 0);
    // And nothing of the broken file was taken.
    EXPECT_FALSE(state.SoundOn);
    // The file said 2000; 3120 is the form's own value, so not even the valid records were
    // applied.
    EXPECT_EQ(form.Top(), 3120);
}

// Indexes count from 0, so l[2] is the third record. Each case breaks one rule and leaves the
// other lines valid: 70000 is a proper quoted number but does not fit into sixteen bits, and 7635
// is a good width that lacks its quotes. Cutting to 38 lines drops the last fixed record together
// with the warp path.
INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenFile,
    ::testing::Values(BrokenCase{"ThirtyEightRecords", [](QStringList& l) { l = l.mid(0, 38); }},
                      BrokenCase{"NumberThatIsText", [](QStringList& l) { l[2] = QStringLiteral("\"abc\""); }},
                      BrokenCase{"MaskBeyondSixteenBits", [](QStringList& l) { l[2] = QStringLiteral("\" 70000\""); }},
                      BrokenCase{"LineWithoutQuotes", [](QStringList& l) { l[5] = QStringLiteral(" 7635"); }},
                      BrokenCase{"PatternNamingAnotherFolder",
                                 [](QStringList& l) { l[1] = QStringLiteral("\"..\\*.*\""); }},
                      BrokenCase{"NegativeWindowWidth", [](QStringList& l) { l[5] = QStringLiteral("\"-7635\""); }},
                      BrokenCase{"SystemColour", [](QStringList& l) { l[31] = QStringLiteral("\"-2147483643\""); }},
                      BrokenCase{"AThousandAndOneWarpPaths",
                                 [](QStringList& l) {
                                     // Adds 1000 different paths to the one already in the file,
                                     // which gives 1001, so the file is refused for the number of
                                     // paths and not for a repeated one.
                                     for (int i = 0; i < 1000; ++i)
                                         l << QStringLiteral("\"C:\\w%1\\\"").arg(i);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindow, ABrokenFileIsMovedAsideWhateverItsModeBesideAnOlderOne)
{
    // One record instead of 39 makes the file broken, and the older copy already holds the first
    // name for the move.
    drives.build({QStringLiteral("C:\\tavo\\tavo.ini=\"only one record\"\r\n"),
                  QStringLiteral("C:\\tavo\\tavo.ini.broken=from an earlier start")});
    ASSERT_TRUE(core::setAttributes(IniPath, core::AttrReadOnly | core::AttrArchive));
    // The file is read-only both by its attribute and by its mode. A rename needs write permission
    // on the folder, not on the file, so neither may stop the move.
    ASSERT_EQ(::chmod(drives.native(IniPath).c_str(), 0444), 0);

    // The constant is copied first, because replace() changes the string it is called on.
    dialogs.expectMsgBox(QString(Broken).replace(QStringLiteral(".broken"), QStringLiteral(".broken.2")), ui::vbOK)
        .withStyle(ui::vbOKOnly);
    start();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(drives.exists(IniPath));
    EXPECT_EQ(drives.read(IniPath + QStringLiteral(".broken")), "from an earlier start");
    EXPECT_EQ(drives.read(IniPath + QStringLiteral(".broken.2")), "\"only one record\"\r\n");

    // The next start finds no file and starts with the start values.
    AppState state2;
    Form1 form2(state2);
    // The broken file has been moved away, so this start meets a missing file and shows the
    // message for that case, which has to be queued before Load().
    expectSettingsMessageIfMissing(dialogs);
    form2.Load();
    EXPECT_FALSE(form2.SettingsBroken);
    EXPECT_GT(form2.TreeView1.Nodes.Count(), 1);
}

TEST_F(SettingsWindow, ABrokenFileThatCannotBeMovedIsNamedAndKept)
{
    drives.build({QStringLiteral("C:\\tavo\\tavo.ini=\"only one record\"\r\n")});
    // Only the move of this one path fails; reading the file still works, so the start gets as far
    // as finding it broken.
    core::faults().failOn(core::FsOp::Move, IniPath, core::FsError::AccessDenied);
    dialogs.expectMsgBox(BrokenStays, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    start();
    core::faults().clear();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(drives.read(IniPath), "\"only one record\"\r\n");
    EXPECT_TRUE(sounds.played().isEmpty());
}

struct PlaceCase {
    const char* name;
    // Top comes before left here, while the rectangle handed to isUsablePlace starts with left.
    int top, left, width, height;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class UnusablePlace : public SettingsWindow, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(UnusablePlace, OpensAtTheDesignSizeOnTheScreenAndTheStartGoesOn)
{
    Settings s = designSettings();
    s.Form1Top = GetParam().top;
    s.Form1Left = GetParam().left;
    s.Layout.FormWidth = GetParam().width;
    s.Layout.FormHeight = GetParam().height;
    // 90 is not the designed height. If only the window size were corrected, this value would
    // remain and the comparison with DesignLayout below would fail.
    s.Layout.TreeView1Height = 90;  // the bars' places of that window go too
    s.ListPattern = QStringLiteral("*.txt");
    writeIni(s);
    start();

    EXPECT_EQ(ends, 0);
    EXPECT_EQ(form.Width(), 7635);
    EXPECT_EQ(form.Height(), 6690);
    EXPECT_EQ(layout::record(form.currentLayout()), form.DesignLayout);
    const QRect screen = ui::Screen::Areas().front();
    // The exact position is left open; it only has to be one that the program's own rule accepts
    // for the first screen.
    EXPECT_TRUE(layout::isUsablePlace({form.Left(), form.Top(), form.Width(), form.Height()},
                                      {{screen.left(), screen.top(), screen.width(), screen.height()}}));
    // The rest of the file is taken, silently.
    EXPECT_EQ(state.ListPattern, QStringLiteral("*.txt"));
    // An unusable place is not a broken file: the start stays silent, does not end the program and
    // keeps the other records, such as the pattern.
    EXPECT_EQ(dialogs.log().size(), 0u);
    EXPECT_GT(form.TreeView1.Nodes.Count(), 1);
}

// The first three cases spoil the size at a good position, the last three spoil the position at
// the design size of 7635 by 6690. Height400 shows that a height above zero can still be too
// small.
INSTANTIATE_TEST_SUITE_P(Settings, UnusablePlace,
                         ::testing::Values(PlaceCase{"HeightZero", 2000, 1000, 7635, 0},
                                           PlaceCase{"Height400", 2000, 1000, 7635, 400},
                                           PlaceCase{"WidthZero", 2000, 1000, 0, 6690},
                                           PlaceCase{"Top30000", 30000, 1000, 7635, 6690},
                                           PlaceCase{"Left30000", 2000, 30000, 7635, 6690},
                                           PlaceCase{"FarAboveAndLeft", -30000, -30000, 7635, 6690}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsWindow, TheLayoutResetBringsAWindowOffTheScreenBack)
{
    writeIni(designSettings());
    start();
    form.Show();
    // Position and height are both spoilt, so the reset has to bring the window back as well as
    // restore its size.
    form.setLeft(30000);
    form.setTop(30000);
    form.setHeight(400);
    dialogs.expectMsgBox(QStringLiteral("サイズが初期値に戻ります。\rリフォームしてもよろしいですか？"), ui::vbOK);
    form.reformicon_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(form.Width(), 7635);
    EXPECT_EQ(form.Height(), 6690);
    const QRect screen = ui::Screen::Areas().front();
    EXPECT_TRUE(layout::isUsablePlace({form.Left(), form.Top(), form.Width(), form.Height()},
                                      {{screen.left(), screen.top(), screen.width(), screen.height()}}));

    // A window that is on the screen stays where it is.
    form.setLeft(600);
    // 600 and 900 are on the screen, so the second reset must leave the position alone.
    form.setTop(900);
    dialogs.expectMsgBox(QStringLiteral("サイズが初期値に戻ります。\rリフォームしてもよろしいですか？"), ui::vbOK);
    form.reformicon_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(form.Left(), 600);
    EXPECT_EQ(form.Top(), 900);
}

TEST_F(SettingsWindow, OnlyExactlyBlankFalseReadsAsFalse)
{
    Settings s = designSettings();
    writeIni(s);
    QStringList lines = linesOf(*drives.read(IniPath));
    // Without the leading blank the text is not taken as false, so the option reads as true. The
    // record for SoundOn below has the blank and reads as false.
    lines[0] = QStringLiteral("\"False\"");    // ConfirmOverwrite
    lines[37] = QStringLiteral("\" False\"");  // SoundOn
    drives.write(IniPath, bytesOf(lines));
    start();
    EXPECT_TRUE(state.ConfirmOverwrite);
    EXPECT_FALSE(state.SoundOn);
}

// What one exit should lead to. Saving depends on the answer alone, while the end of the program
// also needs the launcher not to be resident: OK with a resident launcher saves and hides the
// window but gives 0 ends.
struct ExitCase {
    const char* name;
    bool launcherResident;
    int answer;
    bool saved;
    int ends;
    bool shown;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitImage : public SettingsWindow, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitImage, AsksThenSavesAndEndsOrHides)
{
    const ExitCase& c = GetParam();
    start();
    form.Show();
    // Switched on only after the start, so the start sound is not played and the end sound is the
    // only one in the list.
    state.SoundOn = true;
    state.LauncherResident = c.launcherResident;
    // Pressing hides the image and releasing shows it again. The right button is used here and the
    // left one in the round-trip test; both lead to the exit.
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
    // The start had no settings file, so the file can exist now only if this exit wrote it.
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
    // The first exit hid the window without ending the program, so it is shown again before the
    // second one.
    form.Show();
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    // Index 1 is the pattern record. Text stands between the quotes without the leading blank that
    // numbers have.
    EXPECT_EQ(linesOf(*drives.read(IniPath))[1], QStringLiteral("\"*.doc\""));
}

TEST_F(SettingsWindow, AFailedSaveIsReportedAndTheProgramStillEnds)
{
    writeIni(designSettings());
    const std::string before = *drives.read(IniPath);
    start();
    state.ListPattern = QStringLiteral("*.new");
    // The fault is set after the start, so it hits only the opening for writing at the exit.
    core::faults().failOn(core::FsOp::OpenWrite, IniPath, core::FsError::AccessDenied);
    // Two boxes in this order: the question, then the report of the failed save. The failure does
    // not hold up the end of the program.
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK);
    dialogs.expectMsgBox(SaveFailed, ui::vbOK).withStyle(ui::vbOKOnly | ui::vbCritical);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    core::faults().clear();
    EXPECT_EQ(ends, 1);
    // The last good file is still there, whole.
    EXPECT_EQ(*drives.read(IniPath), before);
}

TEST_F(SettingsWindow, AValueTheFileCannotHoldIsReportedAsSuchNotAsAFileThatWouldNotOpen)
{
    writeIni(designSettings());
    const std::string before = *drives.read(IniPath);
    start();
    // The entry checks keep these out; here one got past them.
    form.warpPaths.append(QStringLiteral("C:\\quote\"dir\\"));
    // Records are enclosed in quotes, so a quote inside a path has no place in the file. The save
    // refuses the whole set and leaves the earlier file as it was.
    dialogs.expectMsgBox(ExitQuestion, ui::vbOK);
    dialogs
        .expectMsgBox(
            QStringLiteral("tavo.ini　に書けない文字（\"，改行）を含む設定があります．\r設定は，保存されません"),
            ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(*drives.read(IniPath), before);
}

TEST_F(SettingsWindow, TheCloseBoxNeverWrites)
{
    writeIni(designSettings());
    const std::string before = *drives.read(IniPath);
    start();
    state.ListPattern = QStringLiteral("*.new");
    // Closing by the window's own box ends the program without the exit question, and the changed
    // pattern is lost.
    form.Unload(ui::vbFormControlMenu);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(*drives.read(IniPath), before);
}

}  // namespace
