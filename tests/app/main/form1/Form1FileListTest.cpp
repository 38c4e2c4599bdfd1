/*
 * Exercises how the main window fills, sorts and labels its file list. A test describes files to
 * the drives fixture, starts the form, lists a node of the folder tree, then compares rows,
 * captions, icons and the shared state with literal values. The drive contents have to exist
 * before the form starts, and file times and sizes have to be set before the folder is listed.
 * Failure and timing tests replace form.fileRows, the function that reads the file rows, with one
 * that throws or waits. The waiting tests arm a timer first, because the listing call runs events
 * and the timer's handler acts from inside it.
 */
#include "MainWindowFixture.h"
#include "tests/testkit/DragSteps.h"

#include "app/fileops/windows/Form4.h"
#include "app/fshelpbind/FshelpUnavailable.h"
#include "app/state/OperationGuard.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>

namespace {

namespace fs = std::filesystem;

// Adds the common opening steps and two small helpers to the window fixture. ListFailure derives
// from it to run the same steps with parameters.
class FileList : public MainWindowTest {
protected:
    // Starts, then lists C:\<folder>.
    void startAndList(const QString& folder)
    {
        // Nodes are looked up after start(), once the form has its tree. An ASSERT that fails here
        // ends only this helper, not the calling test.
        start();
        listed = child(driveNode(u'C'), folder);
        ASSERT_TRUE(listed);
        list(listed);
    }

    // Back-dates a file through its native path, in whole days of 24 hours: 40 becomes 960 hours
    // before now. The file must already exist, so call it after drives.build and before the
    // listing that should show the time.
    void setTime(const QString& path, int daysAgo)
    {
        fs::last_write_time(drives.native(path),
                            fs::file_time_type::clock::now() - std::chrono::hours(24 * daysAgo));
    }

    // Reads one sub-item of each row from top to bottom; rows count from 1. Sub-item numbers are
    // one less than the header numbers: SubItems(3), the type, is sorted by ColumnHeaders(4).
    QStringList column(int subItem) const
    {
        QStringList texts;
        for (int i = 1; i <= form.ListView1.ListItems.Count(); ++i)
            texts.append(form.ListView1.ListItems(i).SubItems(subItem));
        return texts;
    }

    // The node that startAndList opened, empty until then. Tests compare it with form.ListedNode
    // and pass it to list() again for a refill.
    ui::Node listed;
};

// One file name with the type text and small icon index its row must have. The type text is what
// follows the first dot, in its own case, so DATA.TXT.BAK gives TXT.BAK and README gives an empty
// text.
struct RowCase {
    const char* name;
    const char* typeText;
    int icon;
};

TEST_F(FileList, FileRowsCarryTypeTextIconSizeAndDate)
{
    // Icons do not depend on case: run.COM and i.ICO get theirs in capitals. A longer type can
    // match too, as v.EXE1 gets the same icon 4 as setup.exe. README and page.html share icon 16.
    const RowCase cases[] = {
        {"README", "", 16},          {"DATA.TXT.BAK", "TXT.BAK", 8}, {"setup.exe", "exe", 4},
        {"run.COM", "COM", 5},       {"go.bat", "bat", 6},           {"lib.dll", "dll", 7},
        {"p.jpg", "jpg", 9},         {"i.ICO", "ICO", 9},            {"m.avi", "avi", 10},
        {"s.mid", "mid", 11},        {"t.mod", "mod", 12},           {"w.wav", "wav", 13},
        {"x.tpf", "tpf", 14},        {"io.sys", "sys", 15},          {"page.html", "html", 16},
        {"v.EXE1", "EXE1", 4},
    };
    QStringList lines;
    // The text after the equals sign becomes the file's content, so 12345 makes a file of five
    // bytes, not of 12345.
    for (const RowCase& c : cases)
        lines.append(QStringLiteral("C:\\docs\\") + QString::fromUtf8(c.name) + QStringLiteral("=12345"));
    drives.build(lines);

    startAndList(QStringLiteral("docs"));

    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::ListItem r = row(QString::fromUtf8(c.name));
        ASSERT_TRUE(r);
        // An empty key marks a file row; a folder row carries a key that leads to its tree node.
        EXPECT_TRUE(r.Key().isEmpty());
        EXPECT_EQ(r.SubItems(1), QStringLiteral("5"));
        EXPECT_EQ(r.SubItems(3), QString::fromUtf8(c.typeText));
        EXPECT_EQ(r.SmallIcon(), c.icon);
        // Only the shape of the date is checked, since the files were made during the run and
        // their time differs each time.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}$")).match(r.SubItems(2)).hasMatch())
            << r.SubItems(2).toStdString();
    }
    // The loop above would miss surplus rows; the count catches a file listed twice or a row for
    // something else.
    EXPECT_EQ(form.ListView1.ListItems.Count(), int(std::size(cases)));
}

TEST_F(FileList, LabelsShowPathFreeSpaceAndTotal)
{
    // The contents are 1000 and 500 bytes long. The total of 1500 is shown as 1.5KB, so a KB here
    // is 1000 bytes, and the subfolder is not in the count of 2 files.
    drives.build({QStringLiteral("C:\\docs\\a.txt=") + QString(1000, u'x'), QStringLiteral("C:\\docs\\b.txt=") + QString(500, u'y'),
                  QStringLiteral("C:\\docs\\sub\\")});

    startAndList(QStringLiteral("docs"));

    // The drive letter comes out in lower case although the drive was built as C:.
    EXPECT_EQ(form.CurrentPath.Caption(), QStringLiteral("c:\\docs\\*.*"));
    EXPECT_EQ(state.CurrentFolderPrefix, QStringLiteral("c:\\docs\\"));
    // Only the unit is checked; the number in front of it is left open.
    EXPECT_TRUE(form.DriveVolume.Caption().endsWith(QStringLiteral("MB")));
    EXPECT_EQ(form.AllFileSize.Caption(), QStringLiteral("1.5KB  (ﾌｧｲﾙ: 2 )"));
    const ui::ListItem sub = row(QStringLiteral("sub"));
    ASSERT_TRUE(sub);
    // The key is the letter "a" followed by the index of the subfolder's tree node, which ties the
    // row to the tree.
    EXPECT_EQ(sub.Key(), QStringLiteral("a") + QString::number(child(listed, QStringLiteral("sub")).Index()));
    EXPECT_EQ(sub.SubItems(3), QStringLiteral("ﾌｫﾙﾀﾞｰ"));
    EXPECT_EQ(sub.SmallIcon(), 1);
    // A listed folder node shows the listed look while selected.
    EXPECT_EQ(listed.SelectedImage(), 2);
    EXPECT_EQ(form.ListedNode, listed);
    EXPECT_TRUE(form.ShowFileIcons);
}

TEST_F(FileList, AnEmptyFolderTotalsZero)
{
    drives.build({QStringLiteral("C:\\empty\\")});
    startAndList(QStringLiteral("empty"));
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    // A zero total has no decimals, and the label is still written for a folder without rows.
    EXPECT_EQ(form.AllFileSize.Caption(), QStringLiteral("0KB  (ﾌｧｲﾙ: 0 )"));
    EXPECT_EQ(form.CurrentPath.Caption(), QStringLiteral("c:\\empty\\*.*"));
}

TEST_F(FileList, NameSortPutsFoldersFirstAndComparesText)
{
    // Names compare as text, so 10.TXT precedes 9.TXT because "1" sorts before "9"; a numeric
    // order would swap them. Folders form their own group on top, sorted among themselves.
    drives.build({QStringLiteral("C:\\f\\9.TXT=x"), QStringLiteral("C:\\f\\10.TXT=x"), QStringLiteral("C:\\f\\b.txt=x"),
                  QStringLiteral("C:\\f\\zeta\\"), QStringLiteral("C:\\f\\TRASHQVL\\"), QStringLiteral("C:\\f\\Alpha\\")});

    startAndList(QStringLiteral("f"));

    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("TRASHQVL"), QStringLiteral("zeta"),
                                       QStringLiteral("10.TXT"), QStringLiteral("9.TXT"), QStringLiteral("b.txt")}));
    // On a first listing in name order TRASHQVL has its own icon, but its type text and non-empty
    // key are those of an ordinary folder row.
    EXPECT_EQ(row(QStringLiteral("TRASHQVL")).SmallIcon(), 22);
    EXPECT_EQ(row(QStringLiteral("Alpha")).SmallIcon(), 1);
    EXPECT_EQ(row(QStringLiteral("TRASHQVL")).SubItems(3), QStringLiteral("ﾌｫﾙﾀﾞｰ"));
    EXPECT_FALSE(row(QStringLiteral("TRASHQVL")).Key().isEmpty());
    EXPECT_TRUE(form.ListView1.Visible());
}

TEST_F(FileList, TheSizeColumnDoesNotSort)
{
    drives.build({QStringLiteral("C:\\f\\a.txt=xxx"), QStringLiteral("C:\\f\\b.txt=x"), QStringLiteral("C:\\f\\c.txt=xx")});
    startAndList(QStringLiteral("f"));
    const QStringList before = rowTexts();

    // By size the order would be b, c, a (1, 2 and 3 bytes). The click must leave a, b, c and keep
    // column 1 as the sort column.
    form.ListView1_ColumnClick(form.ListView1.ColumnHeaders(2));

    EXPECT_EQ(rowTexts(), before);
    EXPECT_EQ(form.ListSortColumn, 1);
}

TEST_F(FileList, TheDateColumnOrdersByTimeAndKeepsTheSortOnRefill)
{
    drives.build({QStringLiteral("C:\\f\\old.txt=x"), QStringLiteral("C:\\f\\new.txt=x"), QStringLiteral("C:\\f\\mid.txt=x"),
                  QStringLiteral("C:\\f\\TRASHQVL\\")});
    // The names are given times that disagree with their alphabetical order, so a name sort cannot
    // pass for a date sort.
    setTime(QStringLiteral("C:\\f\\old.txt"), 400);
    setTime(QStringLiteral("C:\\f\\mid.txt"), 40);
    setTime(QStringLiteral("C:\\f\\new.txt"), 1);
    startAndList(QStringLiteral("f"));
    EXPECT_EQ(row(QStringLiteral("TRASHQVL")).SmallIcon(), 22);

    // Oldest comes first: 400 days, then 40, then 1. TRASHQVL was not back-dated, yet it stays on
    // top because it is a folder.
    form.ListView1_ColumnClick(form.ListView1.ColumnHeaders(3));

    EXPECT_EQ(form.ListSortColumn, 3);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("TRASHQVL"), QStringLiteral("old.txt"), QStringLiteral("mid.txt"),
                                       QStringLiteral("new.txt")}));

    // A refill keeps the date order; the trash row then has the plain folder image.
    list(listed);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("TRASHQVL"), QStringLiteral("old.txt"), QStringLiteral("mid.txt"),
                                       QStringLiteral("new.txt")}));
    EXPECT_EQ(row(QStringLiteral("TRASHQVL")).SmallIcon(), 1);
}

TEST_F(FileList, TheTypeColumnSortsByTypeText)
{
    drives.build({QStringLiteral("C:\\f\\a.wav=x"), QStringLiteral("C:\\f\\b.exe=x"), QStringLiteral("C:\\f\\c.TXT=x")});
    startAndList(QStringLiteral("f"));
    form.ListView1_ColumnClick(form.ListView1.ColumnHeaders(4));
    // The comparison ignores case. By character code the capital T of TXT would come before the e
    // of exe.
    EXPECT_EQ(column(3), (QStringList{QStringLiteral("exe"), QStringLiteral("TXT"), QStringLiteral("wav")}));
}

// Sizes are 64-bit: files of 2 GiB and more are listed and summed with
// their true sizes (sparse, so the test writes nothing).
TEST_F(FileList, FilesOfTwoGibibytesAndMoreAreListedAndSummed)
{
    drives.build({QStringLiteral("C:\\big\\small.bin=12345")});
    // The sizes sit at the 32-bit limits: 2147483648 is one more than a signed value holds,
    // 4294967295 is the largest unsigned one, and 4294967306 would wrap round to 10.
    const struct {
        const char* name;
        uint64_t size;
    } big[] = {{"two.bin", 2147483648ull}, {"max.bin", 4294967295ull}, {"four.bin", 4294967306ull}};
    for (const auto& b : big) {
        const std::string path = drives.native(QStringLiteral("C:\\big\\") + QString::fromUtf8(b.name));
        { std::ofstream(path, std::ios::binary); }
        // resize_file needs an existing file, so the block before creates an empty one and closes
        // it at its brace before the size is changed.
        fs::resize_file(path, b.size);
    }

    startAndList(QStringLiteral("big"));

    // Starts with the five bytes of small.bin, which is not in the array.
    uint64_t total = 5;
    for (const auto& b : big) {
        SCOPED_TRACE(b.name);
        const ui::ListItem r = row(QString::fromUtf8(b.name));
        ASSERT_TRUE(r);
        EXPECT_EQ(r.SubItems(1), QString::number(b.size));
        total += b.size;
    }
    EXPECT_EQ(row(QStringLiteral("small.bin")).SubItems(1), QStringLiteral("5"));
    EXPECT_EQ(total, 10737418254ull);
    // 10737418254 bytes divided by 1000 gives 10737418.254, so the label keeps the last three
    // digits as decimals.
    EXPECT_EQ(form.AllFileSize.Caption(), QStringLiteral("10737418.254KB  (ﾌｧｲﾙ: 4 )"));
}

TEST_F(FileList, NothingChangesWhileADragIsParked)
{
    drives.build({QStringLiteral("C:\\f\\a.txt=x"), QStringLiteral("C:\\g\\b.txt=x")});
    startAndList(QStringLiteral("f"));
    const QStringList before = rowTexts();
    const QString path = form.CurrentPath.Caption();

    parkDragAndLetGo(state);
    // The current node now points to g while the drag is parked. DrawListView1 must return without
    // touching the rows, ListedNode, the caption or the folder prefix, which still belong together
    // as f's.
    state.CurrentNode = child(driveNode(u'C'), QStringLiteral("g"));
    form.DrawListView1();

    EXPECT_EQ(rowTexts(), before);
    EXPECT_EQ(form.ListedNode, listed);
    EXPECT_EQ(form.CurrentPath.Caption(), path);
    EXPECT_EQ(state.CurrentFolderPrefix, QStringLiteral("c:\\f\\"));
}

// A drive whose root holds only files gets a placeholder at start-up; the
// refill's expansion then finds the node inconsistent and re-reads it, which
// refills the list from inside the refill.
TEST_F(FileList, ADriveOfFilesOnlyListsEachFileOnce)
{
    drives.build({QStringLiteral("D:\\a.txt=x"), QStringLiteral("D:\\b.txt=y")});
    start();
    const ui::Node d = driveNode(u'D');
    ASSERT_TRUE(d);
    ASSERT_EQ(d.Children(), 1);   // the placeholder

    list(d);

    // If the outer refill went on adding rows after the inner one had finished, each name would
    // appear twice and the total would be off.
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(form.AllFileSize.Caption(), QStringLiteral("0.002KB  (ﾌｧｲﾙ: 2 )"));
}

TEST_F(FileList, WithoutACurrentNodeTheListStaysEmpty)
{
    drives.build({QStringLiteral("C:\\f\\a.txt=x")});
    startAndList(QStringLiteral("f"));
    // A default-constructed node counts as no node. The redraw then removes the row of the earlier
    // listing and ends without a message.
    state.CurrentNode = ui::Node();
    form.DrawListView1();
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    EXPECT_TRUE(noMessagesSinceStart());
}

// One place where reading fails, with the message text and box style expected there.
struct FailureCase {
    const char* name;
    const char* folder;   // "" for the drive root
    const char* message;
    int style;
};
// GoogleTest finds this overload by the type's namespace and prints the case name in place of the
// raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ListFailure : public FileList, public ::testing::WithParamInterface<FailureCase> {};

// When the rows cannot be read (the support library is missing), the
// message says whether a drive or a folder failed; the folder rows stay.
TEST_P(ListFailure, TellsTheDriveOrTheFolder)
{
    const FailureCase& c = GetParam();
    drives.build({QStringLiteral("C:\\f\\sub\\"), QStringLiteral("C:\\f\\a.txt=x")});
    start();
    // Taken before the failure, because a listing that fails must leave the total label as it was.
    const QString total = form.AllFileSize.Caption();
    ui::Node node = driveNode(u'C');
    // An empty folder name keeps the drive node itself, which is the drive root case.
    if (*c.folder)
        node = child(node, QString::fromUtf8(c.folder));
    // Installed after start(), so the start-up steps run with the form's own reader and this one
    // fails the listing below.
    form.fileRows = [](const QString&, const QString&, int, const std::atomic<bool>&,
                       const FileRowPart&) -> FileRowList { throw FshelpUnavailable("no library"); };
    // The expectation has to be in place before list(), since the box comes up and is answered
    // during that call.
    dialogs.expectMsgBox(QString::fromUtf8(c.message), ui::vbOK).withStyle(c.style);

    list(node);

    // One row for each child node and none for files: in folder f that is sub alone, without
    // a.txt.
    EXPECT_EQ(form.ListView1.ListItems.Count(), node.Children());
    EXPECT_EQ(form.AllFileSize.Caption(), total);
}

// The last argument builds the test names from the case names, so these must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListFailure,
    ::testing::Values(FailureCase{"driveRoot", "", "指定されたドライブ [c:\\] の準備が出来ていません．", ui::vbOKOnly},
                      FailureCase{"folder", "f",
                                  "指定されたフォルダ f を開くのに失敗しました．\r念のために，c: ドライブで情報の更新を行って下さい",
                                  ui::vbCritical}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileList, TheViewButtonSwitchesAndARefillKeepsTheListView)
{
    drives.build({QStringLiteral("C:\\f\\a.txt=x")});
    startAndList(QStringLiteral("f"));

    // Each click switches between mode 3, the report, and mode 2, the list. The refill between the
    // two clicks must not put the view back to the report.
    form.Rancher_Click();
    EXPECT_EQ(form.ListViewMode, 2);
    EXPECT_EQ(form.ListView1.View(), ui::lvwList);

    list(listed);
    EXPECT_EQ(form.ListView1.View(), ui::lvwList);
    EXPECT_EQ(rowTexts(), QStringList{QStringLiteral("a.txt")});

    form.Rancher_Click();
    EXPECT_EQ(form.ListViewMode, 3);
    EXPECT_EQ(form.ListView1.View(), ui::lvwReport);
}

// The report's size column shows every size whole, up to ten digits.
TEST_F(FileList, TheSizeColumnShowsTenDigitSizesWhole)
{
    drives.build({QStringLiteral("C:\\sizes\\small.bin=12345")});
    // 200000 has six digits and 9999999999 has ten, the latter also being beyond what 32 bits can
    // hold.
    for (const auto& [name, size] : {std::pair{"six.bin", 200000ull}, std::pair{"ten.bin", 9999999999ull}}) {
        const std::string path = drives.native(QStringLiteral("C:\\sizes\\") + QString::fromUtf8(name));
        { std::ofstream(path, std::ios::binary); }
        fs::resize_file(path, size);
    }
    startAndList(QStringLiteral("sizes"));
    // The window is shown and its events are run before measuring, so that the view has been laid
    // out.
    form.Show();
    QCoreApplication::processEvents();
    // The report is a QTreeView; in list mode the current view is a QListView and this cast would
    // give null.
    auto* report = qobject_cast<QTreeView*>(form.ListView1.currentView());
    ASSERT_NE(report, nullptr);
    ASSERT_EQ(row(QStringLiteral("ten.bin")).SubItems(1), QStringLiteral("9999999999"));
    // The width the cells ask for, margins included, is the column's at most.
    EXPECT_GE(report->header()->sectionSize(1), static_cast<QAbstractItemView*>(report)->sizeHintForColumn(1));
    form.Hide();
}

// List mode shows whole names, the long ones too, in columns as wide as
// their longest name.
TEST_F(FileList, ListModeShowsWholeNames)
{
    drives.build({QStringLiteral("C:\\names\\a=x"), QStringLiteral("C:\\names\\readme.txt=x"),
                  QStringLiteral("C:\\names\\a-much-longer-file-name.txt=x")});
    startAndList(QStringLiteral("names"));
    form.Show();
    form.Rancher_Click();
    // Lists the folder again in list mode, so the widths measured below are those a refill
    // produces, after the pending events have run.
    list(listed);
    QCoreApplication::processEvents();
    auto* flow = qobject_cast<QListView*>(form.ListView1.currentView());
    ASSERT_NE(flow, nullptr);
    const QFontMetrics metrics(flow->font());
    for (int i = 0; i < flow->model()->rowCount(); ++i) {
        const QModelIndex index = flow->model()->index(i, 0);
        const QString name = index.data().toString();
        SCOPED_TRACE(name.toStdString());
        // The icon (16) and the text with the delegate's margins fit the item's rectangle.
        EXPECT_GE(flow->visualRect(index).width(), 16 + metrics.horizontalAdvance(name));
    }
    form.Hide();
}

// A reader that holds the folders named "slow" until released (or until
// the listing is dropped), and reads every folder as the program does.
FileRowReader heldReader(const std::atomic<bool>& release)
{
    // Captures the flag by reference, so the flag must outlive each call of the reader. Other
    // folders skip the wait, and after it the real reader gets the same stop flag and can see that
    // the listing was dropped.
    return [&release](const QString& prefix, const QString& pattern, int mask, const std::atomic<bool>& stop,
                      const FileRowPart& part) {
        if (prefix.endsWith(QStringLiteral("slow\\"))) {
            // The ten-second limit keeps a test from hanging for good when neither flag is ever
            // set.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!release && !stop && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ReadFileRows(prefix, pattern, mask, stop, part);
    };
}

TEST_F(FileList, AClickOnAnotherFolderSupersedesTheListingOfTheClickBefore)
{
    drives.build({QStringLiteral("C:\\slow\\s.txt=x"), QStringLiteral("C:\\fast\\f1.txt=x"),
                  QStringLiteral("C:\\fast\\f2.txt=yy")});
    start();
    const ui::Node slow = child(driveNode(u'C'), QStringLiteral("slow"));
    const ui::Node fast = child(driveNode(u'C'), QStringLiteral("fast"));
    std::atomic<bool> release{false};
    form.fileRows = heldReader(release);

    // While the slow folder is read the window takes the next click.
    bool secondListed = false;
    // Armed before the first click, as listOnUserClick returns only when its listing is over. The
    // handler runs inside that call and starts a second listing there, which must find the window
    // not busy.
    QTimer::singleShot(20, [&] {
        EXPECT_FALSE(OperationGuard::busy(state));
        state.CurrentNode = fast;
        form.listOnUserClick();
        secondListed = true;
        // Set after the second listing has finished, so the slow reader is not let go by this flag
        // before the newer rows are in place.
        release = true;
    });
    state.CurrentNode = slow;
    form.listOnUserClick();

    // Proves that the timer fired during the first call; otherwise the checks below would say
    // nothing about superseding.
    ASSERT_TRUE(secondListed);
    // s.txt must be absent: the superseded listing returns last but may not write its rows or
    // labels. The total is 1 + 2 bytes, shown as 0.003KB.
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("f1.txt"), QStringLiteral("f2.txt")}));
    EXPECT_EQ(form.ListedNode, fast);
    EXPECT_EQ(form.CurrentPath.Caption(), QStringLiteral("c:\\fast\\*.*"));
    EXPECT_EQ(form.AllFileSize.Caption(), QStringLiteral("0.003KB  (ﾌｧｲﾙ: 2 )"));
    // Back at zero, so neither the dropped listing nor the one that replaced it left an operation
    // open.
    EXPECT_EQ(state.OperationDepth, 0);
    EXPECT_TRUE(noMessagesSinceStart());
}

// A listing that a handler starts (a drop, a delete, a rename) is complete
// when DrawListView1 returns, and the user's input is refused meanwhile;
// the window still paints, and the progress window still takes its click.
TEST_F(FileList, AListingAHandlerStartsEndsBeforeItReturnsWithInputRefused)
{
    drives.build({QStringLiteral("C:\\slow\\a.txt=abc"), QStringLiteral("C:\\slow\\b.txt=de")});
    start();
    form.Show();
    const ui::Node slow = child(driveNode(u'C'), QStringLiteral("slow"));
    std::atomic<bool> release{false};
    form.fileRows = heldReader(release);
    int keys = 0;
    // Counts the key presses that get through to the form's handler, so a refused key leaves it at
    // 0.
    form.ListView1.KeyDown.connect([&](int, int) { ++keys; });
    form.Form4.Show();
    // The answer is No, so the listing carries on and both files are still expected at the end.
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbNo)
        .withStyle(ui::vbYesNo | ui::vbQuestion);

    bool busyMeanwhile = false;
    // Runs while DrawListView1 waits for the held reader. The key and the click are sent before
    // release is set, so both arrive during the listing.
    QTimer::singleShot(20, [&] {
        busyMeanwhile = OperationGuard::busy(state);
        QTest::keyClick(form.ListView1.currentView(), Qt::Key_Delete);
        QTest::mouseClick(form.Form4.DedEnd.widget(), Qt::LeftButton);
        release = true;
    });
    state.CurrentNode = slow;
    form.DrawListView1();

    // Starts as false, so it also shows that the timer ran before DrawListView1 returned.
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_EQ(keys, 0);
    EXPECT_TRUE(dialogs.log().size() > messagesAtStart);   // the cancel button asked
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
    EXPECT_EQ(form.AllFileSize.Caption(), QStringLiteral("0.005KB  (ﾌｧｲﾙ: 2 )"));
    EXPECT_EQ(state.OperationDepth, 0);

    // Once it has ended, keys reach the list again.
    QTest::keyClick(form.ListView1.currentView(), Qt::Key_A);
    EXPECT_EQ(keys, 1);
    form.Form4.Unload();
}

// The start-up lists its folder once the window runs, so that the window
// shows at once whatever the folder holds.
TEST_F(FileList, TheStartUpListsItsFolderOnceTheWindowRuns)
{
    drives.build({QStringLiteral("C:\\a.txt=x")});
    placeWindowsDirectory(u'C');
    expectSettingsMessageIfMissing(dialogs);
    // Load is called directly, so the list can be seen before any event has run. The Windows
    // directory and the expected settings message are prepared first.
    form.Load();
    EXPECT_EQ(form.ListView1.ListItems.Count(), 0);
    // Runs the event loop up to ten times and stops as soon as the row is there, so a listing that
    // never comes ends in a failed check, not an endless loop.
    for (int i = 0; i < 10 && !row(QStringLiteral("a.txt")); ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(row(QStringLiteral("a.txt")));
    EXPECT_EQ(form.CurrentPath.Caption(), QStringLiteral("c:\\*.*"));
}

// The name sort leaves the folder rows on top however the list was
// ordered before, and the rows stay the same rows.
TEST_F(FileList, TheNameColumnPutsFoldersFirstAgainAfterAnotherSort)
{
    drives.build({QStringLiteral("C:\\f\\b.txt=x"), QStringLiteral("C:\\f\\a.exe=x"), QStringLiteral("C:\\f\\zeta\\"),
                  QStringLiteral("C:\\f\\Alpha\\"), QStringLiteral("C:\\f\\TRASHQVL\\")});
    startAndList(QStringLiteral("f"));
    // Sorting by type first moves the rows out of name order, which gives the later name sort
    // something to undo.
    form.ListView1_ColumnClick(form.ListView1.ColumnHeaders(4));
    const ui::ListItem zeta = row(QStringLiteral("zeta"));
    // Guards the check below: if zeta already stood third, finding it there afterwards would prove
    // nothing.
    ASSERT_NE(zeta.Index(), 3);

    form.ListView1_ColumnClick(form.ListView1.ColumnHeaders(1));

    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("TRASHQVL"), QStringLiteral("zeta"),
                                       QStringLiteral("a.exe"), QStringLiteral("b.txt")}));
    // The handle taken before the sort now reports the new place, so sorting moved the existing
    // row and did not build a new one. TRASHQVL keeps icon 22 for the same reason.
    EXPECT_EQ(zeta.Index(), 3);
    EXPECT_EQ(row(QStringLiteral("TRASHQVL")).SmallIcon(), 22);
    EXPECT_EQ(form.ListSortColumn, 1);
}

}  // namespace
