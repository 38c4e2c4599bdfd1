// The five enumeration exports, called through the binder.
#include "CallerBuffer.h"
#include "app/fshelpbind/FshelpLibrary.h"
#include "ZoneGuard.h"

#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

FshelpLibrary& lib()
{
    return FshelpLibrary::instance();
}

class Enumeration : public ::testing::Test {
protected:
    void SetUp() override { lib().DirFindKill(); }
    void TearDown() override { lib().DirFindKill(); }

    // Every folder the continuation reports, in order.
    std::vector<std::string> remainingFolders()
    {
        std::vector<std::string> names;
        for (;;) {
            CallerBuffer name(512);
            const int32_t r = lib().DirFindN(name.data());
            if (r == 0) {
                EXPECT_TRUE(name.untouched());
                return names;
            }
            EXPECT_EQ(r, 1);
            EXPECT_TRUE(name.untouchedFrom(name.text().size() + 1));
            names.push_back(name.text());
        }
    }

    struct Listed {
        std::string name;
        int32_t size;
        std::string date;
    };
    // Every file the continuation reports, in order.
    std::vector<Listed> remainingFiles(int32_t mask)
    {
        std::vector<Listed> files;
        for (;;) {
            CallerBuffer name(512), date(20);
            const int32_t r = lib().FileFindN(name.data(), date.data(), mask);
            if (r == -1) {
                EXPECT_TRUE(name.untouched());
                EXPECT_TRUE(date.untouched());
                return files;
            }
            EXPECT_TRUE(name.untouchedFrom(name.text().size() + 1));
            EXPECT_TRUE(date.untouchedFrom(17));
            files.push_back({name.text(), r, date.bytes(0, 17)});
        }
    }

    std::vector<std::string> fileNames(const char* pattern, int32_t mask)
    {
        CallerBuffer name(512), date(20);
        std::vector<std::string> names;
        if (lib().FileFind(pattern, name.data(), date.data(), mask) != -1)
            names.push_back(name.text());
        for (const auto& f : remainingFiles(mask))
            names.push_back(f.name);
        return names;
    }

    testkit::DriveFixture drives{"CD"};
};

using Names = std::vector<std::string>;

TEST_F(Enumeration, SubFoldersOfANonRootFolder)
{
    drives.build({"C:\\top\\Docs\\", "C:\\top\\.git\\", "C:\\top\\Hidden\\", "C:\\top\\zeta\\",
                  "C:\\top\\file.txt=x", "C:\\top\\.profile=x"});
    ASSERT_TRUE(core::setAttributes("C:\\top\\Hidden", core::AttrDirectory | core::AttrHidden | core::AttrSystem));
    CallerBuffer name(512);
    EXPECT_EQ(lib().DirFind("C:\\top\\*.*", name.data()), 0);   // the first entry is "."
    EXPECT_TRUE(name.untouched());
    EXPECT_EQ(remainingFolders(), (Names{"Docs", "Hidden", "zeta"}));
    // The search has ended: continuations report the end, kill has nothing.
    EXPECT_EQ(lib().DirFindN(name.data()), 0);
    EXPECT_TRUE(name.untouched());
    EXPECT_EQ(lib().DirFindKill(), -1);
}

TEST_F(Enumeration, RootFirstEntryDecidesTheStart)
{
    const struct {
        QStringList tree;
        int32_t start;
        std::string first;
        Names rest;
    } cases[] = {
        {{"C:\\A.txt=x", "C:\\Bdir\\", "C:\\Cdir\\"}, 0, "", {"Bdir", "Cdir"}},
        {{"C:\\Adir\\", "C:\\b.txt=x", "C:\\Cdir\\"}, 1, "Adir", {"Cdir"}},
        {{"C:\\.hid\\", "C:\\Adir\\"}, 0, "", {"Adir"}},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh("C");
        fresh.build(c.tree);
        CallerBuffer name(512);
        EXPECT_EQ(lib().DirFind("C:\\*.*", name.data()), c.start) << c.tree.join(' ').toStdString();
        EXPECT_EQ(c.start == 1 ? name.text() : std::string(), c.first);
        if (c.start == 0) {
            EXPECT_TRUE(name.untouched());
        }
        EXPECT_EQ(remainingFolders(), c.rest);
    }
}

// A folder search passes over the files on their directory records; a
// file continuation of it still goes on with the files after the entry
// the search reached, in order, with their sizes.
TEST_F(Enumeration, AFileContinuationOfAFolderSearchGoesOnWithTheFiles)
{
    drives.build({"C:\\a.txt=x", "C:\\bdir\\", "C:\\c.txt=xy", "C:\\ddir\\", "C:\\e.txt=xyz"});
    CallerBuffer first(512), second(512);
    ASSERT_EQ(lib().DirFind("C:\\*.*", first.data()), 0);   // the first entry is a.txt
    ASSERT_EQ(lib().DirFindN(second.data()), 1);
    EXPECT_EQ(second.text(), "bdir");
    std::vector<std::pair<std::string, int32_t>> sized;
    for (const Listed& file : remainingFiles(39))
        sized.emplace_back(file.name, file.size);
    EXPECT_EQ(sized, (std::vector<std::pair<std::string, int32_t>>{{"c.txt", 2}, {"e.txt", 3}}));
    EXPECT_EQ(lib().DirFindKill(), -1);
}

TEST_F(Enumeration, NothingToEnumerateWritesNothing)
{
    drives.build({"C:\\top\\a.txt=x"});
    const char* patterns[] = {"C:\\top\\*.zip", "C:\\missing\\*.*", "Q:\\*.*", "relative\\*.*", "C:\\top\\\xFF*.*"};
    for (const char* pattern : patterns) {
        CallerBuffer name(512), date(20);
        EXPECT_EQ(lib().DirFind(pattern, name.data()), -1) << pattern;
        EXPECT_EQ(lib().DirFindN(name.data()), 0);
        EXPECT_EQ(lib().FileFind(pattern, name.data(), date.data(), 39), -1) << pattern;
        EXPECT_EQ(lib().FileFindN(name.data(), date.data(), 39), -1);
        EXPECT_EQ(lib().DirFindKill(), -1);
        EXPECT_TRUE(name.untouched());
        EXPECT_TRUE(date.untouched());
    }
}

TEST_F(Enumeration, FilesOfANonRootFolderWithSizes)
{
    drives.build({"C:\\top\\sub\\", "C:\\top\\b.txt=hello", "C:\\top\\a.dat=", "C:\\top\\.hidden=x",
                  "C:\\top\\c=123456789"});
    CallerBuffer name(512), date(20);
    EXPECT_EQ(lib().FileFind("C:\\top\\*.*", name.data(), date.data(), 39), -1);   // "."
    EXPECT_TRUE(name.untouched());
    EXPECT_TRUE(date.untouched());
    const auto files = remainingFiles(39);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, "a.dat");
    EXPECT_EQ(files[0].size, 0);
    EXPECT_EQ(files[1].name, "b.txt");
    EXPECT_EQ(files[1].size, 5);
    EXPECT_EQ(files[2].name, "c");
    EXPECT_EQ(files[2].size, 9);
}

TEST_F(Enumeration, RootFileStartReportsTheFirstFile)
{
    drives.build({"D:\\first.txt=abc", "D:\\second.txt=x"});
    CallerBuffer name(512), date(20);
    EXPECT_EQ(lib().FileFind("D:\\*.txt", name.data(), date.data(), 39), 3);
    EXPECT_EQ(name.text(), "first.txt");
    EXPECT_TRUE(name.untouchedFrom(10));
    EXPECT_EQ(date.bytes(16, 1), std::string(1, '\0'));
    ASSERT_EQ(remainingFiles(39).size(), 1u);
}

TEST_F(Enumeration, AttributeMaskTable)
{
    drives.build({"C:\\f\\archive=x", "C:\\f\\hiddenArchive=x", "C:\\f\\hiddenOnly=x", "C:\\f\\normal=x",
                  "C:\\f\\readOnly=x", "C:\\f\\systemOnly=x", "C:\\f\\temporary=x"});
    using core::AttrArchive, core::AttrHidden, core::AttrReadOnly, core::AttrSystem, core::AttrTemporary;
    ASSERT_TRUE(core::setAttributes("C:\\f\\hiddenArchive", AttrHidden | AttrArchive));
    ASSERT_TRUE(core::setAttributes("C:\\f\\hiddenOnly", AttrHidden));
    ASSERT_TRUE(core::setAttributes("C:\\f\\normal", 0));
    ASSERT_TRUE(core::setAttributes("C:\\f\\readOnly", AttrReadOnly));
    ASSERT_TRUE(core::setAttributes("C:\\f\\systemOnly", AttrSystem));
    ASSERT_TRUE(core::setAttributes("C:\\f\\temporary", AttrTemporary));
    const struct {
        int32_t mask;
        Names listed;
    } cases[] = {
        {39, {"archive", "hiddenArchive", "hiddenOnly", "normal", "readOnly", "systemOnly"}},
        {39 | 256, {"archive", "hiddenArchive", "hiddenOnly", "normal", "readOnly", "systemOnly", "temporary"}},
        {32, {"archive", "hiddenArchive", "normal"}},
        {2, {"hiddenArchive", "hiddenOnly", "normal"}},
        {1, {"normal", "readOnly"}},
        {0, {"normal"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNames("C:\\f\\*.*", c.mask), c.listed) << "mask " << c.mask;
}

void setModified(const std::string& native, time_t t)
{
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, 0), 0);
}

TEST_F(Enumeration, DateTextsIncludingUnrepresentableTimes)
{
    ZoneGuard zone("JST-9");
    drives.build({"C:\\d\\1965.txt=x", "C:\\d\\1997.txt=x", "C:\\d\\epoch.txt=x"});
    struct tm local {};
    local.tm_year = 1965 - 1900;
    local.tm_mon = 5;
    local.tm_mday = 1;
    local.tm_isdst = -1;
    setModified(drives.native("C:\\d\\1965.txt"), mktime(&local));
    local.tm_year = 1997 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 7;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 30;
    setModified(drives.native("C:\\d\\1997.txt"), mktime(&local));
    setModified(drives.native("C:\\d\\epoch.txt"), 0);

    CallerBuffer name(512), date(20);
    ASSERT_EQ(lib().FileFind("C:\\d\\*.*", name.data(), date.data(), 39), -1);
    const auto files = remainingFiles(39);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].date, std::string(17, '?'));
    EXPECT_EQ(files[1].date, std::string("1997/03/07 09:05\0", 17));
    EXPECT_EQ(files[2].date, std::string(17, '?'));
}

TEST_F(Enumeration, LargeSizesKeepTheirLowBitsAndNeverEndTheList)
{
    drives.build({"C:\\big\\a3e9=", "C:\\big\\b4g=", "C:\\big\\c4g1=", "C:\\big\\zz.txt=x"});
    const struct {
        const char* name;
        off_t size;
        int32_t result;
    } files[] = {
        {"C:\\big\\a3e9", 3000000000LL, -1294967296},
        {"C:\\big\\b4g", 4294967295LL, -2},   // its low bits read as the end marker
        {"C:\\big\\c4g1", 4294967297LL, 1},
        {"C:\\big\\zz.txt", 1, 1},
    };
    for (const auto& f : files)
        ASSERT_EQ(::truncate(drives.native(f.name).c_str(), f.size), 0) << f.name;
    CallerBuffer name(512), date(20);
    ASSERT_EQ(lib().FileFind("C:\\big\\*.*", name.data(), date.data(), 39), -1);
    const auto listed = remainingFiles(39);
    ASSERT_EQ(listed.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(listed[i].size, files[i].result) << files[i].name;
}

TEST_F(Enumeration, StartReplacesAnOpenSearchAndKillCloses)
{
    drives.build({"C:\\one\\x\\", "C:\\one\\y\\", "C:\\two\\f.txt=12"});
    CallerBuffer name(512), date(20);
    ASSERT_EQ(lib().DirFind("C:\\one\\*.*", name.data()), 0);
    ASSERT_EQ(lib().DirFindN(name.data()), 1);
    EXPECT_EQ(lib().FileFind("C:\\two\\f.txt", name.data(), date.data(), 39), 2);
    EXPECT_EQ(name.text(), "f.txt");
    EXPECT_EQ(lib().DirFindKill(), 0);
    CallerBuffer after(512), afterDate(20);
    EXPECT_EQ(lib().FileFindN(after.data(), afterDate.data(), 39), -1);
    EXPECT_EQ(lib().DirFindN(after.data()), 0);
    EXPECT_TRUE(after.untouched());
    EXPECT_TRUE(afterDate.untouched());
}

TEST_F(Enumeration, FirstFileFailingTheFilterKeepsTheSearchOpen)
{
    drives.build({"C:\\Adir\\", "C:\\b.txt=x"});
    CallerBuffer name(512), date(20);
    EXPECT_EQ(lib().FileFind("C:\\*.*", name.data(), date.data(), 39), -1);   // a folder comes first
    EXPECT_TRUE(name.untouched());
    const auto rest = remainingFiles(39);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].name, "b.txt");
}

}  // namespace
