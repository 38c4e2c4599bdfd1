// Copies onto real FAT and exFAT disks, which cannot hold a file's mode:
// FAT refuses every mode change, exFAT takes it and keeps 0777. A copy,
// of one file or of a folder, still goes through, read-only files too.
#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/OperationContext.h"

#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/RemovableDisk.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>
#include <tuple>

namespace {

using testkit::DiskKind;

enum class Source { Normal, ReadOnly };
enum class What { OneFile, Folder };

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the same
// namespace as the enums; without them a failing case would show its parameters as raw values.
void PrintTo(Source s, std::ostream* os) { *os << (s == Source::ReadOnly ? "ReadOnly" : "Normal"); }
void PrintTo(What w, std::ostream* os) { *os << (w == What::Folder ? "Folder" : "File"); }

using CopyCase = std::tuple<DiskKind, Source, What>;

// Builds the suffix of each test name. GoogleTest accepts only letters, digits and underscores
// here and needs every name to be unique, so a new parameter must add its own part: a read-only
// folder case ends in ReadOnlyFolder.
std::string nameOf(const testing::TestParamInfo<CopyCase>& info)
{
    const auto& [kind, source, what] = info.param;
    return testkit::diskKindName(kind) + (source == Source::ReadOnly ? "ReadOnly" : "Normal")
           + (what == What::Folder ? "Folder" : "File");
}

class CopyOntoDisk : public testing::TestWithParam<CopyCase> {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
    // GetParam() is already valid while the fixture is being constructed, so the disk kind is
    // fixed before the test body runs.
    testkit::RemovableDisk disk{u'R', std::get<0>(GetParam())};
    testkit::ScriptedDialogs dialogs;  // any question or failure message fails the test
    testkit::ScriptedQuestions questions;
    testkit::RecordingProgress progress;
};

TEST_P(CopyOntoDisk, Succeeds)
{
    TAVO_REQUIRE_DISK(disk);
    const auto& [kind, source, what] = GetParam();
    drives.build({QStringLiteral("C:\\top\\f.txt=the data")});
    if (source == Source::ReadOnly) {
        // Mode 0444 drops every write bit but keeps the source readable. This is an ASSERT
        // because, if chmod failed, the case would go on with a writable file and prove nothing
        // about read-only ones.
        ASSERT_EQ(::chmod(drives.native(QStringLiteral("C:\\top\\f.txt")).c_str(), 0444), 0);
    }

    QString copied, folder;
    if (what == What::OneFile) {
        core::Error err;
        EXPECT_TRUE(core::copyFile(QStringLiteral("C:\\top\\f.txt"), QStringLiteral("R:\\f.txt"), {}, &err))
            << err.message().toStdString();
        copied = QStringLiteral("R:\\f.txt");
        folder = QStringLiteral("R:\\");
    } else {
        fileops::OperationContext ctx(questions, progress);
        const fileops::TreeCopyResult r =
            fileops::CopyFolderTree(ctx, QStringLiteral("C:\\top"), QStringLiteral("top"), QStringLiteral("R:\\"));
        // The source tree is just top with f.txt in it, so top itself is the one folder counted.
        EXPECT_EQ(r.folders, 1);
        copied = QStringLiteral("R:\\top\\f.txt");
        folder = QStringLiteral("R:\\top");
    }
    EXPECT_EQ(drives.read(copied), "the data");
    EXPECT_EQ(drives.temporaries(folder), 0);
}

// Two disks, two source modes and two shapes give 2 x 2 x 2 = 8 cases.
INSTANTIATE_TEST_SUITE_P(Disks, CopyOntoDisk,
                         testing::Combine(testing::Values(DiskKind::Fat, DiskKind::ExFat),
                                          testing::Values(Source::Normal, Source::ReadOnly),
                                          testing::Values(What::OneFile, What::Folder)),
                         nameOf);

}  // namespace
