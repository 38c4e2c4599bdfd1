/*
 * Runs File, writeFileAtomically and readWholeFile against real files on a drive that DriveFixture
 * provides. A test lays out files with build() or with native calls on drives.native(), acts
 * through drive paths such as C:\old, then compares the result, the Error code and what is left on
 * disk. Failures the file system would not give on demand are armed with faults() just before the
 * call meant to meet them.
 */
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace core;

namespace {

class FileTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
    static QString p(const char* s) { return QString::fromUtf8(s); }
};

TEST_F(FileTest, OpenModes)
{
    // The rows run in order on one drive, so each sees what earlier ones left. C:\old keeps its
    // ten digits through the refused CreateNew and the ReadWrite open, and the CreateReplace row
    // empties it; moving that row up would break the others.
    drives.build({"C:\\old=0123456789"});
    const struct {
        const char* path;
        File::Mode mode;
        bool opens;
        FsError code;
        const char* contentAfter;   // nullptr: file absent
    } cases[] = {
        {"C:\\old", File::Read, true, FsError::None, "0123456789"},
        {"C:\\missing", File::Read, false, FsError::NotFound, nullptr},
        {"C:\\old", File::CreateNew, false, FsError::Exists, "0123456789"},
        {"C:\\new1", File::CreateNew, true, FsError::None, ""},
        {"C:\\new2", File::ReadWrite, true, FsError::None, ""},
        {"C:\\old", File::ReadWrite, true, FsError::None, "0123456789"},
        {"C:\\old", File::CreateReplace, true, FsError::None, ""},
        {"C:\\nofolder\\x", File::CreateReplace, false, FsError::NotFound, nullptr},
        {"C:", File::Read, false, FsError::AccessDenied, nullptr},
    };
    for (const auto& c : cases) {
        Error err;
        File f = File::open(p(c.path), c.mode, &err);
        EXPECT_EQ(f.isOpen(), c.opens) << c.path;
        EXPECT_EQ(err.code, c.code) << c.path;
        // Closed before the contents are read back. Rows that failed to open come here too, so
        // close() has to bear a File that is not open.
        f.close();
        if (c.contentAfter) {
            EXPECT_EQ(drives.read(p(c.path)), c.contentAfter) << c.path;
        } else if (QString::fromUtf8(c.path) != u"C:") {
            // C: is the drive's root, which exists although its row has nullptr, hence the
            // exception above.
            EXPECT_FALSE(drives.exists(p(c.path))) << c.path;
        }
    }
}

TEST_F(FileTest, AFifoIsRefusedWithoutBlocking)
{
    // A plain blocking open of a FIFO waits for the other end, so without a guard in File::open
    // this test would hang rather than fail.
    ASSERT_EQ(::mkfifo(drives.native("C:\\fifo").c_str(), 0644), 0);
    for (File::Mode mode : {File::Read, File::CreateReplace, File::ReadWrite}) {
        Error err;
        EXPECT_FALSE(File::open(p("C:\\fifo"), mode, &err).isOpen());
        EXPECT_EQ(err.code, FsError::AccessDenied);
    }
}

TEST_F(FileTest, NothingIsCreatedThroughADanglingLink)
{
    const std::string elsewhere = drives.scratch() + "/created";
    ASSERT_EQ(::symlink(elsewhere.c_str(), drives.native("C:\\link").c_str()), 0);
    for (File::Mode mode : {File::CreateReplace, File::CreateNew, File::ReadWrite}) {
        Error err;
        EXPECT_FALSE(File::open(p("C:\\link"), mode, &err).isOpen());
        EXPECT_EQ(err.code, FsError::AccessDenied);
    }
    // The refusals alone do not show that nothing was made, so the link's target is looked up
    // directly. An ordinary creating open follows a dangling link and makes the file it names.
    EXPECT_NE(::access(elsewhere.c_str(), F_OK), 0);
}

TEST_F(FileTest, ReadNoLinkReadsAFileButNeverFollowsALink)
{
    drives.build({"C:\\real=bytes"});
    ASSERT_EQ(::symlink("real", drives.native("C:\\link").c_str()), 0);
    File plain = File::open(p("C:\\real"), File::ReadNoLink);
    ASSERT_TRUE(plain.isOpen());
    EXPECT_EQ(plain.size(), 5);
    Error err;
    EXPECT_FALSE(File::open(p("C:\\link"), File::ReadNoLink, &err).isOpen());
    EXPECT_EQ(err.code, FsError::AccessDenied);
    // The same link opens with Read, so the refusal above comes from the mode and not from a
    // broken link.
    EXPECT_TRUE(File::open(p("C:\\link"), File::Read).isOpen());
}

TEST_F(FileTest, AnAtomicWriteThroughALinkKeepsTheLink)
{
    drives.build({"C:\\real.ini=old"});
    ASSERT_EQ(::symlink("real.ini", drives.native("C:\\link.ini").c_str()), 0);
    ASSERT_TRUE(writeFileAtomically(p("C:\\link.ini"), "new"));
    // lstat looks at the link itself. Renaming a new file over link.ini would make it a plain file
    // and leave "old" in real.ini; the checks below catch both.
    struct stat st;
    ASSERT_EQ(::lstat(drives.native("C:\\link.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(drives.read("C:\\real.ini"), "new");
}

TEST_F(FileTest, ReadWriteSeekPreadAndSize)
{
    File f = File::open(p("C:\\f"), File::CreateNew);
    ASSERT_TRUE(f.isOpen());
    const std::string data(300000, 'q');
    EXPECT_EQ(f.write(data.data(), static_cast<int64_t>(data.size())), static_cast<int64_t>(data.size()));
    EXPECT_EQ(f.size(), 300000);
    EXPECT_TRUE(f.close());

    f = File::open(p("C:\\f"), File::ReadWrite);
    // Two bytes before the end, so "AB" overwrites the last two and the size stays 300000. The
    // pread from 299997 then finds only q, A and B.
    ASSERT_TRUE(f.seek(299998));
    EXPECT_EQ(f.write("AB", 2), 2);
    char buf[4] = {};
    EXPECT_EQ(f.pread(buf, 4, 299997), 3);   // short at the end, no error
    EXPECT_EQ(std::string(buf, 3), "qAB");
    ASSERT_TRUE(f.seek(0));
    std::string back(400000, '\0');
    EXPECT_EQ(f.read(back.data(), 400000), 300000);   // reads to the end through short reads
    EXPECT_EQ(f.read(buf, 4), 0);
}

TEST_F(FileTest, FaultsOnOpenReadAndWrite)
{
    drives.build({"C:\\f=data"});
    Error err;
    faults().failOn(FsOp::OpenRead, p("C:\\f"), FsError::InUse, 1);
    EXPECT_FALSE(File::open(p("C:\\f"), File::Read, &err).isOpen());
    EXPECT_EQ(err.code, FsError::InUse);

    File f = File::open(p("C:\\f"), File::ReadWrite);
    ASSERT_TRUE(f.isOpen());
    faults().failOn(FsOp::Read, p("C:\\f"), FsError::Io, 1);
    char buf[4];
    EXPECT_EQ(f.read(buf, 4), -1);
    EXPECT_EQ(f.lastError().code, FsError::Io);
    // The fault was armed for one read, so this one succeeds. Getting all four bytes also shows
    // that the failed read did not move the position.
    EXPECT_EQ(f.read(buf, 4), 4);
    faults().failOn(FsOp::Write, p("C:\\f"), FsError::NoSpace, 1);
    EXPECT_EQ(f.write("x", 1), -1);
    EXPECT_EQ(f.lastError().code, FsError::NoSpace);
}

TEST_F(FileTest, WriteAtomicallyAndReadBack)
{
    Error err;
    ASSERT_TRUE(writeFileAtomically(p("C:\\s.ini"), "first", &err));
    ASSERT_EQ(::chmod(drives.native("C:\\s.ini").c_str(), 0600), 0);
    // The length is given because a plain C string would end at the zero byte and store only
    // "sec".
    ASSERT_TRUE(writeFileAtomically(p("C:\\s.ini"), std::string("sec\0ond", 7), &err));
    EXPECT_EQ(readWholeFile(p("C:\\s.ini")), std::string("sec\0ond", 7));
    struct stat st;
    ASSERT_EQ(::stat(drives.native("C:\\s.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);   // the old file's mode stays

    faults().failOn(FsOp::Write, p("C:\\s.ini"), FsError::NoSpace, 1);
    EXPECT_FALSE(writeFileAtomically(p("C:\\s.ini"), "third", &err));
    EXPECT_EQ(err.code, FsError::NoSpace);
    EXPECT_EQ(readWholeFile(p("C:\\s.ini")), std::string("sec\0ond", 7));
    EXPECT_EQ(drives.names(p("C:")), std::vector<std::string>{"s.ini"});   // no temporary left

    EXPECT_FALSE(readWholeFile(p("C:\\missing"), &err));
    EXPECT_EQ(err.code, FsError::NotFound);
    drives.build({"C:\\dir\\"});
    EXPECT_FALSE(writeFileAtomically(p("C:\\dir"), "x", &err));
    EXPECT_EQ(err.code, FsError::AccessDenied);
}

}  // namespace
