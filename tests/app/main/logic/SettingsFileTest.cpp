/*
 * Checks how the settings file is read and written, on the drives of a test fixture. A file is 39
 * quoted records, one per line, then one warp path per line; startRecords() gives the 39 as text
 * and fileOf() turns text into bytes. Tests either write such bytes and load them into the shared
 * member loaded, or save a Settings and look at what reached the drive. Where a load is expected
 * to fail, loaded first gets unusualSettings(), so a value applied before the failure would show.
 */
#include "app/main/logic/SettingsFile.h"
#include "app/state/AppState.h"

#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace {

const QString Path = QStringLiteral("C:\\prog\\tavo.ini");

// The 39 records of a file with every value at its start value.
QStringList startRecords()
{
    // Record n stands at index n - 1, and the tests count on that shift: records[28] is record 29,
    // the scroll speed.
    QStringList lines{QStringLiteral(" True"), QStringLiteral("*.*"), QStringLiteral(" 39")};
    // Each value tells its own record number, 400 for record 4 up to 2500 for record 25, so a
    // value in the wrong field shows where it came from.
    for (int i = 4; i <= 25; ++i)
        lines.append(QStringLiteral(" %1").arg(i * 100));
    // Records 26 to 30 are the start values of Settings itself: WrittenInTheRecordOrder sets none
    // of them and still expects this text.
    lines << QStringLiteral(" 0") << QStringLiteral(" 1") << QStringLiteral(" 0") << QStringLiteral(" 4")
          << QStringLiteral(" True");
    for (int i = 31; i <= 36; ++i)
        lines.append(QStringLiteral(" %1").arg(i * 1000));
    lines << QStringLiteral(" True") << QStringLiteral(" False") << QStringLiteral(" False");
    return lines;
}

// Puts each record in quotes with CR LF after it, as UTF-8, and escapes nothing. The tail is added
// raw, so a test can append malformed lines or bytes that are not UTF-8; as a C string it ends at
// its first zero byte.
std::string fileOf(const QStringList& records, const char* tail = "")
{
    std::string bytes;
    for (const QString& r : records)
        bytes += "\"" + r.toStdString() + "\"\r\n";
    return bytes + tail;
}

// The window geometry records (4 to 25), in the order the file holds them.
std::vector<int*> geometryRecords(Settings& s)
{
    MainWindowLayout& l = s.Layout;
    // An index in this list is the record number less 4: FormWidth at index 2 is record 6,
    // ListView1Height at index 19 is record 23. The pointers lead into s, so s must outlive them.
    return {&s.Form1Top, &s.Form1Left, &l.FormWidth, &l.FormHeight,
            &l.TreeViewSeparatorLineTop, &l.TreeViewSeparatorLineWidth,
            &l.TreeViewListViewSeparatorLineLeft, &l.TreeViewListViewSeparatorLineHeight,
            &l.TreeViewListViewSeparatorLine2Top, &l.TreeViewListViewSeparatorLine2Left,
            &l.TreeView1Top, &l.TreeView1Width, &l.TreeView1Height,
            &l.TreeView2Top, &l.TreeView2Width, &l.TreeView2Height,
            &l.ListView1Top, &l.ListView1Left, &l.ListView1Width, &l.ListView1Height,
            &l.Frame1Top, &l.Frame1Left};
}

class SettingsFileTest : public ::testing::Test {
protected:
    SettingsFileTest() : drives(QStringLiteral("C")) { drives.build({QStringLiteral("C:\\prog\\")}); }

    // Loads into the shared member without resetting it, so what an earlier load left there is
    // still present when a test loads twice.
    SettingsLoadResult loadRecords(const QStringList& records, const char* tail = "")
    {
        drives.write(Path, fileOf(records, tail));
        return SettingsFile::load(Path, loaded);
    }

    testkit::DriveFixture drives;
    Settings loaded;
};

Settings unusualSettings()
{
    Settings s;
    s.ConfirmOverwrite = false;
    // The blanks at both ends must come back from the file, as must the leading blank of the last
    // warp path: text records are not trimmed.
    s.ListPattern = QStringLiteral(" *.txt ");
    s.ListAttrMask = 3;
    // 517 is added before each store, so the first field gets -483, the second 34 and the last
    // 10374. No two are equal and one is negative, so swapped fields or a lost sign break the
    // comparison.
    int n = -1000;
    for (int* record : geometryRecords(s))
        *record = (n += 517);
    s.LauncherAtStart = 1;
    s.ShowLogo = 0;
    s.LauncherFirst = 1;
    s.ScrollSpeed = 9;
    s.ReservedSetting = false;
    s.Form1BackColor = 0x00FFFFFF;
    s.ListView1BackColor = -2147483633;   // a system colour
    s.TreeViewSeparatorLineBackColor = 0;
    s.TreeViewListViewSeparatorLineBackColor = 255;
    s.MytxtToolTipBackColor = 0x00C0FFFF;
    s.Combo1BackColor = 0x00800000;
    s.TrashEnabled = false;
    s.SoundOn = true;
    s.FloppyFastDrag = true;
    s.WarpPaths = {QStringLiteral("C:\\a b\\"), QStringLiteral("D:\\日本語\\"), QStringLiteral(" E:\\x\\")};
    return s;
}

TEST_F(SettingsFileTest, RoundTripKeepsEveryRecordAndWarpPath)
{
    const Settings saved = unusualSettings();
    ASSERT_EQ(SettingsFile::save(Path, saved), core::DataFileStatus::Ok);
    const SettingsLoadResult r = SettingsFile::load(Path, loaded);
    EXPECT_EQ(r.status, SettingsLoadStatus::Loaded);
    EXPECT_EQ(r.fault, SettingsFault::None);
    EXPECT_TRUE(loaded == saved);
    EXPECT_EQ(loaded.WarpPaths, saved.WarpPaths);
    // As 32 bits this is 0x8000000F, with the top bit set; it has to stay negative on its way
    // through the text.
    EXPECT_EQ(loaded.ListView1BackColor, -2147483633);
}

TEST_F(SettingsFileTest, WrittenInTheRecordOrder)
{
    Settings s;
    int n = 4;
    for (int* record : geometryRecords(s))
        *record = 100 * n++;
    n = 31;
    // The member pointers stand in file order, so Form1BackColor gets 31000 as record 31 and
    // Combo1BackColor 36000 as record 36.
    for (int32_t Settings::*m : {&Settings::Form1BackColor, &Settings::ListView1BackColor,
                                 &Settings::TreeViewSeparatorLineBackColor,
                                 &Settings::TreeViewListViewSeparatorLineBackColor, &Settings::MytxtToolTipBackColor,
                                 &Settings::Combo1BackColor})
        s.*m = 1000 * n++;
    s.WarpPaths = {QStringLiteral("C:\\w\\"), QString(), QStringLiteral("D:\\v\\")};
    ASSERT_EQ(SettingsFile::save(Path, s), core::DataFileStatus::Ok);
    // Empty warp paths are not written.
    EXPECT_EQ(drives.read(Path), fileOf(startRecords(), "\"C:\\w\\\"\r\n\"D:\\v\\\"\r\n"));
}

TEST_F(SettingsFileTest, ExactlyThirtyNineRecordsHaveNoWarpPath)
{
    // An old path is put in first: loading has to replace the list, even when the file brings no
    // path.
    loaded.WarpPaths = {QStringLiteral("C:\\old\\")};
    EXPECT_EQ(loadRecords(startRecords()).status, SettingsLoadStatus::Loaded);
    EXPECT_TRUE(loaded.WarpPaths.isEmpty());
    EXPECT_EQ(loaded.Layout.ListView1Height, 2300);
    EXPECT_EQ(loaded.Combo1BackColor, 36000);
    EXPECT_EQ(loaded.ScrollSpeed, 4);
}

TEST_F(SettingsFileTest, OnlyTheExactTextBlankFalseIsFalse)
{
    // One blank and this exact spelling give false. No blank, two blanks, a small f or an empty
    // text read as true, and none of them makes the file broken.
    const struct {
        const char* text;
        bool value;
    } cases[] = {{" False", false}, {"False", true}, {" false", true}, {"  False", true}, {" True", true},
                 {"", true},        {"0", true}};
    for (const auto& c : cases) {
        QStringList records = startRecords();
        records[0] = QString::fromLatin1(c.text);   // ConfirmOverwrite
        records[38] = QString::fromLatin1(c.text);  // FloppyFastDrag
        ASSERT_EQ(loadRecords(records).status, SettingsLoadStatus::Loaded) << c.text;
        EXPECT_EQ(loaded.ConfirmOverwrite, c.value) << c.text;
        EXPECT_EQ(loaded.FloppyFastDrag, c.value) << c.text;
    }
}

TEST_F(SettingsFileTest, NumbersAreRoundedToTheNearest)
{
    // Halves go to the even neighbour: 2.5 gives 2, but 3.5 gives 4. The leading blank is optional
    // and an exponent is taken, so 1e1 reads as 10.
    const struct {
        const char* text;
        int value;
    } cases[] = {{" 4.6", 5}, {" 4.4", 4}, {" 2.5", 2}, {" 3.5", 4}, {"-0.4", 0}, {"7", 7}, {" 1e1", 10}};
    for (const auto& c : cases) {
        QStringList records = startRecords();
        records[28] = QString::fromLatin1(c.text);   // ScrollSpeed
        ASSERT_EQ(loadRecords(records).status, SettingsLoadStatus::Loaded) << c.text;
        EXPECT_EQ(loaded.ScrollSpeed, c.value) << c.text;
    }
}

TEST_F(SettingsFileTest, EmptyWarpLinesAreSkipped)
{
    // The tail has both kinds of empty line, two quotes with nothing between them and a line with
    // no characters. Neither ends the list, so the path after them is still read.
    ASSERT_EQ(loadRecords(startRecords(), "\"C:\\a\\\"\r\n\"\"\r\n\r\n\"D:\\b\\\"\r\n\"\"\r\n").status,
              SettingsLoadStatus::Loaded);
    EXPECT_EQ(loaded.WarpPaths, (QStringList{QStringLiteral("C:\\a\\"), QStringLiteral("D:\\b\\")}));
}

TEST_F(SettingsFileTest, BrokenFilesAreReportedAndNothingIsApplied)
{
    // Index -1 drops the last record, a null text takes the quotes off the pattern, and otherwise
    // text replaces the record at index. Rows that put True at index 0 change nothing there: their
    // fault lies in the tail, whose first line counts as record 40.
    const struct {
        const char* what;
        int index;            // record to change (0-based), -1 to drop the last
        const char* text;
        const char* tail;
        SettingsFault fault;
        int record;
    } cases[] = {
        {"38 records", -1, nullptr, "", SettingsFault::TooFewRecords, 39},
        {"mask not a number", 2, "abc", "", SettingsFault::NotANumber, 3},
        {"empty number", 28, "", "", SettingsFault::NotANumber, 29},
        {"colour not a number", 30, " 12x", "", SettingsFault::NotANumber, 31},
        {"mask beyond 16 bits", 2, " 70000", "", SettingsFault::OutOfRange, 3},
        {"width beyond 32 bits", 5, " 3000000000", "", SettingsFault::OutOfRange, 6},
        {"bad quotes in a warp line", 0, " True", "\"C:\\a\"b\\\"\r\n", SettingsFault::BadLine, 40},
        {"unquoted record", 1, nullptr, "", SettingsFault::BadLine, 2},
        {"Shift-JIS warp path", 0, " True", "\"C:\\\x83\x65\x83\x58\x83\x67\\\"\r\n", SettingsFault::NotUtf8, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList records = startRecords();
        std::string bytes;
        if (c.index < 0) {
            records.removeLast();
            bytes = fileOf(records);
        } else if (!c.text) {
            bytes = fileOf(records);
            bytes.replace(bytes.find("\"*.*\""), 5, "*.*");
        } else {
            records[c.index] = QString::fromLatin1(c.text);
            bytes = fileOf(records, c.tail);
        }
        drives.write(Path, bytes);
        loaded = unusualSettings();
        const SettingsLoadResult r = SettingsFile::load(Path, loaded);
        EXPECT_EQ(r.status, SettingsLoadStatus::Broken);
        EXPECT_EQ(r.fault, c.fault);
        // A short file is reported by the first record it lacks: 39 when it holds 38.
        EXPECT_EQ(r.record, c.record);
        EXPECT_TRUE(loaded == unusualSettings());
    }
}

TEST_F(SettingsFileTest, AThousandWarpPathsAreReadOneMoreIsBroken)
{
    // The longest of these lines has 13 bytes, so the file stays far below a megabyte and the
    // number of paths alone decides.
    QString tail;
    for (int i = 1; i <= SettingsFile::MaxWarpPaths; ++i)
        tail += QStringLiteral("\"C:\\w%1\\\"\r\n").arg(i);
    const std::string thousand = tail.toStdString();
    ASSERT_EQ(loadRecords(startRecords(), thousand.c_str()).status, SettingsLoadStatus::Loaded);
    EXPECT_EQ(loaded.WarpPaths.size(), SettingsFile::MaxWarpPaths);
    EXPECT_EQ(loaded.WarpPaths.last(), QStringLiteral("C:\\w1000\\"));

    // Empty lines do not count.
    const std::string withGaps = thousand + "\"\"\r\n\r\n";
    EXPECT_EQ(loadRecords(startRecords(), withGaps.c_str()).status, SettingsLoadStatus::Loaded);

    loaded = unusualSettings();
    const std::string oneMore = thousand + "\"C:\\w1001\\\"\r\n";
    const SettingsLoadResult r = loadRecords(startRecords(), oneMore.c_str());
    EXPECT_EQ(r.status, SettingsLoadStatus::Broken);
    EXPECT_EQ(r.fault, SettingsFault::TooManyWarpPaths);
    EXPECT_TRUE(loaded == unusualSettings());
}

TEST_F(SettingsFileTest, AFileOfMoreThanAMegabyteIsBrokenWithoutBeingRead)
{
    // A million warp-path lines: far past the limit.
    std::string tail;
    // A line takes at most 15 bytes, as with 999999, so this one reservation holds them all.
    tail.reserve(16 * 1000000);
    for (int i = 0; i < 1000000; ++i)
        tail += "\"C:\\w" + std::to_string(i) + "\\\"\r\n";
    loaded = unusualSettings();
    const SettingsLoadResult r = loadRecords(startRecords(), tail.c_str());
    EXPECT_EQ(r.status, SettingsLoadStatus::Broken);
    // The lines also exceed MaxWarpPaths, so this fault shows that the size is judged before paths
    // are counted.
    EXPECT_EQ(r.fault, SettingsFault::TooLarge);
    EXPECT_TRUE(loaded == unusualSettings());
}

TEST_F(SettingsFileTest, AByteOrderMarkFromAnEditorIsAccepted)
{
    // The mark stands before the first quote; unless it is skipped, record 1 does not begin with a
    // quote.
    drives.write(Path, "\xEF\xBB\xBF" + fileOf(startRecords()));
    ASSERT_EQ(SettingsFile::load(Path, loaded).status, SettingsLoadStatus::Loaded);
    EXPECT_TRUE(loaded.ConfirmOverwrite);
    EXPECT_EQ(loaded.ScrollSpeed, 4);
}

TEST_F(SettingsFileTest, NoOrdinaryFileIsMissingNotBroken)
{
    loaded = unusualSettings();
    EXPECT_EQ(SettingsFile::load(Path, loaded).status, SettingsLoadStatus::Missing);

    drives.build({QStringLiteral("C:\\prog\\tavo.ini\\")});   // a folder of that name
    EXPECT_EQ(SettingsFile::load(Path, loaded).status, SettingsLoadStatus::Missing);

    const QString hidden = QStringLiteral("C:\\h\\tavo.ini");
    drives.write(hidden, fileOf(startRecords()));
    ASSERT_TRUE(core::setAttributes(hidden, core::AttrHidden | core::AttrArchive));
    EXPECT_EQ(SettingsFile::load(hidden, loaded).status, SettingsLoadStatus::Missing);

    EXPECT_EQ(SettingsFile::load(QStringLiteral("Q:\\tavo.ini"), loaded).status, SettingsLoadStatus::Missing);
    // One comparison after the four loads is enough, since a change made by an earlier one would
    // still be there.
    EXPECT_TRUE(loaded == unusualSettings());
}

TEST_F(SettingsFileTest, AValueTheFormatCannotHoldIsRefusedAndTheOldFileStays)
{
    ASSERT_EQ(SettingsFile::save(Path, Settings{}), core::DataFileStatus::Ok);
    // Taken before the refused saves: a save that opened the file first and checked the values
    // later would leave other bytes behind.
    const auto before = drives.read(Path);

    Settings quote;
    // A quote inside a record makes its line unreadable on loading, and a line break would split
    // the record in two.
    quote.ListPattern = QStringLiteral("*.\"txt");
    EXPECT_EQ(SettingsFile::save(Path, quote), core::DataFileStatus::ValueRefused);
    Settings lineBreak;
    lineBreak.WarpPaths = {QStringLiteral("C:\\a\nb\\")};
    EXPECT_EQ(SettingsFile::save(Path, lineBreak), core::DataFileStatus::ValueRefused);
    EXPECT_EQ(drives.read(Path), before);
}

TEST(SettingsFileCanHold, TheEntryCheck)
{
    const struct {
        const char16_t* value;
        bool ok;
    } cases[] = {
        {u"C:\\ok\\", true}, {u"", true},          {u" *.* ", true},       {u"日本語\\", true},
        {u"a\"b", false},    {u"C:\\a\rb", false}, {u"C:\\a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsFile::canHold(QString::fromUtf16(c.value)), c.ok) << QString::fromUtf16(c.value).toStdString();
    EXPECT_TRUE(SettingsFile::defaultPath().endsWith(QStringLiteral("\\tavo.ini")));
}

TEST(Settings, OptionsMoveBetweenTheFileAndTheSharedState)
{
    AppState state;
    const Settings options = unusualSettings();
    options.giveOptions(state);
    EXPECT_FALSE(state.ConfirmOverwrite);
    EXPECT_EQ(state.ListPattern, QStringLiteral(" *.txt "));
    EXPECT_EQ(state.ListAttrMask, 3);
    EXPECT_EQ(state.LauncherAtStart, 1);
    EXPECT_EQ(state.ShowLogo, 0);
    EXPECT_EQ(state.LauncherFirst, 1);
    EXPECT_EQ(state.ScrollSpeed, 9);
    EXPECT_FALSE(state.ReservedSetting);
    EXPECT_FALSE(state.TrashEnabled);
    EXPECT_TRUE(state.SoundOn);
    EXPECT_TRUE(state.FloppyFastDrag);

    // Begins with start values, so options that match afterwards came through state. Form1Top is
    // -483 in options and stays 0 here.
    Settings back;
    back.takeOptions(state);
    EXPECT_EQ(back.ConfirmOverwrite, options.ConfirmOverwrite);
    EXPECT_EQ(back.ListPattern, options.ListPattern);
    EXPECT_EQ(back.ScrollSpeed, options.ScrollSpeed);
    EXPECT_EQ(back.FloppyFastDrag, options.FloppyFastDrag);
    EXPECT_EQ(back.Form1Top, 0);   // the layout is the window's, not the state's
}

}  // namespace
