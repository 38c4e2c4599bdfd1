// The search window over drive letters in temporary folders, with scripted
// dialogs and a recording program starter; a small stand-in plays the main
// window.
#include "app/tools/search/SarchForm.h"
#include "app/tools/search/SearchResultFile.h"

#include "app/fileops/windows/Form4.h"
#include "app/fshelpbind/FshelpLibrary.h"
#include "app/tools/search/LibraryWordCheck.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/Application.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/FakeClock.h"
#include "tests/testkit/HandPointer.h"
#include "tests/testkit/MainWindowStandIn.h"
#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/StuckCall.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// Each test gets its own drives C:, D: and E:, a search window already shown, and the objects that
// window works with. The tests call the window's event handlers directly instead of going through
// the mouse, except where a real hand drag is the point.
class SearchWindow : public ::testing::Test {
protected:
    SearchWindow() : app(ui::testApp()), drives(QStringLiteral("CDE"))
    {
        // Makes the root of D: the program's folder, which is why the tests on saving look for
        // their .SRF files there.
        setenv("TAVO_HOME", drives.root(u'D').c_str(), 1);
        // The tests count on these three files. All three names contain "txt", one of them in the
        // middle and not as its extension; "hello" stands in two files with different capitals;
        // and one file lies in a sub-folder.
        drives.build({QStringLiteral("C:\\docs\\a.txt=hello"), QStringLiteral("C:\\docs\\mytxtfile.doc=Hello"),
                      QStringLiteral("C:\\docs\\sub\\b.txt=nothing")});
        window.Show();
    }
    ~SearchWindow() override
    {
        // Content tests a cancel abandoned may still be ending.
        SearchWorkers::waitForAllThreadsToEnd();
        // The window goes only after the worker threads have ended. The faults, the starter and
        // the environment variable outlive the fixture, so each must be undone here or it would
        // reach the next test.
        window.Unload();
        core::faults().clear();
        testkit::RecordingStarter::uninstall();
        unsetenv("TAVO_HOME");
    }

    // Fills the three boxes and runs the search to its end before returning, so a caller can read
    // the rows at once. Without words there is no content test and the name alone decides. The
    // options stay as the test last set them.
    void searchFor(const QString& place, const QString& pattern, const QString& words = QString())
    {
        window.Text1.setText(place);
        window.objSarchFileName.setText(pattern);
        window.IncludeWords.setText(words);
        window.Command1_Click();
    }

    // A cancel was the search's own: nothing of it reaches the next one.
    void expectTheNextSearchRunsToItsEnd()
    {
        // The rows of the cancelled search may still be listed; replacing them makes the count
        // below that of this search alone.
        window.RefleshOption.setValue(true);
        searchFor(QStringLiteral("C:\\docs"), QStringLiteral("txt"));
        EXPECT_EQ(foundPaths().size(), 3);
    }

    // The paths come in the order of the rows, so a comparison with a list also checks the order.
    QStringList foundPaths() const
    {
        QStringList paths;
        for (const SearchResultRow& row : window.resultRows())
            paths.append(row.path());
        return paths;
    }

    // The order of these members matters. The application comes first because Qt needs it before
    // any widget, and the window comes last because it is built from state, main and progress and
    // must be destroyed before them.
    QApplication& app;
    testkit::DriveFixture drives;
    testkit::ScriptedDialogs dialogs;
    AppState state;
    testkit::MainWindowStandIn main;
    Form4 progress;
    SarchForm window{state, main, progress};
};

TEST_F(SearchWindow, ListsWhatItFindsAndAddsOrRefreshesByTheOption)
{
    EXPECT_TRUE(main.overlayShown(ToolOverlay::Search));
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("txt"));
    // The pattern is looked for anywhere in the name, so mytxtfile.doc is found too. The files of
    // a folder come before those of its sub-folder.
    EXPECT_EQ(foundPaths(), (QStringList{QStringLiteral("C:\\docs\\a.txt"), QStringLiteral("C:\\docs\\mytxtfile.doc"),
                                         QStringLiteral("C:\\docs\\sub\\b.txt")}));
    EXPECT_FALSE(progress.IsLoaded());

    window.AddOption.setValue(true);
    // Only a.txt contains "a.", so adding makes 3 + 1 = 4 rows: a file that is listed already is
    // listed again.
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("a."));
    EXPECT_EQ(foundPaths().size(), 4);

    window.RefleshOption.setValue(true);
    // With this box off the search stays in the named folder. The empty list also shows that
    // refreshing removed the four earlier rows.
    window.Check1.setValue(0);
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("b."));
    EXPECT_TRUE(foundPaths().isEmpty()) << "b.txt lies in a sub-folder";
}

// E: stops answering (a share that went away): the drive box's change to
// e: returns, and the folder list stays where it was, as for a drive
// without a disk; a drive that answers is listed.
TEST_F(SearchWindow, TheDriveBoxLeavesTheFolderListAloneForADriveThatDoesNotAnswer)
{
    drives.build({QStringLiteral("D:\\pics\\"), QStringLiteral("E:\\share\\")});
    // The fixture has already shown the window, so it is closed and shown again for the drive box
    // to take up the new drive names.
    window.Unload();
    main.drives = {QStringLiteral("c: [HOME]"), QStringLiteral("d: [ROOT]"), QStringLiteral("e: [SHARE]")};
    window.Show();
    window.Drive1.setDrive(QStringLiteral("c:"));
    ASSERT_EQ(window.Text1.Text(), QStringLiteral("C:\\"));
    {
        const testkit::NotReadyAfter shortly(500ms);
        testkit::StuckCall stuck(core::FsOp::Stat, QStringLiteral("E:"));
        window.Drive1.setDrive(QStringLiteral("e:"));
        // Proves that the change of drive really did ask E:. Without this check the test would
        // also pass if the drive were never touched.
        EXPECT_TRUE(stuck.waitUntilHeld());
        EXPECT_EQ(window.Dir1.Path(), QStringLiteral("C:"));
        EXPECT_EQ(window.Text1.Text(), QStringLiteral("C:\\"));
        // The held call is let go and E: comes to rest before the block ends, so that no late
        // answer falls into the check of D: below.
        stuck.release();
        testkit::waitUntilLaneIdle(u'E');
    }
    window.Drive1.setDrive(QStringLiteral("d:"));
    EXPECT_EQ(window.Text1.Text(), QStringLiteral("D:\\"));
    // The pics folder is the last entry, so the list shows what lies on D: and not only its root.
    EXPECT_EQ(window.Dir1.entryPath(window.Dir1.ListCount() - 1), QStringLiteral("D:\\pics"));
}

TEST_F(SearchWindow, APlaceAndAPatternAreRequired)
{
    dialogs.expectMsgBox(QStringLiteral("検索場所と検索ファイル名を入力して下さい．"), ui::vbOK).withIcon(ui::vbCritical);
    searchFor(QStringLiteral("C:\\docs"), QString());
    // Nothing pending means that the expected message was really shown.
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(SearchWindow, TheCaseBoxDecidesTheContentTest)
{
    // Each of the three names contains a dot, so this pattern lets every file through to the
    // content test. By default capitals count, and only mytxtfile.doc holds "Hello".
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("."), QStringLiteral("Hello"));
    EXPECT_EQ(foundPaths(), QStringList{QStringLiteral("C:\\docs\\mytxtfile.doc")});
    window.UpLowWord.setValue(0);
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("."), QStringLiteral("Hello"));
    // The two rows are a.txt and mytxtfile.doc. Had the row of the first search stayed there would
    // be three, so replacing is the default.
    EXPECT_EQ(foundPaths().size(), 2);
}

TEST_F(SearchWindow, AFileThatCannotBeReadEndsTheSearchWithItsErrorAndKeepsTheRows)
{
    // The files are tested in order: a.txt matches before mytxtfile.doc refuses to open, so
    // exactly one row is there when the error ends the search.
    core::faults().failOn(core::FsOp::OpenRead, QStringLiteral("C:\\docs\\mytxtfile.doc"), core::FsError::AccessDenied);
    dialogs.expectMsgBox(QStringLiteral("文字列検索でエラーが発生しました．Err:-1"), ui::vbOK).withIcon(ui::vbCritical);
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("."), QStringLiteral("hello"));
    EXPECT_EQ(foundPaths(), QStringList{QStringLiteral("C:\\docs\\a.txt")});
    EXPECT_FALSE(progress.IsLoaded());
}

TEST_F(SearchWindow, ACancelFromTheProgressWindowEndsTheSearchAndKeepsTheRowsFound)
{
    // Time stands still, so the only yields are those of the folders shown.
    testkit::FakeClock clock;
    // The first folder is searched; the cancel comes when the second is shown.
    dialogs.atYield(3, [this] { progress.DedEnd_Click(); });
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("txt"));
    // The two rows are the files lying directly in C:\docs; the sub-folder was shown but not yet
    // searched.
    EXPECT_EQ(foundPaths().size(), 2);
    // A cancelled search must bring this counter back to zero just as a finished one does.
    EXPECT_EQ(state.OperationDepth, 0);
    expectTheNextSearchRunsToItsEnd();
}

// The library's word search of one file, held inside the file (at its
// second read) until the test lets it go.
struct HeldCheck {
    // Guards letGo, ended and result, which the test and the checking thread share. The inside
    // flag is atomic because the test reads it at each yield without taking the lock.
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> inside{false};
    bool letGo = false;
    bool ended = false;
    int32_t result = 0;
    int reads = 0;
    const StopFlag* stop = nullptr;

    // The library takes a plain function and a context pointer, so this is static and gets its
    // object back through the context. Returning 0 makes the library give up, 1 lets it read on.
    static int32_t goOn(void* context)
    {
        auto& held = *static_cast<HeldCheck*>(context);
        // Only the second call waits; the first and any later ones pass straight through. By then
        // the library is inside the file, neither before it nor done with it.
        if (++held.reads == 2) {
            std::unique_lock lock(held.mutex);
            held.inside = true;
            // Bounded, so that a search that waits on this test fails rather than hangs.
            held.changed.wait_for(lock, std::chrono::seconds(20), [&held] { return held.letGo; });
        }
        // The flag is read after the wait, so a cancel raised while the file was held takes effect
        // as soon as it is let go.
        return held.stop->raised() ? 0 : 1;
    }
    int32_t check(const QString& path, const QByteArray& word, int32_t ignoreCase, const StopFlag& stopFlag)
    {
        // The flag belongs to the caller and is only borrowed; the pointer is used by goOn while
        // the call below is running.
        stop = &stopFlag;
        // The temporary holding the UTF-8 path lives until the end of this statement, and so for
        // the whole library call.
        const int32_t got = FshelpLibrary::instance().IncludeWordCheckWhile(path.toUtf8().constData(),
                                                                            word.constData(), ignoreCase, goOn, this);
        // The result is stored before ended is set, both under the lock, so whoever sees ended
        // also sees the result. The lock is not held during the library call, because goOn takes
        // it there.
        const std::lock_guard lock(mutex);
        result = got;
        ended = true;
        changed.notify_all();
        return got;
    }
    bool hasEnded()
    {
        const std::lock_guard lock(mutex);
        return ended;
    }
    // Lets the reader go and then waits for its check to finish. The wait gives up the lock,
    // without which goOn could not wake and check could not record its result. It is bounded like
    // the wait inside the file.
    void release()
    {
        std::unique_lock lock(mutex);
        letGo = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(20), [this] { return ended; });
    }
};

TEST_F(SearchWindow, AConfirmedCancelInsideABigFileEndsTheSearchAndDropsTheAnswersStillToCome)
{
    drives.build({QStringLiteral("C:\\cancel\\a.txt=hello"), QStringLiteral("C:\\cancel\\c.txt=hello")});
    // Four megabytes of filler, 4,194,304 bytes, put the word at the very end, so the library
    // cannot have found it by its second read.
    drives.write(QStringLiteral("C:\\cancel\\big.txt"), std::string(4 << 20, 'x') + "hello");
    HeldCheck held;
    // Only big.txt takes the held path; the other files get the ordinary check, so a.txt can be
    // answered while big.txt is stuck.
    window.wordCheck = [&held](const QString& path, const QByteArray& word, int32_t ignoreCase, const StopFlag& stop) {
        return path.endsWith(QStringLiteral("big.txt")) ? held.check(path, word, ignoreCase, stop)
                                                        : libraryWordCheck(path, word, ignoreCase, stop);
    };
    // The user presses the progress window's cancel while big.txt is being
    // read, and confirms.
    int cancelledAt = 0;
    dialogs.atEveryYield([&](int n) {
        if (held.inside && !cancelledAt) {
            // Set before the click, so that a yield during the click or its question cannot press
            // cancel a second time.
            cancelledAt = n;
            progress.DedEnd_Click();
        }
    });
    dialogs.expectMsgBox(QStringLiteral("処理を中断してもよろしいのですね！？"), ui::vbYes);

    searchFor(QStringLiteral("C:\\cancel"), QStringLiteral("."), QStringLiteral("hello"));
    // The search has returned while the library still reads big.txt.
    EXPECT_TRUE(held.inside);
    // The check has not ended, so the search returned without waiting for the library.
    EXPECT_FALSE(held.hasEnded());
    // Taken before the reader is let go, to be compared with the list once all answers are in.
    const QStringList rows = foundPaths();
    held.release();
    // The held object is local to this test and the worker uses it by reference, so the threads
    // must end before the test does; the wait in the fixture's destructor would come too late.
    SearchWorkers::waitForAllThreadsToEnd();

    EXPECT_GT(cancelledAt, 0);
    EXPECT_EQ(dialogs.yieldCount(), cancelledAt) << "the search ended at the yield that saw the cancel";
    EXPECT_EQ(dialogs.pending(), 0);
    // c.txt holds the word as well, yet it is absent: after the cancel, the answer for a file
    // behind the held one no longer counts.
    EXPECT_EQ(rows, QStringList{QStringLiteral("C:\\cancel\\a.txt")});
    EXPECT_EQ(held.result, -3) << "the library gave up inside the file";
    EXPECT_EQ(foundPaths(), rows) << "no answer comes in after the search";
    EXPECT_FALSE(progress.IsLoaded());
    EXPECT_EQ(state.OperationDepth, 0);
    expectTheNextSearchRunsToItsEnd();
}

TEST_F(SearchWindow, ASecondSearchIsRefusedWhileOneRuns)
{
    testkit::FakeClock clock;   // no yields but those of the folders shown
    int inner = -1;
    // The second start comes from inside a yield of the first search, as a user's click on the
    // button would while it is running.
    dialogs.atYield(2, [this, &inner] {
        window.Command1_Click();
        inner = int(window.resultRows().size());
    });
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("txt"));
    // The starting value of -1 shows that the yield was really reached; 0 means that the refused
    // start added no rows.
    EXPECT_EQ(inner, 0);
    // The first search still finds all three files, so the refused start neither stopped it nor
    // changed its list.
    EXPECT_EQ(foundPaths().size(), 3);
}

TEST_F(SearchWindow, ADoubleClickOpensByTheNamesLastThreeCharacters)
{
    testkit::RecordingStarter& starter = testkit::RecordingStarter::install();
    struct Case {
        const char* name;
        testkit::RecordingStarter::Kind first;
    };
    window.addResultRow({QStringLiteral("notes.txt"), QStringLiteral("C:\\my docs"), {}, {}, {}});
    window.addResultRow({QStringLiteral("NOTES.TXT"), QStringLiteral("C:\\my docs"), {}, {}, {}});
    window.addResultRow({QStringLiteral("run.exe"), QStringLiteral("C:\\bin"), {}, {}, {}});
    window.addResultRow({QStringLiteral("guide.hlp"), QStringLiteral("C:"), {}, {}, {}});

    // List items are numbered from 1, while the starter's recorded calls below are numbered from
    // 0.
    window.ListView1.setSelectedItem(window.ListView1.ListItems(1));
    window.ListView1_DblClick();
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].kind, testkit::RecordingStarter::Kind::OpenDocument);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("C:\\my docs\\notes.txt"));

    // The comparison respects capitals: "TXT" is not "txt", so this file is not opened as a
    // document directly. Its program is looked up and then started, which makes two calls and
    // brings the count from 1 to 3.
    window.ListView1.setSelectedItem(window.ListView1.ListItems(2));
    window.ListView1_DblClick();
    ASSERT_EQ(starter.calls.size(), 3u);
    EXPECT_EQ(starter.calls[1].kind, testkit::RecordingStarter::Kind::FindExecutable);
    EXPECT_EQ(starter.calls[2].kind, testkit::RecordingStarter::Kind::Start);
    EXPECT_EQ(starter.calls[2].args, QStringList{QStringLiteral("C:\\my docs\\NOTES.TXT")}) << "one argument, blanks and all";

    // A program is started itself, without arguments and with its own folder as the working
    // folder.
    window.ListView1.setSelectedItem(window.ListView1.ListItems(3));
    window.ListView1_DblClick();
    ASSERT_EQ(starter.calls.size(), 4u);
    EXPECT_EQ(starter.calls[3].program, QStringLiteral("C:\\bin\\run.exe"));
    EXPECT_TRUE(starter.calls[3].args.isEmpty());
    EXPECT_EQ(starter.calls[3].workingFolder, QStringLiteral("C:\\bin"));

    window.ListView1.setSelectedItem(window.ListView1.ListItems(4));
    window.ListView1_DblClick();
    // Help files go to the main window and not to the starter. The folder "C:" has no backslash of
    // its own, and the path gets exactly one.
    EXPECT_EQ(main.helpShown, QStringList{QStringLiteral("C:\\guide.hlp")});
}

TEST_F(SearchWindow, SavedResultsComeBackUnchangedFromTheChooser)
{
    searchFor(QStringLiteral("C:\\docs"), QStringLiteral("txt"), QString());
    const QList<SearchResultRow> saved = window.resultRows();
    window.Command4_Click();
    EXPECT_TRUE(window.Frame3.Visible());
    window.Text2.setText(QStringLiteral("mine"));
    window.Command6_Click();
    EXPECT_FALSE(window.Frame3.Visible());
    EXPECT_TRUE(drives.exists(QStringLiteral("D:\\mine.SRF")));

    // The list is emptied and the pattern changed, so that what is compared at the end can only
    // have come from the saved file.
    window.ListView1.ListItems.Clear();
    window.objSarchFileName.setText(QStringLiteral("other"));
    window.AddOption.setValue(true);
    // Two quoted lines are not a complete result file. The chooser must report it and still offer
    // the good one beside it.
    drives.write(QStringLiteral("D:\\broken.SRF"), "\"only\"\r\n\"two\"\r\n");
    dialogs.expectMsgBox(QStringLiteral("結果保存用ファイル(broken.SRF)が壊れています.\rこのファイルは一覧に表示しません．"), ui::vbOK);
    // This body runs while the chooser is open, inside the Command5_Click below, so it has to be
    // registered before that call.
    dialogs.expectModal(QStringLiteral("Form6"), [this](ui::ModalWindow&) {
        // Both files lie in the folder, but the broken one is not offered, so the count is 1.
        ASSERT_EQ(window.Form6.ListView1.ListItems.Count(), 1);
        EXPECT_EQ(window.Form6.ListView1.ListItems(1).Text(), QStringLiteral("mine.SRF"));
        EXPECT_EQ(window.Form6.ListView1.ListItems(1).SubItems(1), QStringLiteral("txt"));
        window.Form6.ListView1.setSelectedItem(window.Form6.ListView1.ListItems(1));
        window.Form6.Command1_Click();
    });
    window.Command5_Click();

    EXPECT_EQ(window.resultRows(), saved);
    EXPECT_EQ(window.objSarchFileName.Text(), QStringLiteral("txt"));
    EXPECT_TRUE(drives.exists(QStringLiteral("D:\\broken.SRF"))) << "a broken file is kept";
}

TEST_F(SearchWindow, AFailedSaveSaysSoAndKeepsThePanelOpen)
{
    // The quotes in the name are what makes the save fail, since the file format cannot hold them.
    window.addResultRow({QStringLiteral("say \"hi\".txt"), QStringLiteral("C:"), QStringLiteral("1"), {}, {}});
    window.Command4_Click();
    window.Text2.setText(QStringLiteral("quotes"));
    dialogs.expectMsgBox(QStringLiteral("保存ファイルへの書き込みに失敗しました\rダブルクォーテーションと改行は保存できません．"), ui::vbOK)
        .withIcon(ui::vbCritical);
    window.Command6_Click();
    // The panel and the typed name stay, so the user can try again without starting over, and no
    // half-written file is left behind.
    EXPECT_TRUE(window.Frame3.Visible());
    EXPECT_EQ(window.Text2.Text(), QStringLiteral("quotes"));
    EXPECT_FALSE(drives.exists(QStringLiteral("D:\\quotes.SRF")));

    // The row with the quotes is still listed, but this time the message is about the asterisk in
    // the file name.
    dialogs.expectMsgBox(QStringLiteral("保存ファイルへの書き込みに失敗しました\rファイル名に使えない文字があります．"), ui::vbOK);
    window.Text2.setText(QStringLiteral("*.SRF"));
    window.Command6_Click();
    EXPECT_TRUE(window.Frame3.Visible());
}

TEST_F(SearchWindow, ADraggedRowIsRecordedAndDisarmedWhenItsDragEnds)
{
    window.addResultRow({QStringLiteral("a.txt"), QStringLiteral("C:\\docs"), QStringLiteral("5"), {}, {}});
    ui::ListItem row = window.ListView1.ListItems(1);
    row.setSelected(true);
    window.ListView1_MouseDown(ui::vbLeftButton, 0, 100, 100);
    // Clicking the item arms the rows for a drag; the press before it gives the point from which
    // the moves below are measured.
    window.ListView1_ItemClick(row);
    EXPECT_TRUE(state.Drag.DragFromSearch());

    window.ListView1_MouseMove(ui::vbLeftButton, 0, 110, 115);   // exactly 15: still a click
    EXPECT_FALSE(ui::DragManager::instance().isActive());
    // Only the vertical distance changes, from 15 to 16, while the horizontal one stays at 10.
    // Each direction is measured by itself: the sum, 25, and the straight line, about 18, were
    // past 15 one move earlier.
    window.ListView1_MouseMove(ui::vbLeftButton, 0, 110, 116);
    ASSERT_TRUE(ui::DragManager::instance().isActive());
    EXPECT_EQ(state.Drag.record().source, DragSource::Search);
    ASSERT_EQ(state.Drag.record().rows.size(), 1);
    EXPECT_EQ(state.Drag.record().rows[0].folder + u'\\' + state.Drag.record().rows[0].name,
              QStringLiteral("C:\\docs\\a.txt"));

    // Key 27 is Escape. Ending the drag must also disarm the rows, or the record would still name
    // the search window as its source.
    ui::DragManager::instance().pressKey(27, 0);
    EXPECT_FALSE(state.Drag.DragFromSearch());
}

// Rows chosen with a click and Ctrl clicks, dragged as a hand drags them
// (a press on one of them, a pixel, another, then on): the drag records
// every selected row.
TEST_F(SearchWindow, AHandDragRecordsEverySelectedRow)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        window.addResultRow({QString::fromUtf8(name), QStringLiteral("C:\\docs"), QStringLiteral("5"), {}, {}});
    // The view lays out new rows while handling events; asked earlier, it could give positions
    // that do not fit them yet.
    QCoreApplication::processEvents();
    QAbstractItemView* view = window.ListView1.currentView();
    // Takes row numbers from 1, like the list items, and turns them into the model's, which start
    // at 0.
    auto centerOf = [&](int row) { return view->visualRect(view->model()->index(row - 1, 0)).center(); };
    testkit::HandPointer hand;
    hand.click(view->viewport(), centerOf(1));
    hand.click(view->viewport(), centerOf(2), Qt::ControlModifier);
    hand.click(view->viewport(), centerOf(3), Qt::ControlModifier);

    // A press without Ctrl on a row that is already selected must keep the others selected, or
    // only b.txt would be dragged.
    hand.press(view->viewport(), centerOf(2));
    hand.moveTo(view->viewport(), centerOf(3) + QPoint(0, 10));
    ASSERT_TRUE(ui::DragManager::instance().isActive());
    QStringList dragged;
    for (const DraggedRow& row : state.Drag.record().rows)
        dragged << row.name;
    EXPECT_EQ(dragged, QStringList({"a.txt", "b.txt", "c.txt"}));
    // The drag is given up before the button is released, so that the release is not taken for a
    // drop.
    ui::DragManager::instance().pressKey(27, 0);
    hand.release();
}

TEST_F(SearchWindow, AMoveWithoutTheLeftButtonDisarmsTheRows)
{
    window.addResultRow({QStringLiteral("a.txt"), QStringLiteral("C:\\docs"), QStringLiteral("5"), {}, {}});
    window.ListView1_ItemClick(window.ListView1.ListItems(1));
    // The distance is far more than a drag needs, but no button is down, so the move disarms the
    // rows instead of starting a drag.
    window.ListView1_MouseMove(0, 0, 300, 300);
    EXPECT_FALSE(state.Drag.DragFromSearch());
    EXPECT_FALSE(ui::DragManager::instance().isActive());
}

}  // namespace
