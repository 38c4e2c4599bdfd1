// A folder opened only to reach its entries by name: opened only when it
// is a real folder, and renames into it and within it that never go
// through a link.
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include "tests/testkit/BoundByPermissions.h"
#include "tests/testkit/DriveFixture.h"

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace core;

namespace {

using Names = std::vector<std::string>;

// A name held by anything but a real folder is no folder (isNotAFolder);
// isLink tells a link there from the rest.
TEST(FolderRenames, OpensOnlyARealFolder)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\real\\", "C:\\file=f"});
    std::filesystem::create_directory_symlink(drives.native("C:\\real"), drives.native("C:\\link"));
    // Opening a fifo for reading normally waits until a writer comes, so this row also shows that
    // the open answers without waiting for one.
    ASSERT_EQ(::mkfifo(drives.native("C:\\fifo").c_str(), 0600), 0);
    // The three wrong kinds share BadPath and ENOTDIR, so the error alone cannot tell a link from
    // a file. The last column holds what isLink adds to that.
    const struct {
        const char* name;
        FsError code;
        int sysErrno;
        bool link;
    } cases[] = {
        {"real", FsError::None, 0, false},
        {"link", FsError::BadPath, ENOTDIR, true},
        {"file", FsError::BadPath, ENOTDIR, false},
        {"fifo", FsError::BadPath, ENOTDIR, false},
        {"none", FsError::NotFound, ENOENT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("c:\\") + QString::fromUtf8(c.name);
        // A fresh Error for each row, because the "real" row expects None and 0, which an error
        // left from an earlier row would spoil.
        Error err;
        const auto held = Folder::openForRenames(path, &err);
        EXPECT_EQ(held != nullptr, c.code == FsError::None);
        EXPECT_EQ(err.code, c.code);
        EXPECT_EQ(err.sysErrno, c.sysErrno);
        // True for the link, the file and the fifo, but not for the missing name: nothing there is
        // a different answer from something there that is no folder.
        EXPECT_EQ(isNotAFolder(err), c.sysErrno == ENOTDIR);
        Error looked;
        EXPECT_EQ(isLink(path, &looked), c.link);
        // For isLink, a name held by something else is a plain false without an error. A missing
        // name is false too, and just the NotFound in the error tells the two apart.
        EXPECT_EQ(looked.code, c.code == FsError::NotFound ? FsError::NotFound : FsError::None);
    }
    // The path is kept in its normal form: the drive letter becomes upper case and the closing
    // "\." is dropped.
    EXPECT_EQ(Folder::openForRenames(QStringLiteral("c:\\real\\."))->path(), QStringLiteral("C:\\real"));
    // The fault is keyed by the normal path and hits the next open, so a real folder fails too and
    // the injected code comes back unchanged.
    faults().failOn(FsOp::OpenFolder, QStringLiteral("C:\\real"), FsError::NotReady, 1);
    Error err;
    EXPECT_FALSE(Folder::openForRenames(QStringLiteral("C:\\real"), &err));
    EXPECT_EQ(err.code, FsError::NotReady);
}

// Its handle reaches the entries without reading the folder: a folder that
// may be written but not listed takes renames in and within, where opening
// it to be listed is refused.
TEST(FolderRenames, AFolderThatMayBeWrittenButNotListedStillTakesRenames)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\box\\old=o", "C:\\a=a"});
    // Mode 0300 gives the owner write and search but no read: entries can be reached and renamed
    // by name, but not listed.
    ASSERT_EQ(::chmod(drives.native("C:\\box").c_str(), 0300), 0);
    // Mode bits do not stop root, so a refused listing can show up just for a caller they bind.
    // The outcome is carried out as one bool and judged after the mode is restored.
    const bool renamed = testkit::boundByPermissions([] {
        Error err;
        const bool listingRefused = !Folder::open(QStringLiteral("C:\\box"), false, &err)
                                    && err.code == FsError::AccessDenied;
        const auto box = Folder::openForRenames(QStringLiteral("C:\\box"));
        return listingRefused && box && box->renameIn(QStringLiteral("C:\\a"), QStringLiteral("a"))
               && box->renameWithin(QStringLiteral("old"), QStringLiteral("( 2)old")) && box->holds(QStringLiteral("a"));
    });
    // Read permission has to be back before the names below are listed.
    ASSERT_EQ(::chmod(drives.native("C:\\box").c_str(), 0700), 0);
    EXPECT_TRUE(renamed);
    EXPECT_EQ(drives.names("C:\\box"), (Names{"( 2)old", "a"}));
}

// The steps share one box and build on each other. "new" and "dir" come in, "old" becomes "(
// 2)old", and the refused calls between them must change nothing, which the listing at the end
// proves.
TEST(FolderRenames, RenamesInAndWithinNeverReplaceAndRefuseNamesThatAreNone)
{
    testkit::DriveFixture drives(QStringLiteral("CD"));
    drives.build({"C:\\box\\old=o", "C:\\a=a", "C:\\b=b", "C:\\dir\\in=i", "D:\\d=d"});
    const auto box = Folder::openForRenames(QStringLiteral("C:\\box"));
    ASSERT_TRUE(box);
    Error err;
    EXPECT_TRUE(box->renameIn(QStringLiteral("C:\\a"), QStringLiteral("new"), &err));
    EXPECT_TRUE(box->renameIn(QStringLiteral("C:\\dir"), QStringLiteral("dir"), &err));
    EXPECT_FALSE(box->renameIn(QStringLiteral("C:\\b"), QStringLiteral("old"), &err));
    EXPECT_EQ(err.code, FsError::Exists);
    // The error names the taken target, not the file that was to be moved.
    EXPECT_EQ(err.path, QStringLiteral("C:\\box\\old"));
    // A rename cannot cross drives, and no copy is made in its place: the file is still read from
    // D: at the end.
    EXPECT_FALSE(box->renameIn(QStringLiteral("D:\\d"), QStringLiteral("d"), &err));
    EXPECT_EQ(err.code, FsError::CrossDrive);
    // A folder cannot be moved into itself.
    EXPECT_FALSE(box->renameIn(QStringLiteral("C:\\box"), QStringLiteral("self"), &err));
    EXPECT_EQ(err.code, FsError::BadPath);
    // Each of these is no plain entry name. The dots mean the folder itself and its parent, and
    // either separator would make the name a path leading out of the box.
    for (const char* none : {"", ".", "..", "x/y", "x\\y"}) {
        EXPECT_FALSE(box->renameIn(QStringLiteral("C:\\b"), QString::fromUtf8(none), &err)) << none;
        EXPECT_EQ(err.code, FsError::BadPath) << none;
        EXPECT_FALSE(box->holds(QString::fromUtf8(none))) << none;
    }

    EXPECT_FALSE(box->renameWithin(QStringLiteral("new"), QStringLiteral("old"), &err));
    EXPECT_EQ(err.code, FsError::Exists);
    EXPECT_TRUE(box->renameWithin(QStringLiteral("old"), QStringLiteral("( 2)old"), &err));
    EXPECT_FALSE(box->renameWithin(QStringLiteral("gone"), QStringLiteral("x"), &err));
    EXPECT_EQ(err.code, FsError::NotFound);
    // The fault is keyed by the source of the rename. "new" therefore keeps its name and is still
    // in the listing below.
    faults().failOn(FsOp::Move, QStringLiteral("C:\\box\\new"), FsError::InUse, 1);
    EXPECT_FALSE(box->renameWithin(QStringLiteral("new"), QStringLiteral("x"), &err));
    EXPECT_EQ(err.code, FsError::InUse);

    EXPECT_EQ(drives.names("C:\\box"), (Names{"( 2)old", "dir", "new"}));
    EXPECT_EQ(drives.read("C:\\box\\new"), "a");
    EXPECT_EQ(drives.read("C:\\box\\dir\\in"), "i");
    // This file was offered to the box six times, once as "old" and five times under the bad
    // names, and has to be where it began.
    EXPECT_EQ(drives.read("C:\\b"), "b");
    EXPECT_EQ(drives.read("D:\\d"), "d");
    EXPECT_TRUE(box->holds(QStringLiteral("( 2)old")));
    EXPECT_FALSE(box->holds(QStringLiteral("old")));
}

// The handle keeps reaching the folder it opened: moved away and replaced
// by a link, the folder still takes what is renamed in, and the link's
// target gets nothing.
TEST(FolderRenames, ALinkThatTakesTheNameLaterIsNeverGoneThrough)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\box\\", "C:\\a=a", "C:\\other\\"});
    const auto box = Folder::openForRenames(QStringLiteral("C:\\box"));
    ASSERT_TRUE(box);
    // The move happens behind the open folder's back; the handle stays bound to the folder itself
    // and not to its name.
    std::filesystem::rename(drives.native("C:\\box"), drives.native("C:\\moved"));
    // From here on a lookup by the path C:\box would lead to C:\other, so a rename that went by
    // path would put the file there.
    std::filesystem::create_directory_symlink(drives.native("C:\\other"), drives.native("C:\\box"));
    EXPECT_TRUE(box->renameIn(QStringLiteral("C:\\a"), QStringLiteral("a")));
    EXPECT_EQ(drives.read("C:\\moved\\a"), "a");
    EXPECT_TRUE(drives.names("C:\\other").empty());
}

}  // namespace
