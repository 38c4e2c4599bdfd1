/*
 * Drives the main window through its start-up and its close, and checks what each leaves behind. A
 * test first lays out drives, faults or leftover state, then calls start(), and afterwards reads
 * the form, the shared AppState and the recorded messages. The order matters, since start-up
 * resets the shared state and reads the drives as they are then. One test replaces start() by its
 * single steps to look at the window between its show and its first listing. The closing tests
 * show that the launcher's resident flag decides between ending the program and merely hiding the
 * window.
 */
#include "MainWindowFixture.h"
#include "tests/testkit/DragSteps.h"

#include "app/launcher/windows/RancherForm.h"

#include "platform/core/FaultInjector.h"
#include "platform/ui/Screen.h"

#include <QEvent>
#include <QWindow>

namespace {

using StartUp = MainWindowTest;

TEST_F(StartUp, WithoutASettingsFileTheStartValuesHold)
{
    bool splashShown = false;
    QSize splashSize;
    // The one yield before the drive nodes is the splash's paint.
    dialogs.atYield(1, [&] {
        // The splash is unloaded by the time start() returns, so its visibility and size can only
        // be read during this yield.
        splashShown = form.Form2.isShown();
        splashSize = QSize(form.Form2.Width(), form.Form2.Height());
    });
    drives.build({QStringLiteral("C:\\b\\"), QStringLiteral("C:\\a.txt=x")});

    start();

    EXPECT_TRUE(splashShown);
    EXPECT_EQ(splashSize, QSize(400 * ui::Screen::TwipsPerPixelX(), 160 * ui::Screen::TwipsPerPixelY()));
    // Unloaded, not just hidden.
    EXPECT_FALSE(form.Form2.IsLoaded());
    EXPECT_TRUE(sounds.played().isEmpty());
    EXPECT_FALSE(state.SoundOn);
    EXPECT_TRUE(state.TrashEnabled);
    // With the trash enabled the button wears Image15's picture; the tool bar tests see Image14's
    // once it is switched off.
    EXPECT_EQ(form.TrashBox.Picture(), form.Image15.Picture());
    EXPECT_EQ(state.ListPattern, QStringLiteral("*.*"));
    EXPECT_EQ(state.ListAttrMask, 39);
    EXPECT_EQ(form.ListViewMode, 3);
    EXPECT_EQ(form.ListView1.View(), ui::lvwReport);
    EXPECT_EQ(form.ListSortColumn, 1);
    // The name sort: folders first, letters without regard to case.
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("b"), QStringLiteral("tavo"), QStringLiteral("WINDOWS"),
                                       QStringLiteral("a.txt")}));
    EXPECT_EQ(form.Picture1.Height(), 38 * ui::Screen::TwipsPerPixelY());
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_FALSE(form.RancherForm.IsLoaded());
    EXPECT_EQ(ends, 0);
}

TEST_F(StartUp, BeginsFromAFreshSharedStateWhateverItHeldBefore)
{
    // Left over from anything: every value away from its start value.
    state.ConfirmOverwrite = false;
    state.ListPattern = QStringLiteral("*.old");
    state.ShowLogo = 0;
    parkDragOf(state, DragSource::TreeView2);
    state.Drag.armRows(DragSource::Search);
    state.LauncherResident = true;
    state.PasswordBuffer = QStringLiteral("secret");
    // The values above must be set before this call, as it is start-up itself that has to put them
    // back.
    start();

    // Comparing with a new AppState instead of literals keeps the test right when a start value is
    // changed.
    AppState fresh;
    EXPECT_EQ(state.ConfirmOverwrite, fresh.ConfirmOverwrite);
    EXPECT_EQ(state.ListPattern, fresh.ListPattern);
    EXPECT_EQ(state.ShowLogo, fresh.ShowLogo);
    EXPECT_FALSE(state.Drag.DragStocked());
    EXPECT_FALSE(state.Drag.DragFromSearch());
    EXPECT_FALSE(state.LauncherResident);
    EXPECT_TRUE(state.PasswordBuffer.isEmpty());
}

TEST_F(StartUp, RecordsTheDesignLayoutAndColours)
{
    start();
    // Layout values are in twips, as the form was designed, and are recorded at start-up.
    EXPECT_EQ(form.LastFormHeight, 6690);
    EXPECT_EQ(form.DesignLayout.FormWidth, 7635);
    EXPECT_EQ(form.DesignLayout.TreeView1Top, 1680);
    EXPECT_EQ(form.DesignLayout.TreeView2Height, 675);
    EXPECT_EQ(form.DesignLayout.ListView1Left, 3030);
    EXPECT_EQ(form.DesignLayout.TreeViewListViewSeparatorLine2Top, 1470);
    EXPECT_EQ(form.DesignLayout.Frame1Top, 5790);
    EXPECT_EQ(uint32_t(state.DefaultColorTreeBar), ui::rgb(192, 192, 192));
    EXPECT_EQ(uint32_t(state.DefaultColorToolTip), ui::rgb(192, 255, 192));
    // The list and path box defaults must equal the colours the controls have right after the
    // start, because the customize dialog's reset returns the list to this record.
    EXPECT_EQ(uint32_t(state.DefaultColorList), form.ListView1.BackColor());
    EXPECT_EQ(uint32_t(state.DefaultColorPathBox), form.Combo1.BackColor());
}

// The Windows directory's drive letter is upper case; drive nodes begin
// with the lower-case letter of the drive list.
class WindowsDrive : public MainWindowTest, public ::testing::WithParamInterface<char> {};

TEST_P(WindowsDrive, IsExpandedSelectedInBothTreesAndListed)
{
    const QChar letter = QChar::fromLatin1(GetParam());
    // Must come before start(), which looks the directory up and picks the drive to expand from
    // it.
    placeWindowsDirectory(letter);
    drives.build({QString(letter) + QStringLiteral(":\\WINDOWS\\SYSTEM\\")});

    start();

    const ui::Node node = driveNode(letter);
    ASSERT_TRUE(node);
    EXPECT_TRUE(node.Text().startsWith(QString(letter.toLower()) + u':'));
    EXPECT_EQ(state.WindowsDir, QString(letter) + QStringLiteral(":\\WINDOWS"));
    EXPECT_TRUE(node.Expanded());
    EXPECT_EQ(form.TreeView1.SelectedItem(), node);
    // The two trees hold separate nodes for one folder, so they are compared by index. Both trees
    // must add their nodes in the same order for an index to mean the same folder in each.
    EXPECT_EQ(form.TreeView2.SelectedItem().Index(), node.Index());
    EXPECT_EQ(state.CurrentNode.Index(), node.Index());
    EXPECT_EQ(form.ListedNode.Index(), node.Index());
    EXPECT_EQ(state.CurrentFolderPath, QString(letter.toLower()) + u':');
    EXPECT_EQ(state.CurrentFolderPrefix, QString(letter.toLower()) + QStringLiteral(":\\"));
    EXPECT_EQ(form.CurrentPath.Caption(), QString(letter.toLower()) + QStringLiteral(":\\*.*"));
    const ui::ListItem windows = row(QStringLiteral("WINDOWS"));
    ASSERT_TRUE(windows);
    // A folder's row is tied to its tree node by its key, the letter a followed by the node's
    // index: a folder at node 7 has the key a7.
    EXPECT_EQ(windows.Key(), QStringLiteral("a") + QString::number(child(node, QStringLiteral("WINDOWS")).Index()));
}

// The suffix is the drive letter, which gives the cases DriveC and DriveD.
INSTANTIATE_TEST_SUITE_P(Letters, WindowsDrive, ::testing::Values('C', 'D'),
                         [](const auto& info) { return std::string("Drive") + info.param; });

TEST_F(StartUp, NoDriveOfTheWindowsDirectoryLeavesTheListEmpty)
{
    // A Windows directory outside every drive gets a letter of its own
    // only when the start-up asks for it, after the drive nodes are built.
    const std::string outside = drives.scratch();
    setenv("TAVO_WINDIR", (outside + "/WINDOWS").c_str(), 1);

    start();

    EXPECT_FALSE(state.CurrentNode);
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    // The listed node stands at the first node even though no node is current and no row was read.
    EXPECT_EQ(form.ListedNode.Index(), 1);
    EXPECT_TRUE(noMessagesSinceStart());
}

// A folder of the Windows drive's root that the user may not read must
// not hold up the start with a message: the window shows at once.
TEST_F(StartUp, AFolderTheUserMayNotReadInTheWindowsDriveRaisesNothing)
{
    drives.build({QStringLiteral("C:\\locked\\inner\\"), QStringLiteral("C:\\open\\inner\\")});
    // Only reading inside C:\locked fails. The folder itself is still found when the root is read,
    // which is why its row is expected below.
    core::faults().failOn(core::FsOp::Enumerate, QStringLiteral("C:\\locked"), core::FsError::AccessDenied);

    start();

    const ui::Node c = driveNode(u'C');
    EXPECT_TRUE(c.Expanded());
    // The unreadable folder gets no child node, while its readable neighbour gets one for inner.
    EXPECT_EQ(child(c, QStringLiteral("locked")).Children(), 0);
    EXPECT_EQ(child(c, QStringLiteral("open")).Children(), 1);
    EXPECT_TRUE(row(QStringLiteral("locked")));
    // Nothing asked but the missing settings file.
    for (const testkit::Question& asked : dialogs.log())
        EXPECT_TRUE(asked.text.startsWith(QStringLiteral("イニシャルファイルが見つかりません．")))
            << asked.describe().toStdString();
}

// The Windows drive is listed once the window shows: the window's first
// paint, which its show has set going, comes before the listing reads a
// folder that may be large.
TEST_F(StartUp, TheWindowIsExposedBeforeTheStartUpListingBegins)
{
    // Start-up is spelled out here because the test has to step in after Show and before any event
    // is processed.
    placeWindowsDirectory(u'C');
    drives.build({QStringLiteral("C:\\a.txt=x")});
    ui::Application::setEndHandler([this] { ++ends; });
    expectSettingsMessageIfMissing(dialogs);
    form.Load();
    form.Show();
    // The filter below needs the native window, which exists once the form has been shown.
    ASSERT_TRUE(form.widget()->windowHandle());

    struct ExposeWatch : QObject {
        Form1& form;
        // -1 means not exposed yet, which keeps a missing expose event apart from one that found
        // an empty list.
        int rowsWhenExposed = -1;
        explicit ExposeWatch(Form1& f) : form(f) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Only the first expose counts; later ones come after rows have been added and must
            // not overwrite the number.
            if (event->type() == QEvent::Expose && rowsWhenExposed < 0)
                rowsWhenExposed = form.ListView1.ListItems.Count();
            // The event is only watched, so it goes on to the window.
            return false;
        }
    } watch(form);
    form.widget()->windowHandle()->installEventFilter(&watch);

    // Both the first paint and the start-up listing run inside this call; the filter tells which
    // came first.
    QCoreApplication::processEvents();
    EXPECT_EQ(watch.rowsWhenExposed, 0);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("tavo"), QStringLiteral("WINDOWS"), QStringLiteral("a.txt")}));
}

class RemovableNotReady : public MainWindowTest {
protected:
    // The fixture gets the drives C and E, so that the empty drive stands beside a working one.
    RemovableNotReady() : MainWindowTest(QStringLiteral("CE")) {}
};

TEST_F(RemovableNotReady, GetsItsNodeButNoPlaceholder)
{
    drives.setDrive(u'E', core::DriveRemovable, QStringLiteral("DISK"));
    // The drive stays in the drive list, but without a disk in it.
    drives.ejectDisk(u'E');

    start();

    const ui::Node e = driveNode(u'E');
    ASSERT_TRUE(e);
    // The node shows the fixed text for removable drives, not the label DISK given above.
    EXPECT_EQ(e.Text(), QStringLiteral("e:［RemovalDisk］"));
    EXPECT_EQ(e.Image(), 3);
    EXPECT_EQ(e.Children(), 0);
    // Node indexes run alike in both trees, so E's index finds its twin in the second tree.
    EXPECT_EQ(form.TreeView2.Nodes(e.Index()).Children(), 0);
    EXPECT_TRUE(noMessagesSinceStart());
    // The start-up went on: the Windows directory's drive is listed.
    EXPECT_EQ(form.ListedNode, driveNode(u'C'));
}

TEST_F(RemovableNotReady, ListsAsZeroMegabytesWithoutAMessage)
{
    drives.setDrive(u'E', core::DriveRemovable);
    drives.ejectDisk(u'E');
    start();

    list(driveNode(u'E'));

    EXPECT_EQ(form.DriveVolume.Caption(), QStringLiteral("0MB"));
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    EXPECT_EQ(form.CurrentPath.Caption(), QStringLiteral("e:\\*.*"));
    EXPECT_TRUE(noMessagesSinceStart());
}

// One way of closing, with what Unload must answer and how often the program must end. A hidden
// window answers false and ends nothing.
struct CloseCase {
    const char* name;
    bool launcherResident;
    bool unloaded;  // what Unload answers
    int ends;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseBox : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseBox, EndsTheProgramUnlessTheLauncherStaysOpen)
{
    const CloseCase& c = GetParam();
    start();
    // Shown first, so that the hidden window checked below is the work of the close.
    form.Show();
    state.LauncherResident = c.launcherResident;

    EXPECT_EQ(form.Unload(ui::vbFormControlMenu), c.unloaded);

    EXPECT_EQ(ends, c.ends);
    EXPECT_FALSE(form.isShown());
    // When the launcher stays open the form is hidden but still loaded, ready to be shown again.
    EXPECT_EQ(form.IsLoaded(), !c.unloaded);
    // Closing never writes the settings file.
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\tavo\\tavo.ini")));
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseBox,
                         ::testing::Values(CloseCase{"ends", false, true, 1}, CloseCase{"hides", true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartUp, MouseOverTheBareWindowHidesTheHintBox)
{
    start();
    form.MytxtToolTip.setVisible(true);
    form.MouseMove(0, 0, 100, 100);
    EXPECT_FALSE(form.MytxtToolTip.Visible());
}

TEST_F(StartUp, TheLauncherHooksReachTheMainWindow)
{
    start();
    form.Show();
    // Opening the launcher sets the overlay and the resident flag through the hooks; the test sets
    // neither by hand.
    form.RancherForm.showResident();
    EXPECT_TRUE(form.Image23.Visible());
    EXPECT_TRUE(state.LauncherResident);

    // The close box only hides the main window while the launcher is open.
    EXPECT_FALSE(form.Unload(ui::vbFormControlMenu));
    EXPECT_FALSE(form.isShown());
    // The launcher's own command brings the hidden main window back.
    form.RancherForm.mnuTavoCall_Click();
    EXPECT_TRUE(form.isShown());
}

}  // namespace
