// Sub-folder names and the sub-folder probe, through the support library
// (loaded from the test's own folder, as the program loads it).
#include "app/main/logic/SubFolderNames.h"

#include "app/fileops/trash/TrashFolder.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class SubFolderNamesTest : public ::testing::Test {
protected:
    SubFolderNamesTest() : drives(QStringLiteral("C")) {}
    testkit::DriveFixture drives;
};

}  // namespace

TEST_F(SubFolderNamesTest, NamesInLibraryOrderWithoutRecycledOrFiles)
{
    drives.build({"C:\\top\\B\\", "C:\\top\\RECYCLED\\", "C:\\top\\RECYCLEDx\\", "C:\\top\\Recycled\\",
                  "C:\\top\\TRASHQVL\\", "C:\\top\\a\\", "C:\\top\\file.txt=x", "C:\\top\\RECYCLE\\"});
    const auto names = ReadSubFolderNames("C:\\top\\");
    ASSERT_TRUE(names);
    // Names that begin with RECYCLED in capitals are left out, RECYCLEDx among them; Recycled and
    // RECYCLE do not match and stay. Capitals sort before small letters, which puts a last.
    EXPECT_EQ(*names, QStringList({"B", "RECYCLE", "Recycled", "TRASHQVL", "a"}));
}

TEST_F(SubFolderNamesTest, ALinkToAFolderIsAFolder)
{
    drives.build({"C:\\top\\real\\inner\\", "C:\\elsewhere\\"});
    // The link is listed beside the real folder here, whereas the walk of SubDirListing passes
    // links over.
    fs::create_directory_symlink(drives.native("C:\\elsewhere"), drives.native("C:\\top\\link"));
    const auto names = ReadSubFolderNames("C:\\top\\");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, QStringList({"link", "real"}));
}

TEST_F(SubFolderNamesTest, NothingToReadIsNoneAndUnreadableIsNullopt)
{
    drives.build({"C:\\empty\\", "C:\\files\\a.txt=x", "C:\\locked\\sub\\"});
    // Comparing the optional with a list also asserts that it has a value: an empty list means the
    // folder was read, nullopt that it could not be.
    EXPECT_EQ(ReadSubFolderNames("C:\\empty\\"), QStringList());
    EXPECT_EQ(ReadSubFolderNames("C:\\files\\"), QStringList());
    EXPECT_FALSE(ReadSubFolderNames("C:\\missing\\"));
    // The folder exists and has a sub-folder, so the injected enumeration error is the sole cause
    // of the nullopt.
    core::faults().failOn(core::FsOp::Enumerate, "C:\\locked", core::FsError::AccessDenied);
    EXPECT_FALSE(ReadSubFolderNames("C:\\locked\\"));
}

TEST_F(SubFolderNamesTest, TheProbeCountsAnySubFolder)
{
    // The probe does not filter as the name list does: a folder that holds just RECYCLED counts as
    // Found, though ReadSubFolderNames() leaves that name out.
    drives.build({"C:\\onlyRecycled\\RECYCLED\\", "C:\\onlyTrash\\TRASHQVL\\", "C:\\files\\a.txt=x",
                  "C:\\empty\\", "C:\\two\\a\\", "C:\\two\\b\\", "C:\\locked\\sub\\"});
    core::faults().failOn(core::FsOp::Enumerate, "C:\\locked", core::FsError::AccessDenied);
    // A folder that exists but cannot be enumerated is told apart from one that is not there:
    // Unreadable for the first, CannotStart for the second.
    const struct {
        const char* folder;
        SubFolderProbe expected;
    } cases[] = {
        {"C:\\onlyRecycled\\", SubFolderProbe::Found},
        {"C:\\onlyTrash\\", SubFolderProbe::Found},
        {"C:\\two\\", SubFolderProbe::Found},
        {"C:\\files\\", SubFolderProbe::None},
        {"C:\\empty\\", SubFolderProbe::None},
        {"C:\\locked\\", SubFolderProbe::Unreadable},   // shown without children, nothing said
        {"C:\\missing\\", SubFolderProbe::CannotStart},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProbeSubFolder(c.folder), c.expected) << c.folder;
}

// The trees read on drive lanes, side by side: they never use the support
// library's one search of the process, so a search that the library has
// open goes on where it was.
TEST_F(SubFolderNamesTest, ReadingAndProbingLeaveTheLibrarysSearchAlone)
{
    drives.build({"C:\\two\\a\\", "C:\\two\\b\\", "C:\\other\\x\\y\\"});
    FshelpLibrary& library = FshelpLibrary::instance();
    char name[513] = {};
    ASSERT_EQ(library.DirFind("C:\\two\\*.*", name), 0);  // "." first
    // The library's search now stands on a, with b still to come, and stays open during the reads
    // below.
    ASSERT_EQ(library.DirFindN(name), 1);
    ASSERT_STREQ(name, "a");

    EXPECT_EQ(ReadSubFolderNames("C:\\other\\"), QStringList{"x"});
    EXPECT_EQ(ProbeSubFolder("C:\\other\\x\\"), SubFolderProbe::Found);
    EXPECT_EQ(ReadSubFoldersProbed("C:\\other\\")->probes, std::vector<SubFolderProbe>{SubFolderProbe::Found});

    // Had a read or a probe used this search, the next name would not be b. The 0 that follows
    // marks its end.
    ASSERT_EQ(library.DirFindN(name), 1);
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(library.DirFindN(name), 0);
}

TEST_F(SubFolderNamesTest, TrashFolderNamesAreCaseSensitivePrefixes)
{
    // Image 22 goes to names that start with TRASHQVL in exactly these capitals, so TRASHQVL2 gets
    // it, while TrashQVL and the shorter TRASHQV get 1.
    const struct {
        const char* name;
        int image;
    } cases[] = {{"TRASHQVL", 22}, {"TRASHQVL2", 22}, {"TrashQVL", 1}, {"TRASHQV", 1}, {"a", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(FolderNodeImage(c.name), c.image) << c.name;
        // Both functions are held to one table, so a change to the prefix rule in one of them
        // alone fails here.
        EXPECT_EQ(trash::showsTrashImage(QString::fromUtf8(c.name)), c.image == 22) << c.name;
    }
}
