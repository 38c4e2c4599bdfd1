// A folder held by its own handle: opened only when it is a real folder,
// and renames into it and within it that never go through a link.
#include "platform/core/FaultInjector.h"
#include "platform/core/HeldFolder.h"

#include "tests/testkit/DriveFixture.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace core;

namespace {

using Names = std::vector<std::string>;

// The three wrong kinds all give Exists, because something does hold the name. The errno tells
// more: ELOOP for a link, ENOTDIR for a file or a fifo. A missing name is NotFound instead.
TEST(HeldFolder, OpensOnlyARealFolderAndTellsWhatElseHoldsTheName)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\real\\", "C:\\file=f"});
    std::filesystem::create_directory_symlink(drives.native("C:\\real"), drives.native("C:\\link"));
    // A normal open of a fifo for reading would wait for a writer, so the test would hang here if
    // the folder were opened that way.
    ASSERT_EQ(::mkfifo(drives.native("C:\\fifo").c_str(), 0600), 0);
    const struct {
        const char* name;
        FsError code;
        int sysErrno;
    } cases[] = {
        {"real", FsError::None, 0},
        {"link", FsError::Exists, ELOOP},
        {"file", FsError::Exists, ENOTDIR},
        {"fifo", FsError::Exists, ENOTDIR},
        {"none", FsError::NotFound, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Error err;
        // The result is an object and not a pointer: failure shows as isOpen() being false, with
        // the reason in err.
        const HeldFolder held = HeldFolder::open(QStringLiteral("c:\\") + QString::fromUtf8(c.name), &err);
        EXPECT_EQ(held.isOpen(), c.code == FsError::None);
        EXPECT_EQ(err.code, c.code);
        EXPECT_EQ(err.sysErrno, c.sysErrno);
    }
    // The stored path is the normal one, with an upper-case drive letter and without the closing
    // "\.".
    EXPECT_EQ(HeldFolder::open(QStringLiteral("c:\\real\\.")).path(), QStringLiteral("C:\\real"));
    // Opening passes the Stat fault point, so a fault set there for the normal path makes a real
    // folder fail with the injected code.
    faults().failOn(FsOp::Stat, QStringLiteral("C:\\real"), FsError::NotReady, 1);
    Error err;
    EXPECT_FALSE(HeldFolder::open(QStringLiteral("C:\\real"), &err).isOpen());
    EXPECT_EQ(err.code, FsError::NotReady);
}

// One box is used throughout, so order matters: "new" must have come in before it can be refused
// the name "old", and "old" must still be there at that time. It is renamed to "( 2)old"
// afterwards.
TEST(HeldFolder, RenamesInAndWithinNeverReplaceAndRefuseNamesThatAreNone)
{
    testkit::DriveFixture drives(QStringLiteral("CD"));
    drives.build({"C:\\box\\old=o", "C:\\a=a", "C:\\b=b", "C:\\dir\\in=i", "D:\\d=d"});
    const HeldFolder box = HeldFolder::open(QStringLiteral("C:\\box"));
    ASSERT_TRUE(box.isOpen());
    Error err;
    EXPECT_TRUE(box.renameIn(QStringLiteral("C:\\a"), QStringLiteral("new"), &err));
    EXPECT_TRUE(box.renameIn(QStringLiteral("C:\\dir"), QStringLiteral("dir"), &err));
    EXPECT_FALSE(box.renameIn(QStringLiteral("C:\\b"), QStringLiteral("old"), &err));
    EXPECT_EQ(err.code, FsError::Exists);
    // On a clash the error carries the path of the taken name in the box, not that of the source.
    EXPECT_EQ(err.path, QStringLiteral("C:\\box\\old"));
    EXPECT_FALSE(box.renameIn(QStringLiteral("D:\\d"), QStringLiteral("d"), &err));
    EXPECT_EQ(err.code, FsError::CrossDrive);
    // The box cannot become an entry of itself, and this is told as a bad path.
    EXPECT_FALSE(box.renameIn(QStringLiteral("C:\\box"), QStringLiteral("self"), &err));
    EXPECT_EQ(err.code, FsError::BadPath);
    // A name must be a single entry. The empty name, the two dot names and names with either
    // separator are refused before the file is moved, and holds() says no to them as well.
    for (const char* none : {"", ".", "..", "x/y", "x\\y"}) {
        EXPECT_FALSE(box.renameIn(QStringLiteral("C:\\b"), QString::fromUtf8(none), &err)) << none;
        EXPECT_EQ(err.code, FsError::BadPath) << none;
        EXPECT_FALSE(box.holds(QString::fromUtf8(none))) << none;
    }

    EXPECT_FALSE(box.renameWithin(QStringLiteral("new"), QStringLiteral("old"), &err));
    EXPECT_EQ(err.code, FsError::Exists);
    EXPECT_TRUE(box.renameWithin(QStringLiteral("old"), QStringLiteral("( 2)old"), &err));
    EXPECT_FALSE(box.renameWithin(QStringLiteral("gone"), QStringLiteral("x"), &err));
    EXPECT_EQ(err.code, FsError::NotFound);
    // Keyed by the old name of the entry, so the rename fails and "new" is still listed below.
    faults().failOn(FsOp::Move, QStringLiteral("C:\\box\\new"), FsError::InUse, 1);
    EXPECT_FALSE(box.renameWithin(QStringLiteral("new"), QStringLiteral("x"), &err));
    EXPECT_EQ(err.code, FsError::InUse);

    EXPECT_EQ(drives.names("C:\\box"), (Names{"( 2)old", "dir", "new"}));
    EXPECT_EQ(drives.read("C:\\box\\new"), "a");
    EXPECT_EQ(drives.read("C:\\box\\dir\\in"), "i");
    // Still in place after six refused renames: one onto "old" and five with bad names.
    EXPECT_EQ(drives.read("C:\\b"), "b");
    EXPECT_EQ(drives.read("D:\\d"), "d");
    EXPECT_TRUE(box.holds(QStringLiteral("( 2)old")));
    // The renamed entry is found under its new name alone, so holds() looks at the folder as it is
    // now.
    EXPECT_FALSE(box.holds(QStringLiteral("old")));
}

// The handle keeps reaching the folder it opened: moved away and replaced
// by a link, the folder still takes what is renamed in, and the link's
// target gets nothing.
TEST(HeldFolder, ALinkThatTakesTheNameLaterIsNeverGoneThrough)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\box\\", "C:\\a=a", "C:\\other\\"});
    const HeldFolder box = HeldFolder::open(QStringLiteral("C:\\box"));
    ASSERT_TRUE(box.isOpen());
    // Renaming the folder does not disturb the open handle, which follows the folder and not the
    // path.
    std::filesystem::rename(drives.native("C:\\box"), drives.native("C:\\moved"));
    // The old path now leads to C:\other, so a rename by path would put the file there and the
    // last check would fail.
    std::filesystem::create_directory_symlink(drives.native("C:\\other"), drives.native("C:\\box"));
    EXPECT_TRUE(box.renameIn(QStringLiteral("C:\\a"), QStringLiteral("a")));
    EXPECT_EQ(drives.read("C:\\moved\\a"), "a");
    EXPECT_TRUE(drives.names("C:\\other").empty());
}

}  // namespace
