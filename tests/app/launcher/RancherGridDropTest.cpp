// Drops on the launcher grid: moves within it and the pick-up, programs
// registered through the entry dialog, documents opened with an entry,
// and the dialog itself.
#include "LauncherFixture.h"

#include "platform/core/ProgramFolder.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Screen.h"

#include "tests/testkit/RecordingStarter.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedPopups.h"
#include "tests/testkit/TerminalStandIns.h"

namespace {

// Message texts handed to the scripted dialogs, with "\r" as the line break. Occupied and Choice
// must stay above the questions built from them, because constants in one file are initialised in
// the order they are written.
const QString Occupied = QStringLiteral("ドロップした所にはアイコンが既に登録されています。");
const QString Choice = QStringLiteral("[はい] で入れ替え　[いいえ] で挿入  になります");
// The move and the pick-up questions share their first and last lines and differ in the middle
// one. The last line tells the user that Yes swaps and No inserts, so No is not a way to cancel
// either of them.
const QString MoveQuestion = Occupied + QStringLiteral("\r入れ替えてもよろしいですか？\r") + Choice;
const QString PickUpQuestion = Occupied + QStringLiteral("\rうわがきしてもよろしいですか？\r") + Choice;
// Asked when a program from the file list lands on an occupied cell. It has no Choice line, since
// No here leaves the grid as it was instead of inserting.
const QString OverwriteQuestion = Occupied + QStringLiteral("\rうわがきしてもよろしいですか？");
const QString NoFolderHere = QStringLiteral("フォルダの登録場所ではありません");
const QString QuoteRefused = QStringLiteral("ダブルクォーテーションと改行は使えません．");

class RancherDropTest : public LauncherFixture {
protected:
    // The members with initialisers are built before this body runs, so the recording starter is
    // already installed and fileList exists when it gets its tag.
    RancherDropTest()
    {
        drives.build({QStringLiteral("C:\\apps\\"), QStringLiteral("C:\\docs\\")});
        core::setUpProgramFolder();
        fileList.setTag(QStringLiteral("DragDropFromListView"));
        LauncherHooks hooks;
        hooks.mainWindowVisible = [] { return true; };
        // Plays the main window's part at the end of a file drag: it counts the call and empties
        // the record. A test that drops twice must therefore start a record before the second drop
        // as well.
        hooks.dragStockClear = [this] {
            ++stockClears;
            state.Drag.clear();
        };
        // The icon the launcher puts back on the file list when a drag leaves the grid.
        hooks.fileDragIcon = [this] { return putDrag; };
        launcher.setHooks(hooks);
    }
    // The drag manager is one shared instance and the starter is installed globally, so both would
    // carry over into the next test. A failed assertion can leave a drag active, which is why it
    // is cancelled here and not at the end of the tests.
    ~RancherDropTest() override
    {
        if (ui::DragManager::instance().isActive())
            ui::DragManager::instance().cancel();
        testkit::RecordingStarter::uninstall();
    }

    // Writes the list before showing the launcher, so that the launcher comes up with these
    // entries.
    void open(int entries)
    {
        writeList(entriesWithIcons(entries));
        launcher.showResident();
    }
    // An entry dragged from one cell and dropped on another.
    void dragInGrid(int from, QPoint to)
    {
        // The press arms the drag and the move 20 pixels down starts it, being past the 15 pixels
        // a press may wander without dragging. The target is then given to the drag manager, which
        // delivers the drop to Picture1.
        launcher.Picture1_MouseDown(ui::vbLeftButton, 0, centre(from).x(), centre(from).y());
        launcher.Picture1_MouseMove(ui::vbLeftButton, 0, centre(from).x(), centre(from).y() + 20);
        auto& drag = ui::DragManager::instance();
        // A fatal assertion leaves just this helper, not the calling test, so the caller's own
        // checks still run after a failure here.
        ASSERT_TRUE(drag.isActive());
        drag.moveTo(launcher.Picture1, to.x(), to.y());
        drag.drop();
    }
    // What the main window records when its file list's rows are dragged.
    void recordFiles(const QString& folder, const QStringList& names, bool folders = false,
                     DragSource source = DragSource::FileList)
    {
        DragRecord record;
        record.source = source;
        record.folderPath = folder;
        // The folder flag applies to the whole record. A test that mixes files and folders has to
        // build its rows itself.
        for (const QString& n : names)
            record.rows.append(DraggedRow{n, folders, {}, {}});
        // Drops whatever an earlier call left behind, so the record started next is the one the
        // drop sees.
        state.Drag.clear();
        state.Drag.start(record);
    }
    // Goes straight to the drop handler without the drag manager. The handler learns the source
    // control from the argument and the dragged rows from state.Drag, so recordFiles or Drag.start
    // has to come first.
    void dropFiles(QPoint at) { launcher.Picture1_DragDrop(&fileList, at.x(), at.y()); }

    testkit::ScriptedDialogs dialogs;
    testkit::RecordingStarter& starter = testkit::RecordingStarter::install();
    // Parent of fileList and declared before it, so the list view is built after the form and
    // destroyed before it.
    ui::Form mainWindow{QStringLiteral("MainStandIn")};
    ui::ListView fileList{&mainWindow, "ListView1"};
    int stockClears = 0;
    const ui::Picture putDrag = ui::Picture::filled(32, 32, Qt::green);   // the file list's own drag icon
};

// ---- moves within the grid ----

struct MoveCase {
    // One drag inside the grid. Cells and entries count from 1; titles is the full expected list
    // afterwards, with an empty string for a blank, and may be longer than the list was at the
    // start.
    const char* name;
    int entries;
    int from, to;
    std::optional<int> answer;   // the move question's answer, when it is asked
    QStringList titles;
    // Counts from 1 like the cells; 0 leaves the entries as they are.
    int blank = 0;               // an entry made blank before the drag
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MoveCase. It makes a failure print the case's name instead of its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class RancherMoves : public RancherDropTest, public ::testing::WithParamInterface<MoveCase> {};

// Checks a move in three ways that can fail separately: the order of the titles, the stored
// position numbers and the icons.
TEST_P(RancherMoves, ADroppedEntrySwapsOrInserts)
{
    const MoveCase& c = GetParam();
    std::vector<LauncherEntry> entries = entriesWithIcons(c.entries);
    // The blank keeps its position number and loses its title, folder and file, so the cell still
    // exists in the list.
    if (c.blank)
        entries[size_t(c.blank - 1)] = {QString(), {}, {}, {}, QString::number(c.blank)};
    writeList(entries);
    launcher.showResident();
    // Without an answer no box is scripted: a drop on a blank or past the end is expected to go
    // ahead without asking.
    if (c.answer)
        dialogs.expectMsgBox(MoveQuestion, *c.answer).withButtons(ui::vbYesNo).withIcon(ui::vbQuestion);
    dragInGrid(c.from, centre(c.to));
    EXPECT_EQ(titles(), c.titles);
    QStringList numbers;
    // Positions must run 1, 2, 3 and so on without a gap after the move, blanks and inserted cells
    // included.
    for (int i = 1; i <= c.titles.size(); ++i)
        numbers << QString::number(i);
    EXPECT_EQ(positions(), numbers);
    // The move must also leave the launcher at rest: the mark for an action begun in the grid is
    // gone and the timer, stopped while the drag ran, is going again.
    EXPECT_FALSE(launcher.FromGrid);
    EXPECT_TRUE(launcher.Timer1.Enabled());
    // Icons are kept apart from the entries, so they have to travel with them. The number in a
    // title names its colour: "e5" gives 5, and the cell must show colourOf(5) wherever e5 now
    // stands. Blank titles carry no number and are skipped.
    for (int i = 1; i <= int(c.titles.size()); ++i) {
        if (!c.titles[i - 1].isEmpty()) {
            EXPECT_EQ(iconColour(i), colourOf(c.titles[i - 1].mid(1).toInt())) << "cell " << i;
        }
    }
}

// An insert further on leaves a blank behind: with 2 onto 5, cell 2 turns blank, e2 takes cell 5,
// and e5 and e6 move up to 6 and 7, so six entries become seven. An insert further back needs
// none: with 7 onto 3, e3 to e6 each move up one and fill cell 7, and e8 stays. A drop past the
// end, 1 onto 6 of three, blanks cell 1 and fills cells 4 and 5 with blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, RancherMoves,
    ::testing::Values(
        MoveCase{"TwoOntoFiveInsert", 6, 2, 5, ui::vbNo, {"e1", "", "e3", "e4", "e2", "e5", "e6"}},
        MoveCase{"TwoOntoFiveSwap", 6, 2, 5, ui::vbYes, {"e1", "e5", "e3", "e4", "e2", "e6"}},
        MoveCase{"SevenOntoThreeInsert", 8, 7, 3, ui::vbNo, {"e1", "e2", "e7", "e3", "e4", "e5", "e6", "e8"}},
        MoveCase{"OntoItsOwnCellStays", 3, 2, 2, ui::vbNo, {"e1", "e2", "e3"}},
        MoveCase{"OntoABlankSwapsWithoutAQuestion", 6, 2, 5, std::nullopt, {"e1", "", "e3", "e4", "e2", "e6"}, 5},
        MoveCase{"PastTheLastFillsWithBlanks", 3, 1, 6, std::nullopt, {"", "e2", "e3", "", "", "e1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A drop on the lower half of the scroll cell does not move the entry but picks it up. It is then
// carried until a later release over a cell, which lets it travel to a page that is not in view
// when the drag starts.
TEST_F(RancherDropTest, APickedUpEntryGoesWhereTheNextReleaseIs)
{
    open(30);
    dragInGrid(3, QPoint(20, 40));
    EXPECT_TRUE(launcher.pickingUp());
    EXPECT_TRUE(launcher.FromGrid);
    // Paging on: the scroll cell still scrolls, and no drag starts.
    launcher.Picture1_MouseDown(ui::vbRightButton, 0, 40, 10);
    launcher.Picture1_MouseUp(ui::vbRightButton, 0, 40, 10);
    // The grid has 10 by 2 cells and the first is the scroll cell, which leaves 19 for entries. A
    // page on from entry 1 therefore starts at 20.
    EXPECT_EQ(launcher.FirstShown, 20);
    EXPECT_TRUE(launcher.pickingUp());
    dialogs.expectMsgBox(PickUpQuestion, ui::vbYes).withButtons(ui::vbYesNo).withIcon(ui::vbQuestion);
    // With entry 20 shown in cell 1, cell 2 holds entry 21, so Yes swaps e3 and e21. The press and
    // release look just like a click, yet they must place the carried entry and not run the one
    // below, as the empty call list shows.
    launcher.Picture1_MouseDown(ui::vbLeftButton, 0, centre(2).x(), centre(2).y());
    launcher.Picture1_MouseUp(ui::vbLeftButton, 0, centre(2).x(), centre(2).y());
    EXPECT_FALSE(launcher.pickingUp());
    EXPECT_EQ(launcher.entry(21).title, QStringLiteral("e3"));
    EXPECT_EQ(launcher.entry(3).title, QStringLiteral("e21"));
    EXPECT_EQ(starter.calls.size(), 0u);
}

// The carried entry must be followed when the list shifts under it. Packing away e2 moves e5 from
// place 5 to 4, and the swap with cell 1 then gives e5, e3, e4, e1, e6. A remembered index of 5
// would have moved e6 instead.
TEST_F(RancherDropTest, ADeletionDuringThePickUpMovesNoOtherEntry)
{
    open(6);
    dragInGrid(5, QPoint(20, 40));
    ASSERT_TRUE(launcher.pickingUp());
    testkit::ScriptedPopups popups;
    // The second argument is the caption of the item chosen. The press opens the menu, and the
    // chosen command and its question run inside that same call.
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アイコンを詰める"));
    dialogs.expectMsgBox(QStringLiteral("本当に削除してもよろしいのですね?!"), ui::vbOK);
    launcher.Picture1_MouseDown(ui::vbRightButton, 0, centre(2).x(), centre(2).y());
    EXPECT_EQ(titles(), (QStringList{"e1", "e3", "e4", "e5", "e6"}));
    // The carried entry is e5 wherever it now stands.
    dialogs.expectMsgBox(PickUpQuestion, ui::vbYes);
    // A release alone places the entry; the press before it is not needed.
    launcher.Picture1_MouseUp(ui::vbLeftButton, 0, centre(1).x(), centre(1).y());
    EXPECT_EQ(titles(), (QStringList{"e5", "e3", "e4", "e1", "e6"}));
}

// When the carried entry itself is deleted, the next release has nothing to place. It must end the
// pick-up without a question, and must not add blanks up to cell 8, although that cell lies past
// the end.
TEST_F(RancherDropTest, ACarriedEntryDeletedDuringThePickUpEndsTheMoveQuietly)
{
    open(6);
    dragInGrid(5, QPoint(20, 40));
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("アイコンを詰める"));
    dialogs.expectMsgBox(QStringLiteral("本当に削除してもよろしいのですね?!"), ui::vbOK);
    launcher.Picture1_MouseDown(ui::vbRightButton, 0, centre(5).x(), centre(5).y());
    launcher.Picture1_MouseUp(ui::vbLeftButton, 0, centre(8).x(), centre(8).y());
    EXPECT_EQ(titles(), (QStringList{"e1", "e2", "e3", "e4", "e6"}));
    EXPECT_FALSE(launcher.pickingUp());
    EXPECT_FALSE(launcher.FromGrid);
}

// ---- registration ----

TEST_F(RancherDropTest, AProgramDroppedPastTheEndIsRegisteredThroughTheDialog)
{
    open(3);
    // The record's folder ends in a backslash, while the dialog and the stored entry are expected
    // to hold it without one.
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("Tool.exe")});
    // This body runs while the dialog is open, inside dropFiles. LayoutBusy has to be set for that
    // time and cleared again once the dialog has closed.
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        EXPECT_EQ(launcher.RancherDialog.TitleText.Text(), QStringLiteral("タイトル名"));
        EXPECT_EQ(launcher.RancherDialog.SpeaceText.Text(), QStringLiteral("分類名"));
        EXPECT_EQ(launcher.RancherDialog.AppliText.Text(), QStringLiteral("C:\\apps"));
        EXPECT_EQ(launcher.RancherDialog.EXELabel.Caption(), QStringLiteral("Tool.exe"));
        EXPECT_EQ(launcher.RancherDialog.Command4.Caption(), QStringLiteral("登　　録"));
        EXPECT_TRUE(launcher.LayoutBusy);
        launcher.RancherDialog.TitleText.setText(QStringLiteral("My tool"));
        // Setting a button's value to true presses it. Command4 commits the entry and Command5
        // leaves the dialog without storing anything.
        launcher.RancherDialog.Command4.setValue(true);
    });
    // The icon is looked up by the program's full path, so the colour must be in place before the
    // drop registers it.
    icons.colours[QStringLiteral("C:\\apps\\Tool.exe")] = QColor(10, 200, 30);
    dropFiles(centre(6));
    EXPECT_EQ(stockClears, 1);
    // Three entries and a drop on cell 6 leave cells 4 and 5 to be filled with blanks, which get
    // positions of their own.
    EXPECT_EQ(titles(), (QStringList{"e1", "e2", "e3", "", "", "My tool"}));
    EXPECT_EQ(launcher.entry(6), (LauncherEntry{QStringLiteral("My tool"), QStringLiteral("分類名"), QStringLiteral("C:\\apps"),
                                                QStringLiteral("Tool.exe"), QStringLiteral("6")}));
    EXPECT_EQ(launcher.entry(5).position, QStringLiteral("5"));
    EXPECT_EQ(iconColour(6), QColor(10, 200, 30));
    EXPECT_FALSE(launcher.RancherDialog.IsLoaded());
    EXPECT_FALSE(launcher.LayoutBusy);
    EXPECT_TRUE(launcher.Timer1.Enabled());

    // It survives closing and opening again.
    launcher.Unload();
    // Closing and showing again must bring the new entry back from what was stored.
    launcher.showResident();
    EXPECT_EQ(launcher.entry(6).title, QStringLiteral("My tool"));
    EXPECT_EQ(launcher.entry(6).file, QStringLiteral("Tool.exe"));
}

// The upper-case extension matters here: "tool.COM" must count as a program, or the drop would be
// taken for a document to open with e2. The question comes before the dialog, so No means the
// dialog is never loaded.
TEST_F(RancherDropTest, OverwriteAnsweredNoChangesNothing)
{
    open(3);
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.COM")});
    dialogs.expectMsgBox(OverwriteQuestion, ui::vbNo).withButtons(ui::vbYesNo).withIcon(ui::vbQuestion);
    dropFiles(centre(2));
    EXPECT_EQ(titles(), (QStringList{"e1", "e2", "e3"}));
    EXPECT_FALSE(launcher.RancherDialog.IsLoaded());
    EXPECT_TRUE(launcher.Timer1.Enabled());
}

// The same gesture does two things depending on the file. A .desktop file on an empty cell is
// registered, and a text file on the resulting entry is opened with it. %f becomes the file's
// native path as one argument in spite of its blank, and the program runs in the entry's folder,
// not the document's.
TEST_F(RancherDropTest, ADesktopEntryIsRegisteredAndStartsWithADroppedDocument)
{
    drives.write(QStringLiteral("C:\\apps\\notes.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Notes\nExec=/usr/bin/notes %f\n");
    drives.write(QStringLiteral("C:\\docs\\my notes.txt"), "words");
    open(0);
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("notes.desktop")});
    dialogs.expectModal(QStringLiteral("RancherDialog"),
                        [&](ui::ModalWindow&) { launcher.RancherDialog.Command4.setValue(true); });
    dropFiles(centre(1));
    ASSERT_EQ(launcher.entryCount(), 1);
    EXPECT_EQ(launcher.entry(1).file, QStringLiteral("notes.desktop"));

    recordFiles(QStringLiteral("C:\\docs\\"), {QStringLiteral("my notes.txt")});
    dropFiles(centre(1));
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("/usr/bin/notes"));
    EXPECT_EQ(starter.calls[0].args,
              QStringList{QString::fromStdString(drives.native(QStringLiteral("C:\\docs\\my notes.txt")))});
    EXPECT_EQ(starter.calls[0].workingFolder, QStringLiteral("C:\\apps"));
}

TEST_F(RancherDropTest, ThreeDocumentsStartTheEntryThreeTimesAndADropBetweenIconsNone)
{
    open(2);
    // Built by hand because it mixes three files with a folder row. The folder is expected to be
    // passed over, which leaves three starts.
    DragRecord record;
    record.source = DragSource::FileList;
    record.folderPath = QStringLiteral("C:\\docs\\");
    for (const char* name : {"a.txt", "b c.txt", "d.txt"}) {
        drives.write(QStringLiteral("C:\\docs\\") + QString::fromUtf8(name), "x");
        record.rows.append(DraggedRow{QString::fromUtf8(name), false, {}, {}});
    }
    record.rows.append(DraggedRow{QStringLiteral("sub"), true, {}, {}});
    state.Drag.start(record);
    // A cell is 48 pixels wide, 24 to either side of its centre. At 20 the point is still in the
    // cell but beyond the icon, and a document opens only when dropped on the icon itself.
    dropFiles(centre(2) + QPoint(20, 0));   // beside the icon, inside the cell
    EXPECT_EQ(starter.calls.size(), 0u);
    // The first drop may already have emptied state.Drag through the hook, so the second gets its
    // own start.
    state.Drag.start(record);
    dropFiles(centre(2));
    ASSERT_EQ(starter.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(starter.calls[i].program, programOf(2));
        // One start per document, each with a single argument; the blank in "b c.txt" must not
        // split it.
        ASSERT_EQ(starter.calls[i].args.size(), 1);
        EXPECT_EQ(starter.calls[i].workingFolder, QStringLiteral("C:\\apps"));
    }
    EXPECT_TRUE(starter.calls[1].args[0].endsWith(QStringLiteral("/docs/b c.txt")));
}

// Two failures by different routes give the same message. a.txt exists, so its start is tried and
// refused. gone.txt was never written, so it is turned down before the starter is called. That
// makes two boxes but one recorded call.
TEST_F(RancherDropTest, ADocumentThatCannotStartSaysSoForEachFile)
{
    open(1);
    drives.write(QStringLiteral("C:\\docs\\a.txt"), "x");
    recordFiles(QStringLiteral("C:\\docs\\"), {QStringLiteral("a.txt"), QStringLiteral("gone.txt")});
    starter.startResult = core::StartAccessDenied;
    dialogs.expectMsgBox(QStringLiteral(" 実行できません．"), ui::vbOK).withIcon(ui::vbCritical);
    dialogs.expectMsgBox(QStringLiteral(" 実行できません．"), ui::vbOK).withIcon(ui::vbCritical);
    dropFiles(centre(1));
    EXPECT_EQ(starter.calls.size(), 1u);
}

// An entry that hands the dropped file to a shell's command text: a name
// the shell could read as commands is refused with the cannot-start
// message and nothing starts; a plain name goes in as it stands.
TEST_F(RancherDropTest, ANameAShellCouldRunIsRefusedWhereTheEntryHandsItToAShell)
{
    // Exec=sh -c "prog \"\$(basename \"%f\")\"", with the key file's own escapes.
    drives.write(QStringLiteral("C:\\apps\\base.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Base\n"
                 "Exec=sh -c \"prog \\\\\"\\\\$(basename \\\\\"%f\\\\\")\\\\\"\"\n");
    // The key file's escapes are undone first and those inside the quoted Exec argument second, so
    // the shell is to receive: prog "$(basename "%f")" with %f replaced by the path.
    writeList({{QStringLiteral("Base"), {}, QStringLiteral("C:\\apps"), QStringLiteral("base.desktop"),
                QStringLiteral("1")}});
    launcher.showResident();
    const QStringList names = {QStringLiteral("$(touch X)"), QStringLiteral("';touch X;'"),
                               QStringLiteral("plain.txt")};
    // The documents really exist, so a refusal can come from the name alone and not from a missing
    // file.
    for (const QString& name : names)
        drives.write(QStringLiteral("C:\\docs\\") + name, "x");
    recordFiles(QStringLiteral("C:\\docs\\"), names);
    dialogs.expectMsgBox(QStringLiteral(" 実行できません．"), ui::vbOK).withIcon(ui::vbCritical);
    dialogs.expectMsgBox(QStringLiteral(" 実行できません．"), ui::vbOK).withIcon(ui::vbCritical);
    dropFiles(centre(1));
    // The two refused names must not stop the rest of the drop: plain.txt, last in the row, is
    // still started.
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_EQ(starter.calls[0].program, QStringLiteral("sh"));
    const QString plain = QString::fromStdString(drives.native(QStringLiteral("C:\\docs\\plain.txt")));
    EXPECT_EQ(starter.calls[0].args,
              (QStringList{QStringLiteral("-c"), QStringLiteral("prog \"$(basename \"%1\")\"").arg(plain)}));
}

// An entry that runs in a terminal starts in the terminal there is: the
// terminal's flag, then the program and the dropped name, each one
// argument, blanks and ";" and all. With no terminal it cannot start.
TEST_F(RancherDropTest, AnEntryThatRunsInATerminalStartsInOneWithTheDroppedNameWhole)
{
    // Supplies an editor and terminal programs of its own, so the result does not depend on what
    // is installed on the machine running the test.
    testkit::TerminalStandIns terminals(drives, drives.scratch(), drives.scratch());
    const QString editor = QString::fromStdString(terminals.editor());
    drives.write(QStringLiteral("C:\\apps\\top.desktop"),
                 "[Desktop Entry]\nType=Application\nName=Top\nTerminal=true\nExec=" + terminals.editor()
                     + " --file %f\n");
    writeList({{QStringLiteral("Top"), {}, QStringLiteral("C:\\apps"), QStringLiteral("top.desktop"), QStringLiteral("1")}});
    launcher.showResident();
    const QString name = QStringLiteral("a b;touch X.txt");
    drives.write(QStringLiteral("C:\\docs\\") + name, "x");
    const QString dropped = QString::fromStdString(drives.native(QStringLiteral("C:\\docs\\") + name));

    // Both terminals can be found, and x-terminal-emulator is expected to win over xterm.
    terminals.usePath({"x-terminal-emulator", "xterm"});
    recordFiles(QStringLiteral("C:\\docs\\"), {name});
    dropFiles(centre(1));
    ASSERT_EQ(starter.calls.size(), 1u);
    EXPECT_TRUE(starter.calls[0].program.endsWith(QStringLiteral("/x-terminal-emulator")))
        << starter.calls[0].program.toStdString();
    EXPECT_EQ(starter.calls[0].args, (QStringList{QStringLiteral("-e"), editor, QStringLiteral("--file"), dropped}));
    EXPECT_EQ(starter.calls[0].workingFolder, QStringLiteral("C:\\apps"));

    // With nothing on the path the same drop gives the message, and the count stays at the one
    // start from before.
    terminals.usePath({});
    recordFiles(QStringLiteral("C:\\docs\\"), {name});
    dialogs.expectMsgBox(QStringLiteral(" 実行できません．"), ui::vbOK).withIcon(ui::vbCritical);
    dropFiles(centre(1));
    EXPECT_EQ(starter.calls.size(), 1u);
}

TEST_F(RancherDropTest, FoldersTreesSearchAndTrashRowsRegisterNothing)
{
    open(2);
    const std::vector<DragSource> sources{DragSource::FileList, DragSource::TreeView1, DragSource::Search,
                                          DragSource::Trash, DragSource::None};
    for (DragSource source : sources) {
        // From the file list the row is marked as a folder, because a program from there would be
        // registered. The other sources carry tool.exe as a plain file, so it is the source that
        // rules them out.
        recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.exe")}, source == DragSource::FileList, source);
        dialogs.expectMsgBox(NoFolderHere, ui::vbOK).withIcon(ui::vbCritical);
        dropFiles(centre(5));
        EXPECT_TRUE(launcher.Timer1.Enabled());
    }
    // The refused drops on cell 5 must not have left blanks in cells 3 and 4 either.
    EXPECT_EQ(titles(), (QStringList{"e1", "e2"}));
    EXPECT_EQ(starter.calls.size(), 0u);
}

TEST_F(RancherDropTest, TheDropWorksOnWhatTheDragRecorded)
{
    open(1);
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.bat")});
    // The file list shows another folder by the time of the drop.
    state.CurrentFolderPath = QStringLiteral("C:\\docs");
    // A selected row that differs from the dragged one: a drop that read the list's selection
    // would offer readme.txt instead of tool.bat.
    fileList.ListItems.Add(0, QString(), QStringLiteral("readme.txt")).setSelected(true);
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        EXPECT_EQ(launcher.RancherDialog.EXELabel.Caption(), QStringLiteral("tool.bat"));
        EXPECT_EQ(launcher.RancherDialog.AppliText.Text(), QStringLiteral("C:\\apps"));
        launcher.RancherDialog.Command4.setValue(true);
    });
    dropFiles(centre(2));
    EXPECT_EQ(launcher.entry(2).folder, QStringLiteral("C:\\apps"));
    EXPECT_EQ(launcher.entry(2).file, QStringLiteral("tool.bat"));
}

// Covers a quote in a program's name, a line break in its folder and a quote in a document's name.
// The check comes before any dialog or start.
TEST_F(RancherDropTest, ANameWithADoubleQuoteOrLineBreakIsRefusedAtTheDrop)
{
    open(1);
    for (const auto& [folder, name] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("C:\\apps\\"), QStringLiteral("say \"hi\".exe")},
             {QStringLiteral("C:\\two\nlines\\"), QStringLiteral("tool.exe")},
             {QStringLiteral("C:\\docs\\"), QStringLiteral("note\".txt")}}) {
        recordFiles(folder, {name});
        dialogs.expectMsgBox(QuoteRefused, ui::vbOK);
        // The document goes onto the entry in cell 1, to be opened with it. The programs go to the
        // empty cell 3, to be registered.
        dropFiles(name.endsWith(QStringLiteral(".txt")) ? centre(1) : centre(3));
    }
    EXPECT_EQ(launcher.entryCount(), 1);
    EXPECT_EQ(starter.calls.size(), 0u);
}

TEST_F(RancherDropTest, ADropOnTheScrollCellOrAMarginOnlyEndsTheDrag)
{
    open(2);
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.exe")});
    dropFiles(QPoint(10, 10));
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.exe")});
    // Ten columns of 48 pixels end at 480, so x = 483 lies in the margin right of the first row.
    // Both drops must still clear the record, or the next drag would begin with a stale one.
    dropFiles(QPoint(10 * 48 + 3, 20));
    EXPECT_EQ(stockClears, 2);
    EXPECT_EQ(launcher.entryCount(), 2);
}

// Entering swaps the file list's drag icon for the grid's and stops the timer; leaving undoes
// both. The position is the same in the two calls, so the last argument alone decides.
TEST_F(RancherDropTest, AFileListDragOverTheGridTakesTheGridsIconAndGivesItBack)
{
    open(1);
    recordFiles(QStringLiteral("C:\\docs\\"), {QStringLiteral("a.txt")});
    launcher.Picture1_DragOver(&fileList, 30, 30, ui::vbEnter);
    EXPECT_EQ(fileList.DragIcon(), launcher.Image2.Picture());
    EXPECT_FALSE(launcher.Timer1.Enabled());
    launcher.Picture1_DragOver(&fileList, 30, 30, ui::vbLeave);
    EXPECT_EQ(fileList.DragIcon(), putDrag);
    EXPECT_TRUE(launcher.Timer1.Enabled());
}

// ---- the entry dialog ----

TEST_F(RancherDropTest, TheDialogIsCentredWithoutAControlBoxAndSelectsABoxOnFocus)
{
    launcher.RancherDialog.Load();
    EXPECT_EQ(launcher.RancherDialog.Left(), ui::Screen::Width() / 2 - 3126);
    EXPECT_EQ(launcher.RancherDialog.Top(), ui::Screen::Height() / 2 - 1350);
    EXPECT_FALSE(launcher.RancherDialog.ControlBox());
    launcher.RancherDialog.SpeaceText.setText(QStringLiteral("ゲーム類"));
    // The dialog is loaded but not shown, so the focus handler is called by hand.
    launcher.RancherDialog.SpeaceText_GotFocus();
    EXPECT_EQ(launcher.RancherDialog.SpeaceText.SelStart(), 0);
    EXPECT_EQ(launcher.RancherDialog.SpeaceText.SelText(), QStringLiteral("ゲーム類"));
    launcher.RancherDialog.Unload();
}

TEST_F(RancherDropTest, EveryControlOfTheDialogLiesInsideItsClientArea)
{
    RancherDialog& dialog = launcher.RancherDialog;
    dialog.Show();
    processEvents();
    const QRect client(0, 0, dialog.ScaleWidth(), dialog.ScaleHeight());
    // The other controls lie inside Frame2 and are placed relative to it. The frame's own offset
    // has to be added before they can be compared with the client area.
    const QRect frame(dialog.Frame2.Left(), dialog.Frame2.Top(), dialog.Frame2.Width(), dialog.Frame2.Height());
    EXPECT_TRUE(client.contains(frame)) << dialog.ScaleWidth() << "x" << dialog.ScaleHeight();
    for (ui::Control* c : std::initializer_list<ui::Control*>{&dialog.Label2, &dialog.TitleText, &dialog.Label3,
                                                               &dialog.SpeaceText, &dialog.Label1, &dialog.AppliText,
                                                               &dialog.Command4, &dialog.EXELabel, &dialog.Command5})
        EXPECT_TRUE(client.contains(QRect(frame.left() + c->Left(), frame.top() + c->Top(), c->Width(), c->Height())))
            << c->Name().toStdString();
    dialog.Unload();
}

TEST_F(RancherDropTest, TheShownDialogHasTheTitleBoxFocusedWithItsTextSelected)
{
    // Typing at once replaces the designed text instead of adding to it.
    RancherDialog& dialog = launcher.RancherDialog;
    dialog.Show();
    // Lets the pending show and focus events arrive; the focused control is checked after that.
    processEvents();
    EXPECT_EQ(dialog.ActiveControl(), &dialog.TitleText);
    EXPECT_EQ(dialog.TitleText.SelText(), QStringLiteral("タイトル名"));
    dialog.Unload();
}

TEST_F(RancherDropTest, AChangeFromTheGridStoresTheFolderWithoutItsLastBackslash)
{
    open(3);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("タイトル名,　分類名の変更"));
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        EXPECT_EQ(launcher.RancherDialog.TitleText.Text(), QStringLiteral("e2"));
        EXPECT_EQ(launcher.RancherDialog.EXELabel.Caption(), QStringLiteral("p2.exe"));
        EXPECT_EQ(launcher.RancherDialog.Command4.Caption(), QStringLiteral("登　　録"));
        launcher.RancherDialog.TitleText.setText(QStringLiteral("Two"));
        launcher.RancherDialog.SpeaceText.setText(QStringLiteral("games"));
        launcher.RancherDialog.AppliText.setText(QStringLiteral("C:\\apps\\\\"));
        launcher.RancherDialog.Command4.setValue(true);
    });
    launcher.Picture1_MouseDown(ui::vbRightButton, 0, centre(2).x(), centre(2).y());
    EXPECT_EQ(launcher.entry(2), (LauncherEntry{QStringLiteral("Two"), QStringLiteral("games"), QStringLiteral("C:\\apps\\"),
                                                QStringLiteral("p2.exe"), QStringLiteral("2")}));
    // Left set, ChangeMode would make the next commit change an entry instead of registering one.
    EXPECT_FALSE(launcher.ChangeMode);
}

// The commit button's caption depends on where the change was asked for: from the list it reads
// change, from the grid it reads register. The dialog is used again for the registration that
// follows, so the caption has to be set back.
TEST_F(RancherDropTest, AChangeFromTheListReadsChangeAndTheNextRegistrationRegister)
{
    open(3);
    launcher.GridView = false;
    launcher.FromGrid = false;
    launcher.RancherListView1.ListItems(3).setSelected(true);
    launcher.RancherListView1.setSelectedItem(launcher.RancherListView1.ListItems(3));
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        EXPECT_EQ(launcher.RancherDialog.Command4.Caption(), QStringLiteral("変　　更"));
        launcher.RancherDialog.TitleText.setText(QStringLiteral("Three"));
        launcher.RancherDialog.Command4.setValue(true);
    });
    // Calls the menu's command directly, as the list view is not reached through the grid's popup.
    launcher.mnuExchangeNames_Click();
    EXPECT_EQ(launcher.entry(3).title, QStringLiteral("Three"));
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        EXPECT_EQ(launcher.RancherDialog.Command4.Caption(), QStringLiteral("登　　録"));
        launcher.RancherDialog.Command5.setValue(true);
    });
    launcher.openRegistration(QStringLiteral("C:\\apps"), QStringLiteral("x.exe"));
    EXPECT_EQ(launcher.entryCount(), 3);
}

// A refused commit must leave the dialog open, so the user can correct the text. Both the title
// and the category box are checked, hence two messages, and Command5 then closes the dialog with
// nothing stored and LayoutBusy cleared.
TEST_F(RancherDropTest, ADoubleQuoteOrLineBreakInABoxIsRefusedAtTheCommit)
{
    open(1);
    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.exe")});
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        launcher.RancherDialog.TitleText.setText(QStringLiteral("say \"hi\""));
        launcher.RancherDialog.Command4.setValue(true);
        EXPECT_TRUE(launcher.RancherDialog.IsLoaded());
        launcher.RancherDialog.TitleText.setText(QStringLiteral("fine"));
        launcher.RancherDialog.SpeaceText.setText(QStringLiteral("a\nb"));
        launcher.RancherDialog.Command4.setValue(true);
        launcher.RancherDialog.Command5.setValue(true);
    });
    dialogs.expectMsgBox(QuoteRefused, ui::vbOK);
    dialogs.expectMsgBox(QuoteRefused, ui::vbOK);
    dropFiles(centre(2));
    EXPECT_EQ(launcher.entryCount(), 1);
    EXPECT_FALSE(launcher.LayoutBusy);
}

// In a change the folder box is what gets stored, so it is checked. In a registration the folder
// comes from the dragged file, so whatever is typed there is neither checked nor used and C:\apps
// is stored.
TEST_F(RancherDropTest, AFolderWithALineBreakIsRefusedInAChangeButIgnoredInARegistration)
{
    open(2);
    testkit::ScriptedPopups popups;
    popups.expectPopup(QStringLiteral("mnuMain"), QStringLiteral("タイトル名,　分類名の変更"));
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        launcher.RancherDialog.AppliText.setText(QStringLiteral("C:\\two\nlines"));
        launcher.RancherDialog.Command4.setValue(true);
        EXPECT_TRUE(launcher.RancherDialog.IsLoaded());
        launcher.RancherDialog.Command5.setValue(true);
    });
    dialogs.expectMsgBox(QuoteRefused, ui::vbOK);
    launcher.Picture1_MouseDown(ui::vbRightButton, 0, centre(1).x(), centre(1).y());
    EXPECT_EQ(launcher.entry(1).folder, QStringLiteral("C:\\apps"));

    recordFiles(QStringLiteral("C:\\apps\\"), {QStringLiteral("tool.exe")});
    dialogs.expectModal(QStringLiteral("RancherDialog"), [&](ui::ModalWindow&) {
        launcher.RancherDialog.AppliText.setText(QStringLiteral("typed \"here\""));
        launcher.RancherDialog.Command4.setValue(true);
    });
    dropFiles(centre(3));
    EXPECT_EQ(launcher.entry(3).folder, QStringLiteral("C:\\apps"));
}

}  // namespace
