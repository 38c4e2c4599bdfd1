/*
 * Runs the file operations on real folders mapped as drives C and D, and checks the answer, the
 * error code and what is left on disk. Most tests build entries, plant a fault or an action on the
 * shared injector, call one operation and then look at contents, attributes and leftover
 * temporaries. Actions planted with onCall play the other program and strike at a chosen step of a
 * copy, move or delete. Parameterised tests repeat one story with different timing, and with the
 * data going through an unnamed or a named temporary file. The order within a test matters: the
 * state a caller agreed to must be recorded before the interference comes.
 */
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "platform/core/ReplacingFile.h"

#include "tests/testkit/BoundByPermissions.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/OpenDescriptors.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/SourceChange.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace core;

namespace {

// Google Test makes a new fixture object for each test, so entries built on the drives by one test
// are not carried into the next through this member.
class FileOpsTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("CD")};

    static QString p(const char* s) { return QString::fromUtf8(s); }
    mode_t modeOf(const char* path) const
    {
        // lstat looks at the entry itself, so a link shows up as a link and not as its target. The
        // struct starts at zero because the call's result is not checked here.
        struct stat st{};
        ::lstat(drives.native(p(path)).c_str(), &st);
        return st.st_mode;
    }
    // C:\elsewhere: a link to a fresh folder on another file system; false
    // when none is at hand.
    bool linkElsewhere() { return !drives.linkToAnotherFileSystem(p("C:\\elsewhere")).empty(); }
    bool anyTemporaryIn(const char* folder) const { return drives.temporaries(p(folder)) > 0; }
    // A copy that may replace the file standing at target now, as a user
    // who agreed to replace it.
    static CopyOptions replacingWhatStandsAt(const QString& target)
    {
        // The identity is read at the moment of this call. Build the options once the target is in
        // place and before anything else changes it; a file saved over it later no longer matches
        // and must not be replaced.
        CopyOptions options;
        options.replaceAgreed = true;
        options.agreed = fileIdentity(target);
        return options;
    }
};

TEST_F(FileOpsTest, CreateAndRemoveFolders)
{
    Error err;
    EXPECT_TRUE(createFolder(p("C:\\new"), &err));
    EXPECT_TRUE(isFolder(p("C:\\new")));
    EXPECT_FALSE(createFolder(p("C:\\new"), &err));
    EXPECT_EQ(err.code, FsError::Exists);
    // Only the last part of a path is created; a missing parent is an error and is not filled in.
    EXPECT_FALSE(createFolder(p("C:\\no\\deeper"), &err));
    EXPECT_EQ(err.code, FsError::NotFound);
    // A slash separates folders in the native path, so it cannot be part of a name. The answer is
    // BadPath, not the NotFound that a lookup of a missing folder would give.
    EXPECT_FALSE(createFolder(p("C:\\bad/name"), &err));
    EXPECT_EQ(err.code, FsError::BadPath);

    drives.build({"C:\\new\\f=1"});
    EXPECT_FALSE(removeFolder(p("C:\\new"), &err));
    EXPECT_EQ(err.code, FsError::NotEmpty);
    EXPECT_FALSE(removeFolder(p("C:\\new\\f"), &err));   // a file is no folder
    EXPECT_EQ(err.code, FsError::BadPath);
    // The root of a drive is refused whatever it holds.
    EXPECT_FALSE(removeFolder(p("C:"), &err));
    EXPECT_EQ(err.code, FsError::AccessDenied);
    // The file is removed with a plain unlink, so that the last step depends on removeFolder
    // alone.
    ASSERT_EQ(::unlink(drives.native("C:\\new\\f").c_str()), 0);
    EXPECT_TRUE(removeFolder(p("C:\\new"), &err));
    EXPECT_FALSE(drives.exists("C:\\new"));
}

TEST_F(FileOpsTest, DeletingALinkNeverTouchesItsTarget)
{
    drives.build({"C:\\dir\\keep=1", "C:\\file=data"});
    const std::string root = drives.root(u'C');
    // The links hold relative names, which the system resolves from the folder the link lies in.
    ASSERT_EQ(::symlink("dir", (root + "/dirlink").c_str()), 0);
    ASSERT_EQ(::symlink("file", (root + "/filelink").c_str()), 0);
    EXPECT_TRUE(deleteFile(p("C:\\filelink")));
    EXPECT_TRUE(removeFolder(p("C:\\dirlink")));   // a link to a folder is removed as a link
    EXPECT_FALSE(drives.exists("C:\\filelink"));
    EXPECT_FALSE(drives.exists("C:\\dirlink"));
    EXPECT_EQ(drives.read("C:\\file"), "data");
    EXPECT_EQ(drives.read("C:\\dir\\keep"), "1");
    // deleteFile takes a link to a folder as well, although it refuses a real folder. Links are
    // judged as entries of their own, not by what they lead to.
    ASSERT_EQ(::symlink("dir", (root + "/dirlink2").c_str()), 0);
    EXPECT_TRUE(deleteFile(p("C:\\dirlink2")));
    EXPECT_EQ(drives.read("C:\\dir\\keep"), "1");
}

TEST_F(FileOpsTest, DeleteRefusals)
{
    drives.build({"C:\\ro=1", "C:\\dir\\"});
    // A fifo is neither a file nor a folder to these operations. Opening one can block until
    // another process opens the other end, so it must be refused by its type.
    ASSERT_EQ(::mkfifo(drives.native("C:\\fifo").c_str(), 0644), 0);
    ASSERT_TRUE(setAttributes(p("C:\\ro"), AttrReadOnly));
    const struct {
        const char* path;
        FsError code;
    } cases[] = {
        {"C:\\ro", FsError::AccessDenied},      // read-only, as on Windows
        {"C:\\dir", FsError::AccessDenied},     // a folder
        {"C:\\fifo", FsError::AccessDenied},    // never touched
        {"C:\\missing", FsError::NotFound},
        {"Q:\\x", FsError::BadPath},
    };
    for (const auto& c : cases) {
        Error err;
        EXPECT_FALSE(deleteFile(p(c.path), &err)) << c.path;
        EXPECT_EQ(err.code, c.code) << c.path;
    }
    EXPECT_TRUE(drives.exists("C:\\ro"));
    EXPECT_TRUE(drives.exists("C:\\fifo"));
    // Taking away the read-only flag is the one change made before the delete succeeds, which
    // shows that the flag caused the refusal above.
    ASSERT_TRUE(setAttributes(p("C:\\ro"), AttrArchive));
    EXPECT_TRUE(deleteFile(p("C:\\ro")));
}

TEST_F(FileOpsTest, MoveRefusals)
{
    drives.build({"C:\\a=A", "C:\\b=B", "C:\\dir\\sub\\", "D:\\x\\"});
    // The rows share their entries, so each refused move must leave both sides as they were. A
    // move that went through would also upset the rows after it and the contents checked at the
    // end.
    const struct {
        const char* from;
        const char* to;
        FsError code;
    } cases[] = {
        {"C:\\a", "C:\\b", FsError::Exists},            // never replaces
        {"C:\\a", "c:\\a", FsError::Exists},            // onto itself
        {"C:\\a", "C:\\dir", FsError::Exists},          // onto a folder
        {"C:\\dir", "C:\\dir\\sub\\dir", FsError::BadPath},   // into itself
        {"C:\\a", "D:\\a", FsError::CrossDrive},        // decided by letter
        {"C:\\missing", "C:\\z", FsError::NotFound},
        {"C:\\a", "C:\\nofolder\\a", FsError::NotFound},
        {"C:", "C:\\z", FsError::AccessDenied},
    };
    for (const auto& c : cases) {
        Error err;
        EXPECT_FALSE(moveEntry(p(c.from), p(c.to), &err)) << c.from << " -> " << c.to;
        EXPECT_EQ(err.code, c.code) << c.from << " -> " << c.to << ": " << err.message().toStdString();
    }
    EXPECT_EQ(drives.read("C:\\a"), "A");
    EXPECT_EQ(drives.read("C:\\b"), "B");
    EXPECT_TRUE(drives.exists("C:\\dir\\sub"));
}

TEST_F(FileOpsTest, CrossDriveIsByLetterEvenOnOneFolder)
{
    // Both letters now lead to one folder, where a plain rename would succeed. The move is refused
    // all the same, because the letters are compared and not the places behind them.
    driveMap().setFolder(u'D', drives.root(u'C'));
    drives.build({"C:\\a=A"});
    Error err;
    EXPECT_FALSE(moveEntry(p("C:\\a"), p("D:\\b"), &err));
    EXPECT_EQ(err.code, FsError::CrossDrive);
}

// The first try of a move between two letters: one rename wherever both
// lie on one file system, never replacing, and never a copy.
TEST_F(FileOpsTest, ARenameAcrossDrivesIsOneRenameOnOneFileSystemAndNothingMore)
{
    drives.build({"C:\\a=A", "C:\\dir\\in=1", "C:\\b=B", "D:\\taken=T"});
    // The inode number tells a rename from a copy: a renamed folder keeps its number, while a copy
    // made beside the original would get another. The test counts on both drive roots lying on one
    // file system.
    struct stat before = {};
    struct stat after = {};
    ASSERT_EQ(::lstat(drives.native(p("C:\\dir")).c_str(), &before), 0);
    Error err;
    EXPECT_TRUE(renameAcrossDrives(p("C:\\a"), p("D:\\a"), &err)) << err.message().toStdString();
    EXPECT_TRUE(renameAcrossDrives(p("C:\\dir"), p("D:\\dir"), &err)) << err.message().toStdString();
    ASSERT_EQ(::lstat(drives.native(p("D:\\dir")).c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(drives.read("D:\\a"), "A");
    EXPECT_EQ(drives.read("D:\\dir\\in"), "1");
    EXPECT_FALSE(drives.exists("C:\\a"));

    EXPECT_FALSE(renameAcrossDrives(p("C:\\b"), p("D:\\taken"), &err));
    EXPECT_EQ(err.code, FsError::Exists);
    EXPECT_EQ(drives.read("D:\\taken"), "T");
}

TEST_F(FileOpsTest, MoveRenamesFilesFoldersAndLinksKeepingAttributes)
{
    drives.build({"C:\\a=A", "C:\\dir\\in=1", "C:\\to\\"});
    // The link's text is "a", and after the moves nothing of that name lies beside it. That is why
    // the link is checked by its mode further down and not read through.
    ASSERT_EQ(::symlink("a", drives.native("C:\\link").c_str()), 0);
    ASSERT_TRUE(setAttributes(p("C:\\a"), AttrHidden | AttrArchive));
    EXPECT_FALSE(setAttributes(p("C:\\link"), AttrSystem));   // a link has none of its own
    EXPECT_TRUE(moveEntry(p("C:\\a"), p("C:\\to\\b")));
    EXPECT_TRUE(moveEntry(p("C:\\dir"), p("C:\\to\\dir2")));
    EXPECT_TRUE(moveEntry(p("C:\\link"), p("C:\\to\\link2")));
    EXPECT_EQ(drives.read("C:\\to\\b"), "A");
    EXPECT_EQ(drives.read("C:\\to\\dir2\\in"), "1");
    EXPECT_TRUE(S_ISLNK(modeOf("C:\\to\\link2")));
    EXPECT_EQ(getAttributes(p("C:\\to\\b")), AttrHidden | AttrArchive);
    EXPECT_FALSE(drives.exists("C:\\a"));
}

TEST_F(FileOpsTest, AcrossFileSystemsOnOneLetterFilesAreCopiedFoldersRefused)
{
    if (!linkElsewhere())
        GTEST_SKIP() << "no second file system at hand";
    drives.build({"C:\\a=payload", "C:\\dir\\in=1"});
    // The attributes are set because a copy has to carry them over itself; a rename would have
    // kept them without any work.
    ASSERT_TRUE(setAttributes(p("C:\\a"), AttrHidden | AttrArchive));

    Error err;
    // No rename can cross file systems, so within one letter moveEntry copies the file and then
    // deletes the source.
    EXPECT_TRUE(moveEntry(p("C:\\a"), p("C:\\elsewhere\\a"), &err)) << err.message().toStdString();
    EXPECT_FALSE(drives.exists("C:\\a"));
    EXPECT_EQ(drives.read("C:\\elsewhere\\a"), "payload");
    EXPECT_EQ(getAttributes(p("C:\\elsewhere\\a")), AttrHidden | AttrArchive);

    // A folder gets no such copy. The system's EXDEV is passed on in sysErrno beside the general
    // Io code, so a caller can tell this failure from other input and output errors.
    EXPECT_FALSE(moveEntry(p("C:\\dir"), p("C:\\elsewhere\\dir"), &err));
    EXPECT_EQ(err.code, FsError::Io);
    EXPECT_EQ(err.sysErrno, EXDEV);
    EXPECT_EQ(drives.read("C:\\dir\\in"), "1");
    EXPECT_FALSE(drives.exists("C:\\elsewhere\\dir"));

    // A failed copy keeps the source.
    drives.build({"C:\\b=keep"});
    // Writing is checked under the target's path. The fault strikes during the copy, before the
    // source may be deleted.
    faults().failOn(FsOp::Write, p("C:\\elsewhere\\b"), FsError::NoSpace, 1);
    EXPECT_FALSE(moveEntry(p("C:\\b"), p("C:\\elsewhere\\b"), &err));
    EXPECT_EQ(err.code, FsError::NoSpace);
    EXPECT_EQ(drives.read("C:\\b"), "keep");
    EXPECT_FALSE(drives.exists("C:\\elsewhere\\b"));
}

TEST_F(FileOpsTest, AcrossFileSystemsASourceChangedWhileItIsCopiedStays)
{
    if (!linkElsewhere())
        GTEST_SKIP() << "no second file system at hand";
    // The source lies behind the link and the target on the drive itself. The action hangs on the
    // target's Write, so the source grows after the copy has begun and before the move could
    // delete it.
    drives.build({"C:\\elsewhere\\log=first "});
    // Another program appends while the copy runs.
    faults().onCall(FsOp::Write, p("C:\\log"), [&] { drives.write("C:\\elsewhere\\log", "first second"); });

    Error err;
    EXPECT_FALSE(moveEntry(p("C:\\elsewhere\\log"), p("C:\\log"), &err));
    EXPECT_EQ(err.code, FsError::Changed);
    EXPECT_EQ(drives.read("C:\\elsewhere\\log"), "first second");
    EXPECT_FALSE(drives.exists("C:\\log"));
    EXPECT_FALSE(anyTemporaryIn("C:\\"));
}

TEST_F(FileOpsTest, ACopiedSourceIsDeletedOnlyWhileItIsTheFileThatWasCopied)
{
    drives.build({"C:\\a=data", "C:\\b=more"});
    ASSERT_TRUE(setAttributes(p("C:\\a"), AttrReadOnly | AttrHidden));
    // copyFile fills this with the identity of the file it read, and deleteCopiedSource later
    // deletes only a file that still has it. The variable must outlive the copy, because the
    // options hold just its address.
    FileIdentity copied;
    CopyOptions options;
    options.copied = &copied;
    ASSERT_TRUE(copyFile(p("C:\\a"), p("D:\\a"), options));
    // Copying is no change to the source: its identity afterwards is the one recorded. The size is
    // 4 for the four letters of "data".
    EXPECT_EQ(fileIdentity(p("C:\\a")), copied);
    EXPECT_EQ(copied.size, 4);

    // Written to since (same length, same second): it stays, as it is.
    drives.write("C:\\a", "DATA");
    Error err;
    EXPECT_FALSE(deleteCopiedSource(p("C:\\a"), copied, &err));
    EXPECT_EQ(err.code, FsError::Changed);
    EXPECT_EQ(drives.read("C:\\a"), "DATA");
    // Another file put under its name is not the file that was copied either.
    ASSERT_TRUE(copyFile(p("C:\\b"), p("D:\\b"), options));
    // copied now describes the old C:\b with its 4 bytes "more". The file put in its place holds
    // "DATA", also 4 bytes, so a comparison by name and size would not notice the exchange.
    ASSERT_EQ(::rename(drives.native("C:\\a").c_str(), drives.native("C:\\b").c_str()), 0);
    EXPECT_FALSE(deleteCopiedSource(p("C:\\b"), copied, &err));
    EXPECT_EQ(err.code, FsError::Changed);

    // Unchanged, it goes, read-only or not, and its attributes are left alone until then.
    drives.build({"C:\\c=same"});
    ASSERT_TRUE(setAttributes(p("C:\\c"), AttrReadOnly));
    ASSERT_TRUE(copyFile(p("C:\\c"), p("D:\\c"), options));
    // This differs from deleteFile, which refuses a read-only file: here the caller is finishing a
    // move of exactly this file.
    EXPECT_TRUE(deleteCopiedSource(p("C:\\c"), copied, &err)) << err.message().toStdString();
    EXPECT_FALSE(drives.exists("C:\\c"));
}

TEST_F(FileOpsTest, AnotherHardLinkMadeOrRemovedIsNoChangeOfTheCopiedSource)
{
    drives.build({"C:\\a=data"});
    FileIdentity copied;
    CopyOptions options;
    options.copied = &copied;
    ASSERT_TRUE(copyFile(p("C:\\a"), p("D:\\a"), options));
    // A second link raises the link count and updates the time of the inode's last change, while
    // data and write time stay. An identity built on either of the first two would take this for
    // an edit and leave the source of a move behind.
    ASSERT_EQ(::link(drives.native("C:\\a").c_str(), drives.native("C:\\b").c_str()), 0);
    EXPECT_EQ(fileIdentity(p("C:\\a")), copied);
    ASSERT_EQ(::unlink(drives.native("C:\\b").c_str()), 0);
    Error err;
    EXPECT_TRUE(deleteCopiedSource(p("C:\\a"), copied, &err)) << err.message().toStdString();
    EXPECT_FALSE(drives.exists("C:\\a"));
}

// ---- a move's source replaced by another program as it is deleted ----

// When another program saves a new version over the source, by renaming a
// new file over it as editors do.
enum class SavedOver {
    BeforeItIsTaken,        // the move takes the new file by mistake and puts it back
    AfterItIsChecked,       // the move has taken and checked the old one: the new one stays
    TwiceBeforeItGoesBack,  // its name is taken again before the new file goes back
    NotAtAllButItStays,     // no save; the source cannot be removed and goes back
};
// One way a save can fall into a delete, run either through deleteCopiedSource alone or through a
// whole moveEntry.
struct SavedOverCase {
    const char* name;
    SavedOver when;
    bool acrossFileSystems;   // moveEntry to another file system of the drive, else deleteCopiedSource
};
// Google Test finds this overload by its argument type and prints the name in its messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const SavedOverCase& c, std::ostream* os) { *os << c.name; }

class SourceSavedOver : public FileOpsTest, public ::testing::WithParamInterface<SavedOverCase> {};

TEST_P(SourceSavedOver, TheNewVersionIsNeverDeletedAndNothingIsLeftAside)
{
    const SavedOverCase& c = GetParam();
    if (c.acrossFileSystems && !linkElsewhere())
        GTEST_SKIP() << "no second file system at hand";
    const QString source = c.acrossFileSystems ? p("C:\\elsewhere\\a") : p("C:\\a");
    // Everything before the last backslash: "C:\a" gives "C:", and "C:\elsewhere\a" gives
    // "C:\elsewhere". Leftover temporaries are counted there at the end.
    const QString folder = source.left(source.lastIndexOf(u'\\'));
    // A move across file systems must stay on one letter, or moveEntry would refuse it as
    // CrossDrive. The other branch copies by itself and may use D.
    const QString target = c.acrossFileSystems ? p("C:\\a") : p("D:\\a");
    drives.write(source, "old version");
    // The delete is checked once before the source is taken away, once
    // after, just before it goes; the way back is checked as a move of the
    // source (a move checks it once first).
    switch (c.when) {
    case SavedOver::BeforeItIsTaken: faults().onCall(FsOp::DeleteFile, source, [&] { drives.saveOver(source, "new"); }); break;
    case SavedOver::AfterItIsChecked:
        // At the second check the old file is already out of the way, so the save lands on a free
        // name and has nothing to do with the file being deleted.
        faults().onCall(FsOp::DeleteFile, source, [&] { drives.saveOver(source, "new"); }, 2);
        break;
    case SavedOver::TwiceBeforeItGoesBack:
        // Two actions work together here: the first makes the delete take the wrong file, the
        // second occupies the source's name just before that file would return to it.
        faults().onCall(FsOp::DeleteFile, source, [&] { drives.saveOver(source, "new"); });
        // moveEntry has already checked Move on the source once for its own rename, so the way
        // back is the second check there. deleteCopiedSource makes no such check before, so it is
        // the first. A further Move check ahead of it would shift these numbers.
        faults().onCall(FsOp::Move, source, [&] { drives.saveOver(source, "newer"); }, c.acrossFileSystems ? 2 : 1);
        break;
    case SavedOver::NotAtAllButItStays:
        faults().onCall(FsOp::DeleteFile, source, [&] { faults().failOn(FsOp::DeleteFile, source, FsError::InUse, 1); });
        break;
    }

    Error err;
    bool moved;
    if (c.acrossFileSystems) {
        moved = moveEntry(source, target, &err);
    } else {
        // These are the two steps moveEntry takes by itself on the other branch. The planted rules
        // are meant for the second step, the delete.
        FileIdentity copied;
        CopyOptions options;
        options.copied = &copied;
        ASSERT_TRUE(copyFile(source, target, options));
        moved = deleteCopiedSource(source, copied, &err);
    }

    switch (c.when) {
    case SavedOver::BeforeItIsTaken:
        EXPECT_FALSE(moved);
        EXPECT_EQ(err.code, FsError::Changed);
        // The new file is back under its own name, so the error names the source and no other
        // place.
        EXPECT_EQ(err.path, source);
        EXPECT_EQ(drives.read(source), "new");
        break;
    case SavedOver::AfterItIsChecked:
        // Success although a file stands under the source's name: the old version was moved, and
        // the new one is another file that was never part of the move.
        EXPECT_TRUE(moved) << err.message().toStdString();
        EXPECT_EQ(drives.read(source), "new");
        EXPECT_EQ(drives.read(target), "old version");
        break;
    case SavedOver::TwiceBeforeItGoesBack:
        EXPECT_FALSE(moved);
        EXPECT_EQ(err.code, FsError::Changed);
        // The name belongs to "newer" by now, so "new" is kept under another name in the same
        // folder, and err.path leads the caller to it. section with 0 and -2 drops the last part
        // of the path and leaves the folder.
        EXPECT_EQ(keptUnder(err, source).section(u'\\', 0, -2), folder);
        EXPECT_EQ(drives.read(err.path), "new");
        EXPECT_EQ(drives.read(source), "newer");
        break;
    case SavedOver::NotAtAllButItStays:
        EXPECT_FALSE(moved);
        EXPECT_EQ(err.code, FsError::InUse);
        EXPECT_EQ(err.path, source);
        EXPECT_EQ(drives.read(source), "old version");
        break;
    }
    // A move that keeps its source leaves no second copy.
    if (c.acrossFileSystems && !moved) {
        // This holds for moveEntry, which made the copy and must take it back. deleteCopiedSource
        // is not told of a target, so the copy the test made is outside its reach.
        EXPECT_FALSE(drives.exists(target));
    }
    // The one temporary allowed is "new" in the case where its name was taken twice. Deleting it
    // to tidy up would lose someone's data.
    EXPECT_EQ(drives.temporaries(folder), c.when == SavedOver::TwiceBeforeItGoesBack ? 1 : 0);
}

// Google Test requires the names made from the parameters to be unique and to hold only letters,
// digits and underscores. A new row needs a name that keeps to this.
INSTANTIATE_TEST_SUITE_P(
    Saves, SourceSavedOver,
    ::testing::Values(SavedOverCase{"BeforeItIsTaken", SavedOver::BeforeItIsTaken, false},
                      SavedOverCase{"AfterItIsChecked", SavedOver::AfterItIsChecked, false},
                      SavedOverCase{"TwiceBeforeItGoesBack", SavedOver::TwiceBeforeItGoesBack, false},
                      SavedOverCase{"NotAtAllButItStays", SavedOver::NotAtAllButItStays, false},
                      SavedOverCase{"BeforeItIsTakenAcrossFileSystems", SavedOver::BeforeItIsTaken, true},
                      SavedOverCase{"AfterItIsCheckedAcrossFileSystems", SavedOver::AfterItIsChecked, true},
                      SavedOverCase{"TwiceBeforeItGoesBackAcrossFileSystems", SavedOver::TwiceBeforeItGoesBack,
                                    true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOpsTest, MoveFaultLeavesBothSides)
{
    drives.build({"C:\\a=A"});
    // The fault is planted on the target's path, so this also shows that a move checks both of its
    // sides and not just the source.
    faults().failOn(FsOp::Move, p("C:\\b"), FsError::InUse, 1);
    Error err;
    EXPECT_FALSE(moveEntry(p("C:\\a"), p("C:\\b"), &err));
    EXPECT_EQ(err.code, FsError::InUse);
    EXPECT_EQ(drives.read("C:\\a"), "A");
    EXPECT_FALSE(drives.exists("C:\\b"));
    // The fault is used up, and the same move now works, which it could not do if the failed try
    // had left anything under the new name.
    EXPECT_TRUE(moveEntry(p("C:\\a"), p("C:\\b")));
}

TEST_F(FileOpsTest, CopyRefusalsComeBeforeAnythingIsTouched)
{
    drives.build({"C:\\a=A", "C:\\b=B", "C:\\dir\\", "C:\\ro=R"});
    ASSERT_EQ(::link(drives.native("C:\\a").c_str(), drives.native("C:\\hard").c_str()), 0);
    ASSERT_EQ(::symlink("b", drives.native("C:\\tob").c_str()), 0);
    ASSERT_EQ(::mkfifo(drives.native("C:\\fifo").c_str(), 0644), 0);
    ASSERT_TRUE(setAttributes(p("C:\\ro"), AttrReadOnly));
    // The rows share their files, so a refusal has to come before the target is opened or emptied.
    // Where a target stands and replace is set, the refusal holds in spite of the caller's
    // agreement.
    const struct {
        const char* from;
        const char* to;
        bool replace;
        FsError code;
    } cases[] = {
        {"C:\\a", "C:\\a", true, FsError::SameFile},
        {"C:\\a", "c:\\.\\a", false, FsError::SameFile},     // sameness before existence
        {"C:\\a", "C:\\hard", true, FsError::SameFile},    // one inode, two names
        {"C:\\tob", "C:\\b", true, FsError::SameFile},     // a link onto its own target
        {"C:\\a", "C:\\b", false, FsError::Exists},
        {"C:\\a", "C:\\dir", true, FsError::AccessDenied},
        {"C:\\a", "C:\\ro", true, FsError::AccessDenied},  // a read-only target stays
        {"C:\\dir", "C:\\z", true, FsError::AccessDenied}, // folders are not copied
        {"C:\\fifo", "C:\\z", true, FsError::AccessDenied},
        {"C:\\missing", "C:\\z", true, FsError::NotFound},
        {"C:\\a", "C:\\nofolder\\z", true, FsError::NotFound},
    };
    for (const auto& c : cases) {
        Error err;
        // The identity is taken afresh for each row, so a stale agreement cannot be the cause of a
        // refusal here.
        const CopyOptions options = c.replace ? replacingWhatStandsAt(p(c.to)) : CopyOptions{};
        EXPECT_FALSE(copyFile(p(c.from), p(c.to), options, &err)) << c.from << " -> " << c.to;
        EXPECT_EQ(err.code, c.code) << c.from << " -> " << c.to << ": " << err.message().toStdString();
    }
    EXPECT_EQ(drives.read("C:\\a"), "A");
    EXPECT_EQ(drives.read("C:\\b"), "B");
    EXPECT_EQ(drives.read("C:\\ro"), "R");
    EXPECT_FALSE(anyTemporaryIn("C:"));
    // C:\z is the target in rows that fail because of their source. Not even an empty file may be
    // left there.
    EXPECT_FALSE(drives.exists("C:\\z"));
}

TEST_F(FileOpsTest, CopyKeepsDataModeTimeAndAttributes)
{
    // The size is no multiple of a chunk. At 8 MiB a chunk, which the two-chunk sources below go
    // by, it makes 8 + 8 + 4 MiB and 17 bytes: three chunks, the last one partly filled.
    std::string data(20 * 1024 * 1024 + 17, '\0');   // several chunks
    // i * 7 alone repeats every 256 bytes. Adding i / 4096 raises each block of 4096 bytes by one
    // against the block before, so neighbouring blocks differ and a repeated or shifted block
    // shows up in the comparison.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 4096);
    drives.write(p("C:\\src.bin"), data);
    const std::string src = drives.native("C:\\src.bin");
    // A new file does not normally get execute bits by itself, so finding 0750 on the copy means
    // that the mode was carried over.
    ASSERT_EQ(::chmod(src.c_str(), 0750), 0);
    // The first entry is the access time, the second the write time. -31536000 is 365 days of
    // 86400 seconds before 1970, so a negative time has to survive the copy too. It is set after
    // the data, since writing would renew it.
    const struct timespec times[2] = {{1000000000, 0}, {-31536000, 0}};   // last written in 1969
    ASSERT_EQ(::utimensat(AT_FDCWD, src.c_str(), times, 0), 0);
    ASSERT_TRUE(setAttributes(p("C:\\src.bin"), AttrHidden | AttrArchive));

    std::vector<int64_t> progress;
    CopyOptions options;
    // The return value steers the copy: true goes on, false cancels it.
    options.progress = [&](int64_t done, int64_t total) {
        EXPECT_EQ(total, static_cast<int64_t>(data.size()));
        progress.push_back(done);
        return true;
    };
    Error err;
    ASSERT_TRUE(copyFile(p("C:\\src.bin"), p("C:\\dst.bin"), options, &err)) << err.message().toStdString();
    EXPECT_EQ(drives.read("C:\\dst.bin"), data);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(modeOf("C:\\dst.bin") & 07777, 0750u);
    EXPECT_EQ(fileInfo(p("C:\\dst.bin"))->lastWriteTime, -31536000);
    EXPECT_EQ(getAttributes(p("C:\\dst.bin")), AttrHidden | AttrArchive);
    // Three chunks give at least three reports. They must not run backwards, and the last one must
    // reach the full size.
    ASSERT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), static_cast<int64_t>(data.size()));
    EXPECT_FALSE(anyTemporaryIn("C:"));
}

TEST_F(FileOpsTest, AnOrdinaryUserCopiesAReadOnlyFileWithItsFlags)
{
    drives.build({"C:\\ro=data"});
    ASSERT_TRUE(setAttributes(p("C:\\ro"), AttrReadOnly | AttrHidden));
    // Root is not held back by permission bits, so a copy run as root could pass here without
    // proving anything. The read-only flag has to reach the copy without getting in the way of
    // writing its data and its other flags.
    EXPECT_TRUE(testkit::boundByPermissions([this] { return copyFile(p("C:\\ro"), p("D:\\ro"), {}); }));
    EXPECT_EQ(drives.read("D:\\ro"), "data");
    EXPECT_EQ(getAttributes(p("D:\\ro")), AttrReadOnly | AttrHidden);
    EXPECT_FALSE(anyTemporaryIn("D:"));
}

TEST_F(FileOpsTest, CopyReplacesOnlyWhenAsked)
{
    drives.build({"C:\\a=new data", "C:\\b=old"});
    // Default options carry no agreement, so a standing target is refused.
    EXPECT_FALSE(copyFile(p("C:\\a"), p("C:\\b"), CopyOptions{}));
    EXPECT_EQ(drives.read("C:\\b"), "old");
    EXPECT_TRUE(copyFile(p("C:\\a"), p("C:\\b"), replacingWhatStandsAt(p("C:\\b"))));
    EXPECT_EQ(drives.read("C:\\b"), "new data");
}

TEST_F(FileOpsTest, AFaultHalfWayLeavesTheOldTargetAndNoPartialFile)
{
    drives.write(p("C:\\src"), std::string(24 * 1024 * 1024, 'x'));
    drives.build({"C:\\dst=precious"});
    int calls = 0;
    // The agreement covers the file as it stands now, with "precious" in it, so only the planted
    // fault can stop this copy.
    CopyOptions options = replacingWhatStandsAt(p("C:\\dst"));
    options.progress = [&](int64_t, int64_t) {
        // The fault is planted from the first progress report, when one chunk is already written,
        // and meets the next write. The counter staying at 1 shows that the copy stopped there and
        // reported nothing more.
        if (++calls == 1) faults().failOn(FsOp::Write, QStringLiteral("C:\\dst"), FsError::NoSpace, 1);
        return true;
    };
    Error err;
    EXPECT_FALSE(copyFile(p("C:\\src"), p("C:\\dst"), options, &err));
    EXPECT_EQ(err.code, FsError::NoSpace);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(drives.read("C:\\dst"), "precious");
    EXPECT_FALSE(anyTemporaryIn("C:"));
}

// ---- the target held to what the caller saw ----

// What another program does at the target while the copy writes its data.
enum class AtTarget { Nothing, SavesOver, Removes, Creates };
// One row gives what the caller saw, what happens while the data is written, and the outcome. With
// agreed false, no file stands at the target when the copy begins.
struct AgreedCase {
    const char* name;
    bool agreed;  // the caller agreed to replace the file standing there ("old")
    AtTarget meanwhile;
    bool named;         // through a named temporary, as without unnamed files
    FsError code;       // None: copied
    const char* after;  // what the target holds afterwards
};
void PrintTo(const AgreedCase& c, std::ostream* os) { *os << c.name; }

class TargetHeldToWhatWasSeen : public FileOpsTest, public ::testing::WithParamInterface<AgreedCase> {};

TEST_P(TargetHeldToWhatWasSeen, OnlyTheAgreedFileIsEverReplaced)
{
    const AgreedCase& c = GetParam();
    const QString target = p("D:\\dst");
    drives.build({"C:\\src=new data"});
    if (c.agreed)
        drives.write(target, "old");
    // With OpenUnnamed failing, the copy has to fall back on a named temporary. The rule has no
    // count, so it holds through the whole copy.
    if (c.named)
        faults().failOn(FsOp::OpenUnnamed, target, FsError::Io);
    const CopyOptions options = c.agreed ? replacingWhatStandsAt(target) : CopyOptions{};
    // The first write comes after the caller's agreement was recorded and before the copy takes
    // the target's name. A check of the target made only at the start of the copy would miss this
    // change.
    faults().onCall(FsOp::Write, target, [&] {
        switch (c.meanwhile) {
        case AtTarget::Nothing: break;
        case AtTarget::SavesOver: drives.saveOver(target, "theirs"); break;
        case AtTarget::Removes: std::filesystem::remove(drives.native(target)); break;
        case AtTarget::Creates: drives.write(target, "theirs"); break;
        }
    });
    Error err;
    EXPECT_EQ(copyFile(p("C:\\src"), target, options, &err), c.code == FsError::None);
    EXPECT_EQ(err.code, c.code);
    EXPECT_EQ(drives.read(target), c.after);
    // The whole folder is compared and not just the target, so a forgotten temporary fails the
    // test under any name.
    EXPECT_EQ(drives.names("D:\\"), std::vector<std::string>{"dst"});
}

// The rows come in pairs, unnamed and named, with equal results. A save over the agreed file gives
// TargetChanged, and a file created where none was seen gives Exists. If the agreed file was
// removed, nothing is left to protect and the copy takes the name.
INSTANTIATE_TEST_SUITE_P(
    Commits, TargetHeldToWhatWasSeen,
    ::testing::Values(
        AgreedCase{"AgreedReplaced", true, AtTarget::Nothing, false, FsError::None, "new data"},
        AgreedCase{"AgreedReplacedNamed", true, AtTarget::Nothing, true, FsError::None, "new data"},
        AgreedCase{"AgreedSavedOverStays", true, AtTarget::SavesOver, false, FsError::TargetChanged, "theirs"},
        AgreedCase{"AgreedSavedOverStaysNamed", true, AtTarget::SavesOver, true, FsError::TargetChanged, "theirs"},
        AgreedCase{"AgreedRemovedIsNoFailure", true, AtTarget::Removes, false, FsError::None, "new data"},
        AgreedCase{"AgreedRemovedIsNoFailureNamed", true, AtTarget::Removes, true, FsError::None, "new data"},
        AgreedCase{"NothingSeenAndOneCreatedStays", false, AtTarget::Creates, false, FsError::Exists, "theirs"},
        AgreedCase{"NothingSeenAndOneCreatedStaysNamed", false, AtTarget::Creates, true, FsError::Exists, "theirs"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a source changed by another program while it is copied ----

struct ChangedSourceCase {
    testkit::SourceChange change;
    bool oldTarget;
    bool named;   // a source with attributes goes through a named temporary file
};
void PrintTo(const ChangedSourceCase& c, std::ostream* os) { *os << testkit::nameOf(c.change); }

// Crosses each change with both states of the target and both kinds of temporary, so every change
// a testkit list holds gives four cases and a new one is covered without an edit here.
std::vector<ChangedSourceCase> changedSourceCases()
{
    std::vector<ChangedSourceCase> cases;
    for (const testkit::SourceChange change : testkit::allSourceChanges())
        for (const bool oldTarget : {false, true})
            for (const bool named : {false, true})
                cases.push_back({change, oldTarget, named});
    return cases;
}

class ChangedWhileCopied : public FileOpsTest, public ::testing::WithParamInterface<ChangedSourceCase> {};

// Changed between the first and the second chunk: the copy fails, the old
// target (if any) stays as it was, and nothing else is left in its folder.
TEST_P(ChangedWhileCopied, TheCopyFailsAndLeavesNoFragmentUnderTheTargetsName)
{
    const ChangedSourceCase& c = GetParam();
    // 8 MiB and 1 MiB make one full chunk and a short one, so there is a second write at which the
    // change can strike.
    drives.write(p("C:\\src"), testkit::patternBytes((8u << 20) + (1u << 20), 45));   // two chunks
    if (c.named) {
        ASSERT_TRUE(setAttributes(p("C:\\src"), AttrHidden));
    }
    drives.build({c.oldTarget ? "D:\\dst=precious" : "D:\\"});
    // The last argument picks the second write. What the change leaves in the source is stored in
    // left when it happens, so left is still empty if the copy ends sooner.
    const auto left = testkit::changeAtWrite(p("D:\\dst"), drives.native("C:\\src"), c.change, 2);
    const CopyOptions options = replacingWhatStandsAt(p("D:\\dst"));
    Error err;
    EXPECT_FALSE(copyFile(p("C:\\src"), p("D:\\dst"), options, &err));
    EXPECT_EQ(err.code, FsError::Changed);
    EXPECT_EQ(err.path, p("C:\\src"));
    // This must stop the test and not just note a failure, because the next line reads the stored
    // value.
    ASSERT_TRUE(left->has_value()) << "the copy never reached its second chunk";
    // The other program's version stays as it was written; a failed copy restores nothing in the
    // source.
    EXPECT_EQ(drives.read("C:\\src"), *left);
    if (c.oldTarget) {
        EXPECT_EQ(drives.read("D:\\dst"), "precious");
    }
    EXPECT_EQ(drives.names("D:\\"), c.oldTarget ? std::vector<std::string>{"dst"} : std::vector<std::string>{});
}

// Two optional parts follow the name of the change, so a row with both flags ends in
// "OverAnOldTargetThroughANamedFile" and the four rows of one change get different names.
INSTANTIATE_TEST_SUITE_P(Changes, ChangedWhileCopied, ::testing::ValuesIn(changedSourceCases()),
                         [](const auto& info) {
                             const ChangedSourceCase& c = info.param;
                             return std::string(testkit::nameOf(c.change)) + (c.oldTarget ? "OverAnOldTarget" : "")
                                    + (c.named ? "ThroughANamedFile" : "");
                         });

// ---- temporary files: unnamed where the file system allows, never another's ----

// named: as on a file system without unnamed files (FAT, network, FUSE).
class NamedOrNot : public FileOpsTest, public ::testing::WithParamInterface<bool> {};

// Someone's file under the name the copy's temporary would take: the copy
// fails (every name it tries is taken), and that file stays as it was.
TEST_P(NamedOrNot, ACopyNeverTouchesAFileUnderItsTemporarysName)
{
    const bool named = GetParam();
    // While this object lives, the name of a temporary can be foretold, so it must exist before
    // beside() is asked and until the copy is over.
    testkit::FixedTemporaryNames fixed;
    const QString theirs = fixed.beside(p("D:\\dst"), "copy");
    drives.build({"C:\\src=new data", "D:\\dst=old"});
    drives.write(theirs, "their own");
    // The case without this fault ends the same way. Replacing a standing target needs a temporary
    // name even for an unnamed file, since linking it in works only on a free name and it takes a
    // rename to replace.
    if (named)
        faults().failOn(FsOp::OpenUnnamed, p("D:\\dst"), FsError::Io);
    const CopyOptions options = replacingWhatStandsAt(p("D:\\dst"));
    Error err;
    EXPECT_FALSE(copyFile(p("C:\\src"), p("D:\\dst"), options, &err));
    EXPECT_EQ(err.code, FsError::Exists);
    EXPECT_EQ(drives.read(theirs), "their own");
    EXPECT_EQ(drives.read("D:\\dst"), "old");
    // Two names, the old target and the stranger's file: the failed copy added nothing and removed
    // nothing.
    EXPECT_EQ(drives.names("D:\\").size(), 2u);
}

// Every way a copy fails once it has opened its files gives back every
// descriptor it opened, and closes none twice.
TEST_F(FileOpsTest, AFailedCopyLeavesNoDescriptorOpen)
{
    enum Staging { Refused, WriteFails, Cancelled, SourceChanged, TemporaryTaken, TargetAppears };
    // Each row stops the copy at another point, from a refusal before opening to the moment the
    // finished file gets its name. What is open differs from point to point, and so does the path
    // that has to close it.
    const struct {
        const char* name;
        Staging staging;
        bool named;   // through a named temporary, as without unnamed files
        bool oldTarget;
        FsError code;
    } cases[] = {
        {"refused before opening", Refused, false, false, FsError::InUse},
        {"write fails", WriteFails, false, true, FsError::NoSpace},
        {"write fails, named", WriteFails, true, true, FsError::NoSpace},
        {"cancelled", Cancelled, false, false, FsError::Cancelled},
        {"cancelled, named", Cancelled, true, false, FsError::Cancelled},
        {"source changed", SourceChanged, false, true, FsError::Changed},
        {"source changed, named", SourceChanged, true, true, FsError::Changed},
        {"temporary name taken", TemporaryTaken, false, true, FsError::Exists},
        {"temporary name taken, named", TemporaryTaken, true, true, FsError::Exists},
        {"target appears before it is named", TargetAppears, false, false, FsError::Exists},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rules can outlive their row: the OpenUnnamed fault has no count and would force the next
        // row through a named temporary. Some actions also refer to variables of the loop body, so
        // they must not run in a later round.
        faults().clear();
        // Each row has a target of its own, dst1, dst2 and so on, so files standing after one row
        // do not affect the next. The source is written anew, since one kind of row changes it.
        const QString source = p("C:\\src"), target = QStringLiteral("D:\\dst%1").arg(++n);
        drives.write(source, testkit::patternBytes((8u << 20) + (1u << 20), n));   // two chunks
        if (c.oldTarget)
            drives.write(target, "precious");
        if (c.named)
            faults().failOn(FsOp::OpenUnnamed, target, FsError::Io);
        // Empty unless the row asks for it. The fixed names then end with this round of the loop
        // and do not reach the rows after it.
        std::optional<testkit::FixedTemporaryNames> fixed;
        CopyOptions options = c.oldTarget ? replacingWhatStandsAt(target) : CopyOptions{};
        switch (c.staging) {
        // CopyFile is checked on the source before the files are opened, so this row is the one
        // with nothing to give back.
        case Refused: faults().failOn(FsOp::CopyFile, source, FsError::InUse, 1); break;
        case WriteFails: faults().failOn(FsOp::Write, target, FsError::NoSpace, 1); break;
        case Cancelled: options.progress = [](int64_t, int64_t) { return false; }; break;
        case SourceChanged: testkit::changeAtWrite(target, drives.native(source), testkit::SourceChange::Grown, 2); break;
        case TemporaryTaken:
            fixed.emplace();
            drives.write(fixed->beside(target, "copy"), "their own");
            break;
        case TargetAppears: faults().onCall(FsOp::Write, target, [&] { drives.write(target, "their own"); }); break;
        }
        // Counted after the staging, so descriptors used to prepare the row do not matter. The
        // count is compared with itself and not with a set number, because the test program holds
        // some of its own.
        const int before = testkit::openDescriptorCount();
        Error err;
        EXPECT_FALSE(copyFile(source, target, options, &err));
        EXPECT_EQ(err.code, c.code);
        EXPECT_EQ(testkit::openDescriptorCount(), before);
    }
}


// Three ways to write a file through staging, and as a fourth a staged file that is given up
// without a commit.
enum class Writer { NewStagedFile, ReplacingFile, WholeFileAtomically, DroppedStagedFile };
struct StagingCase {
    const char* name;
    Writer writer;
    bool named;   // as on a file system without unnamed files
};
void PrintTo(const StagingCase& c, std::ostream* os) { *os << c.name; }

class Staging : public FileOpsTest, public ::testing::WithParamInterface<StagingCase> {};

// While it is written, the file has no name where the file system allows
// (a killed writer leaves nothing), else one temporary name; afterwards
// only the final name.
TEST_P(Staging, TheFileHasNoNameUntilItIsComplete)
{
    const StagingCase& c = GetParam();
    const QString path = p("C:\\out");
    // These two writers replace a file, so one has to stand there. The staged file is committed as
    // a new one and needs the name to be free.
    if (c.writer == Writer::ReplacingFile || c.writer == Writer::WholeFileAtomically)
        drives.write(path, "old");
    if (c.named)
        faults().failOn(FsOp::OpenUnnamed, path, FsError::Io);
    // -1 stands for an action that never ran. Without it, a writer that skipped the check would
    // look like one that left no temporary name, which is 0.
    int seen = -1;
    faults().onCall(FsOp::Write, path, [&] { seen = drives.temporaries(p("C:\\")); });
    Error err;
    switch (c.writer) {
    case Writer::NewStagedFile:
    case Writer::DroppedStagedFile: {
        StagedFile staged = StagedFile::create(path, &err);
        ASSERT_TRUE(staged.isOpen()) << err.message().toStdString();
        // Both kinds write alike; what follows decides whether the file gets its name.
        EXPECT_EQ(staged.file().write("new", 3), 3);
        if (c.writer == Writer::NewStagedFile) {
            EXPECT_TRUE(staged.commit(false, true, &err)) << err.message().toStdString();
        }
        // Leaving the block destroys the staged file. Without a commit, its data must go with it
        // and the path must stay empty.
        break;
    }
    case Writer::ReplacingFile: {
        ReplacingFile replacing = ReplacingFile::create(path, &err);
        ASSERT_TRUE(replacing.isOpen()) << err.message().toStdString();
        EXPECT_EQ(replacing.file().write("new", 3), 3);
        EXPECT_TRUE(replacing.commit(&err)) << err.message().toStdString();
        break;
    }
    case Writer::WholeFileAtomically:
        EXPECT_TRUE(writeFileAtomically(path, "new", &err)) << err.message().toStdString();
        break;
    }
    // One temporary name is seen during the write if unnamed files are refused, none otherwise.
    EXPECT_EQ(seen, c.named ? 1 : 0);
    // Reading a path with no file gives nullopt, which is the expected result for the dropped file
    // alone.
    EXPECT_EQ(drives.read(path), c.writer == Writer::DroppedStagedFile ? std::nullopt : std::optional<std::string>("new"));
    EXPECT_EQ(drives.temporaries(p("C:\\")), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, Staging,
    ::testing::Values(StagingCase{"NewStagedFile", Writer::NewStagedFile, false},
                      StagingCase{"NewStagedFileNamed", Writer::NewStagedFile, true},
                      StagingCase{"ReplacingFile", Writer::ReplacingFile, false},
                      StagingCase{"ReplacingFileNamed", Writer::ReplacingFile, true},
                      StagingCase{"WholeFileAtomically", Writer::WholeFileAtomically, false},
                      StagingCase{"WholeFileAtomicallyNamed", Writer::WholeFileAtomically, true},
                      StagingCase{"DroppedStagedFile", Writer::DroppedStagedFile, false},
                      StagingCase{"DroppedStagedFileNamed", Writer::DroppedStagedFile, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A new file never replaces one that appeared under its name meanwhile.
TEST_P(NamedOrNot, ANewStagedFileNeverReplacesOneThatAppeared)
{
    const QString path = p("C:\\out");
    if (GetParam())
        faults().failOn(FsOp::OpenUnnamed, path, FsError::Io);
    StagedFile staged = StagedFile::create(path);
    ASSERT_TRUE(staged.isOpen());
    staged.file().write("new", 3);
    // The file appears between create and commit, so a check for a free name made at create time
    // would not be enough. The commit has to find out for itself as it gives the name.
    drives.write(path, "appeared");
    Error err;
    EXPECT_FALSE(staged.commit(false, true, &err));
    EXPECT_EQ(err.code, FsError::Exists);
    EXPECT_EQ(drives.read(path), "appeared");
    // The refused file stays staged for its caller, who may name it anew;
    // given up, it leaves nothing behind.
    staged.discard();
    EXPECT_EQ(drives.read(path), "appeared");
    EXPECT_EQ(drives.temporaries(p("C:\\")), 0);
}

// This one list serves both NamedOrNot tests, the one on the copy's temporary further up and the
// one just above, each run once for true and once for false.
INSTANTIATE_TEST_SUITE_P(Kinds, NamedOrNot, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Named" : "Unnamed"); });

TEST_F(FileOpsTest, CancelLeavesNothingUnderTheNewName)
{
    drives.write(p("C:\\src"), std::string(24 * 1024 * 1024, 'y'));
    CopyOptions options;
    // The first report already answers false, with most of the 24 MiB still to come, so the copy
    // is stopped halfway and not at its end.
    options.progress = [](int64_t, int64_t) { return false; };
    Error err;
    EXPECT_FALSE(copyFile(p("C:\\src"), p("C:\\dst"), options, &err));
    EXPECT_EQ(err.code, FsError::Cancelled);
    EXPECT_FALSE(drives.exists("C:\\dst"));
    EXPECT_FALSE(anyTemporaryIn("C:"));
}

TEST_F(FileOpsTest, ALinkIsCopiedAsALink)
{
    drives.build({"C:\\target=T"});
    ASSERT_EQ(::symlink("target", drives.native("C:\\link").c_str()), 0);
    ASSERT_TRUE(copyFile(p("C:\\link"), p("C:\\copy"), CopyOptions{}));
    ASSERT_TRUE(S_ISLNK(modeOf("C:\\copy")));
    char buf[64] = {};
    // readlink returns the length, 6 for "target", and adds no closing zero. The buffer is cleared
    // and one byte held back, so that the string comparison finds an end.
    ASSERT_EQ(::readlink(drives.native("C:\\copy").c_str(), buf, sizeof buf - 1), 6);
    EXPECT_STREQ(buf, "target");
}

TEST_F(FileOpsTest, ALinkToAFolderIsCopiedAsALinkAndCanReplaceALink)
{
    drives.build({"C:\\dir\\a=A", "C:\\other\\"});
    ASSERT_EQ(::symlink("dir", drives.native("C:\\link").c_str()), 0);
    // The target is a link to a folder as well. It must be replaced as an entry; if it were
    // followed, the new link would end up inside C:\other.
    ASSERT_EQ(::symlink("other", drives.native("C:\\copy").c_str()), 0);
    Error err;
    ASSERT_TRUE(copyFile(p("C:\\link"), p("C:\\copy"), replacingWhatStandsAt(p("C:\\copy")), &err)) << err.message().toStdString();
    char buf[64] = {};
    ASSERT_EQ(::readlink(drives.native("C:\\copy").c_str(), buf, sizeof buf - 1), 3);
    EXPECT_STREQ(buf, "dir");
    EXPECT_EQ(drives.names(p("C:\\other")).size(), 0u);   // the old link's folder untouched
    // A real folder is still no file to copy.
    EXPECT_FALSE(copyFile(p("C:\\dir"), p("C:\\dir2"), CopyOptions{}, &err));
}

TEST_F(FileOpsTest, SameFileByDeviceAndInode)
{
    // Both files hold "A", so C:\b shows that equal contents do not make two files the same.
    drives.build({"C:\\a=A", "C:\\b=A"});
    ASSERT_EQ(::link(drives.native("C:\\a").c_str(), drives.native("C:\\hard").c_str()), 0);
    ASSERT_EQ(::symlink("a", drives.native("C:\\soft").c_str()), 0);
    EXPECT_TRUE(isSameFile(p("C:\\a"), p("C:\\a")));
    EXPECT_TRUE(isSameFile(p("C:\\a"), p("C:\\hard")));
    // A link counts as the file it leads to. This is what lets a copy of a link onto its own
    // target be refused.
    EXPECT_TRUE(isSameFile(p("C:\\soft"), p("C:\\a")));
    EXPECT_FALSE(isSameFile(p("C:\\a"), p("C:\\b")));
    // A path that does not exist is the same as nothing, and the answer is a plain false.
    EXPECT_FALSE(isSameFile(p("C:\\a"), p("C:\\missing")));
}

TEST_F(FileOpsTest, SameOrInsideFollowsTheEntriesNotTheText)
{
    drives.build({"C:\\top\\sub\\", "C:\\topper\\"});
    ASSERT_EQ(::symlink("top/sub", drives.native("C:\\tosub").c_str()), 0);
    EXPECT_TRUE(isSameOrInside(p("C:\\top"), p("C:\\top")));
    // The end of the inner path need not exist, as when a target folder is still to be made. The
    // part that does exist decides.
    EXPECT_TRUE(isSameOrInside(p("C:\\top"), p("C:\\top\\sub\\new\\deeper")));
    // Nothing in this text mentions C:\top; the link leads there, so the answer has to come from
    // the entries.
    EXPECT_TRUE(isSameOrInside(p("C:\\top"), p("C:\\tosub\\new")));
    // The text "topper" begins with "top", which a bare comparison of beginnings would take for
    // inside.
    EXPECT_FALSE(isSameOrInside(p("C:\\top"), p("C:\\topper\\x")));
    EXPECT_FALSE(isSameOrInside(p("C:\\top"), p("D:\\top")));
    // With no outer folder on disk there is nothing to be inside of, although the text alone would
    // say yes.
    EXPECT_FALSE(isSameOrInside(p("C:\\missing"), p("C:\\missing\\x")));
}

TEST_F(FileOpsTest, SparseCopyKeepsSizeAndStaysSparse)
{
    drives.build({"C:\\sparse=head"});
    const std::string src = drives.native("C:\\sparse");
    const int fd = ::open(src.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // 5 GiB does not fit in 32 bits, so a size or offset cut short anywhere on the way shows up
    // here.
    const int64_t size = (int64_t(5) << 30);
    // Writing the last four bytes at once leaves a hole between "head" and "tail" that takes no
    // space where the file system supports holes.
    ASSERT_EQ(::pwrite(fd, "tail", 4, size - 4), 4);
    ::close(fd);
    Error err;
    ASSERT_TRUE(copyFile(p("C:\\sparse"), p("C:\\copy"), CopyOptions{}, &err)) << err.message().toStdString();
    struct stat st;
    ASSERT_EQ(::stat(drives.native("C:\\copy").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, size);
    // st_blocks counts units of 512 bytes whatever the block size of the file system. The limit of
    // 64 MiB leaves room for its own rounding and is still far below the full size.
    EXPECT_LT(st.st_blocks * 512, int64_t(64) << 20);   // not 5 GiB of written zeros
    File f = File::open(p("C:\\copy"), File::Read);
    // Reading at both ends shows that the data came across on either side of the hole, without
    // reading 5 GiB.
    char head[4], tail[4];
    ASSERT_EQ(f.pread(head, 4, 0), 4);
    ASSERT_EQ(f.pread(tail, 4, size - 4), 4);
    EXPECT_EQ(std::string(head, 4), "head");
    EXPECT_EQ(std::string(tail, 4), "tail");
}

TEST_F(FileOpsTest, CopyFaultOnEitherSide)
{
    drives.build({"C:\\a=A"});
    for (const char* faulty : {"C:\\a", "C:\\b"}) {
        // The round with C:\b shows that the target's path is checked as well. Each fault is spent
        // by its own copy, so the second round meets only the second rule.
        faults().failOn(FsOp::CopyFile, p(faulty), FsError::InUse, 1);
        Error err;
        EXPECT_FALSE(copyFile(p("C:\\a"), p("C:\\b"), CopyOptions{}, &err)) << faulty;
        EXPECT_EQ(err.code, FsError::InUse);
        EXPECT_FALSE(drives.exists("C:\\b"));
    }
}

TEST_F(FileOpsTest, DiskSpaceIn64Bits)
{
    Error err;
    const auto space = diskSpace(u'c', &err);
    ASSERT_TRUE(space) << err.message().toStdString();
    EXPECT_GT(space->totalBytes, 0u);
    EXPECT_LE(space->freeBytes, space->totalBytes);
    EXPECT_GT(space->clusterBytes, 0u);
    // A letter with no drive behind it is a bad path, whereas an ejected disk still has its drive
    // and is merely not ready. Callers can tell the two apart by the code.
    EXPECT_FALSE(diskSpace(u'Q', &err));
    EXPECT_EQ(err.code, FsError::BadPath);
    drives.ejectDisk(u'D');
    EXPECT_FALSE(diskSpace(u'D', &err));
    EXPECT_EQ(err.code, FsError::NotReady);
    // The check is made with the bare drive as its path, and the rule's small letter matches the
    // capital one asked for.
    faults().failOn(FsOp::DiskSpace, QStringLiteral("c:"), FsError::NotReady, 1);
    EXPECT_FALSE(diskSpace(u'C', &err));
    EXPECT_EQ(err.code, FsError::NotReady);
}

TEST_F(FileOpsTest, ShortPathNameIsThePathWhenItExists)
{
    // Blanks and a four-letter extension would not fit a short 8.3 name. The path must still come
    // back unchanged, since no short form is made up.
    drives.build({"C:\\Long Folder Name\\file name.text=1"});
    EXPECT_EQ(shortPathName(p("C:\\Long Folder Name\\file name.text")), p("C:\\Long Folder Name\\file name.text"));
    Error err;
    EXPECT_FALSE(shortPathName(p("C:\\Long Folder Name\\missing"), &err));
    EXPECT_EQ(err.code, FsError::NotFound);
}

}  // namespace
