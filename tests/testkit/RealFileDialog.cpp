/*
 * Drives a real QFileDialog from a test and measures what it shows. A test passes the call that
 * opens the dialog to answerRealDialog, whose callback runs while that call is still waiting;
 * there lookOf can copy titles, rows and cut texts into a plain FileDialogLook. The expect
 * functions work on that copy alone, so they can run after the dialog has gone. The widgets inside
 * the dialog are found by their object names, treeView and sidebar.
 */
#include "tests/testkit/RealFileDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace testkit {

std::optional<QString> answerRealDialog(const std::function<std::optional<QString>()>& ask,
                                        std::function<void(QFileDialog&)> act)
{
    // Queued before ask() blocks, so it runs inside the dialog's own event loop. act is captured
    // by value, as the timer may fire after this function has returned. act has to close the
    // dialog, or ask() goes on waiting.
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) {
                act(*dialog);
                return;
            }
        }
        ADD_FAILURE() << "no file dialog";
    });
    return ask();
}

namespace {

// The columns whose width is less than what their title or one of their
// cells needs, as the view itself measures them.
QStringList cutColumnsOf(const QTreeView& view)
{
    QStringList cut;
    const QHeaderView* header = view.header();
    const QAbstractItemModel* model = view.model();
    for (int column = 0; column < header->count(); ++column) {
        const int width = header->sectionSize(column);
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (width < header->sectionSizeHint(column))
            cut << QStringLiteral("title %1 (%2 < %3)").arg(title).arg(width).arg(header->sectionSizeHint(column));
        for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
            const QModelIndex cell = model->index(row, column, view.rootIndex());
            // The name column's cell of a top-level row also holds the
            // indentation of a decorated root.
            const int indent = column == 0 && view.rootIsDecorated() ? view.indentation() : 0;
            // sizeHintForIndex leaves out the indentation, so a cell hint of 100 with an
            // indentation of 20 needs a column of 120.
            const int needs = view.sizeHintForIndex(cell).width() + indent;
            if (width < needs)
                cut << QStringLiteral("%1: %2 (%3 < %4)").arg(title, cell.data().toString()).arg(width).arg(needs);
        }
    }
    return cut;
}

// The side bar's entries that its view cuts, as the view measures them.
QStringList cutPlacesOf(const QListView& bar)
{
    QStringList cut;
    // The viewport excludes the frame and a visible vertical scroll bar, so this is the width
    // entries really get.
    const int room = bar.viewport()->width();
    const QAbstractItemModel* model = bar.model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex entry = model->index(row, 0);
        const int needs = bar.sizeHintForIndex(entry).width();
        if (room < needs)
            cut << QStringLiteral("%1 (%2 < %3)").arg(entry.data().toString()).arg(room).arg(needs);
    }
    if (bar.horizontalScrollBar()->isVisible())
        cut << QStringLiteral("horizontal scroll bar");
    return cut;
}

}  // namespace

FileDialogLook lookOf(QFileDialog& dialog, int rows)
{
    FileDialogLook look;
    look.ownDialog = dialog.testOption(QFileDialog::DontUseNativeDialog);
    look.places = dialog.sidebarUrls();
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    // EXPECT, since ASSERT cannot be used in a function that returns a value; the return below
    // then avoids the null pointer.
    EXPECT_TRUE(view);
    if (!view)
        return look;
    const QAbstractItemModel* model = view->model();
    // The model fills in from another thread, so the row count is awaited while events run. On a
    // timeout the failure is recorded and whatever rows are there are still read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == rows; }));
    // The header lays its sections out when the view is laid out.
    QApplication::processEvents();
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
        look.titles << model->headerData(column, Qt::Horizontal).toString();
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        auto cell = [&](int column) { return model->index(row, column, view->rootIndex()).data().toString(); };
        // Keyed by the name column, so in the list size is 0, type 1 and date 2.
        look.rows.insert(cell(0), {cell(1), cell(2), cell(3)});
    }
    look.cutColumns = cutColumnsOf(*view);
    const auto* bar = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    EXPECT_TRUE(bar);
    if (bar)
        look.cutPlaces = cutPlacesOf(*bar);
    return look;
}

QString longNamedFolder() { return QStringLiteral("C:\\ファイル管理プログラムのとても長い名前のフォルダ"); }

QStringList longNamedFiles()
{
    const QString folder = longNamedFolder() + u'\\';
    return {folder + QStringLiteral("分割テスト用にとても長い名前を付けた元のプログラム.exe=x"),
            folder + QStringLiteral("分割テスト用にとても長い名前を付けた元のプログラム.ini=x")};
}

void expectJapaneseRows(const FileDialogLook& look)
{
    EXPECT_TRUE(look.ownDialog);
    // Stops here on a wrong count, as the checks below rely on the four columns.
    ASSERT_EQ(look.titles.size(), 4);
    for (const char* english : {"Name", "Size", "Type", "Date Modified"})
        EXPECT_FALSE(look.titles.contains(QString::fromLatin1(english))) << english;
    EXPECT_EQ(look.rows.value(QStringLiteral("small.dat")).value(0), QStringLiteral("12 バイト"));
    // 1024 bytes to the KB: 3000 bytes make 2.93.
    EXPECT_EQ(look.rows.value(QStringLiteral("large.dat")).value(0), QStringLiteral("2.93 KB"));
    // A missing row would also give an empty string here; the type check on the next line is what
    // proves that the folder is listed.
    EXPECT_EQ(look.rows.value(QStringLiteral("sub")).value(0), QString());
    EXPECT_EQ(look.rows.value(QStringLiteral("sub")).value(1), QStringLiteral("フォルダー"));
    EXPECT_NE(look.rows.value(QStringLiteral("small.dat")).value(1), QStringLiteral("unknown"));
    // Dates as Japanese writes them: year first, no month names.
    const QRegularExpression japaneseDate(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{1,2}:\\d{2}$"));
    for (auto it = look.rows.cbegin(); it != look.rows.cend(); ++it)
        EXPECT_TRUE(japaneseDate.match(it->value(2)).hasMatch()) << it->value(2).toStdString();
    expectShownWhole(look);
}

// A look whose view or side bar was not found has empty lists and passes here; lookOf has already
// failed the test in that case.
void expectShownWhole(const FileDialogLook& look)
{
    // Compared as joined text, so that a failure prints each cut entry with its measured widths.
    EXPECT_EQ(look.cutColumns.join(u'\n').toStdString(), "");
    EXPECT_EQ(look.cutPlaces.join(u'\n').toStdString(), "");
}

}  // namespace testkit
