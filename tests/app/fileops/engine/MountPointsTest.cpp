// Folders that hold a mount point, or are one: a disk or share mounted
// inside a tree is no part of what the user moves away or deletes. These
// tests mount, in a mount namespace of the test program's own (tavo_test's
// PRIVATE_MOUNTS), as root or as an ordinary user where the kernel allows.
#include "DeletionTestBase.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

#include <string>
#include <vector>

using namespace fileops;

namespace {

using Mount = testkit::DriveFixture::Mount;

// A disk or share mounted inside the moved folder: copied through, but its
// files are no part of the source the move deletes.
class MountInSource : public EngineTest, public ::testing::WithParamInterface<Mount> {};

TEST_P(MountInSource, AFolderMoveCopiesThroughItThenKeepsItWithAllItHoldsAndTellsIt)
{
    drives.separateFileSystem(u'D');  // a disk of its own: the move copies
    if (drives.mountAt("C:\\top\\mnt", GetParam()).empty())
        GTEST_SKIP() << "this machine refuses to mount";
    drives.build(
        {"C:\\top\\a.txt=a", "C:\\top\\mnt\\m.txt=m", "C:\\top\\mnt\\inner\\i.txt=i", "C:\\top\\zz\\z.txt=z", "D:\\"});
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\mnt"), ui::vbOK);
    const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\");
    EXPECT_EQ(r.how, FolderMoveResult::Copied);
    EXPECT_FALSE(r.sourceRemoved);
    EXPECT_EQ(drives.read("D:\\top\\mnt\\m.txt"), "m");
    EXPECT_EQ(drives.read("D:\\top\\mnt\\inner\\i.txt"), "i");
    EXPECT_EQ(drives.read("D:\\top\\zz\\z.txt"), "z");
    EXPECT_EQ(drives.read("C:\\top\\mnt\\m.txt"), "m");
    EXPECT_EQ(drives.read("C:\\top\\mnt\\inner\\i.txt"), "i");
    EXPECT_EQ(names("C:\\top"), std::vector<std::string>{"mnt"});
}

INSTANTIATE_TEST_SUITE_P(Mounts, MountInSource, ::testing::Values(Mount::OtherFileSystem, Mount::SameFileSystem),
                         [](const auto& info) { return std::string(testkit::nameOf(info.param)); });

// A disk or share mounted inside the tree (another file system, or another
// mount of the same one) is no part of what the user deletes.
struct MountCase {
    const char* name;
    Mount kind;
    const char* mountedAt;
};
void PrintTo(const MountCase& c, std::ostream* os) { *os << c.name; }

class MountInside : public DeletionTest, public ::testing::WithParamInterface<MountCase> {};

TEST_P(MountInside, IsLeftWithAllItHoldsAndToldOnceTheRestIsDeleted)
{
    const QString mnt = QString::fromUtf8(GetParam().mountedAt);
    if (drives.mountAt(mnt, GetParam().kind).empty())
        GTEST_SKIP() << "this machine refuses to mount";
    drives.build({mnt + "\\m.txt=m", mnt + "\\inner\\i.txt=i", "C:\\top\\zz\\z.txt=z"});
    expectQuestion(ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText(mnt), ui::vbOK).withStyle(ui::vbOKOnly);
    const DeleteResult r = DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top");
    EXPECT_EQ(r.result(), 0);
    EXPECT_EQ(r.failedFolder, mnt);
    EXPECT_EQ(drives.read(mnt + "\\m.txt"), "m");
    EXPECT_EQ(drives.read(mnt + "\\inner\\i.txt"), "i");
    // Everything else of the tree went, whatever its place in the order.
    EXPECT_FALSE(drives.exists("C:\\top\\a.txt"));
    EXPECT_FALSE(drives.exists("C:\\top\\zz"));
    EXPECT_FALSE(drives.exists("C:\\top\\sub\\deep"));
    EXPECT_EQ(drives.read("C:\\keep.txt"), "k");
    EXPECT_FALSE(progress.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Mounts, MountInside,
    ::testing::Values(MountCase{"AnotherFileSystemDeepInside", Mount::OtherFileSystem, "C:\\top\\sub\\mnt"},
                      MountCase{"AnotherMountOfOneDeepInside", Mount::SameFileSystem, "C:\\top\\sub\\mnt"},
                      MountCase{"AnotherMountOfOneBesideFolders", Mount::SameFileSystem, "C:\\top\\mnt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeletionTest, AFolderThatIsAMountPointItselfIsLeftWhole)
{
    if (drives.mountAt("C:\\top\\mnt", Mount::SameFileSystem).empty())
        GTEST_SKIP() << "this machine refuses to mount";
    drives.build({"C:\\top\\mnt\\m.txt=m"});
    dialogs.expectMsgBox(deleteQuestionText(DeleteForm::Delete, "C:\\top\\mnt"), ui::vbOK);
    dialogs.expectMsgBox(deleteFailedText("C:\\top\\mnt"), ui::vbOK);
    EXPECT_EQ(DeleteFolderTree(*ctx, DeleteForm::Delete, "C:\\top\\mnt").failedFolder, "C:\\top\\mnt");
    EXPECT_EQ(drives.read("C:\\top\\mnt\\m.txt"), "m");
}

// D: on a file system of its own (a tmpfs): the rename cannot be, so the
// move copies and then deletes its source, the folder's after asking.
struct LetterMoveCase {
    const char* name;
    bool folder;
};
void PrintTo(const LetterMoveCase& c, std::ostream* os) { *os << c.name; }

class MoveBetweenLettersOnTwoFileSystems : public EngineTest, public ::testing::WithParamInterface<LetterMoveCase> {};

TEST_P(MoveBetweenLettersOnTwoFileSystems, CopiesAndDeletesTheSource)
{
    if (drives.swapSmallDisk(u'D', 1 << 20).empty())
        GTEST_SKIP() << "this machine cannot mount a second file system";
    const bool folder = GetParam().folder;
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\sub\\b.txt=b", "D:\\dst\\"});
    if (folder) {
        dialogs.expectMsgBox(deleteQuestionText(DeleteForm::MoveSource, "C:\\top"), ui::vbOK);
        const FolderMoveResult r = MoveFolder(*ctx, "C:\\top", "top", "D:\\dst\\");
        EXPECT_EQ(r.how, FolderMoveResult::Copied);
        EXPECT_TRUE(r.sourceRemoved);
        EXPECT_EQ(drives.read("D:\\dst\\top\\sub\\b.txt"), "b");
    } else {
        EXPECT_EQ(CopyMoveFile(*ctx, "C:\\top\\a.txt", "D:\\dst\\a.txt", true).outcome, ItemOutcome::Moved);
        EXPECT_EQ(drives.read("D:\\dst\\a.txt"), "a");
    }
    EXPECT_FALSE(drives.exists(folder ? "C:\\top" : "C:\\top\\a.txt"));
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveBetweenLettersOnTwoFileSystems,
                         ::testing::Values(LetterMoveCase{"AFile", false}, LetterMoveCase{"AFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
