// Changes the user asks of a drive E: that stops answering (a rename, a new
// folder) and the short looks at one of its files (the split's): a lagging
// drive held for the whole test, so that nothing passes by E: answering.
#include "MainWindowFixture.h"

#include "app/fileops/names/Shortcuts.h"

#include "platform/ui/DriveWait.h"
#include "platform/ui/TreeModel.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"

#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

const QString NotReadyOnE = QStringLiteral("指定されたドライブ [e:\\] の準備が出来ていません．");

class ChangesOnAHeldDrive : public MainWindowTest {
protected:
    ChangesOnAHeldDrive() : MainWindowTest(QStringLiteral("C"))
    {
        fs::create_directories(share.backing() + "/docs");
        std::ofstream(share.backing() + "/docs/a.txt") << "a";
    }
    void SetUp() override
    {
        TAVO_REQUIRE_LAGGING(share);
        start();
        form.Show();
        QCoreApplication::processEvents();
        docs = child(driveNode(u'E'), QStringLiteral("docs"));
        ASSERT_TRUE(docs);
    }

    // Clicks c:'s node once the handler under test waits for E:, and notes
    // that the window's events ran meanwhile.
    void clickOnCWhileWaiting()
    {
        QObject::connect(&look, &QTimer::timeout, [this] {
            if (ui::drivesWaitedFor() == 0)
                return;
            look.stop();
            turnedWhileWaiting = true;
            const ui::Node c = driveNode(u'C');
            QTreeView* view = form.TreeView1.view();
            const QPoint at = view->visualRect(form.TreeView1.model()->indexOf(c.data())).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        });
        look.start(1);
    }

    bool onE(const char* relative) const { return fs::exists(share.backing() + "/" + relative); }

    testkit::LaggingDrive share{u'E'};
    ui::Node docs;
    QTimer look;
    bool turnedWhileWaiting = false;
};

// ---- renames and new folders: the change waits, the window says the drive is not ready ----

enum class Change { FolderNodeRename, NewFolderNode, FileRowRename };

struct ChangeCase {
    const char* label;
    Change change;
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.label; }

// The in-place editor of a tree or of the list.
struct Editor {
    std::function<bool()> editing;
    std::function<void(const QString&)> type;
    std::function<void()> commit;
};
template <class View>
Editor editorOf(View& view)
{
    return {[&view] { return view.isLabelEditing(); }, [&view](const QString& text) { view.setLabelEditText(text); },
            [&view] { view.endLabelEdit(true); }};
}

class HeldChange : public ChangesOnAHeldDrive, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // A click on docs' node in TreeView1: it is listed, and the tree in hand.
    void clickDocs()
    {
        form.TreeView1.setSelectedItem(docs);
        form.TreeView1_NodeClick(docs);
    }

    // Starts the edit as the commands do, with E: still answering.
    Editor beginEdit()
    {
        switch (GetParam().change) {
        case Change::FolderNodeRename:
            clickDocs();
            form.mnuRenameDir_Click();
            return editorOf(form.TreeView1);
        case Change::NewFolderNode:
            clickDocs();
            form.mnuNewFolder_Click();
            return editorOf(form.TreeView1);
        case Change::FileRowRename:
            list(docs);
            select(QStringLiteral("a.txt"));
            form.mnuRename_Click();
            return editorOf(form.ListView1);
        }
        return editorOf(form.ListView1);
    }
};

TEST_P(HeldChange, WaitsWithTheWindowTurningThenTellsTheDriveIsNotReadyAndLeavesTheNamesAsTheyWere)
{
    const Change change = GetParam().change;
    const Editor editor = beginEdit();
    ASSERT_TRUE(editor.editing());
    const int nodes = form.TreeView1.Nodes.Count();
    const QStringList rows = rowTexts();
    const ui::Node listed = form.ListedNode;
    editor.type(change == Change::FileRowRename ? QStringLiteral("b.txt") : QStringLiteral("made"));

    // A click on c: meanwhile neither ends the wait nor lists c:.
    dialogs.expectMsgBox(NotReadyOnE, ui::vbOK);
    const testkit::NotReadyAfter shortly(300ms);
    clickOnCWhileWaiting();
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        editor.commit();
        EXPECT_FALSE(watch.fired()) << "the change waited for E: on the window's thread";
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(turnedWhileWaiting);
    EXPECT_EQ(form.ListedNode, listed);
    EXPECT_FALSE(form.NewFolderPending);

    EXPECT_EQ(form.TreeView1.Nodes.Count(), nodes - (change == Change::NewFolderNode ? 1 : 0));
    EXPECT_EQ(form.TreeView1.Nodes(docs.Index()).Text(), QStringLiteral("docs"));
    EXPECT_EQ(form.TreeView2.Nodes(docs.Index()).Text(), QStringLiteral("docs"));
    if (change == Change::FileRowRename) {
        EXPECT_EQ(rowTexts(), rows);
    }

    // The change may still land when E: answers; either way one name stands.
    share.release();
    testkit::waitUntilLaneIdle(u'E');
    switch (change) {
    case Change::FolderNodeRename: EXPECT_NE(onE("docs"), onE("made")); break;
    case Change::NewFolderNode: EXPECT_TRUE(onE("docs")); break;
    case Change::FileRowRename: EXPECT_NE(onE("docs/a.txt"), onE("docs/b.txt")); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, HeldChange,
                         ::testing::Values(ChangeCase{"FolderNodeRename", Change::FolderNodeRename},
                                           ChangeCase{"NewFolderNode", Change::NewFolderNode},
                                           ChangeCase{"FileRowRename", Change::FileRowRename}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.label; });

// ---- one file's look ----

TEST_F(ChangesOnAHeldDrive, TheSplitOfAFileOfAHeldDriveIsToldAsNoFile)
{
    list(docs);
    select(QStringLiteral("a.txt"));
    dialogs.expectMsgBox(QStringLiteral("ファイルの分割のみをサポートしています．"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbCritical);
    const testkit::NotReadyAfter shortly(300ms);
    share.hold();
    testkit::ReleaseIfStuck watch(share, 5s);
    form.mnuFileSeparate_Click();
    EXPECT_FALSE(watch.fired()) << "the split waited for E:";
}

// A click on c: while the split waits for E: gives the split up without a
// word, and c: is listed once the split has returned.
TEST_F(ChangesOnAHeldDrive, AClickOnCWhileTheSplitWaitsGivesItUpSilently)
{
    list(docs);
    select(QStringLiteral("a.txt"));
    const testkit::NotReadyAfter never(1h);
    clickOnCWhileWaiting();
    share.hold();
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        form.mnuFileSeparate_Click();
        EXPECT_FALSE(watch.fired()) << "the split waited for E:";
    }
    EXPECT_TRUE(turnedWhileWaiting);
    EXPECT_TRUE(noMessagesSinceStart());
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ListedNode, driveNode(u'C'));
}

TEST_F(ChangesOnAHeldDrive, AShortcutToAFileOfAHeldDriveIsRefused)
{
    const std::string links = drives.root(u'C') + "/links";
    fs::create_directories(links);
    const testkit::NotReadyAfter shortly(300ms);
    share.hold();
    testkit::ReleaseIfStuck watch(share, 5s);
    EXPECT_FALSE(names::createShortcut(links, QStringLiteral("a"), QStringLiteral("E:\\docs\\a.txt")));
    EXPECT_FALSE(watch.fired()) << "the shortcut waited for E:";
    EXPECT_TRUE(fs::is_empty(links));
}

}  // namespace
