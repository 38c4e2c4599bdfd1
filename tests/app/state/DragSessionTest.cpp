/*
 * Drives a DragSession through short lists of user steps and compares what it then reports with an
 * expected Seen. apply turns a Step into one call on the session, seen gathers the session's
 * answers into one value, and PrintTo makes a mismatch readable. The rules under test concern
 * which side is in hand, whether the file list is armed, the Shift and Alt modes, the one parked
 * drag and the record a drop will use. Return values, the press state and the movement threshold
 * have tests of their own.
 */
#include "app/state/DragSession.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What a user (or a handler) does, as the steps the session takes.
enum class Step {
    ClickListRow,    // take(FileList)
    ClickTree1Node,  // take(TreeView1)
    ClickTree2Node,  // take(TreeView2)
    // Arms the list without taking a side in hand, so a tree that is already held stays the side.
    OpenDocument,    // armList()
    DragList,        // start(a file-list record)
    // Starting a tree drag disarms the list and falls back to copying, even with Shift held before
    // it, whereas a list drag keeps Shift.
    DragTree1,       // start(a TreeView1 record)
    DragTree2,       // start(a TreeView2 record)
    ArmSearchRow,    // armRows(Search)
    ArmTrashRow,     // armRows(Trash)
    // Search rows replace the record but not the side in hand, so with the list held a drop must
    // still record the list.
    DragSearchRows,  // start(a search record)
    HoldShift,
    ReleaseShift,
    HoldAlt,
    ReleaseAlt,
    // Stores the side in hand together with its record. With no side but an armed list it stores
    // the list, and with a tree in hand and the list armed it stores nothing.
    Park,
    // Brings back the parked side with its own record, even when a search drag has replaced the
    // record meanwhile. The stock stays full until Unpark.
    PickUp,
    Unpark,
    // Puts the side down but leaves the list armed and Shift in force, while EndOnTool also
    // disarms the list.
    Refuse,
    EndOnTool,
    Drop,
    // With nothing parked it forgets the record too; while a drag is parked the record stays.
    LetGo,
    // Empties hand, stock and record, but the Alt mode and the armed trash rows outlast it.
    Clear,
    EndRowDrags,
    ListMenuDone,   // putDown(FileList)
    // putDown acts only on the side it names, so a button coming up on one tree does not put down
    // the other.
    Tree1ButtonUp,  // putDown(TreeView1)
    Tree2ButtonUp,  // putDown(TreeView2)
};

DragRecord recordFrom(DragSource source)
{
    DragRecord record;
    record.source = source;
    record.folderPath = QStringLiteral("C:\\a");
    return record;
}

// The answers of park, pickUp, unpark, clear and holdAlt are dropped here, and the two tests after
// the sequences check them instead.
void apply(DragSession& drag, Step step)
{
    switch (step) {
    case Step::ClickListRow: drag.take(DragSource::FileList); break;
    case Step::ClickTree1Node: drag.take(DragSource::TreeView1); break;
    case Step::ClickTree2Node: drag.take(DragSource::TreeView2); break;
    case Step::OpenDocument: drag.armList(); break;
    case Step::DragList: drag.start(recordFrom(DragSource::FileList)); break;
    case Step::DragTree1: drag.start(recordFrom(DragSource::TreeView1)); break;
    case Step::DragTree2: drag.start(recordFrom(DragSource::TreeView2)); break;
    case Step::ArmSearchRow: drag.armRows(DragSource::Search); break;
    case Step::ArmTrashRow: drag.armRows(DragSource::Trash); break;
    case Step::DragSearchRows: drag.start(recordFrom(DragSource::Search)); break;
    case Step::HoldShift: drag.holdShift(); break;
    case Step::ReleaseShift: drag.releaseShift(); break;
    case Step::HoldAlt: drag.holdAlt(); break;
    case Step::ReleaseAlt: drag.releaseAlt(); break;
    case Step::Park: drag.park(); break;
    case Step::PickUp: drag.pickUp(); break;
    case Step::Unpark: drag.unpark(); break;
    case Step::Refuse: drag.refuse(); break;
    case Step::EndOnTool: drag.endOnTool(); break;
    case Step::Drop: drag.drop(); break;
    case Step::LetGo: drag.letGo(); break;
    case Step::Clear: drag.clear(); break;
    case Step::EndRowDrags: drag.endRowDrags(); break;
    case Step::ListMenuDone: drag.putDown(DragSource::FileList); break;
    case Step::Tree1ButtonUp: drag.putDown(DragSource::TreeView1); break;
    case Step::Tree2ButtonUp: drag.putDown(DragSource::TreeView2); break;
    }
}

// The session as the handlers see it.
struct Seen {
    DragSource side = DragSource::None;
    bool listArmed = false;
    bool moving = false;
    // Needs a side in hand when Alt goes down; an armed list alone does not turn it on.
    bool capacityCheck = false;
    DragSource parked = DragSource::None;  // None: the stock is empty
    DragSource record = DragSource::None;
    // With no record yet it names the side in hand, or the file list when the hand is empty. Once
    // the record fits that side, or the hand is empty but a record is kept, it is None.
    DragSource toRecord = DragSource::None;  // what a drop would record now
    bool search = false;
    bool trash = false;

    // Compares each member, so a field a case does not mention is checked too, against its
    // default.
    bool operator==(const Seen&) const = default;
};

Seen seen(const DragSession& drag)
{
    // The values are matched to Seen's members by position. Several neighbours are bool, so a
    // swapped pair would still compile and report the wrong flag.
    return {drag.side(),
            drag.FileListItemArmed(),
            drag.MoveMode(),
            drag.CapacityCheckMode(),
            drag.DragStocked() ? drag.parkedSide() : DragSource::None,
            drag.record().source,
            drag.sideToRecord(),
            drag.DragFromSearch(),
            drag.DragFromTrash()};
}

const char* nameOf(DragSource source)
{
    switch (source) {
    case DragSource::None: return "None";
    case DragSource::FileList: return "FileList";
    case DragSource::TreeView1: return "TreeView1";
    case DragSource::TreeView2: return "TreeView2";
    case DragSource::Search: return "Search";
    case DragSource::Trash: return "Trash";
    }
    return "?";
}

// GoogleTest finds this overload through the argument's namespace, so it has to stay in the same
// one as Seen.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << "{side " << nameOf(s.side) << ", armed " << s.listArmed << ", moving " << s.moving << ", check "
        << s.capacityCheck << ", parked " << nameOf(s.parked) << ", record " << nameOf(s.record) << ", toRecord "
        << nameOf(s.toRecord) << ", search " << s.search << ", trash " << s.trash << "}";
}

using S = DragSource;

struct SequenceCase {
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    std::vector<Step> steps;
    Seen expected;
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class DragSessionSequence : public ::testing::TestWithParam<SequenceCase> {};

// The state is read once, after the last step. To pin a state on the way there, a case stops
// earlier, as ParkedTreeDragThenAPressOnTheList does one step before the case that picks up.
TEST_P(DragSessionSequence, EndsInTheExpectedState)
{
    DragSession drag;
    for (Step step : GetParam().steps)
        apply(drag, step);
    EXPECT_EQ(seen(drag), GetParam().expected);
}

using enum Step;

// In ParkedTreeDragThenAPressThenPickedUp, DragTree1 sets side and record to TreeView1, Park puts
// them in stock, LetGo empties the hand but spares the stock and the record, and PickUp makes
// TreeView1 the side again. Members of Seen left out of the braces must have their defaults, and
// those given have to follow the order of declaration.
INSTANTIATE_TEST_SUITE_P(
    DragSession, DragSessionSequence,
    ::testing::Values(
        SequenceCase{"NothingInHand", {}, {.toRecord = S::FileList}},
        SequenceCase{"RowClickArmsTheListAndCopies",
                     {HoldShift, ClickListRow},
                     {.side = S::FileList, .listArmed = true, .toRecord = S::FileList}},
        SequenceCase{"ListDragKeepsShiftHeldBeforeIt",
                     {ClickListRow, HoldShift, DragList},
                     {.side = S::FileList, .listArmed = true, .moving = true, .record = S::FileList}},
        SequenceCase{"TreeDragTakesItsTreeDisarmsTheListAndCopies",
                     {ClickListRow, HoldShift, DragTree2},
                     {.side = S::TreeView2, .record = S::TreeView2}},
        SequenceCase{"NodeClickWithoutDragRecordsItsTreeAtTheDrop",
                     {ClickTree1Node},
                     {.side = S::TreeView1, .toRecord = S::TreeView1}},
        SequenceCase{"ShiftReleasedCopiesAgain",
                     {DragTree1, HoldShift, ReleaseShift},
                     {.side = S::TreeView1, .record = S::TreeView1}},
        SequenceCase{
            "ParkedListDragKeepsSideShiftAndRecord",
            {ClickListRow, DragList, HoldShift, Park},
            {.side = S::FileList, .listArmed = true, .moving = true, .parked = S::FileList, .record = S::FileList}},
        SequenceCase{"ParkedTreeDragThenAPressOnTheList",
                     {DragTree1, Park, LetGo},
                     {.parked = S::TreeView1, .record = S::TreeView1}},
        SequenceCase{"ParkedTreeDragThenAPressThenPickedUp",
                     {DragTree1, Park, LetGo, PickUp},
                     {.side = S::TreeView1, .parked = S::TreeView1, .record = S::TreeView1}},
        SequenceCase{"ParkedListDragPickedUpIsArmedAgain",
                     {ClickListRow, DragList, Park, LetGo, PickUp},
                     {.side = S::FileList, .listArmed = true, .parked = S::FileList, .record = S::FileList}},
        SequenceCase{"ParkedDragOutlivesASearchDragAndPicksUpItsOwnRecord",
                     {DragTree2, Park, LetGo, ArmSearchRow, DragSearchRows, EndRowDrags, PickUp},
                     {.side = S::TreeView2, .parked = S::TreeView2, .record = S::TreeView2}},
        SequenceCase{"SearchDragWhileParkedLeavesTheSideToRecord",
                     {ClickListRow, DragList, Park, ArmSearchRow, DragSearchRows},
                     {.side = S::FileList,
                      .listArmed = true,
                      .parked = S::FileList,
                      .record = S::Search,
                      .toRecord = S::FileList,
                      .search = true}},
        SequenceCase{
            "LetGoWithNothingParkedForgetsTheRecord", {DragTree1, HoldShift, LetGo}, {.toRecord = S::FileList}},
        SequenceCase{"NoSideParksNothing", {Park}, {.toRecord = S::FileList}},
        SequenceCase{"RefusedDropThenParkedParksTheArmedList",
                     {ClickListRow, DragList, Refuse, Park},
                     {.listArmed = true, .parked = S::FileList, .record = S::FileList}},
        SequenceCase{"TreeInHandWithTheListArmedParksNothing",
                     {DragTree1, OpenDocument, Park},
                     {.side = S::TreeView1, .listArmed = true, .record = S::TreeView1}},
        SequenceCase{"ArmedListAloneParksAsTheList",
                     {OpenDocument, Park, PickUp},
                     {.side = S::FileList, .listArmed = true, .parked = S::FileList, .toRecord = S::FileList}},
        SequenceCase{"PickedUpAndDroppedEmptiesTheStockAndKeepsTheRecord",
                     {DragTree1, HoldShift, Park, LetGo, PickUp, Unpark, Drop},
                     {.record = S::TreeView1}},
        SequenceCase{"RefusedDropKeepsTheArmedListAndShift",
                     {ClickListRow, HoldShift, DragList, Refuse},
                     {.listArmed = true, .moving = true, .record = S::FileList}},
        SequenceCase{"DropOnAToolDisarmsTheListAndKeepsShift",
                     {ClickListRow, HoldShift, DragList, EndOnTool},
                     {.moving = true, .record = S::FileList}},
        SequenceCase{"ClearEndsTheParkedDragButNotAltOrTheRows",
                     {DragTree2, HoldAlt, ArmTrashRow, Park, Clear},
                     {.capacityCheck = true, .toRecord = S::FileList, .trash = true}},
        SequenceCase{
            "AltCountsOnlyWithASideInHand", {OpenDocument, HoldAlt}, {.listArmed = true, .toRecord = S::FileList}},
        SequenceCase{"AltWithATreeInHand",
                     {DragTree1, HoldAlt},
                     {.side = S::TreeView1, .capacityCheck = true, .record = S::TreeView1}},
        SequenceCase{"AltReleased", {DragTree1, HoldAlt, ReleaseAlt}, {.side = S::TreeView1, .record = S::TreeView1}},
        SequenceCase{"OneTreesButtonUpLeavesTheOtherInHand",
                     {ClickTree1Node, Tree2ButtonUp},
                     {.side = S::TreeView1, .toRecord = S::TreeView1}},
        SequenceCase{"ItsButtonUpPutsTheTreeDown", {ClickTree2Node, Tree2ButtonUp}, {.toRecord = S::FileList}},
        SequenceCase{"ListMenuDonePutsTheListDown", {ClickListRow, ListMenuDone}, {.toRecord = S::FileList}},
        SequenceCase{"RowDragsEndTogether", {ArmSearchRow, ArmTrashRow, EndRowDrags}, {.toRecord = S::FileList}},
        SequenceCase{"BothWindowsRowsArmedAtOnce",
                     {ArmSearchRow, ArmTrashRow},
                     {.toRecord = S::FileList, .search = true, .trash = true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DragSession, ParkAndPickUpAnswerWhatTheyDid)
{
    DragSession drag;
    EXPECT_FALSE(drag.park());
    EXPECT_EQ(drag.pickUp(), DragSource::None);
    EXPECT_FALSE(drag.unpark());
    drag.start(recordFrom(DragSource::TreeView2));
    EXPECT_TRUE(drag.park());
    drag.letGo();
    EXPECT_EQ(drag.pickUp(), DragSource::TreeView2);
    // pickUp put the drag in hand and left it in stock, so the first clear has something to end.
    // The second finds nothing.
    EXPECT_TRUE(drag.clear());
    EXPECT_FALSE(drag.clear());
}

TEST(DragSession, HoldAltAnswersWhetherTheCheckIsOn)
{
    DragSession drag;
    EXPECT_FALSE(drag.holdAlt());
    drag.take(DragSource::FileList);
    EXPECT_TRUE(drag.holdAlt());
}

TEST(DragSession, PressOnATreeArmsItsDragUntilAbandonedAndTheButtonGoesUp)
{
    DragSession drag;
    drag.press(DragSource::FileList, 100, 200);
    EXPECT_FALSE(drag.TreeDragArmed());
    EXPECT_EQ(drag.DragStartPt().X, 100);
    EXPECT_EQ(drag.DragStartPt().Y, 200);
    drag.press(DragSource::TreeView2, 300, 400);
    EXPECT_TRUE(drag.TreeDragArmed());
    EXPECT_EQ(drag.DragStartPt().X, 300);
    drag.abandonPress();
    EXPECT_FALSE(drag.TreeDragArmed());
    // A press on the list does not lift the abandonment. Once the button goes up, the earlier tree
    // press counts again, though the latest press was on the list.
    drag.press(DragSource::FileList, 0, 0);
    EXPECT_FALSE(drag.TreeDragArmed());
    drag.releaseButton();
    EXPECT_TRUE(drag.TreeDragArmed());
}

struct ThresholdCase {
    const char* name;
    int x;
    int y;
    bool past;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class DragSessionThreshold : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(DragSessionThreshold, CountsFromThePress)
{
    DragSession drag;
    drag.press(DragSource::TreeView1, 1000, 2000);
    // Distance is taken from the press at 1000, 2000, to the right as well as upwards: x 1016 and
    // y 1984 are both 16 away and pass, while 1015 and 1985 are 15 away and do not.
    EXPECT_EQ(drag.movedPastThreshold(GetParam().x, GetParam().y), GetParam().past);
}

INSTANTIATE_TEST_SUITE_P(DragSession, DragSessionThreshold,
                         ::testing::Values(ThresholdCase{"Still", 1000, 2000, false},
                                           ThresholdCase{"FifteenRight", 1015, 2000, false},
                                           ThresholdCase{"SixteenRight", 1016, 2000, true},
                                           ThresholdCase{"FifteenUp", 1000, 1985, false},
                                           ThresholdCase{"SixteenUp", 1000, 1984, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
