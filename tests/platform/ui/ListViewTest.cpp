// List views: rows, keys, sub-items, sorting, selection, editing, views.
#include "UiTest.h"

#include "platform/ui/Form.h"
#include "platform/ui/ListModel.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiError.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTest>
#include <QTreeView>
#include <QApplication>
#include <QFocusEvent>

#include "platform/ui/TextBox.h"
#include "tests/testkit/HandPointer.h"

using namespace ui;

namespace {

// A form in report view with one list and one text box. The text box serves as a second place for
// the focus, so tests can move the focus off the list while staying in the same window.
class ListForm : public Form {
public:
    ListForm() : Form("ListForm") {}
    ListView ListView1{this, "ListView1"};
    TextBox Text1{this, "Text1"};

protected:
    // The tests rely on these values. The column widths add up to 1440 + 600 + 1440 + 270 = 3750
    // against a list 8000 wide, which leaves room to probe a row far to the right of them, and the
    // unload test expects exactly these four columns and the report view to come back.
    void design() override
    {
        setWidth(9000);
        setHeight(7000);
        ListView1.Move(0, 0, 8000, 6000);
        Text1.Move(0, 6100, 2000, 300);
        ListView1.setView(lvwReport);
        // Position 0 appends, so headers are numbered 1 to 4 in the order written here. The row's
        // own text belongs to the first, and sub-item n to header n + 1: the size is sub-item 1
        // and header 2.
        ListView1.ColumnHeaders.Add(0, "", "ﾌｧｲﾙ", 1440);
        ListView1.ColumnHeaders.Add(0, "", "ｻｲｽﾞ", 600, lvwColumnRight);
        ListView1.ColumnHeaders.Add(0, "", "日付．時間", 1440);
        ListView1.ColumnHeaders.Add(0, "", "ﾌｧｲﾙの種類", 270);
    }
};

class ListViewTest : public UiTest {
protected:
    // Has to stay above the reference below it: members are initialised in the order they are
    // declared, and the reference binds to a control inside this form.
    ListForm form;
    ListView& list = form.ListView1;

    // Appends a row and fills its three sub-items, which count from 1. Without a key the row can't
    // be looked up by name, and any number of rows may go without one, while a key that is given
    // must be unique in the list.
    ListItem addFile(const QString& name, const QString& size, const QString& date, const QString& type,
                     const QString& key = QString())
    {
        ListItem item = list.ListItems.Add(0, key, name);
        item.setSubItem(1, size);
        item.setSubItem(2, date);
        item.setSubItem(3, type);
        return item;
    }

    // The row texts in their present order, so one comparison checks both which rows exist and
    // where they stand. Rows count from 1, hence the loop runs up to and including the count.
    QStringList texts()
    {
        QStringList out;
        for (int i = 1; i <= list.ListItems.Count(); ++i)
            out << list.ListItems(i).Text();
        return out;
    }
};

}  // namespace

TEST_F(ListViewTest, RowsKeysAndSubItems)
{
    ListItem folder = list.ListItems.Add(0, "a15", "WINDOWS");
    folder.setSubItem(3, "ﾌｫﾙﾀﾞｰ");
    ListItem file = addFile("README", "1024", "1998/04/01 12:00", "");
    EXPECT_EQ(list.ListItems.Count(), 2);
    // Keys are matched without regard to case: the row was added as a15.
    EXPECT_EQ(list.ListItems("A15"), folder);
    EXPECT_EQ(folder.SubItems(3), QStringLiteral("ﾌｫﾙﾀﾞｰ"));
    // A sub-item that was never set reads as empty text and raises no error, even when a later
    // one, here the third, has been set.
    EXPECT_EQ(folder.SubItems(1), QStringLiteral(""));
    EXPECT_EQ(file.Key(), QString());
    EXPECT_EQ(file.Index(), 2);
    // A key already in use is refused with an error, where a missing key, looked up in the next
    // test, gives an empty item instead.
    EXPECT_THROW(list.ListItems.Add(0, "a15", "again"), UiError);
    EXPECT_EQ(list.ColumnHeaders.Count(), 4);
    EXPECT_EQ(list.ColumnHeaders(2).Width(), 600);
    EXPECT_EQ(list.ColumnHeaders(2).Alignment(), lvwColumnRight);
}

// An item is a handle on a row, not on a position. Inserting x at 1 pushes c from 3 to 4, and
// removing row 2, which is then a, brings it back to 3, all through the same handle.
TEST_F(ListViewTest, InsertAtAPositionAndRemoveShiftIndexes)
{
    for (const char* n : {"a", "b", "c"})
        list.ListItems.Add(0, "", n);
    ListItem c = list.ListItems(3);
    ListItem x = list.ListItems.Add(1, "kx", "x");
    EXPECT_EQ(texts(), QStringList({"x", "a", "b", "c"}));
    EXPECT_EQ(c.Index(), 4);
    list.ListItems.Remove(2);
    EXPECT_EQ(texts(), QStringList({"x", "b", "c"}));
    EXPECT_EQ(c.Index(), 3);
    // Removing through one handle empties it: it tests false, its text is null and its key finds
    // nothing. Removing it a second time does nothing, but a position outside the list is an
    // error: two rows are left when 9 is asked for.
    list.ListItems.Remove(x);
    EXPECT_FALSE(x);
    EXPECT_EQ(x.Text(), QString());
    EXPECT_FALSE(list.ListItems("kx"));
    EXPECT_NO_THROW(list.ListItems.Remove(x));
    EXPECT_THROW(list.ListItems.Remove(9), UiError);
}

// The key is the column to sort by, counted from 0: 0 is the row's own text and n is sub-item n.
// The expected list holds the row texts from top to bottom.
struct SortCase {
    const char* name;
    int key;
    int order;
    QStringList expected;
};
// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class ListSortTest : public ListViewTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(ListSortTest, OneShotSortByColumnText)
{
    addFile("9.TXT", "10", "1998/05/01 10:00", "TXT");
    addFile("10.TXT", "9", "1997/01/01 09:00", "TXT");
    addFile("b.exe", "300", "1999/12/31 23:59", "exe");
    addFile("A.BAT", "2", "1998/05/01 09:59", "BAT");
    // Key and order are set before sorting is switched on, so the sort runs with both. Switching
    // it off again must leave the rows as sorted, not put them back in the order they were added.
    list.setSortKey(GetParam().key);
    list.setSortOrder(GetParam().order);
    list.setSorted(true);
    list.setSorted(false);
    EXPECT_EQ(texts(), GetParam().expected);
}

// Columns compare as text, not as numbers: 10.TXT comes before 9.TXT because 1 sorts before 9.
// Case is ignored, or TXT would come before exe in the type column. The two TXT rows tie there and
// keep the order they were added in, 9.TXT first.
INSTANTIATE_TEST_SUITE_P(
    Columns, ListSortTest,
    ::testing::Values(SortCase{"nameAscending", 0, lvwAscending, {"10.TXT", "9.TXT", "A.BAT", "b.exe"}},
                      SortCase{"nameDescending", 0, lvwDescending, {"b.exe", "A.BAT", "9.TXT", "10.TXT"}},
                      SortCase{"dateAscending", 2, lvwAscending, {"10.TXT", "A.BAT", "9.TXT", "b.exe"}},
                      SortCase{"typeAscendingIsStable", 3, lvwAscending, {"A.BAT", "b.exe", "9.TXT", "10.TXT"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With sorting switched off, a later row goes where its position says. The sort gives a, b, c;
// then 0 is appended and stays last although it would sort first, and z is put at 1 and stays
// first although it would sort last.
TEST_F(ListViewTest, RowsAddedAfterASortStayWhereTheyArePut)
{
    for (const char* n : {"c", "a", "b"})
        list.ListItems.Add(0, "", n);
    list.setSorted(true);
    list.setSorted(false);
    list.ListItems.Add(0, "", "0");
    list.ListItems.Add(1, "", "z");
    EXPECT_EQ(texts(), QStringList({"z", "a", "b", "c", "0"}));
}

// The selection follows the row through a sort. Row c is selected at position 1 and ends at 3;
// were selection kept by position, a would now be the selected one.
TEST_F(ListViewTest, SortKeepsSelectionOnTheSameRows)
{
    list.setMultiSelect(true);
    for (const char* n : {"c", "a", "b"})
        list.ListItems.Add(0, "", n);
    ListItem c = list.ListItems(1);
    c.setSelected(true);
    list.setSorted(true);
    EXPECT_EQ(c.Index(), 3);
    EXPECT_TRUE(c.Selected());
    EXPECT_FALSE(list.ListItems(1).Selected());
}

// Adding a row doesn't signal the model's views at once. The rows wait until events are processed
// and are then announced by one rowsInserted signal for all 20000, so filling a long list doesn't
// cost a view update for each row.
TEST_F(ListViewTest, ManyRowsReachTheViewInOneBatch)
{
    form.Show();
    int inserts = 0;
    QObject::connect(list.model(), &QAbstractItemModel::rowsInserted, [&] { ++inserts; });
    for (int i = 0; i < 20000; ++i)
        list.ListItems.Add(0, QString(), QStringLiteral("file%1.txt").arg(i));
    EXPECT_EQ(inserts, 0);
    processEvents();
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(list.model()->rowCount(), 20000);
    // Asking the list about a row tells the views first.
    list.ListItems.Add(0, QString(), QStringLiteral("last"));
    // No events are processed between the append and this line, so the waiting row has to reach
    // the model on account of this access. Otherwise there would be no row 20001 to select, and
    // the count below would still be 20000.
    list.ListItems(20001).setSelected(true);
    EXPECT_EQ(list.model()->rowCount(), 20001);
    EXPECT_EQ(list.SelectedItem().Text(), QStringLiteral("last"));
}

TEST_F(ListViewTest, MultiSelectAndSelectedItem)
{
    list.setMultiSelect(true);
    for (const char* n : {"a", "b", "c", "d"})
        list.ListItems.Add(0, "", n);
    list.ListItems(2).setSelected(true);
    list.ListItems(4).setSelected(true);
    EXPECT_EQ(list.selectedCount(), 2);
    EXPECT_TRUE(list.ListItems(2).Selected());
    EXPECT_FALSE(list.ListItems(3).Selected());
    // With rows 2 and 4 selected, the single selected item is b, the upper one. Setting that item
    // replaces the whole selection even when multiple selection is on, so the count drops from 2
    // to 1.
    EXPECT_EQ(list.SelectedItem().Text(), QStringLiteral("b"));
    list.setSelectedItem(list.ListItems(3));
    EXPECT_EQ(list.selectedCount(), 1);
    EXPECT_EQ(list.SelectedItem().Text(), QStringLiteral("c"));
}

// HitTest takes twips measured from the control's corner, while visualRect gives pixels inside the
// viewport. The row's centre is therefore mapped to the view's parent first, which takes in the
// header's height, and converted afterwards.
TEST_F(ListViewTest, HitTestCountsTheWholeRowInReportView)
{
    form.Show();
    list.ListItems.Add(0, "", "a");
    ListItem b = list.ListItems.Add(0, "", "b");
    processEvents();
    auto* view = list.currentView();
    const QRect r = view->visualRect(list.model()->index(1, 0));
    const QPoint inControl = view->viewport()->mapTo(view->parentWidget(), r.center());
    const QPoint tw = toTwips(inControl);
    EXPECT_EQ(list.HitTest(285, tw.y()), b);
    // A point near the right edge, at about 8000 - 300 = 7700, lies far beyond the 3750 given to
    // the columns, yet it still hits the row. Below the last row there is no item, as the next
    // check shows.
    EXPECT_EQ(list.HitTest(list.Width() - 300, tw.y()), b);
    EXPECT_FALSE(list.HitTest(285, list.Height() - 100));
}

TEST_F(ListViewTest, DropHighlightAndItsRemoval)
{
    ListItem a = list.ListItems.Add(0, "a1", "folder");
    list.setDropHighlight(a);
    EXPECT_EQ(list.DropHighlight(), a);
    // Brings the added row into the model, so that index(0, 0) below refers to a real row. The
    // highlight is visible to the views as a background colour that the model supplies.
    processEvents();
    EXPECT_TRUE(list.model()->data(list.model()->index(0, 0), Qt::BackgroundRole).isValid());
    // Clearing the rows also drops the highlight, so the list doesn't go on naming a row that is
    // gone.
    list.ListItems.Clear();
    EXPECT_FALSE(list.DropHighlight());
}

TEST_F(ListViewTest, ColumnClickNamesTheHeader)
{
    form.Show();
    int clicked = 0;
    list.ColumnClick.connect([&](ColumnHeader h) { clicked = h.Index(); });
    // The cast holds because the form starts in report view, whose widget is a QTreeView; in
    // another view it would not be valid. Qt counts header sections from 0 and the list counts its
    // headers from 1, so section 2 arrives as header 3.
    auto* report = static_cast<QTreeView*>(list.currentView());
    emit report->header()->sectionClicked(2);
    EXPECT_EQ(clicked, 3);
}

// Each view mode has its own widget, and both show the same rows and selection. The report widget
// is kept while the list view is up: switching back gives the same pointer, so connections made to
// it still hold.
TEST_F(ListViewTest, ReportAndListViewsShareRowsAndSelection)
{
    form.Show();
    list.ListItems.Add(0, "", "a");
    list.ListItems.Add(0, "", "b");
    list.ListItems(2).setSelected(true);
    QAbstractItemView* report = list.currentView();
    list.setView(lvwList);
    EXPECT_NE(list.currentView(), report);
    EXPECT_EQ(list.View(), lvwList);
    EXPECT_TRUE(list.ListItems(2).Selected());
    EXPECT_EQ(list.currentView()->model()->rowCount(), 2);
    list.setView(lvwReport);
    EXPECT_EQ(list.currentView(), report);
}

// The commit flag says how the edit ends, and the cancel flag is what the handler answers. The new
// text is kept just when commit is true and cancel is false.
struct ListEditCase {
    const char* name;
    bool commit;
    bool cancel;
    const char* finalText;
};
void PrintTo(const ListEditCase& c, std::ostream* os) { *os << c.name; }

class ListLabelEditTest : public ListViewTest, public ::testing::WithParamInterface<ListEditCase> {};

TEST_P(ListLabelEditTest, BeforeAndAfterLabelEdit)
{
    const auto& c = GetParam();
    form.Show();
    ListItem row = list.ListItems.Add(0, "", "old.txt");
    // The edit is started on the list, without naming a row, so the row to be edited has to be
    // selected first.
    list.setSelectedItem(row);
    std::vector<QString> log;
    list.BeforeLabelEdit.connect([&](bool&) { log.push_back("before"); });
    // The handler runs for an abandoned edit too and can tell it by a null text, which differs
    // from an empty one: hence isNull and not isEmpty. Its cancel argument is passed by reference
    // and read back by the list.
    list.AfterLabelEdit.connect([&](bool& cancel, QString& text) {
        log.push_back(text.isNull() ? QStringLiteral("after null") : "after " + text);
        cancel = c.cancel;
    });
    list.StartLabelEdit();
    ASSERT_TRUE(list.isLabelEditing());
    list.setLabelEditText("new.txt");
    list.endLabelEdit(c.commit);
    EXPECT_EQ(log.front(), QStringLiteral("before"));
    EXPECT_EQ(log.back(), c.commit ? QStringLiteral("after new.txt") : QStringLiteral("after null"));
    EXPECT_EQ(row.Text(), QString::fromUtf8(c.finalText));
}

INSTANTIATE_TEST_SUITE_P(Ends, ListLabelEditTest,
                         ::testing::Values(ListEditCase{"kept", true, false, "new.txt"},
                                           ListEditCase{"cancelledByHandler", true, true, "old.txt"},
                                           ListEditCase{"escape", false, false, "old.txt"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewTest, AnEditHandlerMayRedrawTheWholeList)
{
    // The file list's after-edit handler cancels the edit and refills the list.
    form.Show();
    ListItem row = list.ListItems.Add(0, "", "old.txt");
    list.setSelectedItem(row);
    // The handler removes the very row being edited while the edit is still ending. Finishing the
    // edit must therefore not touch that row afterwards, and the text must outlive the Clear,
    // since the new row is made from it. As the edit is cancelled, renamed.txt can come only from
    // the row added here.
    list.AfterLabelEdit.connect([&](bool& cancel, QString& text) {
        cancel = true;
        list.ListItems.Clear();
        list.ListItems.Add(0, "", text);
    });
    list.StartLabelEdit();
    list.setLabelEditText("renamed.txt");
    list.endLabelEdit(true);
    processEvents();
    EXPECT_EQ(texts(), QStringList({"renamed.txt"}));
}

// Enter is ignored by the list, so Qt hands the same key on to the list's
// outer widgets; a handler that moved the focus away (as a dialog does) must
// still see one KeyDown and one KeyUp, not two.
TEST_F(ListViewTest, AKeyWhoseHandlerMovesTheFocusIsRaisedOnce)
{
    addFile("a.txt", "1", "", "txt");
    form.Show();
    // The focus widget is the application's, and it exists only while one of its windows is
    // active.
    QApplication::setActiveWindow(form.window());
    list.SetFocus();
    // Kept before the press, because the handler moves the focus away. It is the widget that
    // really receives keys for the list, and the press has to start there to travel outwards as a
    // user's key would.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    int downs = 0, ups = 0;
    list.KeyDown.connect([&](int code, int) {
        if (code == 13) {
            ++downs;
            form.Text1.SetFocus();
        }
    });
    list.KeyUp.connect([&](int code, int) {
        if (code == 13)
            ++ups;
    });
    QTest::keyPress(focus, Qt::Key_Return);
    // The focus is asked for again here, as the window system sends a release to whichever widget
    // has the focus at that moment. By now that is the text box, so the list sees a press without
    // its release.
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);  // the release went to the text box that has the focus now

    // Whatever keeps the first press from being raised twice must not swallow the next one, even
    // though the list never saw the first key come up.
    list.SetFocus();
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(downs, 2);  // a new press counts again
}

// The row, the fifth column and the changed view must all be gone after unloading. The controls
// are members of the form object and outlive its window, so they can still be asked. The assertion
// comes first because Unload reports whether it went through.
TEST_F(ListViewTest, UnloadRestoresColumnsAndEmptiesRows)
{
    list.ListItems.Add(0, "", "x");
    list.ColumnHeaders.Add(0, "", "extra");
    list.setView(lvwList);
    ASSERT_TRUE(form.Unload());
    EXPECT_EQ(list.ListItems.Count(), 0);
    EXPECT_EQ(list.ColumnHeaders.Count(), 4);
    EXPECT_EQ(list.View(), lvwReport);
}

struct GroupedSortCase {
    const char* name;
    int column;
    QStringList expected;
};
void PrintTo(const GroupedSortCase& c, std::ostream* os) { *os << c.name; }

class GroupedSortTest : public ListViewTest, public ::testing::WithParamInterface<GroupedSortCase> {};

// The rows that the predicate picks (here the keyed ones) come first, each
// group ordered by the column, as a sort followed by moving those rows to
// the top would leave them.
TEST_P(GroupedSortTest, PickedRowsFirstThenByColumn)
{
    // Keyed and unkeyed rows are added alternately and out of order, so neither the grouping nor
    // the sorting can come out right by chance.
    addFile("zeta", "", "", "ﾌｫﾙﾀﾞｰ", "a3");
    addFile("b.txt", "1", "1999/01/01 00:00", "txt");
    addFile("Alpha", "", "", "ﾌｫﾙﾀﾞｰ", "a4");
    addFile("a.exe", "2", "1998/01/01 00:00", "exe");
    addFile("TRASHQVL", "", "", "ﾌｫﾙﾀﾞｰ", "a5");
    const ListItem alpha = list.ListItems("a4");

    // Returns how many rows the predicate picked, which is also the position of the last row of
    // the top group. With false as the second argument, both groups come out ascending.
    const int onTop =
        list.ListItems.sortGrouped(GetParam().column, false, [](const ListRowData& row) { return !row.key.isEmpty(); });

    EXPECT_EQ(onTop, 3);
    EXPECT_EQ(texts(), GetParam().expected);
    // Rows keep their identity: a handle taken before still names its row.
    EXPECT_EQ(alpha.Text(), QStringLiteral("Alpha"));
    // The expected position is worked out from the list: indexOf counts from 0 and rows from 1.
    // Alpha is at 1 when sorted by name and at 2 when sorted by date.
    EXPECT_EQ(alpha.Index(), GetParam().expected.indexOf(QStringLiteral("Alpha")) + 1);
}

// In the date case the three keyed rows have no date, so they tie and stay in the order they were
// added: zeta, Alpha, TRASHQVL. The files below them do have dates, and 1998 comes before 1999.
INSTANTIATE_TEST_SUITE_P(
    Columns, GroupedSortTest,
    ::testing::Values(GroupedSortCase{"name", 0, {"Alpha", "TRASHQVL", "zeta", "a.exe", "b.txt"}},
                      GroupedSortCase{"dateKeepsGroupOrderOnTies", 2, {"zeta", "Alpha", "TRASHQVL", "a.exe", "b.txt"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A refill already in order is left alone: no reorder reaches the views,
// so a long list costs one look at each row.
TEST_F(ListViewTest, AListAlreadyInOrderIsNotReordered)
{
    addFile("Alpha", "", "", "ﾌｫﾙﾀﾞｰ", "a3");
    addFile("a.exe", "2", "", "exe");
    addFile("b.txt", "1", "", "txt");
    processEvents();
    int layouts = 0;
    QObject::connect(list.model(), &QAbstractItemModel::layoutChanged, [&] { ++layouts; });
    EXPECT_EQ(list.ListItems.sortGrouped(0, false, [](const ListRowData& row) { return !row.key.isEmpty(); }), 1);
    EXPECT_EQ(layouts, 0);
    // Puts an unkeyed row above the keyed one, which breaks the order. The sort must now move it,
    // and does so with a single layoutChanged; c.dat ends last, behind b.txt.
    list.ListItems.Add(1, "", "c.dat");
    list.ListItems.sortGrouped(0, false, [](const ListRowData& row) { return !row.key.isEmpty(); });
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(texts(), QStringList({"Alpha", "a.exe", "b.txt", "c.dat"}));
}

TEST_F(ListViewTest, AppendedRowsCarryTheirSubItemsAndReachTheView)
{
    addFile("first", "1", "d", "t");
    // Each new row is given as its text, its sub-items and its small icon. The first element of
    // the sub-item list becomes sub-item 1, so f2.txt reads 2 there. Rows added this way have no
    // key.
    std::vector<ListItemStore::NewRow> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(
            {QStringLiteral("f%1.txt").arg(i), {QString::number(i), QStringLiteral("1998/01/01 00:00"), "txt"}, 8});
    list.ListItems.appendRows(std::move(rows));
    EXPECT_EQ(texts(), QStringList({"first", "f0.txt", "f1.txt", "f2.txt"}));
    const ListItem last = list.ListItems(4);
    EXPECT_EQ(last.SubItems(1), QStringLiteral("2"));
    EXPECT_EQ(last.SubItems(3), QStringLiteral("txt"));
    EXPECT_EQ(last.SmallIcon(), 8);
    EXPECT_TRUE(last.Key().isEmpty());
    processEvents();
    EXPECT_EQ(list.model()->rowCount(), 4);
    // Rows added one by one afterwards land behind them.
    list.ListItems.Add(0, "k1", "later");
    EXPECT_EQ(list.ListItems("k1").Index(), 5);
}

// Several rows go in one call, and what remains must stay consistent: d moves from 4 to 2, its
// handle and its key still lead to it, and the handle on b turns empty.
TEST_F(ListViewTest, RemovingManyRowsAtOnceKeepsTheOthersTheirHandlesAndKeys)
{
    for (const char* n : {"a", "b", "c", "d", "e"})
        list.ListItems.Add(0, QStringLiteral("k") + QString::fromUtf8(n), n);
    ListItem b = list.ListItems(2);
    ListItem d = list.ListItems(4);
    // The views learn of all five rows before the removal, so the removal has to be passed on to
    // them as well. The final count of 4 is the three rows left plus the one added again under a
    // freed key.
    processEvents();
    const int removed =
        list.ListItems.removeIf([](const ListRowData& row) { return row.text == u"b" || row.text == u"c"; });
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(texts(), QStringList({"a", "d", "e"}));
    EXPECT_FALSE(b);
    EXPECT_FALSE(list.ListItems("kb"));
    EXPECT_EQ(d.Index(), 2);
    EXPECT_EQ(list.ListItems("kd"), d);
    // A removed row's key is free again; nothing to remove changes nothing.
    EXPECT_NO_THROW(list.ListItems.Add(0, "kc", "c2"));
    EXPECT_EQ(list.ListItems.removeIf([](const ListRowData&) { return false; }), 0);
    processEvents();
    EXPECT_EQ(list.model()->rowCount(), 4);
}

// ---- a press on selected rows, as a hand makes it ----

struct HeldSelectionCase {
    const char* name;
    int view;
    bool byShift;  // the rows chosen by a click and a Shift click, else by Ctrl clicks
};

void PrintTo(const HeldSelectionCase& c, std::ostream* os) { *os << c.name; }

class HeldSelection : public ListViewTest, public ::testing::WithParamInterface<HeldSelectionCase> {
protected:
    // Events are processed last so that the rows reach the view and are laid out. Without that,
    // visualRect would have no real places to give and the presses would miss their rows.
    void SetUp() override
    {
        form.Show();
        list.setView(GetParam().view);
        list.setMultiSelect(true);
        for (const char* n : {"a", "b", "c", "d", "e"})
            list.ListItems.Add(0, "", n);
        processEvents();
    }
    // Qt's item views take mouse events on their viewport, and visualRect uses its coordinates, so
    // presses and row centres have to refer to this widget. It is fetched anew each time because
    // it depends on the current view.
    QWidget* viewport() const { return list.currentView()->viewport(); }
    QPoint centerOf(int row) const { return list.currentView()->visualRect(list.model()->index(row - 1, 0)).center(); }
    // Lists the selected rows from top to bottom, whatever the order in which they were clicked.
    QStringList selected() const
    {
        QStringList out;
        for (int i = 1; i <= list.ListItems.Count(); ++i)
            if (list.ListItems(i).Selected())
                out << list.ListItems(i).Text();
        return out;
    }
    testkit::HandPointer hand;
};

// A press on one of the selected rows keeps them all while the pointer
// moves a pixel at a time (a drag takes them all); a release without a drag
// narrows the selection to that row.
TEST_P(HeldSelection, APressOnASelectedRowKeepsTheSelectionUntilTheRelease)
{
    // Both ways must end with b, c and d selected. A Shift click takes the range from the row
    // clicked before, while each Ctrl click adds one row.
    if (GetParam().byShift) {
        hand.click(viewport(), centerOf(2));
        hand.click(viewport(), centerOf(4), Qt::ShiftModifier);
    } else {
        hand.click(viewport(), centerOf(2));
        hand.click(viewport(), centerOf(3), Qt::ControlModifier);
        hand.click(viewport(), centerOf(4), Qt::ControlModifier);
    }
    ASSERT_EQ(selected(), QStringList({"b", "c", "d"}));

    QStringList clicked;
    // Connected after the selection has been made, so the clicks that built it are not counted.
    // The press on c raises ItemClick before any release, and moving on to row e neither raises it
    // again nor adds e to the selection.
    list.ItemClick.connect([&](ListItem item) { clicked << item.Text(); });
    hand.press(viewport(), centerOf(3));
    hand.moveTo(viewport(), centerOf(5));
    EXPECT_EQ(selected(), QStringList({"b", "c", "d"}));
    EXPECT_EQ(clicked, QStringList({"c"}));
    hand.release();

    hand.click(viewport(), centerOf(3));
    EXPECT_EQ(selected(), QStringList({"c"}));
    // A Ctrl click on a selected row still takes it out.
    hand.click(viewport(), centerOf(5), Qt::ControlModifier);
    // The Ctrl click before this one added e to c; this one takes c out and leaves e alone.
    hand.click(viewport(), centerOf(3), Qt::ControlModifier);
    EXPECT_EQ(selected(), QStringList({"e"}));
}

INSTANTIATE_TEST_SUITE_P(Views, HeldSelection,
                         ::testing::Values(HeldSelectionCase{"ReportCtrl", lvwReport, false},
                                           HeldSelectionCase{"ReportShift", lvwReport, true},
                                           HeldSelectionCase{"ListCtrl", lvwList, false},
                                           HeldSelectionCase{"ListShift", lvwList, true}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// The list's focus comes to the view inside it; the list and a plain control
// raise GotFocus and LostFocus by the same rule: a move of the focus within
// the window counts, the window's activation and a pop-up menu do not.
struct FocusEventCase {
    const char* name;
    int view;  // lvwReport or lvwList; 0: the text box beside the list
    Qt::FocusReason reason;
    bool raised;
};
void PrintTo(const FocusEventCase& c, std::ostream* os) { *os << c.name; }

// The events are built by hand and sent straight to the widget. The real focus doesn't move, so
// each case decides the reason that the control sees.
class FocusEventTest : public ListViewTest, public ::testing::WithParamInterface<FocusEventCase> {};

TEST_P(FocusEventTest, OnlyAFocusMoveWithinTheWindowIsRaised)
{
    const FocusEventCase& c = GetParam();
    form.Show();
    // The list and the text box are different types, and the conditional needs a common one. The
    // cast to the shared base lets one test body serve both.
    Control& control = c.view ? static_cast<Control&>(list) : form.Text1;
    if (c.view)
        list.setView(c.view);
    // Taken after the view has been set, since each view mode has its own widget. For the list,
    // the event goes to that inner view, and the list has to raise it as its own.
    QWidget* target = c.view ? list.currentView() : form.Text1.widget();
    QStringList raised;
    control.GotFocus.connect([&] { raised << "GotFocus"; });
    control.LostFocus.connect([&] { raised << "LostFocus"; });

    QFocusEvent in(QEvent::FocusIn, c.reason);
    QCoreApplication::sendEvent(target, &in);
    QFocusEvent out(QEvent::FocusOut, c.reason);
    QCoreApplication::sendEvent(target, &out);

    // Either both events arrive, in this order, or neither does: a control that reported one half
    // would leave its handlers with a GotFocus that never ends or a LostFocus that never began.
    EXPECT_EQ(raised, c.raised ? QStringList({"GotFocus", "LostFocus"}) : QStringList());
}

// Tab, mouse and a move made by the program count, the last being what Qt reports as
// OtherFocusReason. Window activation and pop-ups do not, and the text box rows hold a plain
// control to the same rule as the list.
INSTANTIATE_TEST_SUITE_P(
    Reasons, FocusEventTest,
    ::testing::Values(FocusEventCase{"ReportTab", lvwReport, Qt::TabFocusReason, true},
                      FocusEventCase{"ReportMouse", lvwReport, Qt::MouseFocusReason, true},
                      FocusEventCase{"ReportProgram", lvwReport, Qt::OtherFocusReason, true},
                      FocusEventCase{"ReportActivation", lvwReport, Qt::ActiveWindowFocusReason, false},
                      FocusEventCase{"ReportPopup", lvwReport, Qt::PopupFocusReason, false},
                      FocusEventCase{"ListTab", lvwList, Qt::TabFocusReason, true},
                      FocusEventCase{"ListActivation", lvwList, Qt::ActiveWindowFocusReason, false},
                      FocusEventCase{"TextBoxTab", 0, Qt::TabFocusReason, true},
                      FocusEventCase{"TextBoxActivation", 0, Qt::ActiveWindowFocusReason, false},
                      FocusEventCase{"TextBoxPopup", 0, Qt::PopupFocusReason, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
