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

}  // namespace
