/*
 * Checks the rules by which faults and one-time actions are planted on file operations. The first
 * tests ask check() on an injector of their own; the later ones plant rules on the shared injector
 * that faults() returns and run file service calls on drives built for the test. A rule joins an
 * operation to one path, to a drive's star or to a lone star, and check() answers with the error
 * to report or with nothing. Counted rules are used up by the calls they match, so each
 * expectation depends on the calls made before it in the same test.
 */
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"

#include "tests/testkit/DriveFixture.h"

#include <cerrno>
#include <gtest/gtest.h>

using namespace core;

namespace {

TEST(FaultInjector, MatchesOperationAndPathAndCountsDown)
{
    FaultInjector f;
    // The count of 2 is spent by matching calls alone: the two misses that follow leave it whole,
    // the next two calls use it up, and the fifth finds no rule.
    f.failOn(FsOp::DeleteFile, QStringLiteral("c:\\Dir\\x"), FsError::InUse, 2);
    EXPECT_FALSE(f.check(FsOp::CopyFile, QStringLiteral("C:\\Dir\\x")));        // other operation
    EXPECT_FALSE(f.check(FsOp::DeleteFile, QStringLiteral("C:\\dir\\x")));      // names are exact
    EXPECT_EQ(f.check(FsOp::DeleteFile, QStringLiteral("C:\\Dir\\x")), FsError::InUse);   // letter without case
    EXPECT_EQ(f.check(FsOp::DeleteFile, QStringLiteral("C:\\Dir\\.\\x\\")), FsError::InUse);   // same path spelt otherwise
    EXPECT_FALSE(f.check(FsOp::DeleteFile, QStringLiteral("C:\\Dir\\x")));      // two times, then gone
}

TEST(FaultInjector, StarMatchesEveryPathUntilCleared)
{
    FaultInjector f;
    // Without a count the rule does not run out, however often it is hit; clear() is what ends it.
    f.failOn(FsOp::Stat, QStringLiteral("*"), FsError::NotReady);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.check(FsOp::Stat, QStringLiteral("D:\\any") + QString::number(i)), FsError::NotReady);
    f.clear();
    EXPECT_FALSE(f.check(FsOp::Stat, QStringLiteral("D:\\any")));
    f.failOn(FsOp::Stat, QStringLiteral("*"), FsError::Io, 0);   // zero times: no fault
    EXPECT_FALSE(f.check(FsOp::Stat, QStringLiteral("D:\\any")));
}

TEST(FaultInjector, ADrivesStarMatchesEveryPathOfThatDriveAlone)
{
    FaultInjector f;
    // A count of -1 sets no limit either. The last argument is an errno, which check() hands out
    // through its optional third parameter.
    f.failOn(FsOp::Move, QStringLiteral("d:\\*"), FsError::Io, -1, EXDEV);
    int e = 0;
    EXPECT_EQ(f.check(FsOp::Move, QStringLiteral("D:\\a\\b"), &e), FsError::Io);
    EXPECT_EQ(e, EXDEV);
    // A bare drive without a backslash belongs to the drive's star as well.
    EXPECT_EQ(f.check(FsOp::Move, QStringLiteral("d:")), FsError::Io);
    EXPECT_FALSE(f.check(FsOp::Move, QStringLiteral("C:\\a")));
    EXPECT_FALSE(f.check(FsOp::Stat, QStringLiteral("D:\\a")));
}

TEST(FaultInjector, AnActionRunsOnceAtTheNthCallAndTheCallGoesOn)
{
    FaultInjector f;
    int ran = 0;
    // The action waits for the second matching call, while the fault answers the first two. The
    // call for C:\e in between matches neither rule, so it must not bring the action forward.
    f.onCall(FsOp::OpenFolder, QStringLiteral("C:\\d"), [&] { ++ran; }, 2);
    f.failOn(FsOp::OpenFolder, QStringLiteral("C:\\d"), FsError::InUse, 2);
    EXPECT_EQ(f.check(FsOp::OpenFolder, QStringLiteral("C:\\d")), FsError::InUse);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(f.check(FsOp::OpenFolder, QStringLiteral("C:\\e")));
    // The second call runs the action, and a failure rule still applies.
    EXPECT_EQ(f.check(FsOp::OpenFolder, QStringLiteral("c:\\d")), FsError::InUse);
    EXPECT_EQ(ran, 1);
    // By the third matching call both the action and the fault are spent.
    EXPECT_FALSE(f.check(FsOp::OpenFolder, QStringLiteral("C:\\d")));
    EXPECT_EQ(ran, 1);
}

TEST(FaultInjector, AFaultCanReportTheSystemsReasonToo)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\d\\"});
    // The rule is good for one call, so the first rename fails with both codes and the same rename
    // then goes through.
    faults().failOn(FsOp::Move, QStringLiteral("C:\\d"), FsError::Io, 1, EXDEV);
    Error err;
    EXPECT_FALSE(renameEntry(QStringLiteral("C:\\d"), QStringLiteral("C:\\e"), &err));
    EXPECT_EQ(err.code, FsError::Io);
    EXPECT_EQ(err.sysErrno, EXDEV);
    EXPECT_TRUE(renameEntry(QStringLiteral("C:\\d"), QStringLiteral("C:\\e"), &err));
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\e")));
}

// What another program does at the very moment a call is checked: the
// action runs first, may use the file service, and fails nothing.
TEST(FaultInjector, AnActionMayUseTheFileServiceAndComesBeforeAFault)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\d\\"});
    int runs = 0;
    faults().onCall(FsOp::Move, QStringLiteral("c:\\d"), [&] {
        ++runs;
        // The file is written while the folder still has its old name. Finding it below C:\e
        // afterwards shows that the action ran before the rename.
        EXPECT_TRUE(writeFileAtomically(QStringLiteral("C:\\d\\seen.txt"), "x"));
    });
    EXPECT_FALSE(renameEntry(QStringLiteral("C:\\e"), QStringLiteral("C:\\f")));   // another path
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(renameEntry(QStringLiteral("C:\\d"), QStringLiteral("C:\\e")));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\e\\seen.txt")), "x");
    ASSERT_TRUE(renameEntry(QStringLiteral("C:\\e"), QStringLiteral("C:\\d")));
    EXPECT_EQ(runs, 1);   // once, then gone

    // One action for each of the next two calls.
    faults().onCall(FsOp::Stat, QStringLiteral("*"), [&] { ++runs; }, 1);
    // Each action counts the matching calls for itself: the one above runs at the first call, this
    // one at the second. Over the three calls below, runs therefore goes from 1 to 3 and not
    // further.
    faults().onCall(FsOp::Stat, QStringLiteral("*"), [&] { ++runs; }, 2);
    faults().failOn(FsOp::Stat, QStringLiteral("C:\\d"), FsError::InUse, 1);
    EXPECT_FALSE(fileInfo(QStringLiteral("C:\\d")).has_value());   // the action and the fault both
    EXPECT_TRUE(fileInfo(QStringLiteral("C:\\d")).has_value());
    EXPECT_TRUE(fileInfo(QStringLiteral("C:\\d")).has_value());
    EXPECT_EQ(runs, 3);
}

TEST(FaultInjector, TheFileServiceConsultsItFirst)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    drives.build({"C:\\f=1", "C:\\d\\"});
    // Each lambda reduces its call to success or failure, so functions with different return types
    // can share one loop.
    const struct {
        FsOp op;
        std::function<bool(Error*)> call;
    } cases[] = {
        {FsOp::Stat, [](Error* e) { return fileInfo(QStringLiteral("C:\\f"), e).has_value(); }},
        {FsOp::CreateFolder, [](Error* e) { return createFolder(QStringLiteral("C:\\n"), e); }},
        {FsOp::RemoveFolder, [](Error* e) { return removeFolder(QStringLiteral("C:\\d"), e); }},
        {FsOp::DeleteFile, [](Error* e) { return deleteFile(QStringLiteral("C:\\f"), e); }},
        {FsOp::OpenWrite, [](Error* e) { return writeFileAtomically(QStringLiteral("C:\\f"), "x", e); }},
        {FsOp::OpenRead, [](Error* e) { return readWholeFile(QStringLiteral("C:\\f"), e).has_value(); }},
    };
    for (const auto& c : cases) {
        // The star catches the operation under whatever path the call checks it with. A count of 1
        // keeps a rule from reaching past its own case.
        faults().failOn(c.op, QStringLiteral("*"), FsError::InUse, 1);
        Error err;
        EXPECT_FALSE(c.call(&err)) << static_cast<int>(c.op);
        EXPECT_EQ(err.code, FsError::InUse) << static_cast<int>(c.op);
    }
    // Nothing was touched by the failed calls.
    EXPECT_EQ(drives.read(QStringLiteral("C:\\f")), "1");
    EXPECT_TRUE(drives.exists(QStringLiteral("C:\\d")));
    EXPECT_FALSE(drives.exists(QStringLiteral("C:\\n")));
}

}  // namespace
