// The customize dialog's attribute page on real removable disks: a change
// that the drive does not keep (read-only on all three, which keep their
// modes; hidden where there are no extended attributes) fails with the
// page's message and leaves the file as it was.
#include "app/main/windows/Form3.h"

#include "platform/core/FileService.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RemovableDisk.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testkit::DiskKind;

const QString NoFile = QStringLiteral("ファイルが指定されていません．");
const QString DiskFile = QStringLiteral("R:\\f.txt");

struct DiskCase {
    DiskKind kind;
    const char* flag;  // the box checked
    ui::CheckBox Form3::*box;
    bool kept;
};
void PrintTo(const DiskCase& c, std::ostream* os) { *os << c.kind << c.flag; }

const DiskCase diskCases[] = {
    {DiskKind::Fat, "ReadOnly", &Form3::ReadOnlyCheck, false},
    {DiskKind::ExFat, "ReadOnly", &Form3::ReadOnlyCheck, false},
    {DiskKind::Ntfs, "ReadOnly", &Form3::ReadOnlyCheck, false},
    {DiskKind::Fat, "Hidden", &Form3::HideCheck, false},
    {DiskKind::ExFat, "Hidden", &Form3::HideCheck, false},
    {DiskKind::Ntfs, "Hidden", &Form3::HideCheck, true},
};

class CustomizeOnDisk : public UiTest, public testing::WithParamInterface<DiskCase> {
protected:
    CustomizeOnDisk()
    {
        state.CurrentFolderPath = QStringLiteral("R:\\");
        state.CurrentFolderPrefix = QStringLiteral("R:\\");
        CustomizeHooks hooks;
        hooks.selectedRowText = [] { return QStringLiteral("f.txt"); };
        form.setHooks(hooks);
    }
    void TearDown() override
    {
        form.Unload();
        UiTest::TearDown();
    }
    // Whether the file still takes a write (its first byte over itself:
    // FAT through FUSE cannot make an existing file longer, whatever its mode).
    bool takesWrites() const
    {
        const int fd = ::open(drives.native(DiskFile).c_str(), O_WRONLY | O_CLOEXEC);
        const bool written = fd >= 0 && ::pwrite(fd, "d", 1, 0) == 1;
        if (fd >= 0)
            ::close(fd);
        return written;
    }

    testkit::DriveFixture drives{QStringLiteral("C")};
    testkit::RemovableDisk disk{u'R', GetParam().kind};
    testkit::ScriptedDialogs dialogs;
    AppState state;
    Form3 form{state};
};

TEST_P(CustomizeOnDisk, AChangeIsToldAsMadeOnlyWhenTheDriveKeptIt)
{
    TAVO_REQUIRE_DISK(disk);
    const DiskCase& c = GetParam();
    drives.write(DiskFile, "data");
    const uint32_t before = core::getAttributes(DiskFile);
    struct stat st;
    ASSERT_EQ(::stat(drives.native(DiskFile).c_str(), &st), 0);
    const mode_t mode = st.st_mode;

    form.Show();
    form.TabStrip1.setSelectedItem(3);
    (form.*c.box).setValue(ui::vbChecked);
    if (!c.kept)
        dialogs.expectMsgBox(NoFile, ui::vbOK).withButtons(ui::vbOKOnly).withIcon(ui::vbCritical);
    form.Command3.setValue(true);

    EXPECT_EQ(form.FileAttrEdited, !c.kept);
    if (c.kept) {
        EXPECT_EQ(core::getAttributes(DiskFile), before | core::AttrHidden);
        return;
    }
    EXPECT_EQ(core::getAttributes(DiskFile), before);
    ASSERT_EQ(::stat(drives.native(DiskFile).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, mode);
    EXPECT_TRUE(takesWrites());
}

INSTANTIATE_TEST_SUITE_P(Disks, CustomizeOnDisk, testing::ValuesIn(diskCases),
                         [](const auto& info) { return testkit::diskKindName(info.param.kind) + info.param.flag; });

}  // namespace
