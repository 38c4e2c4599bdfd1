/*
 * Exercises a text format of one quoted value per line, written by DataFileWriter and read back by
 * DataFileReader, and the moving aside of files that turn out broken. The writer collects records
 * in order and save() puts them on the drive; the reader takes a whole file through load() or
 * bytes through parse(), and the typed reads then consume the records one after another. A failure
 * shows in status() and, counted from 1, in failedRecord(). Files live on the drive letters of a
 * DriveFixture, and failing drive operations are set up through faults() before the call they
 * should hit.
 */
#include "platform/core/DataFileReader.h"
#include "platform/core/DataFileReader.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PrintableText.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace core;

namespace {

TEST(DataFile, RoundTripThroughTheFile)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    DataFileWriter w;
    EXPECT_TRUE(w.addText(QStringLiteral("*.*")));
    w.addInteger(39);
    w.addInteger(-5);
    w.addNumber(1234.5);
    w.addBool(false);
    w.addBool(true);
    EXPECT_TRUE(w.addText(QStringLiteral("  C:\\日本語 パス")));
    EXPECT_TRUE(w.addText(QString()));
    ASSERT_EQ(w.save(QStringLiteral("C:\\tavo.ini")), DataFileStatus::Ok);
    // The exact bytes are pinned: a number that is not negative has a blank where the minus would
    // stand, both booleans have a leading blank, and an empty text is still a record of its own,
    // written as two quotes.
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo.ini")),
              "\"*.*\"\r\n\" 39\"\r\n\"-5\"\r\n\" 1234.5\"\r\n\" False\"\r\n\" True\"\r\n"
              "\"  C:\\日本語 パス\"\r\n\"\"\r\n");

    DataFileReader r;
    ASSERT_EQ(r.load(QStringLiteral("C:\\tavo.ini")), DataFileStatus::Ok);
    QString text;
    int64_t n;
    double d;
    bool b;
    EXPECT_TRUE(r.readText(text));
    EXPECT_EQ(text, QStringLiteral("*.*"));
    EXPECT_TRUE(r.readInteger(n));
    EXPECT_EQ(n, 39);
    EXPECT_TRUE(r.readInteger(n));
    EXPECT_EQ(n, -5);
    EXPECT_TRUE(r.readNumber(d));
    EXPECT_EQ(d, 1234.5);
    EXPECT_TRUE(r.readBool(b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(r.readBool(b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(r.readText(text));
    EXPECT_EQ(text, QStringLiteral("  C:\\日本語 パス"));  // leading blanks kept
    EXPECT_TRUE(r.readText(text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(r.atEnd());
    // Eight records were written, so the ninth read is the one that fails. It is reported as
    // TooFewRecords at record 9, the place where a value was expected, not at the last record
    // present.
    EXPECT_FALSE(r.readText(text));
    EXPECT_EQ(r.status(), DataFileStatus::TooFewRecords);
    EXPECT_EQ(r.failedRecord(), 9);
}

TEST(DataFile, NumberTextTable)
{
    // The first character is the sign's place, a minus or a blank. Negative zero counts as zero
    // and gets the blank, and whole numbers as large as 16777215 are written out in full, without
    // an exponent.
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, " 0"},
                 {5, " 5"},
                 {-5, "-5"},
                 {1.5, " 1.5"},
                 {-0.25, "-0.25"},
                 {16777215, " 16777215"},
                 {-2147483648.0, "-2147483648"},
                 {-0.0, " 0"}};
    for (const auto& c : cases)
        EXPECT_EQ(DataFileWriter::numberText(c.value), QString::fromUtf8(c.text)) << c.value;
}

// The comparison is exact in case and blanks: "False" without its blank, " false" and " False "
// all read as true, and so do an empty value and " 0". No text makes the read itself fail here.
TEST(DataFile, BooleanReadsFalseOnlyForExactlyBlankFalse)
{
    const struct {
        const char* line;
        bool value;
    } cases[] = {{"\" False\"", false}, {"\"False\"", true}, {"\" false\"", true}, {"\" False \"", true},
                 {"\" True\"", true},   {"\"\"", true},      {"\" 0\"", true}};
    for (const auto& c : cases) {
        DataFileReader r;
        ASSERT_EQ(r.parse(c.line), DataFileStatus::Ok) << c.line;
        // Starting from the opposite of the expected value catches a readBool() that returns true
        // without storing anything.
        bool b = !c.value;
        EXPECT_TRUE(r.readBool(b));
        EXPECT_EQ(b, c.value) << c.line;
    }
}

TEST(DataFile, NumbersRoundToTheNearest)
{
    // Halves go to the even neighbour, not away from zero: 2.5 and -2.5 give 2 and -2, 3.5 gives 4
    // and .5 gives 0. Blanks around the number, a leading plus, an exponent and a bare point at
    // either end are accepted.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {{" 7", 7},    {"-7", -7},     {" 2.4", 2},    {" 2.6", 3}, {" 2.5", 2}, {" 3.5", 4},
                 {"-2.5", -2}, {"  12  ", 12}, {" 1E3", 1000}, {"+4", 4},   {" .5", 0},  {" 1.", 1}};
    for (const auto& c : cases) {
        DataFileReader r;
        ASSERT_EQ(r.parse(std::string("\"") + c.text + "\""), DataFileStatus::Ok);
        // No row expects -999, so a read that leaves n alone is noticed.
        int64_t n = -999;
        EXPECT_TRUE(r.readInteger(n)) << c.text;
        EXPECT_EQ(n, c.value) << c.text;
    }
}

// One malformed input with the reads to try on it and the failure they must end in. Quote errors
// are about the form of a line, while a wrong number or a missing record depends on what the
// caller asks for, so the rows also say which reads to make.
struct BrokenCase {
    const char* name;
    const char* bytes;
    int numbersToRead;  // read this many records as numbers, then 0 texts
    int textsToRead;
    DataFileStatus status;
    int failedRecord;
};

// Goes through printable() because the inputs hold quotes and line ends that would garble the test
// output.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << testkit::printable(c.bytes); }

// In "TextForANumber" the first record reads as 1 and the second, abc, fails, so the record named
// is 2. In "TooFewRecords" two texts are there and the third read fails, giving 3. A lone quote
// cannot serve as opening and closing quote at once, so it is BadQuotes and not an empty value.
const BrokenCase brokenCases[] = {
    {"UnquotedLine", "\"a\"\r\nb\r\n", 0, 2, DataFileStatus::BadQuotes, 2},
    {"OpeningQuoteOnly", "\"a\r\n", 0, 1, DataFileStatus::BadQuotes, 1},
    {"ClosingQuoteOnly", "a\"\n", 0, 1, DataFileStatus::BadQuotes, 1},
    {"QuoteInside", "\"a\"b\"\n", 0, 1, DataFileStatus::BadQuotes, 1},
    {"TextAfterTheValue", "\"a\" \n", 0, 1, DataFileStatus::BadQuotes, 1},
    {"LoneQuote", "\"\n", 0, 1, DataFileStatus::BadQuotes, 1},
    {"TooFewRecords", "\"1\"\r\n\"2\"\r\n", 0, 3, DataFileStatus::TooFewRecords, 3},
    {"EmptyFile", "", 0, 1, DataFileStatus::TooFewRecords, 1},
    {"TextForANumber", "\" 1\"\n\"abc\"\n", 2, 0, DataFileStatus::NotANumber, 2},
    {"EmptyNumber", "\"\"\n", 1, 0, DataFileStatus::NotANumber, 1},
    {"TwoNumbersInOne", "\" 1 2\"\n", 1, 0, DataFileStatus::NotANumber, 1},
    {"Infinity", "\"inf\"\n", 1, 0, DataFileStatus::NotANumber, 1},
    {"HexadecimalNumber", "\"0x10\"\n", 1, 0, DataFileStatus::NotANumber, 1},
    {"NumberOutOfRange", "\" 1e999\"\n", 1, 0, DataFileStatus::NotANumber, 1},
    {"MinusAlone", "\"-\"\n", 1, 0, DataFileStatus::NotANumber, 1},
};

class DataFileBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(DataFileBroken, SaysWhatAndWhere)
{
    const BrokenCase& c = GetParam();
    DataFileReader r;
    r.parse(c.bytes);
    // A parse that already failed skips both loops, and the first failing read ends them, so the
    // status and record checked below belong to the first failure.
    bool ok = r.status() == DataFileStatus::Ok;
    for (int i = 0; ok && i < c.numbersToRead; ++i) {
        double d;
        ok = r.readNumber(d);
    }
    for (int i = 0; ok && i < c.textsToRead; ++i) {
        QString t;
        ok = r.readText(t);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(r.status(), c.status);
    EXPECT_EQ(r.failedRecord(), c.failedRecord);
}
INSTANTIATE_TEST_SUITE_P(Table, DataFileBroken, ::testing::ValuesIn(brokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataFile, LineEndsOfEitherKindAndAMissingLastOne)
{
    DataFileReader r;
    // One input mixes a bare line feed, a carriage return with line feed, and a last line with no
    // end at all; all three give a plain record. The second parse() on the same reader replaces
    // these records instead of adding to them.
    ASSERT_EQ(r.parse("\"a\"\n\"b\"\r\n\"c\""), DataFileStatus::Ok);
    EXPECT_EQ(r.records(), (QStringList{"a", "b", "c"}));
    ASSERT_EQ(r.parse("\"a\"\r\n\r\n\"c\"\r\n"), DataFileStatus::Ok);  // a bare line end is an empty value
    EXPECT_EQ(r.records(), (QStringList{"a", "", "c"}));
}

TEST(DataFile, ValuesTheFormatCannotHoldAreRefused)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\tavo.ini=\"old\"\r\n"});
    // A quote inside a value would read back as BadQuotes, and a line break would split the record
    // in two. The word "nul" only marks its row: a C string ends at a zero byte, so the real value
    // is put in below.
    for (const char* bad : {"say \"hi\"", "two\nlines", "cr\r", "nul"}) {
        QString value = QString::fromUtf8(bad);
        if (value == u"nul")
            value = QString(QChar(0));
        EXPECT_FALSE(DataFileWriter::canHold(value)) << bad;
        DataFileWriter w;
        w.addText(QStringLiteral("fine"));
        EXPECT_FALSE(w.addText(value));
        w.addText(QStringLiteral("after"));
        // The refused value was the second one added. The good value added after it neither clears
        // the refusal nor moves the number, so a caller may add everything first and look at the
        // outcome once, at save().
        EXPECT_EQ(w.refusedRecord(), 2);
        Error err;
        EXPECT_EQ(w.save(QStringLiteral("C:\\tavo.ini"), &err), DataFileStatus::ValueRefused);
        EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo.ini")), "\"old\"\r\n");  // untouched
    }
}

TEST(DataFile, AFailedSaveKeepsTheOldFileAndMissingIsNotBroken)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\tavo.ini=\"old\"\r\n"});
    DataFileWriter w;
    w.addText(QStringLiteral("new"));
    faults().failOn(FsOp::Write, QStringLiteral("C:\\tavo.ini"), FsError::NoSpace, 1);
    Error err;
    EXPECT_EQ(w.save(QStringLiteral("C:\\tavo.ini"), &err), DataFileStatus::WriteFailed);
    EXPECT_EQ(err.code, FsError::NoSpace);
    // A write that runs out of space must not cost the user the previous contents.
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo.ini")), "\"old\"\r\n");

    DataFileReader r;
    // Missing and Unreadable are separate results, so a file that is merely in use is not taken
    // for one that does not exist; for the former, err carries the cause.
    EXPECT_EQ(r.load(QStringLiteral("C:\\missing.ini")), DataFileStatus::Missing);
    faults().failOn(FsOp::OpenRead, QStringLiteral("C:\\tavo.ini"), FsError::InUse, 1);
    EXPECT_EQ(r.load(QStringLiteral("C:\\tavo.ini"), &err), DataFileStatus::Unreadable);
    EXPECT_EQ(err.code, FsError::InUse);
}

TEST(DataFile, AnEditorsByteOrderMarkAtTheStartIsPassedOver)
{
    DataFileReader r;
    ASSERT_EQ(r.parse("\xEF\xBB\xBF\"a\"\r\n\"b\"\r\n"), DataFileStatus::Ok);
    EXPECT_EQ(r.records(), (QStringList{"a", "b"}));
    // Only before the first quote.
    EXPECT_EQ(r.parse("\xEF\xBB\xBF"
                      "a\r\n"),
              DataFileStatus::BadQuotes);
}

TEST(DataFile, EveryFormOfUtf8IsRead)
{
    DataFileReader r;
    // One- to four-byte sequences at the edges of their ranges, then Japanese.
    ASSERT_EQ(r.parse("\"\x7F\xC2\x80\xDF\xBF\"\r\n"
                      "\"\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\"\r\n"
                      "\"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"\r\n"
                      "\"C:\\日本語\\ﾌｫﾙﾀﾞｰ\\𠮷野家.txt\"\r\n"),
              DataFileStatus::Ok);
    // The second record has D7FF and E000, the neighbours on either side of the surrogate range,
    // which the reader must accept while refusing the range itself. Code points from 10000 up take
    // two QChars each in a QString, so the comparison also covers that conversion.
    EXPECT_EQ(r.records(),
              (QStringList{QString::fromUcs4(U"\x7F\x80\x7FF"), QString::fromUcs4(U"\x800\xD7FF\xE000\xFFFF"),
                           QString::fromUcs4(U"\x10000\x10FFFF"), QStringLiteral("C:\\日本語\\ﾌｫﾙﾀﾞｰ\\𠮷野家.txt")}));
}

struct NotUtf8Case {
    const char* what;
    const char* bytes;
    int line;  // the line holding the first bad byte
};

void PrintTo(const NotUtf8Case& c, std::ostream* os) { *os << c.what; }

// The encoding check comes before the quote check: "TruncatedAtTheEnd" also lacks its closing
// quote and "OutsideTheQuotes" has a stray byte after the value, yet both must be NotUtf8. Lines
// are counted from 1, so in "LoneContinuationByte" two good lines precede the bad one and the
// answer is 3. "BeyondTheLastCodePoint" has 90 as its second byte, one above the 8F that the
// highest accepted sequence has there.
const NotUtf8Case notUtf8Cases[] = {
    {"ShiftJisPattern", "\" True\"\r\n\"z:\\\x83\x65\x83\x58\x83\x67*.*\"\r\n\" 7\"\r\n", 2},
    {"Latin1Letter", "\"caf\xE9\"\r\n", 1},
    {"LoneContinuationByte", "\"a\"\r\n\"b\"\r\n\"\x80\"\r\n", 3},
    {"LastContinuationByte", "\"\xBF\"\r\n", 1},
    {"OverlongSlashInTwoBytes", "\"\xC0\xAF\"\r\n", 1},
    {"OverlongTwoByteLimit", "\"\xC1\xBF\"\r\n", 1},
    {"OverlongInThreeBytes", "\"\xE0\x80\xAF\"\r\n", 1},
    {"OverlongInFourBytes", "\"\xF0\x80\x80\xAF\"\r\n", 1},
    {"HighSurrogate", "\"a\"\n\"\xED\xA0\x80\"\n", 2},
    {"LowSurrogate", "\"\xED\xBF\xBF\"\r\n", 1},
    {"SurrogatePair", "\"\xED\xA0\xBD\xED\xB8\x80\"\r\n", 1},
    {"BeyondTheLastCodePoint", "\"\xF4\x90\x80\x80\"\r\n", 1},
    {"LeadByteThatNeverStarts", "\"\xF8\x88\x80\x80\x80\"\r\n", 1},
    {"ByteFF", "\"\xFF\"\r\n", 1},
    {"ShortSequenceBeforeTheQuote", "\"\xE3\x81\"\r\n", 1},
    {"TruncatedAtTheEnd", "\"a\"\r\n\"\xE3\x81", 2},
    {"TruncatedFourByteAtTheEnd", "\"\xF0\x9F\x98", 1},
    {"OutsideTheQuotes", "\"a\"\x83\r\n", 1},
    {"AfterAByteOrderMark", "\xEF\xBB\xBF\"\x82\xA0\"\r\n", 1},
};

class DataFileNotUtf8 : public ::testing::TestWithParam<NotUtf8Case> {};

TEST_P(DataFileNotUtf8, IsRefusedWholeNamingTheLine)
{
    const NotUtf8Case& c = GetParam();
    DataFileReader r;
    EXPECT_EQ(r.parse(c.bytes), DataFileStatus::NotUtf8);
    EXPECT_EQ(r.failedRecord(), c.line);
    // Nothing of it can be read, not even the lines before the fault.
    EXPECT_EQ(r.recordCount(), 0);
    QString text;
    // A read after the refusal fails without replacing the reason: the status stays NotUtf8 and
    // does not turn into TooFewRecords, although there are no records.
    EXPECT_FALSE(r.readText(text));
    EXPECT_EQ(r.status(), DataFileStatus::NotUtf8);
}
INSTANTIATE_TEST_SUITE_P(Table, DataFileNotUtf8, ::testing::ValuesIn(notUtf8Cases),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(DataFile, AFileThatIsNotUtf8IsRefusedByTheLoadToo)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    // The first line is good and the second is not, so load() must pass on both the status and the
    // line number that parsing finds.
    drives.write(QStringLiteral("C:\\tavo.ini"), "\" True\"\r\n\"\x83\x65\x83\x58\x83\x67\"\r\n");
    DataFileReader r;
    EXPECT_EQ(r.load(QStringLiteral("C:\\tavo.ini")), DataFileStatus::NotUtf8);
    EXPECT_EQ(r.failedRecord(), 2);
}

TEST(DataFile, AFileBeyondTheLimitIsRefusedUnread)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    std::string line = "\"" + std::string(98, 'x') + "\"\n";  // 101 bytes
    std::string bytes;
    for (int i = 0; i < 10; ++i)
        bytes += line;
    drives.write(QStringLiteral("C:\\list.dat"), bytes);

    DataFileReader r;
    // Ten lines of 101 bytes make 1010, and the limit is inclusive: 1010 is accepted and 1009
    // refused.
    EXPECT_EQ(r.load(QStringLiteral("C:\\list.dat"), nullptr, 1010), DataFileStatus::Ok);
    EXPECT_EQ(r.recordCount(), 10);
    EXPECT_EQ(r.load(QStringLiteral("C:\\list.dat"), nullptr, 1009), DataFileStatus::TooLarge);
    // The same reader held ten records from the load before; a refused load leaves none of them
    // behind.
    EXPECT_EQ(r.recordCount(), 0);

    // The shared limit: a megabyte.
    drives.write(QStringLiteral("C:\\big.dat"), std::string(DataFileReader::DefaultLimit + 1, '\n'));
    EXPECT_EQ(r.load(QStringLiteral("C:\\big.dat")), DataFileStatus::TooLarge);
    // Exactly the limit is still accepted. The content is well formed as well, since a bare line
    // end is an empty value, so only the size decides between the two loads.
    drives.write(QStringLiteral("C:\\big.dat"), std::string(DataFileReader::DefaultLimit, '\n'));
    EXPECT_EQ(r.load(QStringLiteral("C:\\big.dat")), DataFileStatus::Ok);
}

// Older broken files are kept: the next free name is taken, whatever stands
// under the names before it (a file, a folder, a link to nowhere).
TEST(DataFile, ABrokenFileIsMovedAsideWhateverItsModeKeepingOlderOnes)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build(
        {"C:\\prog\\tavo.ini=broken now", "C:\\prog\\tavo.ini.broken=broken before", "C:\\prog\\tavo.ini.broken.2\\"});
    // The link points at nothing, so a test that follows links would call this name free. It has
    // to count as taken, or the move would replace the link.
    ASSERT_EQ(::symlink("/nowhere", drives.native("C:\\prog\\tavo.ini.broken.3").c_str()), 0);
    // With no permission bits the contents cannot be opened by an ordinary user, so moving the
    // file aside must not depend on reading it.
    ASSERT_EQ(::chmod(drives.native("C:\\prog\\tavo.ini").c_str(), 0), 0);
    ASSERT_TRUE(setAttributes(QStringLiteral("C:\\prog\\tavo.ini"), AttrReadOnly | AttrHidden));

    Error err;
    const auto aside = moveAsideBroken(QStringLiteral("C:\\prog\\tavo.ini"), &err);
    ASSERT_TRUE(aside) << int(err.code);
    // The plain ".broken" comes first and numbering starts at 2; the file, the folder and the link
    // hold the first three names, which leaves 4.
    EXPECT_EQ(*aside, QStringLiteral("C:\\prog\\tavo.ini.broken.4"));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\prog\\tavo.ini")));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\prog\\tavo.ini.broken.4")), "broken now");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\prog\\tavo.ini.broken")), "broken before");
    EXPECT_EQ(
        drives.names(QStringLiteral("C:\\prog")),
        (std::vector<std::string>{"tavo.ini.broken", "tavo.ini.broken.2", "tavo.ini.broken.3", "tavo.ini.broken.4"}));
}

TEST(DataFile, AMoveAsideThatFailsSaysWhyAndLeavesTheFile)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\prog\\tavo.ini=broken"});
    // The fault is tied to the name moved to. The refusal ends the attempt: the mover does not go
    // on to ".broken.2", which would have worked.
    faults().failOn(FsOp::Move, QStringLiteral("C:\\prog\\tavo.ini.broken"), FsError::AccessDenied, 1);
    Error err;
    EXPECT_FALSE(moveAsideBroken(QStringLiteral("C:\\prog\\tavo.ini"), &err));
    EXPECT_NE(err.code, FsError::None);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\prog\\tavo.ini")), "broken");

    // This time the fault is tied to the name moved from, and its code must reach the caller
    // unchanged.
    faults().failOn(FsOp::Move, QStringLiteral("C:\\prog\\list.dat"), FsError::AccessDenied, 1);
    drives.build({"C:\\prog\\list.dat=x"});
    EXPECT_FALSE(moveAsideBroken(QStringLiteral("C:\\prog\\list.dat"), &err));
    EXPECT_EQ(err.code, FsError::AccessDenied);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\prog\\list.dat")));
    EXPECT_FALSE(moveAsideBroken(QStringLiteral("C:\\prog\\missing.dat"), &err));
}

}  // namespace

namespace {

TEST(DataFile, TrueWithoutItsBlankWhenAsked)
{
    DataFileWriter w;
    // The second argument drops the blank of True but not that of False. It could not do so for
    // False: the reader takes only " False" with its blank as false, so a bare "False" would come
    // back as true.
    w.addBool(true, false);
    w.addBool(false, false);
    w.addBool(true);
    EXPECT_EQ(w.bytes(), "\"True\"\r\n\" False\"\r\n\" True\"\r\n");
}

TEST(DataFile, ABrokenFileIsMovedAsideBesideAnOlderOne)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({QStringLiteral("C:\\tavo\\list.prg=new"), QStringLiteral("C:\\tavo\\list.prg.broken=old")});
    // The result is an optional, and an empty one never equals a name, so this line also fails if
    // the move did.
    EXPECT_EQ(moveAsideBroken(QStringLiteral("C:\\tavo\\list.prg")), QStringLiteral("C:\\tavo\\list.prg.broken.2"));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\tavo\\list.prg")));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo\\list.prg.broken")), "old");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo\\list.prg.broken.2")), "new");
}

TEST(DataFile, AFileThatCannotBeMovedAsideStaysWhereItWas)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({QStringLiteral("C:\\tavo\\list.prg=kept")});
    faults().failOn(FsOp::Move, QStringLiteral("C:\\tavo\\list.prg"), FsError::AccessDenied);
    EXPECT_FALSE(moveAsideBroken(QStringLiteral("C:\\tavo\\list.prg")));
    // Faults are shared state outside the fixture, so this one is removed before the file is read
    // back.
    faults().clear();
    EXPECT_EQ(drives.read(QStringLiteral("C:\\tavo\\list.prg")), "kept");
}

}  // namespace
