// The drive list and the folder list of the tool windows.
#include "platform/ui/DirListBox.h"
#include "platform/ui/DriveListBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/UiError.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks a drive list and a folder list on one form against a set of made-up drives. The fixture
// builds C: and D:, then connects each list's Change to a counter, so the tests see both a list's
// state and how often the window was told. The two lists are not connected to each other here;
// each test works on one of them.
class ListsForm : public ui::Form {
public:
    ListsForm() : ui::Form(QStringLiteral("ListsForm")) {}
    ui::DriveListBox Drive1{this, "Drive1"};
    ui::DirListBox Dir1{this, "Dir1"};
};

class FolderLists : public ::testing::Test {
protected:
    FolderLists() : app(ui::testApp()), drives(QStringLiteral("CD"))
    {
        drives.build({QStringLiteral("C:\\work\\b\\"), QStringLiteral("C:\\work\\A\\"), QStringLiteral("C:\\work\\f.txt="),
                      QStringLiteral("D:\\x\\")});
        form.Drive1.Change.connect([this] { ++driveChanges; });
        form.Dir1.Change.connect([this] { ++dirChanges; });
    }

    // The application comes first because members are built in declaration order and Qt needs a
    // QApplication before the form's widgets.
    QApplication& app;
    testkit::DriveFixture drives;
    ListsForm form;
    int driveChanges = 0;
    int dirChanges = 0;
};

TEST_F(FolderLists, TheFolderListShowsTheWayDownAndTheSubFolders)
{
    form.Dir1.setPath(QStringLiteral("c:\\work"));
    EXPECT_EQ(form.Dir1.Path(), QStringLiteral("C:\\work"));
    // The root, work and its two sub-folders make four rows, indented two spaces per level; A
    // sorts before b though it was built later, and f.txt gets no row.
    ASSERT_EQ(form.Dir1.ListCount(), 4);
    EXPECT_EQ(form.Dir1.List(0), QStringLiteral("c:\\"));
    EXPECT_EQ(form.Dir1.List(1), QStringLiteral("  work"));
    EXPECT_EQ(form.Dir1.List(2), QStringLiteral("    A"));
    EXPECT_EQ(form.Dir1.List(3), QStringLiteral("    b"));
    EXPECT_EQ(form.Dir1.entryPath(3), QStringLiteral("C:\\work\\b"));
    EXPECT_EQ(dirChanges, 1);
}

TEST_F(FolderLists, OpeningAnEntryMakesItThePathAndTellsTheWindow)
{
    form.Dir1.setPath(QStringLiteral("C:\\work"));
    form.Dir1.openEntry(3);
    EXPECT_EQ(form.Dir1.Path(), QStringLiteral("C:\\work\\b"));
    form.Dir1.openEntry(0);
    EXPECT_EQ(form.Dir1.Path(), QStringLiteral("C:"));
    // One change for setPath and one for each openEntry.
    EXPECT_EQ(dirChanges, 3);
}

TEST_F(FolderLists, ADriveThatIsNotReadyOrAMissingFolderKeepsThePath)
{
    form.Dir1.setPath(QStringLiteral("C:\\work"));
    drives.ejectDisk(u'D');
    try {
        form.Dir1.setPath(QStringLiteral("D:"));
        FAIL() << "a drive without a disk is no path";
    } catch (const ui::UiError& e) {
        EXPECT_EQ(e.number(), 68);
    }
    EXPECT_THROW(form.Dir1.setPath(QStringLiteral("C:\\missing")), ui::UiError);
    EXPECT_THROW(form.Dir1.setPath(QStringLiteral("C:\\work\\f.txt")), ui::UiError);
    EXPECT_EQ(form.Dir1.Path(), QStringLiteral("C:\\work"));
    // Only the first setPath counts: the three refused ones raise no Change.
    EXPECT_EQ(dirChanges, 1);
}

TEST_F(FolderLists, TheDriveListChoosesByLetter)
{
    form.Drive1.setDrives({QStringLiteral("c: [HOME]"), QStringLiteral("d:")});
    EXPECT_EQ(form.Drive1.ListCount(), 2);
    EXPECT_EQ(form.Drive1.Drive(), QStringLiteral("c: [HOME]"));
    form.Drive1.setDrive(QStringLiteral("D:\\x"));
    EXPECT_EQ(form.Drive1.Drive(), QStringLiteral("d:"));
    // Filling the list and choosing d: raise one Change between them.
    EXPECT_EQ(driveChanges, 1);
    form.Drive1.setDrive(QStringLiteral("q:"));
    EXPECT_EQ(form.Drive1.Drive(), QStringLiteral("d:"));
}

}  // namespace
