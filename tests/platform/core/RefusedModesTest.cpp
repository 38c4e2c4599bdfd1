// A drive that cannot hold a new file's mode (FAT: no mode change at all
// through FUSE, only the write bits in the kernel) fails no writer: the
// file is written and keeps the mode its drive gives it, read-only as far
// as the drive holds it.
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "platform/core/ReplacingFile.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/SwappedLink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/stat.h>

using namespace core;

namespace {

constexpr int EveryTry = -1;

// The modes the cases expect are those a new file gets under this mask.
class FixedUmask {
public:
    FixedUmask() : old_(::umask(022)) {}
    ~FixedUmask() { ::umask(old_); }
    FixedUmask(const FixedUmask&) = delete;
    FixedUmask& operator=(const FixedUmask&) = delete;

private:
    mode_t old_;
};

class RefusedModes : public ::testing::Test {
protected:
    static QString p(const char* s) { return QString::fromUtf8(s); }
    mode_t modeOf(const char* path) const { return testkit::marksOf(drives.native(p(path))).mode; }

    FixedUmask umask;
    testkit::DriveFixture drives{QStringLiteral("CD")};
};

// ---- the copy ----

struct CopyCase {
    const char* name;
    mode_t source;
    bool hidden;   // stored flags: the copy is made writable, its mode given afterwards
    int sysErrno;  // what the drive answers to the mode change
    int times;     // to how many tries
    bool copies;
    mode_t made;  // the copy's mode afterwards
};
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

const CopyCase copyCases[] = {
    // 0775 is made 0755 under the mask, so its mode is given afterwards.
    {"NoModeChangeAtAll", 0775, false, ENOSYS, EveryTry, true, 0755},
    {"ModeChangeNotSupported", 0775, false, EOPNOTSUPP, EveryTry, true, 0755},
    {"ModeChangeNotPermitted", 0775, false, EPERM, EveryTry, true, 0755},
    {"ReadOnlyKeptInTheWriteBits", 0444, true, EPERM, 1, true, 0444},
    {"ReadOnlyRefusedToo", 0444, true, ENOSYS, EveryTry, true, 0644},
    {"ADenialStillFails", 0775, false, EACCES, EveryTry, false, 0},
};

class RefusedCopyMode : public RefusedModes, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(RefusedCopyMode, FailsTheCopyOnlyWhenTheDriveDidNotRefuseIt)
{
    const CopyCase& c = GetParam();
    drives.build({"C:\\src=data"});
    ASSERT_EQ(::chmod(drives.native(p("C:\\src")).c_str(), c.source), 0);
    if (c.hidden) {
        const uint32_t readOnly = c.source & S_IWUSR ? 0u : static_cast<uint32_t>(AttrReadOnly);
        ASSERT_TRUE(setAttributes(p("C:\\src"), AttrHidden | readOnly));
    }
    faults().failOn(FsOp::ChangeMode, p("D:\\dst"), FsError::Io, c.times, c.sysErrno);

    Error err;
    EXPECT_EQ(copyFile(p("C:\\src"), p("D:\\dst"), {}, &err), c.copies) << err.message().toStdString();
    EXPECT_EQ(drives.temporaries(p("D:\\")), 0);
    if (!c.copies) {
        EXPECT_EQ(err.code, FsError::AccessDenied);
        EXPECT_FALSE(drives.exists(p("D:\\dst")));
        return;
    }
    EXPECT_EQ(drives.read(p("D:\\dst")), "data");
    EXPECT_EQ(modeOf("D:\\dst") & 07777, c.made);
    if (c.hidden) {
        EXPECT_TRUE(getAttributes(p("D:\\dst")) & AttrHidden);
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, RefusedCopyMode, ::testing::ValuesIn(copyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the writers that replace a file and give the new one its mode ----

enum class Writer { ReplacingFile, WholeFileAtomically };
std::string nameOf(Writer w) { return w == Writer::ReplacingFile ? "ReplacingFile" : "WholeFileAtomically"; }
void PrintTo(Writer w, std::ostream* os) { *os << nameOf(w); }

class RefusedReplacedMode : public RefusedModes, public ::testing::WithParamInterface<Writer> {};

TEST_P(RefusedReplacedMode, TheNewFileTakesTheName)
{
    const QString path = p("C:\\out");
    drives.write(path, "old");
    // Made 0644 under the mask: the old file's mode is given afterwards.
    ASSERT_EQ(::chmod(drives.native(path).c_str(), 0664), 0);
    faults().failOn(FsOp::ChangeMode, path, FsError::Io, EveryTry, ENOSYS);

    Error err;
    if (GetParam() == Writer::ReplacingFile) {
        ReplacingFile replacing = ReplacingFile::create(path, &err);
        ASSERT_TRUE(replacing.isOpen()) << err.message().toStdString();
        ASSERT_EQ(replacing.file().write("new", 3), 3);
        EXPECT_TRUE(replacing.commit(&err)) << err.message().toStdString();
    } else {
        EXPECT_TRUE(writeFileAtomically(path, "new", &err)) << err.message().toStdString();
    }
    EXPECT_EQ(drives.read(path), "new");
    EXPECT_EQ(modeOf("C:\\out") & 07777, 0644u);
    EXPECT_EQ(drives.temporaries(p("C:\\")), 0);
}

INSTANTIATE_TEST_SUITE_P(Writers, RefusedReplacedMode,
                         ::testing::Values(Writer::ReplacingFile, Writer::WholeFileAtomically),
                         [](const auto& info) { return nameOf(info.param); });

// ---- a file made runnable (the restore program on its disk) ----

struct RunnableCase {
    const char* name;
    mode_t mode;
    int sysErrno;   // what the drive answers to the mode change; 0: it takes it
    bool runnable;  // makeRunnable's answer
    mode_t after;
};
void PrintTo(const RunnableCase& c, std::ostream* os) { *os << c.name; }

const RunnableCase runnableCases[] = {
    {"GainsTheExecuteBits", 0644, 0, true, 0755},
    {"AlreadyRunnableIsLeftAlone", 0755, EACCES, true, 0755},
    {"ADriveThatRefusesModesKeepsItsOwn", 0644, ENOSYS, true, 0644},
    {"ADenialFails", 0644, EACCES, false, 0644},
};

class Runnable : public RefusedModes, public ::testing::WithParamInterface<RunnableCase> {};

TEST_P(Runnable, AsFarAsTheDriveHoldsModes)
{
    const RunnableCase& c = GetParam();
    drives.build({"C:\\prog=x"});
    ASSERT_EQ(::chmod(drives.native(p("C:\\prog")).c_str(), c.mode), 0);
    if (c.sysErrno != 0)
        faults().failOn(FsOp::ChangeMode, p("C:\\prog"), FsError::Io, EveryTry, c.sysErrno);
    EXPECT_EQ(makeRunnable(p("C:\\prog")), c.runnable);
    EXPECT_EQ(modeOf("C:\\prog") & 07777, c.after);
}

INSTANTIATE_TEST_SUITE_P(Drives, Runnable, ::testing::ValuesIn(runnableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
