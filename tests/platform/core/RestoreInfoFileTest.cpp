// The restore information file shared by the split tool and the restore program.
#include "platform/core/RestoreInfoFile.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace ri = core::restoreinfo;

namespace {

// The sample leaves the checksum unset, so write() and format() give exactly six lines for it. The
// checksum test counts on this when it takes format(bigFile()) as the start of a seven-line file.
core::RestoreInfo bigFile()
{
    core::RestoreInfo info;
    info.sourceName = QStringLiteral("大きな表.DAT");
    info.pieceCount = 4;
    info.sourceSize = 3300000;
    info.attributes = 32;
    info.dateText = QStringLiteral("2026/12/17 07:30:00");
    info.baseName = QStringLiteral("大きな表");
    return info;
}

}  // namespace

// The bytes are compared whole because the spacing is uneven: the count has a space on both sides,
// the attributes one in front, the size none. The literal also fixes the order of the lines, the
// break after the last one and the absence of a byte-order mark.
TEST(RestoreInfoFile, WritesSixCrLfLinesInUtf8)
{
    testkit::DriveFixture drives("A");
    ASSERT_TRUE(ri::write(QStringLiteral("A:\\大きな表復元.ini"), bigFile()));
    EXPECT_EQ(drives.read(QStringLiteral("A:\\大きな表復元.ini")),
              "大きな表.DAT\r\n 4 \r\n3300000\r\n 32\r\n2026/12/17 07:30:00\r\n大きな表\r\n");
    // A single name in the folder shows that a successful write leaves no temporary beside the
    // file.
    EXPECT_EQ(drives.names(QStringLiteral("A:\\")), std::vector<std::string>{"大きな表復元.ini"});
}

TEST(RestoreInfoFile, ReadsBackWhatItWroteWithSizesBeyondFourGigabytes)
{
    testkit::DriveFixture drives("A");
    core::RestoreInfo info = bigFile();
    // Above 4294967295, so a size cut to 32 bits anywhere on the way would come back as 705032704.
    info.sourceSize = 5'000'000'000LL;
    info.pieceCount = 3847;
    ASSERT_TRUE(ri::write(QStringLiteral("A:\\X復元.ini"), info));
    const auto back = ri::read(QStringLiteral("A:\\X復元.ini"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sourceName, info.sourceName);
    EXPECT_EQ(back->pieceCount, 3847);
    EXPECT_EQ(back->sourceSize, 5'000'000'000LL);
    EXPECT_EQ(back->attributes, 32);
    EXPECT_EQ(back->baseName, info.baseName);
}

TEST(RestoreInfoFile, ReplacesAnOlderFile)
{
    testkit::DriveFixture drives("A");
    drives.write(QStringLiteral("A:\\B復元.ini"), "old\r\n");
    ASSERT_TRUE(ri::write(QStringLiteral("A:\\B復元.ini"), bigFile()));
    // The old content is one line and would not parse, so a count of 4 can only come from the new
    // file.
    EXPECT_EQ(ri::read(QStringLiteral("A:\\B復元.ini"))->pieceCount, 4);
}

// Each case makes one file operation fail and names the step that write() must report for it.
// Opening belongs to Create; a failure while writing belongs to WriteAndRename.
TEST(RestoreInfoFile, SaysWhichStepOfAFailedWriteFailedAndKeepsTheOlderFile)
{
    const struct {
        core::FsOp op;
        ri::WriteStep step;
    } cases[] = {{core::FsOp::OpenWrite, ri::WriteStep::Create}, {core::FsOp::Write, ri::WriteStep::WriteAndRename}};
    for (const auto& c : cases) {
        testkit::DriveFixture drives("A");
        drives.write(QStringLiteral("A:\\B復元.ini"), "old\r\n");
        core::faults().failOn(c.op, QStringLiteral("A:\\B復元.ini"), core::FsError::Io);
        // Starts as None, so a failed write that reports no step fails the comparison below.
        ri::WriteStep failed = ri::WriteStep::None;
        EXPECT_FALSE(ri::write(QStringLiteral("A:\\B復元.ini"), bigFile(), nullptr, &failed));
        // Cleared right after the call, so that nothing armed here carries over into the next
        // case.
        core::faults().clear();
        EXPECT_EQ(failed, c.step);
        EXPECT_EQ(drives.read(QStringLiteral("A:\\B復元.ini")), "old\r\n");
        // The failed write must also take away whatever it had staged, not just leave the old
        // bytes alone.
        EXPECT_EQ(drives.names(QStringLiteral("A:\\")), std::vector<std::string>{"B復元.ini"});
    }
}

TEST(RestoreInfoFile, ParsesLooseLinesAsTheReaderAlwaysHas)
{
    // Numbers are read leniently: blanks in front are skipped and reading stops at the first other
    // character, so "\t7x" gives 7 and "12abc" gives 12. A minus sign counts, and a number too
    // large for 64 bits is held at INT64_MAX. The date line is taken as it comes, whatever its
    // text or length.
    const struct {
        const char* bytes;
        int64_t count;
        int64_t size;
        const char* name;
    } cases[] = {
        {"A.DAT\r\n 3 \r\n2500000\r\n 32\r\ndate\r\nA\r\n", 3, 2500000, "A.DAT"},
        {"A.DAT\n\t7x\n12abc\n 32\ndate\nA", 7, 12, "A.DAT"},                            // LF only, no last break
        {"\xEF\xBB\xBF" "A.DAT\r\n 2 \r\n5\r\n 32\r\ndate\r\nA\r\n", 2, 5, "A.DAT"},   // byte-order mark
        {"A.DAT\r\n\r\n\r\n\r\n\r\nA\r\n", 0, 0, "A.DAT"},                              // no digits read as 0
        {"A.DAT\r\n 2 \r\n5\r\n 32\r\n" "1998/05/03 12:34:56 and a long tail of text after it\r\nA\r\n", 2, 5,
         "A.DAT"},
        {"A.DAT\r\n-4\r\n99999999999999999999999\r\n 32\r\ndate\r\nA\r\n", -4, INT64_MAX, "A.DAT"},
    };
    for (const auto& c : cases) {
        const auto info = ri::parse(c.bytes);
        ASSERT_TRUE(info) << c.bytes;
        EXPECT_EQ(info->pieceCount, c.count) << c.bytes;
        EXPECT_EQ(info->sourceSize, c.size) << c.bytes;
        EXPECT_EQ(info->sourceName, QString::fromUtf8(c.name)) << c.bytes;
        EXPECT_EQ(info->baseName, QStringLiteral("A")) << c.bytes;
    }
}

TEST(RestoreInfoFile, RefusesABaseNameThatLeadsOutOfItsFolder)
{
    // A base name becomes part of file paths, so separators of both kinds, a drive colon and ".."
    // are refused. So are an empty name, a control character and bytes that are not UTF-8.
    const char* bad[] = {"..\\..\\etc\\passwd", "sub/piece", "C:piece", "", "..", "a\tb", "\xFF\xFE"};
    for (const char* base : bad) {
        const std::string bytes = std::string("A.DAT\r\n 2 \r\n5\r\n 32\r\ndate\r\n") + base + "\r\n";
        ri::ParseError error = ri::ParseError::None;
        EXPECT_FALSE(ri::parse(bytes, &error)) << base;
        EXPECT_EQ(error, ri::ParseError::BadBaseName) << base;
    }
    EXPECT_FALSE(ri::parse("A.DAT\r\n 2 \r\n5\r\n 32\r\ndate\r\n"));   // missing line 6
}

TEST(RestoreInfoFile, CarriesTheChecksumOnASeventhLine)
{
    testkit::DriveFixture drives("A");
    core::RestoreInfo info = bigFile();
    // The top byte is zero on purpose: the line must be padded to sixteen digits, "00a1b2…" and
    // not "a1b2…".
    info.checksum = 0x00A1B2C3D4E5F607ULL;
    ASSERT_TRUE(ri::write(QStringLiteral("A:\\X復元.ini"), info));
    const std::string bytes = *drives.read(QStringLiteral("A:\\X復元.ini"));
    EXPECT_TRUE(bytes.ends_with("\r\n大きな表\r\n00a1b2c3d4e5f607\r\n")) << bytes;
    // A reader of six lines finds them as they always were.
    EXPECT_TRUE(bytes.starts_with(ri::format(bigFile()))) << bytes;
    EXPECT_EQ(ri::read(QStringLiteral("A:\\X復元.ini"))->checksum, info.checksum);

    const std::string six = "A.DAT\r\n 2 \r\n5\r\n 32\r\ndate\r\nA\r\n";
    const struct {
        std::string line7;
        std::optional<uint64_t> checksum;
        bool refused;
    } cases[] = {
        {"", std::nullopt, false},
        {"\r\n", std::nullopt, false},
        {"FFFFFFFFFFFFFFFF\r\n", UINT64_MAX, false},
        {"0000000000000000", 0, false},
        {"0123456789abcdef\r\nmore\r\n", 0x0123456789ABCDEFULL, false},
        {"0123456789abcde\r\n", std::nullopt, true},     // a digit short
        {"0123456789abcdef0\r\n", std::nullopt, true},   // a digit over
        {"0123456789abcdeg\r\n", std::nullopt, true},
        {" 0123456789abcdef\r\n", std::nullopt, true},
    };
    for (const auto& c : cases) {
        ri::ParseError error = ri::ParseError::None;
        const auto parsed = ri::parse(six + c.line7, &error);
        EXPECT_EQ(!parsed, c.refused) << c.line7;
        if (c.refused)
            EXPECT_EQ(error, ri::ParseError::BadChecksum) << c.line7;
        else
            EXPECT_EQ(parsed->checksum, c.checksum) << c.line7;
    }
}

TEST(RestoreInfoFile, RefusesAFileFarLargerThanSixLines)
{
    testkit::DriveFixture drives("A");
    // The filler sits in the date line, which the parser does not judge, and the other five lines
    // are good. Size alone can therefore be the reason for the refusal.
    drives.write(QStringLiteral("A:\\B復元.ini"),
                 "A.DAT\r\n 2 \r\n5\r\n 32\r\n" + std::string(ri::kMaxFileBytes, 'x') + "\r\nA\r\n");
    ri::ParseError error = ri::ParseError::None;
    EXPECT_FALSE(ri::read(QStringLiteral("A:\\B復元.ini"), nullptr, &error));
    EXPECT_EQ(error, ri::ParseError::TooLarge);
    // read() has two ways to report: trouble with the file goes to the core::Error, trouble with
    // the content to the ParseError.
    core::Error err;
    EXPECT_FALSE(ri::read(QStringLiteral("A:\\missing復元.ini"), &err));
    EXPECT_EQ(err.code, core::FsError::NotFound);
}

TEST(RestoreInfoFile, NamesTheInformationFileFromTheProgramsFileName)
{
    // The name is cut where the extension is first found and ".ini" is added. For "A.exe.EXE" the
    // search for ".exe" hits right after "A", so the rest is dropped and "A.ini" remains. Only the
    // all-lower and all-upper spellings count; ".Exe" gives no name.
    const struct {
        const char* program;
        const char* info;   // nullptr: none
    } cases[] = {
        {"BIGFILE復元.exe", "BIGFILE復元.ini"},
        {"BIGFILE復元.EXE", "BIGFILE復元.ini"},
        {"BIGFILE復元.Exe", nullptr},
        {"BIGFILE復元", nullptr},
        {"A.exe.EXE", "A.ini"},
        {"A.EXE.exe", "A.EXE.ini"},   // ".exe" is looked for first
        {"MY.DIR復元.exe", "MY.DIR復元.ini"},
    };
    for (const auto& c : cases) {
        const auto info = ri::infoNameForProgram(QString::fromUtf8(c.program));
        if (c.info)
            EXPECT_EQ(info, QString::fromUtf8(c.info)) << c.program;
        else
            EXPECT_FALSE(info) << c.program;
    }
}

TEST(RestoreInfoFile, NamesTheFilesOfASet)
{
    // The dot in the folder name shows that suffixes are appended to the whole path and no
    // extension is replaced. Piece numbers are written without padding.
    const QString t = QStringLiteral("A:\\MY.DIR\\BIGFILE");
    EXPECT_EQ(ri::programPath(t), QStringLiteral("A:\\MY.DIR\\BIGFILE復元.exe"));
    EXPECT_EQ(ri::infoPath(t), QStringLiteral("A:\\MY.DIR\\BIGFILE復元.ini"));
    EXPECT_EQ(ri::piecePath(t, 12), QStringLiteral("A:\\MY.DIR\\BIGFILE.12"));
}
