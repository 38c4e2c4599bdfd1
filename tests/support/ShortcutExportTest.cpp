// GetLinkFileFullPath through the binder.
#include "CallerBuffer.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Checks the folder text taken from a shortcut's bytes and joined to a file name, as the caller
// sees it in its own buffer. Each test puts shortcuts on a fixture drive, calls the export through
// the shared library instance and looks at the return value, the text and the bytes behind it.
// Success gives 0 and a NUL-ended path, failure -1 and a lone question mark.
FshelpLibrary& lib()
{
    return FshelpLibrary::instance();
}

TEST(ShortcutExport, TrailingPathAndName)
{
    testkit::DriveFixture drives("C");
    const struct {
        std::string content;
        std::string result;
    } cases[] = {
        {"L\0\0\0\x01\x14\x02\0stuff\0C:\\DOCS"s, "C:\\DOCS\\memo.txt"},
        {"hdr\0\\\\SERVER\\SHARE\\DIR"s, "\\\\SERVER\\SHARE\\DIR\\memo.txt"},
        {"hdr\0X Y:\\A"s, "Y:\\A\\memo.txt"},
        {"hdr\0C:\\A;D:\\B"s, "D:\\B\\memo.txt"},
        {"hdr\0C:\\DOCS\0"s, "\\memo.txt"},
        {""s, "\\memo.txt"},
        // Only the first kilobyte counts.
        {std::string(1015, 'x') + "\0C:\\FIRST"s + "\0D:\\LATER"s, "C:\\FIRST\\memo.txt"},
    };
    for (const auto& c : cases) {
        // In the last case 1,015 + 1 + 8 bytes make 1,024, so the head ends right after FIRST and
        // LATER is not seen.
        drives.write("C:\\Recent\\memo.txt.lnk", c.content);
        CallerBuffer out(2048);
        EXPECT_EQ(lib().GetLinkFileFullPath("C:\\Recent\\memo.txt.lnk", "memo.txt", out.data()), 0);
        EXPECT_EQ(out.text(), c.result);
        EXPECT_TRUE(out.untouchedFrom(c.result.size() + 1));
    }
}

TEST(ShortcutExport, UnreadableShortcutAnswersQuestionMarkOnly)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\locked.lnk", "hdr\0C:\\DOCS"s);
    core::faults().failOn(core::FsOp::OpenRead, "C:\\locked.lnk", core::FsError::AccessDenied);
    for (const char* path : {"C:\\missing.lnk", "DumyCall", "C:\\locked.lnk", "C:\\\xC3"}) {
        CallerBuffer out(1024);
        EXPECT_EQ(lib().GetLinkFileFullPath(path, "DumyCall", out.data()), -1) << path;
        EXPECT_EQ(out.bytes(0, 1), "?");
        // Not even a NUL follows the question mark, so a caller must go by the -1 and not read the
        // buffer as a string.
        EXPECT_TRUE(out.untouchedFrom(1));
    }
}

TEST(ShortcutExport, ResultThatWouldOverflowTheSmallestBufferAnswersQuestionMark)
{
    testkit::DriveFixture drives("C");
    const std::string folder = "C:\\" + std::string(997, 'd');   // 1,000 bytes
    drives.write("C:\\long.lnk", "\0"s + folder);
    CallerBuffer fits(1024);
    EXPECT_EQ(lib().GetLinkFileFullPath("C:\\long.lnk", std::string(22, 'n').c_str(), fits.data()), 0);
    EXPECT_EQ(fits.text().size(), 1023u);
    // One more byte of name makes 1,000 + 1 + 23 + 1 = 1,025, past the 1,024 limit.
    CallerBuffer tooLong(1024);
    EXPECT_EQ(lib().GetLinkFileFullPath("C:\\long.lnk", std::string(23, 'n').c_str(), tooLong.data()), -1);
    EXPECT_EQ(tooLong.bytes(0, 1), "?");
    EXPECT_TRUE(tooLong.untouchedFrom(1));
}

}  // namespace
