/*
 * Checks the rules for naming files and folders, partly on plain strings and partly on a scratch
 * drive. The name check and the guard of the Windows directory are run over tables of inputs and
 * expected verdicts. The calls that create, rename and copy are judged twice: by what they return,
 * and by what then stands on the drive. A refusal must leave both the source and whatever holds
 * the wanted name as they were.
 */
#include "app/fileops/names/NameRules.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace {

using names::FolderCommit;
using names::FolderNameCheck;
using names::WindowsDirGuard;

struct NameCase {
    const char* name;
    FolderNameCheck expected;
};

TEST(FolderNames, TypedNamesAreSortedIntoUsableSilentReservedAndUnusable)
{
    // The reserved name counts only as a whole and in its exact case: TRASHQVL is Reserved, while
    // trashqvl and TRASHQVL2 are Usable. Blanks inside a name are allowed; both kinds of slash,
    // the two dot names and control characters such as tab and newline are not.
    const NameCase cases[] = {
        {"", FolderNameCheck::Silent},
        {"新規フォルダ－", FolderNameCheck::Silent},
        {"TRASHQVL", FolderNameCheck::Reserved},
        {"trashqvl", FolderNameCheck::Usable},
        {"TRASHQVL2", FolderNameCheck::Usable},
        {"新しい フォルダ", FolderNameCheck::Usable},
        {"a\\b", FolderNameCheck::Unusable},
        {"a/b", FolderNameCheck::Unusable},
        {".", FolderNameCheck::Unusable},
        {"..", FolderNameCheck::Unusable},
        {"tab\there", FolderNameCheck::Unusable},
        {"new\nline", FolderNameCheck::Unusable},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(names::checkFolderName(QString::fromUtf8(c.name)), c.expected) << c.name;
    // A null QString is not the same value as the empty one that fromUtf8 makes of the table's
    // first row, so it is tried separately.
    EXPECT_EQ(names::checkFolderName(QString()), FolderNameCheck::Silent);
}

TEST(FolderNames, ANewFolderIsMadeOnlyWhereNothingOfItsNameStands)
{
    testkit::DriveFixture drives;
    drives.build({QStringLiteral("C:\\work\\taken\\"), QStringLiteral("C:\\work\\file=x")});

    // With true the call creates a folder, and the old path in the last argument is left null. The
    // parent is given with its closing backslash.
    EXPECT_EQ(names::commitFolderName(QStringLiteral("新しい 箱"), true, QStringLiteral("C:\\work\\"), QString()),
              FolderCommit::Created);
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\work\\新しい 箱")));
    // A folder and a file of the wanted name block the creation alike, and the file must keep its
    // content.
    EXPECT_EQ(names::commitFolderName(QStringLiteral("taken"), true, QStringLiteral("C:\\work\\"), QString()),
              FolderCommit::CreateFailed);
    EXPECT_EQ(names::commitFolderName(QStringLiteral("file"), true, QStringLiteral("C:\\work\\"), QString()),
              FolderCommit::CreateFailed);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\work\\file")), "x");
    // An unusable name gives the same result as a name already in use, but the reserved one has a
    // result of its own, so a caller can tell it apart.
    EXPECT_EQ(names::commitFolderName(QStringLiteral(".."), true, QStringLiteral("C:\\work\\"), QString()),
              FolderCommit::CreateFailed);
    EXPECT_EQ(names::commitFolderName(QStringLiteral("TRASHQVL"), true, QStringLiteral("C:\\work\\"), QString()),
              FolderCommit::Reserved);
    // The whole listing is compared, so an entry left behind by one of the refused calls would
    // show up here.
    EXPECT_EQ(drives.names(QStringLiteral("C:\\work")), (std::vector<std::string>{"file", "taken", "新しい 箱"}));
}

TEST(FolderNames, ARenameNeverReplacesAndFailsOntoItsOwnName)
{
    testkit::DriveFixture drives;
    drives.build({QStringLiteral("C:\\p\\old\\in.txt=1"), QStringLiteral("C:\\p\\other\\keep.txt=2")});
    const QString parent = QStringLiteral("C:\\p\\");
    const QString old = QStringLiteral("C:\\p\\old");

    EXPECT_EQ(names::commitFolderName(QStringLiteral("other"), false, parent, old), FolderCommit::RenameFailed);
    // A plain POSIX rename of a path onto itself succeeds and does nothing, so this failure has to
    // come from a check made on top of it.
    EXPECT_EQ(names::commitFolderName(QStringLiteral("old"), false, parent, old), FolderCommit::RenameFailed);
    EXPECT_EQ(names::commitFolderName(QStringLiteral("a/b"), false, parent, old), FolderCommit::RenameFailed);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\old\\in.txt")), "1");
    EXPECT_EQ(drives.names(QStringLiteral("C:\\p\\other")), std::vector<std::string>{"keep.txt"});

    // The successful rename has to come last: it takes the old path away, and the refusals above
    // need that folder as their source. The file inside must move along with it.
    EXPECT_EQ(names::commitFolderName(QStringLiteral("日本語 名"), false, parent, old), FolderCommit::Renamed);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\p\\日本語 名\\in.txt")), "1");
    EXPECT_FALSE(drives.exists(old));
}

struct RenameCase {
    const char* newName;
    bool renamed;
};

TEST(FileNames, AFileRenameTakesOnlyAFreeUsableName)
{
    // The source is a.txt, so the row with that name is a rename onto itself and is refused, like
    // the empty name, the taken one, those with a slash and the two dot names. Blanks and Japanese
    // letters are fine.
    const RenameCase cases[] = {
        {"b.txt", true},  {"", false},     {"a.txt", false}, {"taken.txt", false}, {"x\\y", false},
        {"x/y", false},   {".", false},    {"..", false},    {"with blank.txt", true}, {"メモ.txt", true},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.newName);
        // Each row gets its own drive, since a successful rename removes the a.txt that the next
        // row starts from.
        testkit::DriveFixture drives;
        drives.build({QStringLiteral("C:\\d\\a.txt=mine"), QStringLiteral("C:\\d\\taken.txt=theirs")});
        const QString newName = QString::fromUtf8(c.newName);
        EXPECT_EQ(names::renameInFolder(QStringLiteral("C:\\d\\"), QStringLiteral("a.txt"), newName), c.renamed);
        EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\taken.txt")), "theirs");
        if (c.renamed) {
            EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\") + newName), "mine");
            EXPECT_FALSE(drives.exists(QStringLiteral("C:\\d\\a.txt")));
        } else {
            EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\a.txt")), "mine");
            // Two names are still there after a refusal, a.txt and taken.txt, so the attempt left
            // no extra entry.
            EXPECT_EQ(drives.names(QStringLiteral("C:\\d")).size(), 2u);
        }
    }
}

TEST(FileNames, ACopyUnderANewNameGoesOnlyWhereNothingStands)
{
    testkit::DriveFixture drives;
    drives.build({QStringLiteral("C:\\d\\a b.txt=source"), QStringLiteral("C:\\d\\taken.txt=theirs")});
    const QString d = QStringLiteral("C:\\d\\");

    EXPECT_TRUE(names::copyUnderNewName(d, QStringLiteral("a b.txt"), QStringLiteral("copy of a.txt")));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\copy of a.txt")), "source");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\a b.txt")), "source");

    // Three refusals: a name held by another file, the source's own name, and a name with a path
    // in it that would lead out of the folder.
    EXPECT_FALSE(names::copyUnderNewName(d, QStringLiteral("a b.txt"), QStringLiteral("taken.txt")));
    EXPECT_FALSE(names::copyUnderNewName(d, QStringLiteral("a b.txt"), QStringLiteral("a b.txt")));
    EXPECT_FALSE(names::copyUnderNewName(d, QStringLiteral("a b.txt"), QStringLiteral("..\\up.txt")));
    EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\taken.txt")), "theirs");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\d\\a b.txt")), "source");
    // Exactly one name has been added, so none of the refused copies left anything in the folder.
    EXPECT_EQ(drives.names(QStringLiteral("C:\\d")), (std::vector<std::string>{"a b.txt", "copy of a.txt", "taken.txt"}));
}

struct GuardCase {
    const char* path;
    WindowsDirGuard expected;
};

TEST(WindowsDirectory, TheDirectoryAndItsSystemFolderAreRefusedAndWhatContainsItAsks)
{
    // Letter case does not count: c:\windows\system is refused although the directory is passed as
    // C:\Windows. Asking goes by the text of the path: C:\WINDOWS.OLD lies outside the directory
    // but begins with its name, so it gets Ask just as C:\WINDOWS\TEMP does.
    const GuardCase cases[] = {
        {"C:\\WINDOWS", WindowsDirGuard::Refused},
        {"c:\\windows\\system", WindowsDirGuard::Refused},
        {"C:\\WINDOWS\\TEMP", WindowsDirGuard::Ask},
        {"C:\\WINDOWS.OLD", WindowsDirGuard::Ask},
        {"C:\\DOC", WindowsDirGuard::Free},
    };
    const QString windowsDir = QStringLiteral("C:\\Windows");
    for (const GuardCase& c : cases)
        EXPECT_EQ(names::windowsDirGuard(QString::fromUtf8(c.path), windowsDir), c.expected) << c.path;
    // The guard ignores case, but it must not do so by changing the caller's string.
    EXPECT_EQ(windowsDir, QStringLiteral("C:\\Windows"));
    // Every text contains the empty one, so a bare search for an unknown Windows directory would
    // match any path. The expected answer is Free.
    EXPECT_EQ(names::windowsDirGuard(QStringLiteral("C:\\DOC"), QString()), WindowsDirGuard::Free);
}

}  // namespace
