#include "platform/core/AttributeStore.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"

#include "tests/testkit/BoundByPermissions.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/SwappedLink.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace core;

namespace {

struct AttributeCase {
    const char* name;
    const char* path;  // a file or a folder of the tree below
    uint32_t set;      // 0xFFFFFFFF: leave as built
    uint32_t expected;
};

const AttributeCase attributeCases[] = {
    {"FileAsBuilt", "C:\\f", 0xFFFFFFFF, AttrArchive},      // nothing stored: archive
    {"FolderAsBuilt", "C:\\d", 0xFFFFFFFF, AttrDirectory},  // nothing stored: directory
    {"FileHiddenArchive", "C:\\f", AttrHidden | AttrArchive, AttrHidden | AttrArchive},
    {"FileSystem", "C:\\f", AttrSystem, AttrSystem},
    {"FileReadOnlyArchive", "C:\\f", AttrReadOnly | AttrArchive, AttrReadOnly | AttrArchive},
    {"FileReadOnly", "C:\\f", AttrReadOnly, AttrReadOnly},
    {"FileNoFlag", "C:\\f", 0, AttrNormal},  // no bit at all reads as normal
    {"FileNormal", "C:\\f", AttrNormal, AttrNormal},
    {"FileTemporary", "C:\\f", AttrTemporary, AttrTemporary},
    {"FileNeverAFolder", "C:\\f", AttrDirectory | AttrHidden, AttrHidden},  // a file never becomes a folder
    {"FolderHiddenSystem", "C:\\d", AttrHidden | AttrSystem, AttrDirectory | AttrHidden | AttrSystem},
    {"FolderNeverReadOnly", "C:\\d", AttrReadOnly, AttrDirectory},  // folders carry no read-only flag
    {"FolderDirectory", "C:\\d", AttrDirectory, AttrDirectory},
};

void PrintTo(const AttributeCase& c, std::ostream* os)
{
    *os << c.path + 3 << " set " << (c.set == 0xFFFFFFFF ? std::string("nothing") : std::to_string(c.set));
}

class AttributeTable : public ::testing::TestWithParam<std::tuple<AttributeCase, bool>> {
protected:
    void SetUp() override
    {
        AttributeStore::instance().simulateNoXattrs(std::get<1>(GetParam()));
        drives.build({"C:\\f=data", "C:\\d\\"});
    }
    void TearDown() override { AttributeStore::instance().simulateNoXattrs(false); }
    testkit::DriveFixture drives{QStringLiteral("C")};
};

TEST_P(AttributeTable, SetThenGet)
{
    const AttributeCase& c = std::get<0>(GetParam());
    const QString path = QString::fromUtf8(c.path);
    Error err;
    if (c.set != 0xFFFFFFFF) {
        ASSERT_TRUE(setAttributes(path, c.set, &err)) << err.message().toStdString();
    }
    EXPECT_EQ(getAttributes(path), c.expected);
    // The listing with full attributes agrees with the look-up.
    const auto listed = listFolder(path, FindEnumeration::All);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].attributes, c.expected);
    const auto info = fileInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->attributes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(XattrAndTable, AttributeTable,
                         ::testing::Combine(::testing::ValuesIn(attributeCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) ? "WithoutXattrs" : "");
                         });

class AttributeTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
};

TEST_F(AttributeTest, ReadOnlyIsTheOwnerWriteBit)
{
    drives.build({"C:\\f=x"});
    const std::string native = drives.native("C:\\f");
    ASSERT_EQ(::chmod(native.c_str(), 0444), 0);
    EXPECT_EQ(getAttributes(QStringLiteral("C:\\f")), AttrReadOnly | AttrArchive);
    ASSERT_TRUE(setAttributes(QStringLiteral("C:\\f"), AttrArchive));
    struct stat st;
    ASSERT_EQ(::stat(native.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);  // only the owner's bit came back
    ASSERT_TRUE(setAttributes(QStringLiteral("C:\\f"), AttrReadOnly));
    ASSERT_EQ(::stat(native.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

// The attribute write needs write access for anyone but root.
TEST_F(AttributeTest, AReadOnlyFileTakesAndDropsHiddenAndStaysReadOnlyForAnOrdinaryUser)
{
    drives.build({"C:\\f=x"});
    const std::string native = drives.native("C:\\f");
    ASSERT_EQ(::chmod(native.c_str(), 0444), 0);
    EXPECT_TRUE(
        testkit::boundByPermissions([] { return setAttributes(QStringLiteral("C:\\f"), AttrReadOnly | AttrHidden); }));
    EXPECT_EQ(testkit::marksOf(native), (testkit::FileMarks{0444, "2"}));
    EXPECT_TRUE(
        testkit::boundByPermissions([] { return setAttributes(QStringLiteral("C:\\f"), AttrReadOnly | AttrArchive); }));
    EXPECT_EQ(testkit::marksOf(native), (testkit::FileMarks{0444, std::nullopt}));
}

TEST_F(AttributeTest, StoredAsDecimalTextInTheExtendedAttribute)
{
    drives.build({"C:\\f=x"});
    const std::string native = drives.native("C:\\f");
    ASSERT_TRUE(setAttributes(QStringLiteral("C:\\f"), AttrHidden | AttrSystem | AttrArchive | AttrReadOnly));
    char buf[32] = {};
    const ssize_t n = ::getxattr(native.c_str(), "user.tavo.attrib", buf, sizeof buf - 1);
    ASSERT_GT(n, 0);
    EXPECT_STREQ(buf, "38");  // read-only lives in the mode, not here
    // Back to the default: nothing stays stored.
    ASSERT_TRUE(setAttributes(QStringLiteral("C:\\f"), AttrArchive));
    EXPECT_LT(::getxattr(native.c_str(), "user.tavo.attrib", buf, sizeof buf), 0);
}

TEST_F(AttributeTest, ForeignBytesInTheAttributeAreIgnored)
{
    drives.build({"C:\\f=x"});
    const std::string native = drives.native("C:\\f");
    for (const char* junk : {"abc", "", "12x", "-1", "99999999999999999999"}) {
        ASSERT_EQ(::setxattr(native.c_str(), "user.tavo.attrib", junk, std::strlen(junk), 0), 0);
        EXPECT_EQ(getAttributes(QStringLiteral("C:\\f")), AttrArchive) << junk;
    }
    ASSERT_EQ(::setxattr(native.c_str(), "user.tavo.attrib", "65535", 5, 0), 0);
    EXPECT_EQ(getAttributes(QStringLiteral("C:\\f")), AttrHidden | AttrSystem | AttrArchive | AttrTemporary);
}

TEST_F(AttributeTest, AChangeOnALinkIsRefusedAndWhatItPointsAtKeepsItsOwn)
{
    drives.build({"C:\\target=x"});
    const std::string target = drives.native("C:\\target");
    testkit::setMarks(target, {0444, "2"});
    ASSERT_EQ(::symlink("target", (drives.root(u'C') + "/link").c_str()), 0);
    for (const uint32_t attributes :
         {uint32_t(AttrArchive), uint32_t(AttrHidden | AttrReadOnly), uint32_t(AttrSystem)}) {
        Error err;
        EXPECT_FALSE(setAttributes(QStringLiteral("C:\\link"), attributes, &err)) << attributes;
        EXPECT_EQ(err.code, FsError::AccessDenied);
        EXPECT_EQ(testkit::marksOf(target), (testkit::FileMarks{0444, "2"})) << attributes;
    }
    EXPECT_TRUE(drives.isLink(QStringLiteral("C:\\link")));
}

// ---- a link put in the file's place after the look at it ----

struct SwapCase {
    const char* name;
    mode_t namedMode;            // the file the change looks at
    uint32_t attributes;         // the change asked for
    testkit::FileMarks outside;  // the file the link points at
};
void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

const SwapCase swapCases[] = {
    {"ClearReadOnly", 0444, AttrArchive, {0444, "2"}},
    {"SetReadOnly", 0644, AttrReadOnly | AttrArchive, {0644, "2"}},
    {"SetHidden", 0644, AttrHidden | AttrArchive, {0644, std::nullopt}},
    {"ClearHidden", 0644, AttrArchive, {0644, "34"}},
};

class SwappedForALink : public ::testing::TestWithParam<std::tuple<SwapCase, testkit::LinkKind>> {
protected:
    testkit::DriveFixture drives{QStringLiteral("CD")};
};

// A hard link is another file under the name with nothing to tell it from
// one: only its device and inode give it away.
TEST_P(SwappedForALink, WhatTheLinkPointsAtKeepsItsModeAndAttribute)
{
    const auto& [c, kind] = GetParam();
    drives.build({"C:\\d\\f=named", "D:\\outside=o"});
    ASSERT_EQ(::chmod(drives.native("C:\\d\\f").c_str(), c.namedMode), 0);
    testkit::setMarks(drives.native("D:\\outside"), c.outside);
    testkit::swapForLinkAtAttributeChange(drives, QStringLiteral("C:\\d\\f"), QStringLiteral("D:\\outside"), 1, kind);

    Error err;
    EXPECT_FALSE(setAttributes(QStringLiteral("C:\\d\\f"), c.attributes, &err));

    // The swap came.
    if (kind == testkit::LinkKind::Hard)
        ASSERT_TRUE(isSameFile(QStringLiteral("C:\\d\\f"), QStringLiteral("D:\\outside")));
    else
        ASSERT_TRUE(drives.isLink(QStringLiteral("C:\\d\\f")));
    EXPECT_EQ(err.code, FsError::Changed);
    EXPECT_EQ(testkit::marksOf(drives.native("D:\\outside")), c.outside);
}

INSTANTIATE_TEST_SUITE_P(Changes, SwappedForALink,
                         ::testing::Combine(::testing::ValuesIn(swapCases),
                                            ::testing::Values(testkit::LinkKind::Symbolic, testkit::LinkKind::Hard)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == testkit::LinkKind::Hard ? "HardLink" : "Link");
                         });

// The caller looked at the entry before the change was asked for: a file
// put under the name between that look and the change's own is not changed.
class SwappedBeforeTheChange : public ::testing::TestWithParam<SwapCase> {
protected:
    testkit::DriveFixture drives{QStringLiteral("CD")};
};

TEST_P(SwappedBeforeTheChange, AHardLinkIsNotTheEntryTheCallerChecked)
{
    const SwapCase& c = GetParam();
    drives.build({"C:\\d\\f=named", "D:\\outside=o"});
    ASSERT_EQ(::chmod(drives.native("C:\\d\\f").c_str(), c.namedMode), 0);
    testkit::setMarks(drives.native("D:\\outside"), c.outside);
    const auto checked = fileInfo(QStringLiteral("C:\\d\\f"));
    ASSERT_TRUE(checked);
    drives.swapForHardLink(QStringLiteral("C:\\d\\f"), QStringLiteral("D:\\outside"));

    Error err;
    EXPECT_FALSE(setAttributes(QStringLiteral("C:\\d\\f"), c.attributes, checked->id, &err));
    EXPECT_EQ(err.code, FsError::Changed);
    EXPECT_EQ(testkit::marksOf(drives.native("D:\\outside")), c.outside);
    // The entry that was checked is changed as asked while it stands there.
    drives.build({"C:\\e=fresh"});
    const auto fresh = fileInfo(QStringLiteral("C:\\e"));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(setAttributes(QStringLiteral("C:\\e"), c.attributes, fresh->id));
    EXPECT_EQ(getAttributes(QStringLiteral("C:\\e")), c.attributes);
}

INSTANTIATE_TEST_SUITE_P(Changes, SwappedBeforeTheChange, ::testing::ValuesIn(swapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another file renamed into the name once the entry held open is known to
// be the one looked at: the change lands on that entry, never on the file
// now under the name.
class SwappedAfterTheHold : public ::testing::TestWithParam<SwapCase> {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
    const QString Named = QStringLiteral("C:\\d\\f");
    const QString Aside = QStringLiteral("C:\\d\\checked");
    const QString Other = QStringLiteral("C:\\d\\other");
};

TEST_P(SwappedAfterTheHold, TheChangeLandsOnTheCheckedEntry)
{
    const SwapCase& c = GetParam();
    drives.build({"C:\\d\\f=named", "C:\\d\\other=o"});
    ASSERT_EQ(::chmod(drives.native(Named).c_str(), c.namedMode), 0);
    testkit::setMarks(drives.native(Other), c.outside);
    faults().onCall(FsOp::StoreAttributes, Named, [&] {
        ASSERT_EQ(::rename(drives.native(Named).c_str(), drives.native(Aside).c_str()), 0);
        ASSERT_EQ(::rename(drives.native(Other).c_str(), drives.native(Named).c_str()), 0);
    });

    Error err;
    const bool changed = setAttributes(Named, c.attributes, &err);
    faults().clear();

    // The swap came.
    ASSERT_TRUE(drives.exists(Aside));
    ASSERT_FALSE(drives.exists(Other));
    EXPECT_EQ(testkit::marksOf(drives.native(Named)), c.outside);
    if (changed) {
        EXPECT_EQ(getAttributes(Aside), c.attributes);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, SwappedAfterTheHold, ::testing::ValuesIn(swapCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a change the user asks for holds only when the drive kept it ----

constexpr uint32_t NothingStored = 0xFFFFFFFF;
constexpr int ModeTaken = -1;  // the mode change does what it says

struct KeptCase {
    const char* name;
    bool noXattrs;    // a drive without extended attributes
    int modeChange;   // ModeTaken, or what the drive does with it: an errno, 0 for no effect
    mode_t mode;      // the file's mode before
    uint32_t before;  // its flags before, set by a plain change (NothingStored: none)
    uint32_t asked;
    bool kept;
    uint32_t after;  // what this process reads afterwards
};
void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }

const KeptCase keptCases[] = {
    {"AllOfIt", false, ModeTaken, 0644, NothingStored, AttrReadOnly | AttrHidden | AttrArchive, true,
     AttrReadOnly | AttrHidden | AttrArchive},
    {"HiddenWithoutXattrs", true, ModeTaken, 0644, NothingStored, AttrHidden | AttrArchive, false, AttrArchive},
    {"MoreFlagsWithoutXattrsLeaveTheTableAsItWas", true, ModeTaken, 0644, AttrHidden | AttrArchive,
     AttrHidden | AttrSystem | AttrArchive, false, AttrHidden | AttrArchive},
    {"StandardFlagsWithoutXattrsClearTheTable", true, ModeTaken, 0644, AttrHidden | AttrArchive, AttrArchive, true,
     AttrArchive},
    {"ReadOnlyWithoutXattrs", true, ModeTaken, 0644, NothingStored, AttrReadOnly | AttrArchive, true,
     AttrReadOnly | AttrArchive},
    {"ReadOnlyWithoutEffect", false, 0, 0644, NothingStored, AttrReadOnly | AttrArchive, false, AttrArchive},
    {"ReadOnlyAndHiddenWithoutEffect", false, 0, 0644, AttrSystem | AttrArchive,
     AttrReadOnly | AttrHidden | AttrArchive, false, AttrSystem | AttrArchive},
    {"ReadOnlyRefused", false, ENOSYS, 0644, AttrSystem, AttrReadOnly | AttrSystem | AttrHidden, false, AttrSystem},
    {"WritableWithoutEffect", false, 0, 0444, NothingStored, AttrArchive, false, AttrReadOnly | AttrArchive},
};

class KeptChange : public ::testing::TestWithParam<KeptCase> {
protected:
    void SetUp() override
    {
        drives.build({"C:\\f=x"});
        ASSERT_EQ(::chmod(drives.native(File).c_str(), GetParam().mode), 0);
        AttributeStore::instance().simulateNoXattrs(GetParam().noXattrs);
    }
    void TearDown() override
    {
        // The table is the process's: no row is left for a later file of this inode.
        struct stat st;
        if (::lstat(drives.native(File).c_str(), &st) == 0)
            AttributeStore::instance().forget(st);
        AttributeStore::instance().simulateNoXattrs(false);
    }
    const QString File = QStringLiteral("C:\\f");
    testkit::DriveFixture drives{QStringLiteral("C")};
};

TEST_P(KeptChange, IsToldAsMadeOnlyWhenTheDriveKeptIt)
{
    const KeptCase& c = GetParam();
    if (c.before != NothingStored) {
        ASSERT_TRUE(setAttributes(File, c.before));
    }
    if (c.modeChange != ModeTaken)
        faults().failOn(FsOp::ChangeMode, File, FsError::Io, -1, c.modeChange);
    const auto checked = fileInfo(File);
    ASSERT_TRUE(checked);

    Error err;
    EXPECT_EQ(setAttributesKept(File, c.asked, checked->id, &err), c.kept) << err.message().toStdString();
    faults().clear();
    EXPECT_EQ(getAttributes(File), c.after);
    // A change that was not kept leaves the mode as it was.
    if (!c.kept) {
        EXPECT_EQ(testkit::marksOf(drives.native(File)).mode, c.mode);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, KeptChange, ::testing::ValuesIn(keptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AttributeTest, FailuresAndFaults)
{
    drives.build({"C:\\f=x"});
    Error err;
    EXPECT_EQ(getAttributes(QStringLiteral("C:\\missing"), &err), 0xFFFFFFFFu);
    EXPECT_EQ(err.code, FsError::NotFound);
    EXPECT_FALSE(setAttributes(QStringLiteral("C:\\missing"), AttrHidden, &err));
    EXPECT_EQ(err.code, FsError::NotFound);

    faults().failOn(FsOp::SetAttributes, QStringLiteral("C:\\f"), FsError::AccessDenied);
    EXPECT_FALSE(setAttributes(QStringLiteral("C:\\f"), AttrHidden, &err));
    EXPECT_EQ(err.code, FsError::AccessDenied);
    EXPECT_EQ(getAttributes(QStringLiteral("C:\\f")), AttrArchive);  // untouched
    faults().failOn(FsOp::GetAttributes, QStringLiteral("*"), FsError::Io, 1);
    EXPECT_EQ(getAttributes(QStringLiteral("C:\\f"), &err), 0xFFFFFFFFu);
    EXPECT_EQ(err.code, FsError::Io);
}

}  // namespace
