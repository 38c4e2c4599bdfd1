// The program's own drags, and drags of files to other programs.
#include "UiTest.h"

#include "platform/ui/Cursor.h"
#include "platform/ui/DragManager.h"
#include "platform/ui/ExternalDrag.h"
#include "platform/ui/Form.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/ListView.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Twips.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RecordingExternalDrag.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

using namespace ui;

namespace {

// The window most drags here start in. The three controls lie side by side without overlapping,
// the tree from 60 to 3060, the list from 3200 to 7200 and the trash box from 7500 to 7980, so a
// point inside one can hit no other.
class MainForm : public Form {
public:
    MainForm() : Form("Form1") {}
    ListView ListView1{this, "ListView1"};
    TreeView TreeView1{this, "TreeView1"};
    Image TrashBox{this, "TrashBox"};

protected:
    void design() override
    {
        Move(0, 0, 9000, 6000);
        TreeView1.Move(60, 60, 3000, 4000);
        ListView1.Move(3200, 60, 4000, 4000);
        TrashBox.Move(7500, 60, 480, 480);
        // The tag is read back from the source at the drop, which is how a target can tell what
        // kind of drag it received.
        ListView1.setTag("DragDropFromListView");
    }
};

// A second window for drags that leave the first. It starts at 9500, to the right of the main
// form's width of 9000, so the two do not cover each other.
class LauncherForm : public Form {
public:
    LauncherForm() : Form("RancherForm") {}
    Image Picture1{this, "Picture1"};

protected:
    void design() override
    {
        Move(9500, 0, 3000, 3000);
        Picture1.Move(0, 0, 2000, 2000);
    }
};

// Writes the drag events of the watched controls into one list, so that the order between
// different controls can be checked, not just the order within one.
struct Recorder {
    std::vector<QString> events;
    // The handlers keep a reference to the control and a pointer to this recorder, so both must
    // stay where they are while events can still arrive.
    void watch(Control& c)
    {
        c.DragOver.connect([this, &c](Control* source, int x, int y, int state) {
            // The number after "over" is the state: 0 on entering, 2 while moving inside, 1 on
            // leaving.
            events.push_back(QStringLiteral("%1 over %2 (%3,%4) from %5")
                                 .arg(c.Name())
                                 .arg(state)
                                 .arg(x)
                                 .arg(y)
                                 .arg(source->Name()));
        });
        c.DragDrop.connect([this, &c](Control* source, int x, int y) {
            // Name and tag go into one arg call, which fills both places in a single pass, so a
            // percent sign in the name is not taken for a place to fill.
            events.push_back(
                QStringLiteral("%1 drop (%2,%3) from %4 tag %5").arg(c.Name()).arg(x).arg(y).arg(source->Name(), source->Tag()));
        });
    }
};

class DragManagerTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        main.Show();
        rec.watch(main.TreeView1);
        rec.watch(main.TrashBox);
        rec.watch(main.ListView1);
    }
    void TearDown() override
    {
        // The manager is shared by the whole program. A drag left running by a failed test would
        // still refer to a control of this form, which is destroyed soon after, so it is ended
        // first.
        DragManager::instance().cancel();
        UiTest::TearDown();
    }
    // A move (the left button held) or the button's release over the trash
    // box, sent to the list that took the press, as the system sends it.
    void pointerOverTrash(QEvent::Type type, Qt::KeyboardModifiers modifiers)
    {
        QWidget* trash = main.TrashBox.widget();
        const QPoint local(10, 12);
        // Qt reports the two kinds differently: a release names the left button and holds none,
        // while a move names no button and holds the left one.
        const bool release = type == QEvent::MouseButtonRelease;
        // The event goes to the list, so it is the global position that points into the trash box.
        // At 15 twips a pixel, (10,12) becomes the (150,180) that the tests expect.
        QMouseEvent event(type, local, trash->mapToGlobal(local), release ? Qt::LeftButton : Qt::NoButton,
                          release ? Qt::NoButton : Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(main.ListView1.widget(), &event);
    }
    MainForm main;
    Recorder rec;
    DragManager& drag = DragManager::instance();
};

}  // namespace

TEST_F(DragManagerTest, DragOverStatesThenDropWithSourceAndTag)
{
    // The first move enters the tree and the second moves within it. Going to the trash box first
    // tells the tree that the drag leaves, at its last point (300,600), and then enters the box.
    // The drop uses the last point (120,100) and sends no leaving event.
    main.ListView1.Drag(vbBeginDrag);
    ASSERT_TRUE(drag.isActive());
    drag.moveTo(main.TreeView1, 300, 450);
    drag.moveTo(main.TreeView1, 300, 600);
    drag.moveTo(main.TrashBox, 100, 100);
    drag.moveTo(main.TrashBox, 120, 100);
    drag.drop();
    EXPECT_FALSE(drag.isActive());
    EXPECT_EQ(rec.events, (std::vector<QString>{
                              "TreeView1 over 0 (300,450) from ListView1",
                              "TreeView1 over 2 (300,600) from ListView1",
                              "TreeView1 over 1 (300,600) from ListView1",
                              "TrashBox over 0 (100,100) from ListView1",
                              "TrashBox over 2 (120,100) from ListView1",
                              "TrashBox drop (120,100) from ListView1 tag DragDropFromListView",
                          }));
}

TEST_F(DragManagerTest, KeysDuringTheDragReachTheSource)
{
    std::vector<QString> keys;
    main.ListView1.KeyDown.connect([&](int code, int shift) { keys.push_back(QStringLiteral("down %1 %2").arg(code).arg(shift)); });
    main.ListView1.KeyUp.connect([&](int code, int shift) { keys.push_back(QStringLiteral("up %1 %2").arg(code).arg(shift)); });
    // The tree has the focus during the drag, so a key that went to it by mistake would show up in
    // the list as "tree".
    main.TreeView1.KeyDown.connect([&](int code, int) { keys.push_back(QStringLiteral("tree %1").arg(code)); });
    main.TreeView1.SetFocus();
    main.ListView1.Drag(vbBeginDrag);
    drag.moveTo(main.TreeView1, 10, 10);
    drag.pressKey(vbKeyShift, vbShiftMask);
    // A real key event, wherever the focus is, goes to the source too.
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier);
    // The event carries no modifier flags, yet the source is told 4: the state includes the Alt
    // key being pressed. It is not 5, because the flags of this event do not mention the Shift
    // pressed before.
    QCoreApplication::sendEvent(main.TreeView1.widget(), &alt);
    drag.releaseKey(vbKeyShift, 0);
    // The start told the source that neither Shift nor Alt was held.
    EXPECT_EQ(keys, (std::vector<QString>{"up 16 0", "up 18 0", "down 16 1", "down 18 4", "up 16 0"}));
    // Pressing and releasing modifiers must not end the drag, unlike Escape.
    EXPECT_TRUE(drag.isActive());
}

// No repeated key-down tells of a modifier held since before the drag: the
// source hears the state at the start, and of each change when the pointer
// moves and before the drop, as a key-down or a key-up of that modifier.
TEST_F(DragManagerTest, TheSourceHearsOfModifiersHeldBeforeAndDuringTheDrag)
{
    std::vector<QString> events;
    main.ListView1.KeyDown.connect([&](int code, int shift) { events.push_back(QStringLiteral("down %1 %2").arg(code).arg(shift)); });
    main.ListView1.KeyUp.connect([&](int code, int shift) { events.push_back(QStringLiteral("up %1 %2").arg(code).arg(shift)); });
    // The drop goes into the same list as the keys, to prove that the last changes are told before
    // it.
    main.TrashBox.DragDrop.connect([&](Control*, int, int) { events.push_back(QStringLiteral("drop")); });

    Keyboard::setOverride(vbShiftMask);
    main.ListView1.Drag(vbBeginDrag);
    // Shift is held, so its key-down is told, and Alt is not, so its key-up is. Both carry the
    // state 1, Shift alone.
    EXPECT_EQ(events, (std::vector<QString>{"down 16 1", "up 18 1"}));
    events.clear();

    drag.moveTo(main.TreeView1, 10, 10);   // nothing changed
    Keyboard::setOverride(vbShiftMask | vbAltMask);
    drag.moveTo(main.TreeView1, 10, 20);
    Keyboard::setOverride(vbAltMask);
    drag.moveTo(main.TrashBox, 10, 20);
    // The first move adds nothing. The second finds Alt added, 1 + 4 = 5, and the third finds
    // Shift gone with 4 left.
    EXPECT_EQ(events, (std::vector<QString>{"down 18 5", "up 16 4"}));
    events.clear();

    Keyboard::setOverride(vbShiftMask);
    drag.drop();
    // The state went from Alt to Shift with no move in between, so the drop itself has to find
    // both changes. Each is told with the new state 1.
    EXPECT_EQ(events, (std::vector<QString>{"down 16 1", "up 18 1", "drop"}));
}

// The pointer's own events report the modifiers held while the drag runs.
TEST_F(DragManagerTest, ThePointersEventsTellTheModifiersHeld)
{
    std::vector<QString> events;
    // Key-ups are not recorded here, so those sent at the start of the drag do not appear in the
    // lists below.
    main.ListView1.KeyDown.connect([&](int code, int shift) { events.push_back(QStringLiteral("down %1 %2").arg(code).arg(shift)); });
    main.ListView1.Drag(vbBeginDrag);
    pointerOverTrash(QEvent::MouseMove, Qt::ShiftModifier);
    EXPECT_EQ(events, std::vector<QString>{"down 16 1"});
    pointerOverTrash(QEvent::MouseButtonRelease, Qt::ShiftModifier | Qt::AltModifier);
    // Shift was already known to be held, so the release adds Alt alone, with the state 1 + 4 = 5.
    EXPECT_EQ(events, (std::vector<QString>{"down 16 1", "down 18 5"}));
    EXPECT_EQ(rec.events.back(), QStringLiteral("TrashBox drop (150,180) from ListView1 tag DragDropFromListView"));
}

TEST_F(DragManagerTest, EscapeCancelsWithoutADrop)
{
    main.ListView1.Drag(vbBeginDrag);
    drag.moveTo(main.TrashBox, 50, 50);
    drag.pressKey(vbKeyEscape, 0);
    EXPECT_FALSE(drag.isActive());
    // Dropping with no drag active does nothing: the list below ends with the trash box being left
    // and has no drop.
    drag.drop();
    EXPECT_EQ(rec.events, (std::vector<QString>{"TrashBox over 0 (50,50) from ListView1",
                                                "TrashBox over 1 (50,50) from ListView1"}));
}

TEST_F(DragManagerTest, TheSourceHearsOnceWhenItsDragEndsWhateverTheTarget)
{
    int ended = 0;
    // Dropped on a control, cancelled with Esc, dropped on nothing.
    main.ListView1.Drag(vbBeginDrag);
    // Asked for after Drag has started, since the request belongs to the drag that is running at
    // that moment.
    DragManager::instance().whenEnded([&] { ++ended; });
    DragManager::instance().moveTo(main.TrashBox, 10, 10);
    DragManager::instance().drop();
    EXPECT_EQ(ended, 1);

    main.ListView1.Drag(vbBeginDrag);
    DragManager::instance().whenEnded([&] { ++ended; });
    // 27 is the key code of Escape.
    DragManager::instance().pressKey(27, 0);
    EXPECT_EQ(ended, 2);

    main.ListView1.Drag(vbBeginDrag);
    DragManager::instance().whenEnded([&] { ++ended; });
    DragManager::instance().moveToNothing();
    // No control receives this drop, but the source must still hear that its drag is over.
    DragManager::instance().drop();
    EXPECT_EQ(ended, 3);

    // A later drag does not run what an earlier one asked for.
    main.ListView1.Drag(vbBeginDrag);
    // Adds 100 rather than 1, so that a call made by mistake could not pass for a normal count.
    DragManager::instance().whenEnded([&] { ended += 100; });
    // Starting from another source replaces the running drag. The earlier request is run neither
    // now nor at the drop that follows.
    main.TreeView1.Drag(vbBeginDrag);
    DragManager::instance().drop();
    EXPECT_EQ(ended, 3);
}

TEST_F(DragManagerTest, TheDragCrossesWindowsAndEmptySpace)
{
    LauncherForm launcher;
    launcher.Show();
    rec.watch(launcher.Picture1);
    main.TreeView1.Drag(vbBeginDrag);
    drag.moveTo(main.ListView1, 1, 1);
    // Leaving for empty space tells the list at once that it has been left. Entering the other
    // window's picture later therefore causes no second leaving event.
    drag.moveToNothing();
    drag.moveTo(launcher.Picture1, 2, 2);
    drag.drop();
    EXPECT_EQ(rec.events, (std::vector<QString>{
                              "ListView1 over 0 (1,1) from TreeView1",
                              "ListView1 over 1 (1,1) from TreeView1",
                              "Picture1 over 0 (2,2) from TreeView1",
                              "Picture1 drop (2,2) from TreeView1 tag ",
                          }));
}

TEST_F(DragManagerTest, RealPointerEventsAreHitTested)
{
    main.ListView1.Drag(vbBeginDrag);
    // No control is named here, unlike with moveTo: the manager has to find the trash box from the
    // position of the pointer.
    pointerOverTrash(QEvent::MouseMove, Qt::NoModifier);
    pointerOverTrash(QEvent::MouseButtonRelease, Qt::NoModifier);
    EXPECT_FALSE(drag.isActive());
    EXPECT_EQ(rec.events, (std::vector<QString>{"TrashBox over 0 (150,180) from ListView1",
                                                "TrashBox drop (150,180) from ListView1 tag DragDropFromListView"}));
}

// Through the window, as the desktop delivers them: once the drag is
// dropped, the moves go to the control under the pointer again, not to the
// one that took the press, and that one hears no release of its own.
TEST_F(DragManagerTest, AfterTheDropThePointerMovesReachTheControlUnderIt)
{
    QStringList mouse;
    main.ListView1.MouseMove.connect([&](int button, int, int, int) { mouse << QStringLiteral("list move %1").arg(button); });
    main.ListView1.MouseUp.connect([&](int, int, int, int) { mouse << QStringLiteral("list up"); });
    main.TrashBox.MouseMove.connect([&](int button, int, int, int) { mouse << QStringLiteral("trash move %1").arg(button); });
    // Events sent to the native window pass through Qt's own choice of receiver, including its
    // rule that a pressed widget keeps getting the mouse until the release. Sending them straight
    // to a widget would bypass what is tested here.
    QWindow* window = main.widget()->windowHandle();
    ASSERT_TRUE(window);
    // Gives the middle of a control in the coordinates of the form, which is what the window
    // events need.
    auto inWindow = [&](Control& c) { return c.widget()->mapTo(main.widget(), c.widget()->rect().center()); };

    // A real press comes first, so that Qt ties the pointer to the list as it would for a user.
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(main.ListView1));
    main.ListView1.Drag(vbBeginDrag);
    mouse.clear();   // the pointer's way to the press
    QTest::mouseMove(window, inWindow(main.TrashBox));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(main.TrashBox));
    ASSERT_FALSE(drag.isActive());
    EXPECT_TRUE(rec.events.back().startsWith(QStringLiteral("TrashBox drop"))) << rec.events.back().toStdString();
    // While the drag runs, its moves and its release belong to the drag, so neither control may
    // see them as ordinary mouse events.
    EXPECT_TRUE(mouse.isEmpty()) << mouse.join(u',').toStdString();

    // Moved three pixels on from the drop point, so that the position really changes and a move is
    // due.
    QTest::mouseMove(window, inWindow(main.TrashBox) + QPoint(3, 3));
    // Button 0 means that none is held any more, so the release was taken in although no control
    // heard of it.
    EXPECT_EQ(mouse, QStringList{QStringLiteral("trash move 0")});
}

TEST_F(DragManagerTest, NudgeCursorRaisesAnotherDragOverLater)
{
    // Put the pointer over the tree, 2 and 20 pixels into it.
    QWidget* tree = main.TreeView1.widget();
    // The same spot that moveTo names below: 2 and 20 pixels are 30 and 300 twips.
    Cursor::setPosition(toTwips(tree->mapToGlobal(QPoint(2, 20))));
    processEvents();
    main.ListView1.Drag(vbBeginDrag);
    drag.moveTo(main.TreeView1, 30, 300);
    // Drops the entering event, so that what remains can come from the nudge alone.
    rec.events.clear();
    Cursor::NudgeCursor();
    // The nudge must not call the handlers from inside itself. Its effect arrives when events are
    // next processed.
    EXPECT_TRUE(rec.events.empty());
    processEvents();
    ASSERT_FALSE(rec.events.empty());
    // The nudge may raise more than one event, but each must be a move inside the tree, and the
    // last must be back at the starting point.
    for (const QString& e : rec.events)
        EXPECT_TRUE(e.startsWith(QStringLiteral("TreeView1 over 2 "))) << e.toStdString();
    EXPECT_EQ(rec.events.back(), QStringLiteral("TreeView1 over 2 (30,300) from ListView1"));
}

TEST_F(DragManagerTest, TheDragIconIsAValueTheWindowsCompare)
{
    const Picture copy = Picture::filled(32, 32, Qt::green);
    const Picture noDrop = Picture::filled(32, 32, Qt::red);
    main.ListView1.setDragIcon(copy);
    // Entering shows the no-drop picture, and both other states put the copy picture back, so
    // leaving the trash box undoes the change.
    main.TrashBox.DragOver.connect([&](Control* source, int, int, int state) {
        source->setDragIcon(state == vbEnter ? noDrop : copy);
    });
    main.ListView1.Drag(vbBeginDrag);
    drag.moveTo(main.TrashBox, 1, 1);
    // The two pictures have the same size and differ in colour, so the comparison has to look at
    // more than their size.
    EXPECT_EQ(main.ListView1.DragIcon(), noDrop);
    EXPECT_NE(main.ListView1.DragIcon(), copy);
    // Nothing handles the tree's events here; the icon changes because this move makes the trash
    // box hear that it is left.
    drag.moveTo(main.TreeView1, 1, 1);
    EXPECT_EQ(main.ListView1.DragIcon(), copy);
}

TEST_F(DragManagerTest, UnloadingTheSourcesFormEndsTheDrag)
{
    main.ListView1.Drag(vbBeginDrag);
    // The source goes away with its form, so the manager must let go of it here and not wait for a
    // drop.
    main.Unload();
    EXPECT_FALSE(drag.isActive());
}

TEST_F(DragManagerTest, FilesToOtherProgramsAreCopyOnlyUriLists)
{
    // Only drive C exists here, so the path on Q below has no file behind it that another program
    // could open.
    testkit::DriveFixture drives("C");
    drives.build({"C:\\docs\\a b.txt=x", "C:\\docs\\c.txt=y"});
    // Takes the place of a real drag to another program and keeps what would have been offered. It
    // has to exist before the files are dragged out.
    testkit::RecordingExternalDrag external;
    DragFilesOut(main.ListView1, {QStringLiteral("C:\\docs\\a b.txt"), QStringLiteral("C:\\docs\\c.txt"),
                                  QStringLiteral("Q:\\unmapped.txt")});
    ASSERT_EQ(external.drags().size(), 1u);
    EXPECT_EQ(external.drags()[0].source, &main.ListView1);
    const QList<QUrl> files = external.drags()[0].files;
    // Three paths were given and two arrive: the one without a drive is left out and does not stop
    // the others.
    ASSERT_EQ(files.size(), 2);
    // Other programs know nothing of the program's drive letters, so they get the native path. The
    // blank in the name must survive the conversion to a URL.
    EXPECT_EQ(files[0], QUrl::fromLocalFile(QString::fromStdString(drives.native("C:\\docs\\a b.txt"))));
    EXPECT_TRUE(files[0].isLocalFile());
    EXPECT_EQ(files[1].fileName(), QStringLiteral("c.txt"));
}
