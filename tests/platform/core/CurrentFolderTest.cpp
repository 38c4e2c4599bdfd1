/*
 * Checks that a current folder is remembered per drive, apart from the current drive, and that
 * neither touches the working directory of the process. Paths go through changeFolder(), letters
 * through changeDrive(), and folder() shows the outcome, with a drive's root written as a bare
 * "C:". The object under test is held by reference from currentFolder(), so the steps within a
 * test build on one another.
 */
#include "platform/core/CurrentFolder.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace core;

namespace {

class CurrentFolderTest : public ::testing::Test {
protected:
    void SetUp() override { drives.build({"C:\\a\\b\\", "C:\\file=1", "D:\\x\\"}); }
    testkit::DriveFixture drives{QStringLiteral("CDA")};
    CurrentFolder& cf = currentFolder();
};

TEST_F(CurrentFolderTest, EachDriveKeepsItsOwnFolder)
{
    EXPECT_EQ(cf.drive(), QChar(u'C'));
    EXPECT_EQ(cf.folder(), QStringLiteral("C:"));
    EXPECT_TRUE(cf.changeFolder(QStringLiteral("C:\\a\\b")));
    EXPECT_TRUE(cf.changeFolder(QStringLiteral("d:\\x")));
    EXPECT_EQ(cf.drive(), QChar(u'C'));                       // ChDir does not change the drive
    EXPECT_EQ(cf.folder(), QStringLiteral("C:\\a\\b"));
    EXPECT_EQ(cf.folder(u'd'), QStringLiteral("D:\\x"));
    EXPECT_TRUE(cf.changeDrive(u'd'));
    EXPECT_EQ(cf.folder(), QStringLiteral("D:\\x"));
    EXPECT_EQ(cf.folder(u'A'), QStringLiteral("A:"));
}

TEST_F(CurrentFolderTest, RelativeFormsAndDotDot)
{
    // Each step starts from the folder the one before it left, so the order of the rows matters.
    // From C:\a, "..\..\.." stops at the root; "C:.." has no backslash after the colon, so it goes
    // up from C:\a\b to C:\a.
    const struct {
        const char* path;
        const char* expected;
    } steps[] = {
        {"C:\\a", "C:\\a"}, {"b", "C:\\a\\b"}, {"..", "C:\\a"}, {"C:\\a\\b\\..", "C:\\a"},
        {"..\\..\\..", "C:"}, {"\\a\\b", "C:\\a\\b"}, {"C:..", "C:\\a"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(cf.changeFolder(QString::fromUtf8(s.path))) << s.path;
        EXPECT_EQ(cf.folder(), QString::fromUtf8(s.expected)) << s.path;
    }
}

TEST_F(CurrentFolderTest, Refusals)
{
    ASSERT_TRUE(cf.changeFolder(QStringLiteral("C:\\a")));
    const struct {
        const char* path;
        FsError code;
    } cases[] = {
        {"C:\\missing", FsError::NotFound}, {"C:\\file", FsError::NotFound}, {"Q:\\", FsError::BadPath},
        {"C:\\a/b", FsError::BadPath},
    };
    for (const auto& c : cases) {
        Error err;
        EXPECT_FALSE(cf.changeFolder(QString::fromUtf8(c.path), &err)) << c.path;
        EXPECT_EQ(err.code, c.code) << c.path;
    }
    // None of the refusals moved the folder.
    EXPECT_EQ(cf.folder(), QStringLiteral("C:\\a"));

    Error err;
    EXPECT_FALSE(cf.changeDrive(u'Q', &err));
    EXPECT_EQ(err.code, FsError::BadPath);
    // The letter A still exists but holds no disk, hence NotReady where the unknown Q gave
    // BadPath.
    drives.ejectDisk(u'A');
    EXPECT_FALSE(cf.changeDrive(u'A', &err));
    EXPECT_EQ(err.code, FsError::NotReady);
    EXPECT_EQ(cf.drive(), QChar(u'C'));
}

TEST_F(CurrentFolderTest, TheProcessFolderNeverMoves)
{
    char before[4096], after[4096];
    ASSERT_TRUE(::getcwd(before, sizeof before));
    ASSERT_TRUE(cf.changeFolder(QStringLiteral("C:\\a\\b")));
    ASSERT_TRUE(cf.changeDrive(u'D'));
    ASSERT_TRUE(::getcwd(after, sizeof after));
    EXPECT_STREQ(before, after);
}

}  // namespace
