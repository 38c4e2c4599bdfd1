// Menus, menu control arrays and pop-up menus with their test seam.
#include "UiTest.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"
#include "platform/ui/UiError.h"
#include "tests/testkit/ScriptedPopups.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace ui;

namespace {

// Drives a small form whose pop-up menu holds a submenu with a menu control array, a plain item, a
// separator and a hidden item. Its click handlers append to a log, and its mouse-up method opens
// the pop-up and logs again when the call comes back, so the order of entries shows that a handler
// ran inside the call. A scripted pop-up object, created and told what to expect before the
// mouse-up, takes the user's place. The tests then compare the log, the script's record and the
// QActions behind the menus.
class MenuForm : public Form {
public:
    MenuForm() : Form("Form1")
    {
        // The menus are members with initializers, so they exist before this body connects to
        // them. The flag is logged as 1 or 0.
        mnuNewInfo.Click.connect([this] {
            log << QStringLiteral("mnuNewInfo, active %1").arg(TreeView1Active);
        });
        // The array has one Click for its elements and passes the index, which the handler uses to
        // find the element again.
        mnuOkiniIris.Click.connect([this](int index) { log << "warp " + mnuOkiniIris(index).Caption(); });
    }
    // Each menu takes the address of its parent, so a parent must be declared above its children;
    // destruction then runs children first.
    Menu mnupopup2{this, "mnupopup2", "ポップアップメニュー２"};
    Menu mnuOkiniiriMain{&mnupopup2, "mnuOkiniiriMain", "ワープ"};
    MenuArray mnuOkiniIris{&mnuOkiniiriMain, "mnuOkiniIris", "（なし）"};
    Menu mnuNewInfo{&mnupopup2, "mnuNewInfo", "最新の情報に更新"};
    Menu mnuDumy5{&mnupopup2, "mnuDumy5", "-"};
    Menu mnuFormat{&mnupopup2, "mnuFormat", "ﾌｫｰﾏｯﾄ(Format.com使用)"};

    QStringList log;
    bool TreeView1Active = false;

    // The tree's mouse-up: the flag must still be set while the item runs.
    void TreeView1_MouseUp()
    {
        TreeView1Active = true;
        PopupMenu(mnupopup2);
        log << QStringLiteral("popup returned");
        TreeView1Active = false;
    }

protected:
    void design() override
    {
        // Hiding the top menu keeps it off the menu bar, yet PopupMenu can still open it.
        mnupopup2.setVisible(false);
        mnuFormat.setVisible(false);
        mnuDumy5.setVisible(false);
    }
};

QStringList actionTexts(QMenu* menu)
{
    QStringList out;
    // QMenu::actions() also lists hidden actions, so this shows what the menu holds, not what a
    // user would see.
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

class MenuTest : public UiTest {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty log and just
    // element 0 in the array.
    MenuForm form;
};

}  // namespace

TEST_F(MenuTest, MenuArrayElementsLoadInIndexOrderAndUnload)
{
    auto& arr = form.mnuOkiniIris;
    EXPECT_EQ(arr.Count(), 1);
    arr(0).setCaption("C:\\a\\");
    arr.Load(1);
    arr(1).setCaption("C:\\b\\");
    arr.Load(2);
    arr(2).setCaption("D:\\c\\");
    EXPECT_EQ(arr.Count(), 3);
    EXPECT_EQ(arr.UBound(), 2);
    EXPECT_EQ(actionTexts(form.mnuOkiniiriMain.submenu()), QStringList({"C:\\a\\", "C:\\b\\", "D:\\c\\"}));
    // The gap stays: indexes 0 and 2 remain, and the former third element is not renumbered.
    arr.Unload(1);
    EXPECT_EQ(arr.Count(), 2);
    EXPECT_FALSE(arr.exists(1));
    EXPECT_EQ(actionTexts(form.mnuOkiniiriMain.submenu()), QStringList({"C:\\a\\", "D:\\c\\"}));
    // The reloaded element goes between 0 and 2 by its index. It starts with element 0's present
    // caption, not with the "C:\b\" it had before.
    arr.Load(1);
    EXPECT_EQ(actionTexts(form.mnuOkiniiriMain.submenu()).at(1), QStringLiteral("C:\\a\\"));
}

TEST_F(MenuTest, MenuArrayErrors)
{
    auto& arr = form.mnuOkiniIris;
    EXPECT_THROW(arr(1), UiError);
    EXPECT_THROW(arr.Unload(1), UiError);
    arr.Load(1);
    try {
        arr.Load(1);
        // Reached only if Load did not throw; FAIL() then records the failure and leaves the test.
        FAIL();
    } catch (const UiError& e) {
        EXPECT_EQ(e.number(), 360);
    }
    try {
        arr.Unload(0);
        FAIL();
    } catch (const UiError& e) {
        // Element 0 belongs to the array from the start and cannot be unloaded, unlike elements
        // added by Load.
        EXPECT_EQ(e.number(), 362);
    }
}

TEST_F(MenuTest, UnloadingTheFormDropsLoadedElementsAndRestoresCaptions)
{
    auto& arr = form.mnuOkiniIris;
    arr(0).setCaption("C:\\a\\");
    arr.Load(1);
    ASSERT_TRUE(form.Unload());
    EXPECT_EQ(arr.Count(), 1);
    EXPECT_EQ(arr(0).Caption(), QStringLiteral("（なし）"));
    EXPECT_EQ(actionTexts(form.mnuOkiniiriMain.submenu()), QStringList({"（なし）"}));
}

TEST_F(MenuTest, PopupRunsTheChosenHandlerBeforeItReturns)
{
    testkit::ScriptedPopups popups;
    popups.expectPopup("mnupopup2", "最新の情報に更新");
    form.TreeView1_MouseUp();
    EXPECT_EQ(form.log, QStringList({"mnuNewInfo, active 1", "popup returned"}));
    // ASSERT, because the lines below read entry 0 and must not run on an empty log.
    ASSERT_EQ(popups.log().size(), 1u);
    EXPECT_EQ(popups.log()[0].picked, QStringLiteral("最新の情報に更新"));
    // Hidden items are not offered.
    EXPECT_FALSE(popups.log()[0].items.contains(QStringLiteral("ﾌｫｰﾏｯﾄ(Format.com使用)")));
}

TEST_F(MenuTest, PopupOfAMenuArrayElementRaisesTheArrayClickWithItsIndex)
{
    form.mnuOkiniIris(0).setCaption("C:\\a\\");
    form.mnuOkiniIris.Load(1);
    form.mnuOkiniIris(1).setCaption("D:\\b\\");
    testkit::ScriptedPopups popups;
    popups.expectPopup("mnupopup2", "D:\\b\\");
    form.TreeView1_MouseUp();
    // Only the first entry matters here, as "popup returned" follows it. The picked item sits one
    // level down, in the submenu.
    EXPECT_EQ(form.log.first(), QStringLiteral("warp D:\\b\\"));
}

TEST_F(MenuTest, ClosingThePopupWithoutAChoiceRunsNothing)
{
    testkit::ScriptedPopups popups;
    popups.expectPopup("mnupopup2", "");
    form.TreeView1_MouseUp();
    EXPECT_EQ(form.log, QStringList({"popup returned"}));
}

TEST_F(MenuTest, ADisabledItemCannotBePicked)
{
    form.mnuNewInfo.setEnabled(false);
    testkit::ScriptedPopups popups;
    popups.expectPopup("mnupopup2", "最新の情報に更新");
    // The macro catches the failure that the script reports and passes only if its text contains
    // this phrase. The mouse-up still runs to its end, as the log shows.
    EXPECT_NONFATAL_FAILURE(form.TreeView1_MouseUp(), "no pickable item");
    EXPECT_EQ(form.log, QStringList({"popup returned"}));
}

TEST_F(MenuTest, AnUnexpectedPopupFails)
{
    testkit::ScriptedPopups popups;
    EXPECT_NONFATAL_FAILURE(form.TreeView1_MouseUp(), "unexpected pop-up mnupopup2");
}

TEST_F(MenuTest, PropertiesReachTheActions)
{
    form.mnuFormat.setVisible(true);
    form.mnuNewInfo.setChecked(true);
    EXPECT_TRUE(form.mnuFormat.action()->isVisible());
    EXPECT_TRUE(form.mnuNewInfo.Checked());
    EXPECT_TRUE(form.mnuDumy5.isSeparator());
    EXPECT_FALSE(form.mnuDumy5.isPickable());
    // A separator keeps its caption but draws no text beside its line.
    EXPECT_EQ(form.mnuDumy5.Caption(), QStringLiteral("-"));
    EXPECT_TRUE(form.mnuDumy5.action()->text().isEmpty());
    // Being a separator follows the caption, so any change away from "-" must turn the action back
    // into an ordinary item with text.
    form.mnuDumy5.setCaption(QStringLiteral("区切り"));
    EXPECT_FALSE(form.mnuDumy5.isSeparator());
    EXPECT_EQ(form.mnuDumy5.action()->text(), QStringLiteral("区切り"));
    // The pop-up menu is hidden, so no menu bar shows.
    EXPECT_FALSE(form.menuBar()->isVisibleTo(form.window()));
}
