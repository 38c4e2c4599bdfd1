// The launcher list file as the launcher reads and writes it.
#include "app/launcher/logic/LauncherList.h"

#include "platform/core/FaultInjector.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PrintableText.h"

#include <gtest/gtest.h>

namespace {

using launcherlist::Outcome;

// Wraps each value in double quotes and ends it with CR LF, escaping nothing. Tests can thus lay
// down cut, odd or broken list files without going through launcherlist::bytes, which is itself
// under test. A leading space such as the one in " 1200" stays inside the quotes and counts as
// part of the value.
std::string lines(std::initializer_list<const char*> values)
{
    std::string out;
    for (const char* v : values) {
        out += '"';
        out += v;
        out += "\"\r\n";
    }
    return out;
}

// The nine header values in file order: top, left, number of entries, GridView, FirstShown,
// GridColumns, GridRows, AutoShrinkDelay, SingleClickRun. Numbers that are not negative carry a
// leading space where a minus sign would stand. Other tests cut this text by character offsets, so
// a change in the length of its first lines shifts what they cut.
const std::string DefaultHeader = lines({" 1200", " 2400", " 0", "True", " 1", " 10", " 2", " 20000", "True"});

TEST(LauncherList, DefaultsWriteExactlyTheNineHeaderLines)
{
    EXPECT_EQ(launcherlist::bytes(1200, 2400, LauncherSettings{}, {}), DefaultHeader);
    // A negative number takes no leading space: "-45" with its quotes and CR LF is 7 characters, "
    // 0" is 6, and the last 3 show that the entry count of 0 follows.
    EXPECT_EQ(launcherlist::bytes(-45, 0, LauncherSettings{}, {}).substr(0, 16), "\"-45\"\r\n\" 0\"\r\n\" 0");
}

TEST(LauncherList, AWholeFileReadsBackAsItWasWritten)
{
    // Every setting differs from its default, so a value that was dropped on the way would show up
    // as the default.
    LauncherSettings s;
    s.GridView = false;
    s.FirstShown = 7;
    s.GridColumns = 11;
    s.GridRows = 4;
    s.AutoShrinkDelay = 5000;
    s.SingleClickRun = false;
    const std::vector<LauncherEntry> entries = {
        {QStringLiteral("エディタ, 大"), QStringLiteral("道具,文書"), QStringLiteral("C:\\bin"),
         QStringLiteral("edit.exe"), QStringLiteral("1")},
        {QString(), QString(), QString(), QString(), QStringLiteral("2")},
        {QStringLiteral("電卓"), QString(), QStringLiteral("C:\\my apps"), QStringLiteral("calc"), QStringLiteral("3")},
    };
    const std::string file = launcherlist::bytes(300, -60, s, entries);
    // A blank entry still takes all five lines, four of them empty and then its position. Entries
    // have no separator, so a line left out would shift all the values after it.
    EXPECT_NE(file.find("\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"2\"\r\n"), std::string::npos);  // the blank entry
    const auto read = launcherlist::parse(file);
    ASSERT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.contents.top, 300);
    EXPECT_EQ(read.contents.left, -60);
    EXPECT_EQ(read.contents.settings, s);
    // The positions given above are already 1 to 3 in list order, so the renumbering done by bytes
    // leaves them equal.
    EXPECT_EQ(read.contents.entries, entries);
    EXPECT_TRUE(read.contents.entries[1].isBlank());
}

struct BoolCase {
    const char* text;
    bool value;
};
// GoogleTest prints the parameter through this; the quotes make the leading space visible, which
// is all that separates " False" from "False".
void PrintTo(const BoolCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class LauncherListBoolean : public ::testing::TestWithParam<BoolCase> {};

TEST_P(LauncherListBoolean, OnlyBlankFalseReadsAsFalse)
{
    const BoolCase& c = GetParam();
    // The text under test stands in both boolean lines, the fourth and the ninth, so one case
    // checks GridView and SingleClickRun alike.
    const auto read = launcherlist::parse(lines({" 0", " 0", " 0", c.text, " 1", " 10", " 2", " 20000", c.text}));
    ASSERT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.contents.settings.GridView, c.value);
    EXPECT_EQ(read.contents.settings.SingleClickRun, c.value);
}

// Even "False" without its space and "0" read as true. GoogleTest wants unique test names without
// spaces or punctuation, so the raw text goes through nameFrom.
INSTANTIATE_TEST_SUITE_P(Table, LauncherListBoolean,
                         ::testing::Values(BoolCase{" False", false}, BoolCase{"False", true}, BoolCase{"0", true},
                                           BoolCase{"True", true}, BoolCase{" True", true}),
                         [](const auto& info) { return "Text" + testkit::nameFrom(info.param.text); });

TEST(LauncherList, AFileCutAfterItsPositionKeepsThePositionOnly)
{
    const auto read = launcherlist::parse(lines({" 450", " 900"}));
    // HeaderCut differs from Broken: the lines before the cut are kept, here two of nine, and the
    // settings stay at their defaults.
    EXPECT_EQ(read.outcome, Outcome::HeaderCut);
    EXPECT_EQ(read.headerRead, 2);
    EXPECT_EQ(read.contents.top, 450);
    EXPECT_EQ(read.contents.left, 900);
    EXPECT_EQ(read.contents.settings, LauncherSettings{});
    EXPECT_TRUE(read.contents.entries.empty());
}

TEST(LauncherList, AHeaderValueThatIsNoNumberEndsTheHeaderWithoutEntries)
{
    // Line 6 is not a number: lines 1 to 5 count, the rest keep their load values.
    const auto read = launcherlist::parse(
        lines({" 1", " 2", " 1", " False", " 3", "wide", " 3", " 0", " False", "a", "b", "c", "d", "1"}));
    EXPECT_EQ(read.outcome, Outcome::HeaderCut);
    EXPECT_EQ(read.headerRead, 5);
    EXPECT_FALSE(read.contents.settings.GridView);
    EXPECT_EQ(read.contents.settings.FirstShown, 3);
    EXPECT_EQ(read.contents.settings.GridColumns, 10);
    EXPECT_TRUE(read.contents.settings.SingleClickRun);
    EXPECT_TRUE(read.contents.entries.empty());
}

TEST(LauncherList, StrayQuotesEndTheFileWhereTheyStand)
{
    // The first 20 characters are the two position lines, 9 each, and the opening quote and space
    // of the third. The third line thus holds stray quotes, and the header ends after left.
    auto read = launcherlist::parse(DefaultHeader.substr(0, 20) + "\"1\"2\"\r\n");
    EXPECT_EQ(read.outcome, Outcome::HeaderCut);
    EXPECT_EQ(read.contents.left, 2400);
    // In an entry, they break the file.
    read =
        launcherlist::parse(lines({" 0", " 0", " 1", "True", " 1", " 10", " 2", " 0", "True", "a"}) + "\"x\"y\"\r\n");
    EXPECT_EQ(read.outcome, Outcome::Broken);
}

TEST(LauncherList, BytesThatAreNotUtf8BreakTheFileWhereverTheyStand)
{
    // In the header, after it, and after a line whose stray quotes would
    // otherwise end the file there: nothing of it is taken.
    const std::string sjis = "\x83\x65\x83\x58\x83\x67";
    const std::string entry = lines({"a", "", "C:\\", "a.exe", "1"});
    for (const std::string& file : {DefaultHeader.substr(0, 18) + "\"" + sjis + "\"\r\n",
                                    lines({" 1", " 2", " 1", "True", " 1", " 10", " 2", " 0", "True", "a", "", "C:\\"})
                                        + "\"" + sjis + ".exe\"\r\n\"1\"\r\n",
                                    DefaultHeader.substr(0, 18) + "\"1\"2\"\r\n\"" + sjis + "\"\r\n" + entry}) {
        const auto read = launcherlist::parse(file);
        EXPECT_EQ(read.outcome, Outcome::Broken);
        // Even the two sound position lines in front of the bad bytes are not taken, so the
        // encoding has to be settled for the whole file before any line counts.
        EXPECT_EQ(read.headerRead, 0);
        EXPECT_FALSE(read.contents.top);
        EXPECT_TRUE(read.contents.entries.empty());
    }
}

TEST(LauncherList, FewerEntriesThanAnnouncedIsBroken)
{
    std::string file = lines({" 0", " 0", " 3", "True", " 1", " 10", " 2", " 20000", "True"});
    file += lines({"a", "", "C:\\", "a.exe", "1", "b", "", "C:\\", "b.exe", "2"});
    const auto read = launcherlist::parse(file);
    EXPECT_EQ(read.outcome, Outcome::Broken);
    // The two complete entries are dropped as well, so no caller can mistake a partial list for
    // the whole one and save it.
    EXPECT_TRUE(read.contents.entries.empty());
    // An entry count no file could hold is refused before anything is read.
    EXPECT_EQ(launcherlist::parse(lines({" 0", " 0", " 2000000000", "True", " 1", " 10", " 2", " 0", "True"})).outcome,
              Outcome::Broken);
}

TEST(LauncherList, PositionsAreRenumberedInListOrder)
{
    std::string file = lines({" 0", " 0", " 3", "True", " 1", " 10", " 2", " 20000", "True"});
    file += lines({"a", "", "C:", "a.exe", "7", "b", "", "C:", "b.exe", "3", "c", "", "C:", "c.exe", "9"});
    const auto read = launcherlist::parse(file);
    ASSERT_EQ(read.outcome, Outcome::Read);
    // Reading keeps the position text as it stands in the file; the numbering happens in bytes,
    // which goes by place in the list. Here 7, 3, 9 are saved as 1, 2, 3, and a, b, c keep their
    // order.
    EXPECT_EQ(read.contents.entries[0].position, QStringLiteral("7"));
    const std::string saved = launcherlist::bytes(0, 0, read.contents.settings, read.contents.entries);
    const auto again = launcherlist::parse(saved);
    std::vector<QString> positions;
    for (const auto& e : again.contents.entries)
        positions.push_back(e.position);
    EXPECT_EQ(positions, (std::vector<QString>{"1", "2", "3"}));
    EXPECT_NE(saved.find("\"c.exe\"\r\n\"3\"\r\n"), std::string::npos);
}

struct RangeCase {
    const char* name;
    // The table fills these by position: GridView, FirstShown, GridColumns, GridRows,
    // AutoShrinkDelay, SingleClickRun. Reordering the members of LauncherSettings would silently
    // change what the cases mean.
    LauncherSettings in, out;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class LauncherListRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LauncherListRange, HandEditedValuesAreBroughtIntoRange)
{
    LauncherSettings s = GetParam().in;
    launcherlist::bringIntoRange(s);
    EXPECT_EQ(s, GetParam().out);
}

// Where both grid sides are large, the columns stay and the rows give way: 600 columns by 54 rows
// make 32400 cells, which fits a signed 16-bit number (up to 32767), while 55 rows would make
// 33000. Negative sides become 0, not 1.
INSTANTIATE_TEST_SUITE_P(
    Table, LauncherListRange,
    ::testing::Values(RangeCase{"FirstShownZero", {true, 0, 10, 2, 20000, true}, {true, 1, 10, 2, 20000, true}},
                      RangeCase{"NegativeGrid", {true, 1, -3, -1, 20000, true}, {true, 1, 0, 0, 20000, true}},
                      RangeCase{"GridBeyond16Bits", {true, 1, 700, 1, 0, true}, {true, 1, 682, 1, 0, true}},
                      RangeCase{"CellsBeyond16Bits", {true, 1, 600, 600, 0, true}, {true, 1, 600, 54, 0, true}},
                      RangeCase{"DelayTooLong", {true, 1, 10, 2, 90000, true}, {true, 1, 10, 2, 65000, true}},
                      RangeCase{"DelayNegative", {true, 1, 10, 2, -5, true}, {true, 1, 10, 2, 0, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LauncherList, ReadingAppliesTheRangeToAFile)
{
    // Numbers out of range do not cut the header as text does; they are read and then limited. The
    // fraction 3.5 becomes 4 rows, and "-4" is accepted and raised to 1.
    const auto read = launcherlist::parse(lines({" 0", " 0", " 0", "True", "-4", " 99999", " 3.5", " 70000", "True"}));
    ASSERT_EQ(read.outcome, Outcome::Read);
    EXPECT_EQ(read.contents.settings.FirstShown, 1);
    EXPECT_EQ(read.contents.settings.GridColumns, 682);
    EXPECT_EQ(read.contents.settings.GridRows, 4);
    EXPECT_EQ(read.contents.settings.AutoShrinkDelay, 65000);
}

TEST(LauncherList, AMissingFileAndATooLargeOne)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    EXPECT_EQ(launcherlist::read(QStringLiteral("C:\\tavo.prg")).outcome, Outcome::Missing);
    // The padding alone is as long as the limit, so the header in front of it takes the file past
    // it.
    drives.write(QStringLiteral("C:\\tavo.prg"), DefaultHeader + std::string(launcherlist::MaxFileBytes, '\n'));
    EXPECT_EQ(launcherlist::read(QStringLiteral("C:\\tavo.prg")).outcome, Outcome::Broken);
}

TEST(LauncherList, AFileThatIsThereButCannotBeReadIsBrokenNotMissing)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.write(QStringLiteral("C:\\tavo.prg"), DefaultHeader);
    // The distinction matters to the launcher window: a missing file opens an empty launcher that
    // is saved on closing, while a broken one is moved aside first. Taking an unreadable file for
    // a missing one would get it overwritten.
    core::faults().failOn(core::FsOp::OpenRead, QStringLiteral("C:\\tavo.prg"), core::FsError::Io);
    EXPECT_EQ(launcherlist::read(QStringLiteral("C:\\tavo.prg")).outcome, Outcome::Broken);
    core::faults().clear();
    // The same bytes read well once the fault is gone, so the outcome above came from the failed
    // open and not from the content.
    EXPECT_EQ(launcherlist::read(QStringLiteral("C:\\tavo.prg")).outcome, Outcome::Read);
}

TEST(LauncherList, AFailedWriteKeepsTheOldFile)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.write(QStringLiteral("C:\\tavo.prg"), "old");
    core::faults().failOn(core::FsOp::OpenWrite, QStringLiteral("C:\\tavo.prg"), core::FsError::AccessDenied);
    EXPECT_EQ(launcherlist::write(QStringLiteral("C:\\tavo.prg"), 0, 0, {}, {}), launcherlist::SaveResult::CannotWrite);
    core::faults().clear();
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo.prg")), "old");
    // A title with a double quote would read back as a stray quote and break the list, so write
    // refuses the value and leaves the file as it was.
    EXPECT_EQ(launcherlist::write(QStringLiteral("C:\\tavo.prg"), 0, 0, {},
                                  {LauncherEntry{QStringLiteral("say \"hi\""), {}, {}, {}, {}}}),
              launcherlist::SaveResult::ValueRefused);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo.prg")), "old");
    // The last write has neither fault nor bad value, which shows that the two refusals above did
    // not come from the path or the drive.
    EXPECT_EQ(launcherlist::write(QStringLiteral("C:\\tavo.prg"), 1200, 2400, {}, {}), launcherlist::SaveResult::Saved);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo.prg")), DefaultHeader);
}

}  // namespace
