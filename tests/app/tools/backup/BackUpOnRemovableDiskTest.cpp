// A backup onto real FAT, exFAT and NTFS disks (mounted through FUSE by the
// test, in its own mount namespace), where names that differ only in case
// may be one name.
#include "app/tools/backup/BackUpRun.h"
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "app/fileops/engine/MessageBoxQuestions.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RemovableDisk.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using testkit::DiskKind;

class BackUpOnRemovableDisk : public ::testing::TestWithParam<DiskKind> {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
    testkit::RemovableDisk disk{u'E', GetParam()};
    testkit::ScriptedDialogs dialogs;
    testkit::ScriptedQuestions questions;
    MessageBoxBackUpQuestions backUpQuestions;
    testkit::RecordingProgress progress;
};

// A folder row holding a.txt and A.TXT: where the disk takes both names for
// one, the second is passed over without a question and the folder is told;
// the run ends finished, and the source keeps both.
TEST_P(BackUpOnRemovableDisk, NamesThatTheDiskTakesForOneAreToldNotLost)
{
    TAVO_REQUIRE_DISK(disk);
    const bool folds = GetParam() != DiskKind::Ntfs;
    drives.build({QStringLiteral("C:\\src\\data\\a.txt=small"), QStringLiteral("C:\\src\\data\\A.TXT=CAPITAL"),
                  QStringLiteral("E:\\bak\\")});
    dialogs.expectMsgBox(backuptext::ConfirmQuestion, ui::vbYes).withStyle(ui::vbYesNo | ui::vbQuestion);
    if (folds)
        dialogs.expectMsgBox(fileops::namesPassedOverText(QStringLiteral("C:\\src\\data")), ui::vbOK);

    const BackUpRunResult r =
        runBackUp(questions, backUpQuestions, progress, BackUpDirection::Backup,
                  {{QStringLiteral("C:\\src\\data"), BackUpFolderKind}}, QStringLiteral("E:\\bak"));

    EXPECT_EQ(r.kind, BackUpRunResult::Finished);
    EXPECT_TRUE(questions.asked.empty());
    std::set<std::string> backedUp;
    for (const std::string& name : drives.names(QStringLiteral("E:\\bak\\data")))
        backedUp.insert(drives.read(QStringLiteral("E:\\bak\\data\\") + QString::fromStdString(name)).value_or(""));
    const std::set<std::string> expected =
        folds ? std::set<std::string>{"CAPITAL"} : std::set<std::string>{"CAPITAL", "small"};
    EXPECT_EQ(backedUp, expected);
    EXPECT_EQ(drives.read(QStringLiteral("C:\\src\\data\\a.txt")), "small");
    EXPECT_EQ(drives.read(QStringLiteral("C:\\src\\data\\A.TXT")), "CAPITAL");
    EXPECT_EQ(drives.temporaries(QStringLiteral("E:\\bak\\data")), 0);
}

INSTANTIATE_TEST_SUITE_P(Disks, BackUpOnRemovableDisk, ::testing::ValuesIn(testkit::allDiskKinds()),
                         testkit::DiskKindTestName());

}  // namespace
