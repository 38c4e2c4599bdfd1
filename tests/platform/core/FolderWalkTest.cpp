// The one walk of folder trees: the breadth-first listing every engine and
// GetSubDirPath rely on, and coming back to its folders without ever
// passing through a link.
#include "platform/core/FolderWalk.h"

#include "platform/core/AttributeStore.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Turns UTF-16 literals into a list that compares directly with what a walk fills in. Each literal
// must end in a zero, as fromUtf16 is given no length.
QStringList programPaths(std::initializer_list<const char16_t*> paths)
{
    QStringList list;
    for (const char16_t* p : paths)
        list.append(QString::fromUtf16(p));
    return list;
}

// Base of the listing tests, with drives C and D. A listing leaves its results in full, rel and
// scanned, which the tests then compare. The first two run in parallel: the same index means the
// same folder.
class SubDirs : public ::testing::Test {
protected:
    SubDirs() : drives(QStringLiteral("CD")) {}

    // Lists with a fresh walk and returns the number of folders, the top included. The name is
    // what the relative paths start with. Just scanned is emptied here, because the callback
    // appends to it; full and rel are left as they are, since the walk itself has to replace their
    // contents.
    int list(const QString& top, const QString& name)
    {
        scanned.clear();
        core::FolderWalk walk(top);
        return walk.list(name, full, rel, [this](const QString& folder) { scanned.append(folder); });
    }

    testkit::DriveFixture drives;
    // The lists start with a stale element, so a listing that appended instead of replacing would
    // fail the first comparison.
    QStringList full{QStringLiteral("stale")}, rel{QStringLiteral("stale")}, scanned;
};

// A and B lie one level down and come before A1, which is two levels down; going depth first would
// put A1 ahead of B. Files are not listed. Four folders give three reports, because the top is not
// found in any folder: two name C, for A and B, and one names A, for A1.
TEST_F(SubDirs, BreadthFirstInEnumerationOrder)
{
    drives.build({QStringLiteral("D:\\Work\\C\\A\\A1\\"), QStringLiteral("D:\\Work\\C\\B\\"),
                  QStringLiteral("D:\\Work\\C\\file.txt=x"), QStringLiteral("D:\\Work\\C\\A\\a.txt=x")});

    EXPECT_EQ(list(QStringLiteral("D:\\Work\\C"), QStringLiteral("C")), 4);
    EXPECT_EQ(full, programPaths({u"D:\\Work\\C", u"D:\\Work\\C\\A", u"D:\\Work\\C\\B", u"D:\\Work\\C\\A\\A1"}));
    EXPECT_EQ(rel, programPaths({u"C", u"C\\A", u"C\\B", u"C\\A\\A1"}));
    // One report per folder found, naming the folder it was found in.
    EXPECT_EQ(scanned, programPaths({u"D:\\Work\\C", u"D:\\Work\\C", u"D:\\Work\\C\\A"}));
}

TEST_F(SubDirs, AFolderWithoutSubFoldersIsTheTopAlone)
{
    drives.build({QStringLiteral("C:\\leaf\\only.txt=x")});
    EXPECT_EQ(list(QStringLiteral("C:\\leaf"), QStringLiteral("leaf")), 1);
    EXPECT_EQ(full, programPaths({u"C:\\leaf"}));
    EXPECT_EQ(rel, programPaths({u"leaf"}));
    // The callback stands for sub folders found, so a lone top gives no report, although the count
    // is 1.
    EXPECT_TRUE(scanned.isEmpty());
}

// The root is given as "D:" without a backslash, and its children still get exactly one: D:\X.
// Since the name passed is "D:" as well, both lists come out the same.
TEST_F(SubDirs, ADriveRootAsTheTop)
{
    drives.build({QStringLiteral("D:\\X\\Y\\"), QStringLiteral("D:\\f.txt=x")});
    EXPECT_EQ(list(QStringLiteral("D:"), QStringLiteral("D:")), 3);
    EXPECT_EQ(full, programPaths({u"D:", u"D:\\X", u"D:\\X\\Y"}));
    EXPECT_EQ(rel, programPaths({u"D:", u"D:\\X", u"D:\\X\\Y"}));
}

// Neither a leading dot nor the hidden or system attribute keeps a folder out of the listing, so
// the count is the top and all three.
TEST_F(SubDirs, HiddenAndSystemFoldersAreListed)
{
    drives.build({QStringLiteral("C:\\t\\.dot\\"), QStringLiteral("C:\\t\\hid\\"), QStringLiteral("C:\\t\\sys\\")});
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\t\\hid"), core::AttrDirectory | core::AttrHidden));
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\t\\sys"), core::AttrDirectory | core::AttrSystem));
    EXPECT_EQ(list(QStringLiteral("C:\\t"), QStringLiteral("t")), 4);
    EXPECT_EQ(full, programPaths({u"C:\\t", u"C:\\t\\.dot", u"C:\\t\\hid", u"C:\\t\\sys"}));
}

TEST_F(SubDirs, ALinkLoopIsNotFollowed)
{
    drives.build({QStringLiteral("C:\\top\\real\\inner\\"), QStringLiteral("D:\\elsewhere\\deep\\")});
    // A relative link is resolved from the folder it lies in, so ".." inside real leads back to
    // C:\top. With the absolute link below it makes two loops, while the third link leads to
    // another drive.
    fs::create_directory_symlink("..", drives.native(QStringLiteral("C:\\top\\real\\up")));
    fs::create_directory_symlink(drives.native(QStringLiteral("C:\\top")),
                                 drives.native(QStringLiteral("C:\\top\\real\\inner\\self")));
    fs::create_directory_symlink(drives.native(QStringLiteral("D:\\elsewhere")),
                                 drives.native(QStringLiteral("C:\\top\\away")));

    EXPECT_EQ(list(QStringLiteral("C:\\top"), QStringLiteral("top")), 3);
    EXPECT_EQ(full, programPaths({u"C:\\top", u"C:\\top\\real", u"C:\\top\\real\\inner"}));
    EXPECT_EQ(rel, programPaths({u"top", u"top\\real", u"top\\real\\inner"}));

    // A link given as the top is not walked either.
    EXPECT_EQ(list(QStringLiteral("C:\\top\\away"), QStringLiteral("away")), 1);
    // The target has a sub folder "deep", so a followed link would have given two entries. The
    // single element also shows that the three from the listing before are gone.
    EXPECT_EQ(full, programPaths({u"C:\\top\\away"}));
}

// The listing has no error to give: a top that cannot be read still counts as 1 and stands in both
// lists. A caller cannot tell it from an empty folder by the count.
TEST_F(SubDirs, AMissingTopOrDiskIsTheTopAlone)
{
    EXPECT_EQ(list(QStringLiteral("C:\\nothing"), QStringLiteral("nothing")), 1);
    EXPECT_EQ(full, programPaths({u"C:\\nothing"}));
    EXPECT_EQ(rel, programPaths({u"nothing"}));

    drives.build({QStringLiteral("D:\\a\\")});
    // The folder was built before the disk went, so it is the missing disk that hides it.
    drives.ejectDisk(QChar(u'D'));
    EXPECT_EQ(list(QStringLiteral("D:"), QStringLiteral("D:")), 1);
    EXPECT_EQ(list(QStringLiteral("D:\\a"), QStringLiteral("a")), 1);
    EXPECT_EQ(full, programPaths({u"D:\\a"}));
}

// The count is the top, 150 folders and one nested folder, 152 in all. The top is at index 0, so
// f000 is at 1 and f149 at 150. The nested g comes last at 151, although it lies in the first
// folder, because its level is listed after the one above.
TEST_F(SubDirs, ManyFoldersKeepEveryEarlierElement)
{
    QStringList tree;
    // Padding to three digits makes the order by name the same as the order by number, so the
    // index can be checked from i.
    for (int i = 0; i < 150; ++i)
        tree.append(QStringLiteral("C:\\many\\f%1\\").arg(i, 3, 10, QChar(u'0')));
    tree.append(QStringLiteral("C:\\many\\f000\\g\\"));
    drives.build(tree);
    // These stop the test on a wrong size, because the loop and the last checks index the lists
    // directly.
    ASSERT_EQ(list(QStringLiteral("C:\\many"), QStringLiteral("many")), 152);
    ASSERT_EQ(full.size(), 152);
    ASSERT_EQ(rel.size(), 152);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(full[i + 1], QStringLiteral("C:\\many\\f%1").arg(i, 3, 10, QChar(u'0')));
    EXPECT_EQ(full[151], QStringLiteral("C:\\many\\f000\\g"));
    EXPECT_EQ(rel[151], QStringLiteral("many\\f000\\g"));
}

}  // namespace

// ---- coming back to the listed folders ----

class Walks : public SubDirs {
protected:
    // The tree under top has three folders: top, sub and deep. D:\outside also has a "deep", so a
    // walk that slipped through a link put in place of sub would find a folder there instead of
    // failing by chance.
    Walks()
    {
        drives.build({QStringLiteral("C:\\top\\a.txt=a"), QStringLiteral("C:\\top\\sub\\b.txt=b"),
                      QStringLiteral("C:\\top\\sub\\deep\\c.txt=c"), QStringLiteral("D:\\outside\\o.txt=o"),
                      QStringLiteral("D:\\outside\\deep\\x.txt=x")});
    }
};

TEST_F(Walks, AFolderThatBecameALinkAfterTheListingIsNoFolderAndNothingBelowItIsReached)
{
    core::FolderWalk walk(QStringLiteral("C:\\top"));
    ASSERT_EQ(walk.list(QStringLiteral("top"), full, rel), 3);
    // The swap has to come after the listing: the walk has already seen sub as a real folder and
    // must not rely on that when it comes back.
    drives.swapForLink(QStringLiteral("C:\\top\\sub"), QStringLiteral("D:\\outside"));

    core::Error err;
    EXPECT_EQ(walk.open(QStringLiteral("C:\\top\\sub"), &err), nullptr);
    // The name is still there but now held by a link, which is told apart from a missing folder.
    EXPECT_TRUE(core::isNotAFolder(err));
    EXPECT_EQ(err.path, QStringLiteral("C:\\top\\sub"));
    // Below it, the changed name is the one told.
    EXPECT_EQ(walk.open(QStringLiteral("C:\\top\\sub\\deep"), &err), nullptr);
    // D:\outside\deep exists, so opening by the whole path would have succeeded. The error names
    // the step where the way down stopped, not the path asked for.
    EXPECT_EQ(err.path, QStringLiteral("C:\\top\\sub"));

    // As an entry of its parent it is the link, and deleting it removes the link.
    const auto entry = walk.entryOf(QStringLiteral("C:\\top\\sub"));
    // An entry can still be had here because it needs just the parent, and C:\top is still a real
    // folder.
    ASSERT_TRUE(entry.has_value());
    ASSERT_TRUE(core::fileInfo(*entry).has_value());
    EXPECT_TRUE(core::fileInfo(*entry)->isLink);
    // Deleted as a file, although the link points to a folder: the link itself is the entry.
    EXPECT_TRUE(core::deleteFile(*entry));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\top\\sub")));
    EXPECT_EQ(drives.read(QStringLiteral("D:\\outside\\o.txt")), "o");
}

TEST_F(Walks, AnOpenFolderIsWorkedInWhateverItsPathBecomes)
{
    core::FolderWalk walk(QStringLiteral("C:\\top"));
    // Opened before the swap, so this handle belongs to the real folder. Opening it afterwards
    // would be refused, as in the test above.
    const auto sub = walk.open(QStringLiteral("C:\\top\\sub"));
    ASSERT_NE(sub, nullptr);
    // The returned native path is where the real folder went, which lets the test look at it
    // without the changed name.
    const std::string parked = drives.swapForLink(QStringLiteral("C:\\top\\sub"), QStringLiteral("D:\\outside"));

    std::vector<std::string> names;
    // The listing reads through the handle and includes "." and "..", which a caller has to skip.
    // It shows b.txt and not o.txt, so it is the parked folder that was read.
    for (const core::FindData& e : sub->list(core::FindEnumeration::NameOnly))
        names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", "b.txt", "deep"}));
    EXPECT_TRUE(core::deleteFile(core::EntryAt(sub, "b.txt")));
    EXPECT_FALSE(fs::exists(parked + "/b.txt"));
    // The link's side is untouched, also where a name is the same.
    EXPECT_EQ(core::removeFolder(core::EntryAt(sub, "deep")), false);  // not empty: c.txt
    EXPECT_EQ(drives.read(QStringLiteral("D:\\outside\\deep\\x.txt")), "x");
    EXPECT_EQ(drives.read(QStringLiteral("D:\\outside\\o.txt")), "o");
}

TEST_F(Walks, ARaceBetweenTheListingAndTheVisitIsSeenAtTheVisit)
{
    core::FolderWalk walk(QStringLiteral("C:\\top"));
    // The listing opens deep once; the swap comes just before the next open.
    core::faults().onCall(
        core::FsOp::OpenFolder, QStringLiteral("C:\\top\\sub\\deep"),
        [&] { drives.swapForLink(QStringLiteral("C:\\top\\sub\\deep"), QStringLiteral("D:\\outside")); }, 2);
    // The listing uses up the first open of deep, so the hook is still waiting when it returns.
    ASSERT_EQ(walk.list(QStringLiteral("top"), full, rel), 3);
    core::Error err;
    // The swap happens within this call, after any earlier look at the folder. The open itself has
    // to notice the link; trusting the listing would end up in D:\outside.
    EXPECT_EQ(walk.open(QStringLiteral("C:\\top\\sub\\deep"), &err), nullptr);
    EXPECT_TRUE(core::isNotAFolder(err));
    EXPECT_EQ(err.path, QStringLiteral("C:\\top\\sub\\deep"));
}

TEST_F(Walks, MakingATargetFolderNeverPassesThroughALinkOrAFile)
{
    drives.build({QStringLiteral("D:\\dst\\file=f")});
    ASSERT_EQ(::symlink(drives.native(QStringLiteral("D:\\outside")).c_str(),
                        drives.native(QStringLiteral("D:\\dst\\linked")).c_str()),
              0);
    // TopFollowed lets just the top be a link. Names below it are still held to the strict rule,
    // as the next calls show.
    core::FolderWalk into(QStringLiteral("D:\\dst"), core::FolderWalk::TopFollowed);
    bool made = false;
    core::Error err;
    EXPECT_EQ(into.make(QStringLiteral("D:\\dst\\linked"), &made, &err), nullptr);
    EXPECT_TRUE(core::isNotAFolder(err));
    // A file in the way is neither replaced nor taken for the folder.
    EXPECT_EQ(into.make(QStringLiteral("D:\\dst\\file"), &made, &err), nullptr);
    EXPECT_TRUE(core::isNotAFolder(err));
    // The target of the link does have a "deep", so going through it would have returned a folder.
    // The error names the link, where the way stopped.
    EXPECT_EQ(into.make(QStringLiteral("D:\\dst\\linked\\deep"), &made, &err), nullptr);
    EXPECT_EQ(err.path, QStringLiteral("D:\\dst\\linked"));

    // The call creates the folder and returns it open, so the copy below is placed by handle and
    // name, not by looking the path up again.
    const auto fresh = into.make(QStringLiteral("D:\\dst\\new"), &made, &err);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(made);
    EXPECT_TRUE(core::copyFile(core::EntryAt(QStringLiteral("C:\\top\\a.txt")), core::EntryAt(fresh, "a.txt"),
                               core::CopyOptions{}));
    EXPECT_EQ(drives.read(QStringLiteral("D:\\dst\\new\\a.txt")), "a");
    // Making a folder that is already there succeeds too. The flag is what tells the cases apart,
    // and it is set back to false here after the true from before.
    EXPECT_NE(into.make(QStringLiteral("D:\\dst\\new"), &made), nullptr);
    EXPECT_FALSE(made);
    // Had a call gone through the link, something new could have turned up here.
    EXPECT_EQ(drives.names(QStringLiteral("D:\\outside")), (std::vector<std::string>{"deep", "o.txt"}));
}

TEST_F(Walks, TheTopOfAWalkIsNotFollowedUnlessItIsWhereTheUserDropped)
{
    // The same link is used as the top twice: refused by default, and opened when the walk is told
    // to follow its top.
    ASSERT_EQ(::symlink(drives.native(QStringLiteral("D:\\outside")).c_str(),
                        drives.native(QStringLiteral("C:\\alias")).c_str()),
              0);
    core::Error err;
    EXPECT_EQ(core::FolderWalk(QStringLiteral("C:\\alias")).open(QStringLiteral("C:\\alias"), &err), nullptr);
    EXPECT_TRUE(core::isNotAFolder(err));
    core::FolderWalk dropPlace(QStringLiteral("C:\\alias"), core::FolderWalk::TopFollowed);
    EXPECT_NE(dropPlace.open(QStringLiteral("C:\\alias")), nullptr);
    // A drive root is its drive's folder.
    EXPECT_NE(core::FolderWalk(QStringLiteral("C:")).open(QStringLiteral("C:\\top")), nullptr);
}

TEST_F(Walks, RemovingAFileIsOneStepInTheOpenFolderReadOnlyOrNotAndALinkNeverReachesItsTarget)
{
    ASSERT_EQ(::symlink(drives.native(QStringLiteral("D:\\outside\\o.txt")).c_str(),
                        drives.native(QStringLiteral("C:\\top\\too")).c_str()),
              0);
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\top\\a.txt"), core::AttrReadOnly));
    // The walk is a temporary that is gone after this statement; the folder it returned stays
    // usable on its own.
    const auto top = core::FolderWalk(QStringLiteral("C:\\top")).open(QStringLiteral("C:\\top"));
    ASSERT_NE(top, nullptr);
    // The file is read-only, yet no call to clear the attribute is needed first.
    EXPECT_TRUE(top->removeFile("a.txt"));
    EXPECT_TRUE(top->removeFile("too"));
    // The link "too" was removed, not the file it points to.
    EXPECT_EQ(drives.read(QStringLiteral("D:\\outside\\o.txt")), "o");
    EXPECT_EQ(drives.names(QStringLiteral("C:\\top")), std::vector<std::string>{"sub"});

    core::Error err;
    // A folder is not removed by this call, empty or not. The system's EISDIR is passed on, with
    // the full program path built from the folder and the name.
    EXPECT_FALSE(top->removeFile("sub", &err));
    EXPECT_EQ(err.sysErrno, EISDIR);
    EXPECT_EQ(err.path, QStringLiteral("C:\\top\\sub"));
    EXPECT_FALSE(top->removeFile("gone", &err));
    EXPECT_EQ(err.code, core::FsError::NotFound);
    // The fault hits one deletion of b.txt, so the first try below fails with the injected code
    // and the second goes through.
    core::faults().failOn(core::FsOp::DeleteFile, QStringLiteral("C:\\top\\sub\\b.txt"), core::FsError::InUse, 1);
    const auto sub = core::FolderWalk(QStringLiteral("C:\\top")).open(QStringLiteral("C:\\top\\sub"));
    EXPECT_FALSE(sub->removeFile("b.txt", &err));
    EXPECT_EQ(err.code, core::FsError::InUse);
    EXPECT_TRUE(sub->removeFile("b.txt"));
}

TEST_F(Walks, ARemovedFileTakesItsAttributesAlongWhereTheyAreKeptInTheTable)
{
    core::AttributeStore& store = core::AttributeStore::instance();
    // With extended attributes reported as missing, the attributes go into the store's own table
    // instead of onto the file.
    store.simulateNoXattrs(true);
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\top\\a.txt"), core::AttrHidden));
    struct stat lst {};
    // The row is looked up by this stat data, so it has to be taken while the file still exists.
    ASSERT_EQ(::lstat(drives.native(QStringLiteral("C:\\top\\a.txt")).c_str(), &lst), 0);
    // The path leads nowhere, so the value can come just from the row that matches the stat data.
    ASSERT_EQ(store.load("/nonexistent", lst), std::optional<uint32_t>(core::AttrHidden));
    EXPECT_TRUE(store.holdsRows());
    const auto top = core::FolderWalk(QStringLiteral("C:\\top")).open(QStringLiteral("C:\\top"));
    EXPECT_TRUE(top->removeFile("a.txt"));
    // A file that reuses the inode starts clean.
    EXPECT_EQ(store.load("/nonexistent", lst), std::nullopt);
    // The store is one shared instance, so the setting has to be turned back for the tests that
    // follow.
    store.simulateNoXattrs(false);
}
