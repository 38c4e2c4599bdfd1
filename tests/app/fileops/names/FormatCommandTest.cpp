/*
 * Checks how the format command is put together from the TAVO_FORMAT_COMMAND variable and the
 * folder mapped to a drive letter, and that there is none when either is missing.
 */
#include "app/fileops/names/FormatCommand.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct FormatVariable {
    // A null value removes the variable, so a test can tell an unset variable from one set to an
    // empty text.
    explicit FormatVariable(const char* value) { value ? setenv(Name, value, 1) : unsetenv(Name); }
    ~FormatVariable() { unsetenv(Name); }
    static constexpr const char* Name = "TAVO_FORMAT_COMMAND";
};

TEST(FormatCommand, TheConfiguredProgramGetsTheDrivesFolderAsOneArgument)
{
    testkit::DriveFixture drives("CA");
    const std::string disk = drives.scratch() + "/MY DISK";
    core::driveMap().setFolder(u'A', disk);
    FormatVariable variable("/opt/format tools/format disk");

    // The lower-case letter has to find the drive mapped as A. The variable's value is not split
    // at its blanks: all of it is the program.
    const auto command = names::formatCommandFor(u'a');
    ASSERT_TRUE(command);
    EXPECT_EQ(command->program, QStringLiteral("/opt/format tools/format disk"));
    EXPECT_EQ(command->args, QStringList{QString::fromStdString(disk)});
}

TEST(FormatCommand, NoCommandWithoutTheVariableOrTheDrive)
{
    testkit::DriveFixture drives("CA");
    {
        FormatVariable variable(nullptr);
        EXPECT_FALSE(names::formatCommandFor(u'A'));
    }
    {
        FormatVariable variable("");
        EXPECT_FALSE(names::formatCommandFor(u'A'));
    }
    FormatVariable variable("format-disk");
    // The variable is set here, so the refusal comes from the drive: B is not among the letters
    // given to the fixture.
    EXPECT_FALSE(names::formatCommandFor(u'B'));
}

}  // namespace
