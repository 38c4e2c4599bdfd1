// A move into the trash of a drive that stops answering: a lagging drive
// held for the whole test, so that nothing passes by the drive answering.
#include "app/fileops/trash/TrashFolder.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/DriveWaits.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/ReleaseIfStuck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace std::chrono_literals;

namespace {

// Refused as a trash folder that cannot be made (the drive not ready); the
// item stays, and the drive's late answer renames nothing.
TEST(TrashMoveOnAHeldDrive, IsRefusedAsATrashFolderThatCannotBeMadeAndTheItemStays)
{
    testkit::DriveFixture drives(QStringLiteral("C"));
    testkit::LaggingDrive share(u'E');
    TAVO_REQUIRE_LAGGING(share);
    std::filesystem::create_directories(share.backing() + "/docs");
    std::ofstream(share.backing() + "/docs/a.txt") << "a";
    const QString item = QStringLiteral("E:\\docs\\a.txt");
    const testkit::NotReadyAfter shortly(300ms);
    share.hold();
    std::optional<trash::MoveResult> r;
    {
        testkit::ReleaseIfStuck watch(share, 5s);
        r = trash::moveInWaiting(item);
        EXPECT_FALSE(watch.fired()) << "the move waited for E:";
    }
    ASSERT_TRUE(r);
    EXPECT_EQ(r->refusal, trash::Refusal::FolderNotMade);
    EXPECT_EQ(trash::refusalText(*r, item), QStringLiteral("E:\\TRASHQVL　ゴミ箱フォルダが作れません．\r"
                                                           "ドライブの準備が出来ていません．\r"
                                                           "ファイル，フォルダは元の場所に残っています．"));
    share.release();
    testkit::waitUntilLaneIdle(u'E');
    EXPECT_TRUE(std::filesystem::exists(share.backing() + "/docs/a.txt"));
    EXPECT_FALSE(std::filesystem::exists(share.backing() + "/TRASHQVL/a.txt"));
}

}  // namespace
