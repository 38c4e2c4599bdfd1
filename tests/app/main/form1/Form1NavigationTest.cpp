// Path navigation in the main window: JumpToPath from each opener and for
// each kind of path, the path box and the "ワープ" menus, saving and
// deleting warp paths, the Esc key, folder up and the path label.
#include "MainWindowFixture.h"
#include "tests/testkit/DragSteps.h"

#include "platform/ui/KeyCodes.h"
#include "tests/testkit/ControlTexts.h"
#include "tests/testkit/ScriptedPopups.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeView>

namespace {

// The one message for each failed jump, whether a folder or the drive is missing or the menu's
// empty entry was chosen.
const QString NotFound = QStringLiteral("パスがみつかりません。フォルダーがなくなっている可能性があります。");

// The tests set form.PopupOrigin, which says where a menu was opened, and then jump by a call, the
// path box or a menu. They compare the tree selection with the folder in hand and the rows,
// because a jump may move the first without the others.
class Navigation : public MainWindowTest {
protected:
    void startWithFolders()
    {
        // The levels below docs allow jumps of one to three steps, and docs\old is the starting
        // point that no jump in the table leads to.
        drives.build({QStringLiteral("C:\\docs\\2024\\may\\m.txt=x"), QStringLiteral("C:\\docs\\2024\\y.txt=x"),
                      QStringLiteral("C:\\docs\\old\\o.txt=x"), QStringLiteral("C:\\top.txt=x"),
                      QStringLiteral("D:\\d.txt=x")});
        start();
        drive = driveNode(u'C');
        // Paths are compared with the letter case of the nodes, so test paths must begin as the
        // drive node's text does and not with the "C:" used to build the drives.
        head = drive.Text().left(2);   // drive letter and colon as the node shows them
        old = child(child(drive, QStringLiteral("docs")), QStringLiteral("old"));
        ASSERT_TRUE(old);
    }

    // Lists c:\docs\old, as a click on its node does, from TreeView1.
    void listOld()
    {
        // Both trees get the same selection and TreeView1 is marked as last used, so afterwards it
        // can be seen which tree a jump moved.
        list(old);
        form.LastUsedTree = 1;
        form.TreeView1.setSelectedItem(old);
        form.TreeView2.setSelectedItem(form.TreeView2.Nodes(old.Index()));
    }

    // path("\\docs\\") gives the drive text followed by \docs\, closing backslash included, as the
    // folder prefix has it.
    QString path(const char* rest) const { return head + QString::fromUtf8(rest); }

    QStringList comboItems() const { return testkit::listItems(form.Combo1); }

    ui::Node drive, old;
    QString head;
};

// Each case starts again from docs\old. The opener decides which tree is walked and whether the
// list follows, and the path decides whether anything moves at all.
TEST_F(Navigation, JumpToPathByOpenerAndKindOfPath)
{
    startWithFolders();
    struct Case {
        const char* title;
        // 1 is TreeView1, 2 is TreeView2 and 3 is the list; 0 stands for an unknown opener and is
        // handled like TreeView1.
        int origin;
        const char* rest;        // after the drive letter and colon
        // An empty text means the drive node itself, so it must be kept apart from the null
        // pointer.
        const char* target;      // text of the node reached, nullptr: not found
        QStringList rows;        // the list afterwards, when it is listed
    } cases[] = {
        {"root from TreeView1", 1, "\\", "", {QStringLiteral("docs"), QStringLiteral("top.txt")}},
        {"root from TreeView2", 2, "\\", "", {QStringLiteral("docs"), QStringLiteral("top.txt")}},
        {"root from the list", 3, "\\", "", {}},
        {"two levels from TreeView1", 1, "\\docs\\2024\\", "2024", {QStringLiteral("may"), QStringLiteral("y.txt")}},
        {"two levels from TreeView2", 2, "\\docs\\2024\\", "2024", {QStringLiteral("may"), QStringLiteral("y.txt")}},
        {"two levels from the list", 3, "\\docs\\2024\\", "2024", {}},
        {"three levels from an unknown opener", 0, "\\docs\\2024\\may\\", "may", {QStringLiteral("m.txt")}},
        {"missing level", 1, "\\docs\\gone\\", nullptr, {}},
        {"missing level from the list", 3, "\\docs\\gone\\", nullptr, {}},
        {"letter case differs", 2, "\\DOCS\\", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        listOld();
        const ui::Node beforeNode = state.CurrentNode;
        const QString beforePrefix = state.CurrentFolderPrefix, beforePath = state.CurrentFolderPath;
        const QStringList beforeRows = rowTexts();
        const ui::Node before2 = form.TreeView2.SelectedItem();
        form.PopupOrigin = c.origin;
        if (!c.target)
            dialogs.expectMsgBox(NotFound, ui::vbOK).withStyle(ui::vbOKOnly);
        form.JumpToPath(path(c.rest));

        const bool fromList = c.origin == 3;
        // The list's menus walk the tree not used last; TreeView1 was.
        const int tree = c.origin == 2 || fromList ? 2 : 1;
        ui::TreeView& W = tree == 2 ? form.TreeView2 : form.TreeView1;
        // A jump from TreeView2 marks that tree as last used even when the path is not found, as
        // the case of differing letter case shows. A jump from the list walks TreeView2 but leaves
        // the mark at 1.
        EXPECT_EQ(form.LastUsedTree, c.origin == 2 ? 2 : 1);
        if (!c.target || fromList) {
            // The folder in hand and the list stay.
            EXPECT_EQ(state.CurrentNode, beforeNode);
            EXPECT_EQ(state.CurrentFolderPrefix, beforePrefix);
            EXPECT_EQ(state.CurrentFolderPath, beforePath);
            EXPECT_EQ(rowTexts(), beforeRows);
        }
        if (!c.target) {
            EXPECT_EQ(form.TreeView2.SelectedItem(), before2);   // the selection moves only on success
            continue;
        }
        EXPECT_EQ(form.PathComponents, QStringList{QString()});   // cut back
        const QString expectedText = *c.target ? QString::fromUtf8(c.target) : drive.Text();
        EXPECT_EQ(W.SelectedItem().Text(), expectedText);
        if (!fromList) {
            EXPECT_EQ(state.CurrentNode, W.SelectedItem());   // a node of the walked tree
            EXPECT_EQ(state.CurrentFolderPrefix, path(c.rest));
            for (const QString& r : c.rows)
                EXPECT_TRUE(rowTexts().contains(r)) << r.toStdString();
            // For a folder the whole list must match in order. For the drive only the named rows
            // are looked for.
            if (*c.target) {
                EXPECT_EQ(rowTexts(), c.rows);
            }
        }
    }
}

// Drive Q: was not built. The last two texts are the empty entries of the two menus, which differ
// in the width of their brackets; they reach JumpToPath like any path and must not move anything.
TEST_F(Navigation, AMissingDriveAndTheEmptyEntryEndInTheMessage)
{
    startWithFolders();
    listOld();
    const QStringList rows = rowTexts();
    for (const QString& p : {QStringLiteral("Q:\\docs\\"), QStringLiteral("Q:\\"), QStringLiteral("（なし）"),
                             QStringLiteral("(なし)")}) {
        SCOPED_TRACE(p.toStdString());
        form.PopupOrigin = 1;
        dialogs.expectMsgBox(NotFound, ui::vbOK);
        form.JumpToPath(p);
        EXPECT_EQ(state.CurrentNode, old);
        EXPECT_EQ(rowTexts(), rows);
    }
}

// While a drag is parked, the folder in hand and the rows have to stay as they are, so the jump
// ends after selecting the node.
TEST_F(Navigation, WithADragParkedAWarpMovesOnlyTheTreeSelection)
{
    startWithFolders();
    listOld();
    parkDragAndLetGo(state);
    const QStringList rows = rowTexts();
    form.PopupOrigin = 1;
    form.JumpToPath(path("\\docs\\2024\\"));
    EXPECT_EQ(form.TreeView1.SelectedItem().Text(), QStringLiteral("2024"));
    EXPECT_EQ(state.CurrentNode, old);
    // Lower-cased because the drive letter's case follows the node's text.
    EXPECT_EQ(state.CurrentFolderPrefix.toLower(), QStringLiteral("c:\\docs\\old\\"));
    EXPECT_EQ(rowTexts(), rows);
    // Takes the parked drag out of the state again before the fixture is torn down.
    state.Drag.clear();
}

TEST_F(Navigation, AFolderWhosePathHoldsADoubleQuoteIsNotKeptAndTheSettingsStillSave)
{
    drives.build({QStringLiteral("C:\\quote\"dir\\f.txt=x"), QStringLiteral("C:\\plain\\")});
    start();
    form.Show();
    drive = driveNode(u'C');
    const ui::Node quoted = child(drive, QStringLiteral("quote\"dir"));
    ASSERT_TRUE(quoted);
    list(quoted);
    const QString prefix = state.CurrentFolderPrefix;
    // Makes sure that the quote survived in the prefix; without it the refusal below would not be
    // tested.
    ASSERT_TRUE(prefix.contains(u'"'));

    dialogs
        .expectMsgBox(prefix + QStringLiteral("\rこのパスには設定ファイルに書けない文字（\"）があるため，\r"
                                              "ワープパスに保存できません．"),
                      ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbExclamation);
    form.PathKeep.Click();
    EXPECT_EQ(form.warpPaths.count(), 0);
    EXPECT_EQ(form.mnuOkiniIris(0).Caption(), QStringLiteral("（なし）"));

    // A plain folder is kept as before, and the exit writes everything.
    list(child(drive, QStringLiteral("plain")));
    form.PathKeep.Click();
    EXPECT_EQ(form.warpPaths.count(), 1);
    dialogs.expectMsgBox(QStringLiteral("終了します。\rよろしいですね？"), ui::vbOK);
    form.SystemEnd_MouseUp(0, 0, 0, 0);
    // The next line dereferences the result of the read, so the test stops here if no settings
    // file was written.
    ASSERT_TRUE(drives.read(SettingsFile::defaultPath()));
    EXPECT_NE(drives.read(SettingsFile::defaultPath())->find("plain"), std::string::npos);
}

TEST_F(Navigation, NoMoreWarpPathsThanTheSettingsFileTakes)
{
    startWithFolders();
    listOld();
    QStringList many;
    // Fills the list up to one below the limit: with a limit of 1000 the loop runs from 1 to 999.
    // The first click then reaches the limit, and the second must be refused.
    for (int i = 1; i < SettingsFile::MaxWarpPaths; ++i)
        many << QStringLiteral("C:\\w%1\\").arg(i);
    form.warpPaths.setPaths(many);
    form.PathKeep.Click();   // the thousandth
    EXPECT_EQ(form.warpPaths.count(), SettingsFile::MaxWarpPaths);
    dialogs.expectMsgBox(QStringLiteral("ワープパスはこれ以上保存できません．\r（1000 個まで）"), ui::vbOK)
        .withStyle(ui::vbOKOnly | ui::vbExclamation);
    form.PathKeep.Click();
    EXPECT_EQ(form.warpPaths.count(), SettingsFile::MaxWarpPaths);
}

TEST_F(Navigation, SavedPathsOpenFromThePathBoxAndBothMenus)
{
    startWithFolders();
    listOld();
    // A tree click that did not list: the listed folder is what is saved.
    state.CurrentNode = drive;
    state.CurrentFolderPrefix = head + u'\\';
    form.PathKeep.Click();
    // Equal paths are not merged, so a second click adds a second entry to the path box and to
    // both menus.
    form.PathKeep.Click();   // twice: two equal entries
    const QString saved = path("\\docs\\old\\");
    EXPECT_EQ(comboItems(), (QStringList{QStringLiteral("選択されたパス"), saved, saved}));
    EXPECT_EQ(testkit::captions(form.mnuOkiniIris), (QStringList{saved, saved}));
    EXPECT_EQ(testkit::captions(form.mnuOkiniIris2), (QStringList{saved, saved}));
    EXPECT_EQ(state.CurrentNode, old);

    // The path box: its heading does nothing, a path opens from TreeView1.
    list(drive);
    // Entry 0 is the heading, so the first saved path is entry 1.
    form.Combo1.setListIndex(0);
    EXPECT_EQ(state.CurrentNode, drive);
    // A leftover value from another opener, to show that the path box sets the origin itself.
    form.PopupOrigin = 2;
    form.Combo1.setListIndex(1);
    EXPECT_EQ(form.PopupOrigin, 1);
    EXPECT_EQ(state.CurrentNode.Text(), QStringLiteral("old"));
    EXPECT_EQ(form.TreeView1.SelectedItem(), state.CurrentNode);
    EXPECT_EQ(form.Combo1.Text(), saved);   // it keeps showing the chosen path

    // The file menu's "ワープ", opened from the list: the other tree only.
    testkit::ScriptedPopups popups;
    list(drive);
    // With TreeView1 as the last used tree, a jump from the list has to show in TreeView2 while
    // the folder in hand stays.
    form.LastUsedTree = 1;
    form.PopupOrigin = 3;
    popups.expectPopup(QStringLiteral("mnuPopUpMenuListView"), saved);
    form.PopupMenu(form.mnuPopUpMenuListView);
    EXPECT_EQ(state.CurrentNode, drive);
    EXPECT_EQ(form.TreeView2.SelectedItem().Text(), QStringLiteral("old"));

    // The folder menu's "ワープ", opened from TreeView2.
    form.PopupOrigin = 2;
    popups.expectPopup(QStringLiteral("mnupopup2"), saved);
    form.PopupMenu(form.mnupopup2);
    EXPECT_EQ(state.CurrentNode, form.TreeView2.SelectedItem());
    EXPECT_EQ(state.CurrentNode.Text(), QStringLiteral("old"));
    EXPECT_EQ(form.LastUsedTree, 2);
}

TEST_F(Navigation, TheEmptyEntryOfEitherMenuShowsTheMessage)
{
    startWithFolders();
    listOld();
    testkit::ScriptedPopups popups;
    form.PopupOrigin = 1;
    popups.expectPopup(QStringLiteral("mnuPopUpMenuListView"), QStringLiteral("（なし）"));
    popups.expectPopup(QStringLiteral("mnupopup2"), QStringLiteral("(なし)"));
    // Two boxes are expected because each of the two menus below is answered with its empty entry.
    dialogs.expectMsgBox(NotFound, ui::vbOK);
    dialogs.expectMsgBox(NotFound, ui::vbOK);
    form.PopupMenu(form.mnuPopUpMenuListView);
    form.PopupMenu(form.mnupopup2);
    EXPECT_EQ(state.CurrentNode, old);
}

TEST_F(Navigation, TheDeleteDialogOpensBelowItsButtonAndShortensAllThreeLists)
{
    startWithFolders();
    listOld();
    form.warpPaths.setPaths({path("\\docs\\"), path("\\docs\\old\\"), path("\\")});
    int top = 0, left = 0;
    // The function runs while the dialog is open. The position is copied out there, since the
    // dialog is unloaded by the time it is compared.
    dialogs.expectModal(QStringLiteral("WarpDelPath"), [&](ui::ModalWindow&) {
        top = form.WarpDelPath.Top();
        left = form.WarpDelPath.Left();
        // Three paths give four entries, because a further one stands before them. Entry 2 is
        // therefore the second path, docs\old.
        EXPECT_EQ(form.WarpDelPath.List1.ListCount(), 4);
        form.WarpDelPath.List1.setSelected(2, true);
        // Setting a button's value to true presses it. Command1 deletes the selected entry and
        // Command2 closes the dialog.
        form.WarpDelPath.Command1.setValue(true);
        EXPECT_EQ(form.WarpDelPath.List1.ListCount(), 3);
        form.WarpDelPath.Command2.setValue(true);
    });
    form.PathDel.Click();
    EXPECT_EQ(top, form.PathDel.Top() + form.PathDel.Height() + form.Top());
    EXPECT_EQ(left, form.PathDel.Left() + form.Left());
    EXPECT_FALSE(form.WarpDelPath.IsLoaded());
    const QStringList left2 = {path("\\docs\\"), path("\\")};
    EXPECT_EQ(comboItems(), QStringList{QStringLiteral("選択されたパス")} + left2);
    EXPECT_EQ(testkit::captions(form.mnuOkiniIris), left2);
    EXPECT_EQ(testkit::captions(form.mnuOkiniIris2), left2);
    EXPECT_EQ(form.warpPaths.paths(), left2);   // what the settings file will keep
}

TEST_F(Navigation, EscSavesTheListedFolderButNotFromAnInPlaceEditOrAMenu)
{
    startWithFolders();
    listOld();
    form.Show();
    QCoreApplication::processEvents();

    // Esc in the window presses the cancel button "ワープパス保存".
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(form.window(), &esc);
    EXPECT_EQ(form.warpPaths.count(), 1);

    // Esc that ends an in-place edit of a tree node.
    form.TreeView1.setSelectedItem(old);
    form.TreeView1.StartLabelEdit();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.TreeView1.isLabelEditing());
    // The editor is a child of the tree's viewport, and the key is sent straight to it, as it
    // would have the focus.
    QLineEdit* editor = form.TreeView1.view()->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    QKeyEvent escInEdit(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &escInEdit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.TreeView1.isLabelEditing());
    EXPECT_EQ(old.Text(), QStringLiteral("old"));
    // Still the one path saved by the first Esc. A key that passed on from the editor to the
    // window would press the cancel button and make it two.
    EXPECT_EQ(form.warpPaths.count(), 1);

    // Esc that ends an in-place edit of a list row.
    form.ListView1.setSelectedItem(row(QStringLiteral("o.txt")));
    form.ListView1.StartLabelEdit();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.ListView1.isLabelEditing());
    QLineEdit* rowEditor = nullptr;
    // The list widget may hold more than one line edit, so the visible one is taken as the open
    // editor.
    for (QLineEdit* e : form.ListView1.widget()->findChildren<QLineEdit*>())
        if (e->isVisible())
            rowEditor = e;
    ASSERT_TRUE(rowEditor);
    QApplication::sendEvent(rowEditor, &escInEdit);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.ListView1.isLabelEditing());
    EXPECT_EQ(form.warpPaths.count(), 1);

    // Esc that closes a pop-up menu.
    bool closed = false;
    // PopupMenu does not return until the menu is closed, so the key has to be sent by a timer
    // that fires while the menu is open.
    QTimer::singleShot(50, [&] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
            QKeyEvent escInMenu(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(menu, &escInMenu);
            closed = true;
        }
    });
    // Should the menu not come up or not close, nothing waits for ever.
    QTimer::singleShot(3000, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    });
    form.PopupOrigin = 1;
    form.PopupMenu(form.mnupopup2);
    EXPECT_TRUE(closed);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.warpPaths.count(), 1);
    form.Hide();
}

TEST_F(Navigation, UpGoesToTheParentAndStopsAtADrive)
{
    startWithFolders();
    const ui::Node docs = child(drive, QStringLiteral("docs"));
    listOld();
    // The button hides while it is pressed and comes back on release, which is also the moment
    // when the folder changes.
    form.DirUp.MouseDown(ui::vbLeftButton, 0, 10, 10);
    EXPECT_FALSE(form.DirUp.Visible());
    form.DirUp.MouseUp(ui::vbLeftButton, 0, 10, 10);
    EXPECT_TRUE(form.DirUp.Visible());
    EXPECT_EQ(state.CurrentNode, docs);
    EXPECT_EQ(rowTexts(), (QStringList{QStringLiteral("2024"), QStringLiteral("old")}));

    form.DirUp_MouseUp(ui::vbRightButton, 0, 10, 10);   // any button
    EXPECT_EQ(state.CurrentNode, drive);
    // A drive's path is the bare letter and colon, and only its prefix has the backslash.
    EXPECT_EQ(state.CurrentFolderPath, head);
    EXPECT_EQ(state.CurrentFolderPrefix, head + u'\\');
    EXPECT_TRUE(rowTexts().contains(QStringLiteral("top.txt")));

    form.DirUp_MouseUp(ui::vbLeftButton, 0, 10, 10);     // a drive: nothing above
    EXPECT_EQ(state.CurrentNode, drive);

    // The list shows another folder than the one in hand: up from the listed one.
    list(old);
    // Only the folder in hand is changed; the list still shows docs\old. Going up must lead to
    // docs, whereas from the drive it would lead nowhere.
    state.CurrentNode = drive;
    form.DirUp_MouseUp(ui::vbLeftButton, 0, 10, 10);
    EXPECT_EQ(state.CurrentNode, docs);
}

TEST_F(Navigation, ThePathLabelShowsTheFolderAndThePattern)
{
    startWithFolders();
    listOld();
    // Emptied first, so the text compared below can only come from the click. It is the folder
    // prefix directly followed by the pattern.
    form.CurrentPath.setCaption(QString());
    state.ListPattern = QStringLiteral("*.txt");
    form.CurrentPath.Click();
    EXPECT_EQ(form.CurrentPath.Caption(), path("\\docs\\old\\*.txt"));
}

}  // namespace
