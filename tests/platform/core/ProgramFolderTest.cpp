/*
 * Checks where the program's own folder lies, how it is created and filled, and what is swept out
 * of it, along with the Windows folder that lies in it by default. Environment variables choose
 * the place as a native path, and the set-up functions create it and answer with a program path
 * such as C:\tavo. Copying the shipped files and sweeping stale saves work on that folder, so
 * those tests set TAVO_HOME and call setUpProgramFolder first. The drive map is shared state: a
 * folder outside the mapped drives adds a letter to it.
 */
#include "platform/core/FileService.h"
#include "platform/core/FileServiceDetail.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/WindowsFolder.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/OpenDescriptors.h"
#include "tests/testkit/ScopedEnvironment.h"
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using namespace core;

namespace {

class ProgramFolderTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
    testkit::ScopedEnvironment env;
};

// The steps build on each other, each changing one variable and leaving the others as they were.
// HOME is the fallback, an absolute XDG_DATA_HOME goes before it, and TAVO_HOME is used exactly as
// given, without tavo5 added.
TEST_F(ProgramFolderTest, WhereItLives)
{
    const std::string home = drives.root(u'C');
    env.set("HOME", home);
    env.unset("TAVO_HOME");
    env.unset("XDG_DATA_HOME");
    EXPECT_EQ(programFolderNative(), home + "/.local/share/tavo5");
    env.set("XDG_DATA_HOME", home + "/data");
    EXPECT_EQ(programFolderNative(), home + "/data/tavo5");
    // A relative value counts as if it were unset, so the answer goes back to the folder under
    // HOME.
    env.set("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(programFolderNative(), home + "/.local/share/tavo5");
    env.set("TAVO_HOME", home + "/mine");
    EXPECT_EQ(programFolderNative(), home + "/mine");
}

TEST_F(ProgramFolderTest, CreatedAtStartAsAProgramPath)
{
    // None of the three folders is there yet, so the set-up has to create the parents too.
    env.set("TAVO_HOME", drives.root(u'C') + "/deep/er/tavo");
    Error err;
    EXPECT_EQ(setUpProgramFolder(&err), QStringLiteral("C:\\deep\\er\\tavo")) << err.message().toStdString();
    EXPECT_TRUE(isFolder(QStringLiteral("C:\\deep\\er\\tavo")));
    EXPECT_EQ(programFolder(), QStringLiteral("C:\\deep\\er\\tavo"));
}

TEST_F(ProgramFolderTest, OutsideEveryDriveItGetsALetterOfItsOwn)
{
    const std::string outside = drives.scratch() + "/tavo";
    env.set("TAVO_HOME", outside);
    const auto path = setUpProgramFolder();
    ASSERT_TRUE(path);
    // The folder itself is the root of the new drive, so its program path is the bare letter and
    // toNative gives back the folder with nothing added.
    EXPECT_EQ(*path, QStringLiteral("Z:"));
    EXPECT_EQ(toNative(*path), outside);
    EXPECT_EQ(driveMap().label(u'Z'), QStringLiteral("TAVO"));
    EXPECT_EQ(programFolder(), QStringLiteral("Z:"));   // asking again maps nothing new
    // The fixture's C and the new Z; a second mapping by programFolder would make three.
    EXPECT_EQ(driveMap().drives().size(), 2u);
}

TEST_F(ProgramFolderTest, ShippedFilesAreCopiedOnlyWhenMissing)
{
    env.set("TAVO_HOME", drives.root(u'C') + "/tavo");
    ASSERT_TRUE(setUpProgramFolder());
    const std::string shipped = drives.scratch();
    // Placed before the copying, so that start.wav exists on both sides with different bytes and
    // an overwrite would show.
    drives.build({"C:\\tavo\\start.wav=user's own"});
    // The first pair is spelled out because the list takes its element type from it; bare braces
    // alone would give the loop no type to deduce.
    for (const auto& [name, bytes] : {std::pair{"start.wav", "shipped"}, {"end.wav", "END"}, {"joinback.OBJ", "ELF"}}) {
        FILE* f = std::fopen((shipped + "/" + name).c_str(), "wb");
        std::fputs(bytes, f);
        std::fclose(f);
    }
    ::chmod((shipped + "/joinback.OBJ").c_str(), 0755);
    ::mkdir((shipped + "/subfolder").c_str(), 0755);

    Error err;
    // Two of the four entries count: end.wav and joinback.OBJ. start.wav is already there, and the
    // subfolder is not a file to copy.
    EXPECT_EQ(installShippedFiles(shipped, &err), 2) << err.message().toStdString();
    EXPECT_EQ(drives.read("C:\\tavo\\start.wav"), "user's own");
    EXPECT_EQ(drives.read("C:\\tavo\\end.wav"), "END");
    EXPECT_EQ(drives.read("C:\\tavo\\joinback.OBJ"), "ELF");
    struct stat st;
    ASSERT_EQ(::stat(drives.native("C:\\tavo\\joinback.OBJ").c_str(), &st), 0);
    // The mask drops the file type bits of st_mode. What remains shows that the copy keeps the
    // execute permission of the shipped file.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(installShippedFiles(shipped), 0);
    // A folder that cannot be read gives -1, which keeps it apart from 0, where nothing was
    // missing.
    EXPECT_EQ(installShippedFiles(shipped + "/missing", &err), -1);
}

// Reading the shipped files' folder and sweeping the program folder give
// back every descriptor they open, whether the folder is there or not.
TEST_F(ProgramFolderTest, ItsFolderReadingsLeaveNoDescriptorOpen)
{
    env.set("TAVO_HOME", drives.root(u'C') + "/tavo");
    ASSERT_TRUE(setUpProgramFolder());
    const std::string shipped = drives.scratch();
    FILE* f = std::fopen((shipped + "/end.wav").c_str(), "wb");
    std::fclose(f);

    // Counted only after the set-up, so that a descriptor opened there does not enter the
    // comparison.
    const int before = testkit::openDescriptorCount();
    EXPECT_EQ(installShippedFiles(shipped), 1);
    EXPECT_EQ(installShippedFiles(shipped + "/missing"), -1);
    EXPECT_EQ(removeStaleSaveFiles(), 0);
    EXPECT_EQ(testkit::openDescriptorCount(), before);
}

TEST_F(ProgramFolderTest, SavesLeftByAKilledProcessAreRemovedOthersStay)
{
    env.set("TAVO_HOME", drives.root(u'C') + "/tavo");
    ASSERT_TRUE(setUpProgramFolder());
    const std::string folder = drives.root(u'C') + "/tavo";
    const std::string target = folder + "/tavo.ini";

    // A save that never reached its rename: its process is gone.
    const std::string stalePath = testkit::leftByAKilledWriter(target, "save", 20);
    // Cut down to the bare name, because drives.names lists names without their folder.
    const std::string stale = stalePath.substr(stalePath.rfind('/') + 1);

    // A save of this (running) process, another kind of temporary, and
    // names that only look alike.
    const std::string live = detail::temporarySibling(target, "save");
    // Same target and same process as the live save, but another kind, which the sweep must leave
    // alone.
    const std::string copy = detail::temporarySibling(target, "copy");
    for (const std::string& path : {live, copy, folder + "/.tavo-save-x.tmp", folder + "/notes.tmp", target}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fclose(f);
    }
    // Without this the later count of 0 would also hold if the stale file had never been there.
    ASSERT_EQ(::access((folder + "/" + stale).c_str(), F_OK), 0);

    EXPECT_EQ(removeStaleSaveFiles(), 1);
    const std::vector<std::string> left = drives.names(QStringLiteral("C:\\tavo"));
    EXPECT_EQ(std::count(left.begin(), left.end(), stale), 0);
    for (const std::string& kept : {live, copy, folder + "/.tavo-save-x.tmp", folder + "/notes.tmp", target})
        EXPECT_EQ(::access(kept.c_str(), F_OK), 0) << kept;
}

TEST_F(ProgramFolderTest, WindowsFolderWithItsSubFolders)
{
    env.set("TAVO_HOME", drives.root(u'C') + "/tavo");
    env.unset("TAVO_WINDIR");
    Error err;
    EXPECT_EQ(setUpWindowsFolder(&err), QStringLiteral("C:\\tavo\\WINDOWS"));
    for (const char* sub : {"C:\\tavo\\WINDOWS\\Recent", "C:\\tavo\\WINDOWS\\SYSTEM", "C:\\tavo\\WINDOWS\\command"})
        EXPECT_TRUE(isFolder(QString::fromUtf8(sub))) << sub;

    // The override is taken as it stands, with no WINDOWS added, and gets the sub folders as well.
    env.set("TAVO_WINDIR", drives.root(u'C') + "/win");
    EXPECT_EQ(setUpWindowsFolder(), QStringLiteral("C:\\win"));
    EXPECT_EQ(windowsFolder(), QStringLiteral("C:\\win"));
    EXPECT_TRUE(isFolder(QStringLiteral("C:\\win\\Recent")));

    // A plain file stands where the folder should be, so the set-up must fail and tell why instead
    // of accepting the path as it exists.
    drives.build({"C:\\blocked=file"});
    env.set("TAVO_WINDIR", drives.root(u'C') + "/blocked");
    EXPECT_FALSE(setUpWindowsFolder(&err));
    EXPECT_NE(err.code, FsError::None);
}

}  // namespace
