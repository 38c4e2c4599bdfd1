// The split onto real removable disks, which keep their modes (exFAT and
// NTFS give every file 0777) or refuse every mode change (FAT): the restore
// program goes onto disk 1, runnable as far as the drive allows.
#include "app/tools/split/FileSeparateForm.h"

#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FileService.h"
#include "platform/ui/Application.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/PatternBytes.h"
#include "tests/testkit/RemovableDisk.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using testkit::DiskKind;

std::string contentsOf(const std::string& native)
{
    std::ifstream in(native, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ownerMayRun(const std::string& native)
{
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && (st.st_mode & S_IXUSR);
}

class SplitOntoDisk : public testing::TestWithParam<DiskKind> {
protected:
    SplitOntoDisk()
    {
        drives.build({QStringLiteral("C:\\prog\\"), QStringLiteral("C:\\data\\")});
        fs::copy_file(JOINBACK_OBJ, drives.native(QStringLiteral("C:\\prog\\joinback.OBJ")));
    }

    QApplication& app = ui::testApp();
    testkit::DriveFixture drives{QStringLiteral("C")};
    testkit::RemovableDisk disk{u'A', GetParam()};
    testkit::ScriptedDialogs dialogs;  // "program not made" would be a message the script does not expect
};

class SplitRun : public SplitOntoDisk {};

TEST_P(SplitRun, MakesTheRestoreProgramRunnable)
{
    TAVO_REQUIRE_DISK(disk);
    const std::string data = testkit::patternBytes(1000000, 4242);
    drives.write(QStringLiteral("C:\\data\\BIGFILE.DAT"), data);
    FileSeparateForm form(FshelpLibrary::instance(), QStringLiteral("C:\\prog"));
    form.setSource(QStringLiteral("C:\\data\\"), QStringLiteral("BIGFILE.DAT"), int64_t(data.size()));
    dialogs.expectSaveFile(QStringLiteral("A:\\BIGFILE.1"));
    dialogs.expectMsgBox(QStringLiteral("No:1（一番最初）のディスクを入れて下さい！"), ui::vbOK);
    form.SeparateNextStep_Click();
    EXPECT_FALSE(form.IsLoaded());

    const std::string program = disk.root() + "/BIGFILE復元.exe";
    EXPECT_EQ(contentsOf(program), contentsOf(JOINBACK_OBJ));
    EXPECT_TRUE(ownerMayRun(program));
    EXPECT_EQ(drives.read(QStringLiteral("A:\\BIGFILE.1")), data);
    EXPECT_TRUE(drives.exists(QStringLiteral("A:\\BIGFILE復元.ini")));
}

// FAT through FUSE takes only ASCII names, so no split can put its
// "…復元.exe" there; the split's steps for the program are shown under
// another name: the copy over what stands there, then the execute bits.
class ProgramSteps : public SplitOntoDisk {};

TEST_P(ProgramSteps, Succeed)
{
    TAVO_REQUIRE_DISK(disk);
    const QString program = QStringLiteral("A:\\JOINBACK.EXE");
    drives.write(program, "an older one");
    core::CopyOptions replace;
    replace.replaceAgreed = true;
    replace.agreed = core::fileIdentity(program);
    core::Error err;
    ASSERT_TRUE(core::copyFile(QStringLiteral("C:\\prog\\joinback.OBJ"), program, replace, &err))
        << err.message().toStdString();
    EXPECT_TRUE(core::makeRunnable(program, &err)) << err.message().toStdString();
    EXPECT_EQ(contentsOf(drives.native(program)), contentsOf(JOINBACK_OBJ));
    EXPECT_TRUE(ownerMayRun(drives.native(program)));
}

INSTANTIATE_TEST_SUITE_P(Disks, SplitRun, testing::Values(DiskKind::ExFat, DiskKind::Ntfs),
                         testkit::DiskKindTestName());
INSTANTIATE_TEST_SUITE_P(Disks, ProgramSteps, testing::ValuesIn(testkit::allDiskKinds()), testkit::DiskKindTestName());

}  // namespace
