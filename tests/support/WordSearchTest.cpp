// The word search: the export through the binder, and the search directly
// with small chunks and staged memory shortage.
#include "app/fshelpbind/FshelpLibrary.h"
#include "WordSearch.h"

#include "platform/core/FaultInjector.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

FshelpLibrary& lib()
{
    return FshelpLibrary::instance();
}

TEST(WordSearchExport, CaseTable)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", "some text that holds abc in it");
    drives.write("C:\\nul.txt", "head\0tail ABC"s);
    drives.write("C:\\empty.txt", "");
    const struct {
        const char* path;
        const char* word;
        int32_t ignoreCase;
        int32_t result;
    } cases[] = {
        {"C:\\t.txt", "ABC", 0, 0},
        {"C:\\t.txt", "ABC", 1, 1},
        {"C:\\t.txt", "abc", 1, 0},   // the word is used as given
        {"C:\\t.txt", "abc", 0, 1},
        {"C:\\t.txt", "HOLDS ABC", 7, 1},
        {"C:\\t.txt", "", 0, 1},
        {"C:\\nul.txt", "ABC", 0, 1},   // behind a NUL
        {"C:\\nul.txt", "TAIL", 1, 1},
        {"C:\\empty.txt", "a", 0, 0},
        {"C:\\empty.txt", "a", 1, 0},
        {"C:\\empty.txt", "", 0, 1},
        {"C:\\missing.txt", "a", 0, -1},
        {"C:\\missing.txt", "", 1, -1},
        {"Q:\\t.txt", "a", 0, -1},
        {"C:\\\xFF.txt", "a", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lib().IncludeWordCheck(c.path, c.word, c.ignoreCase), c.result)
            << c.path << " / " << c.word << " / " << c.ignoreCase;
}

// A word spanning a read border, at the old chunk border and ours.
TEST(WordSearchExport, WordAcrossReadBorders)
{
    testkit::DriveFixture drives("C");
    for (size_t border : {size_t(65535), size_t(65536), size_t(128 << 10), size_t(256 << 10)}) {
        for (size_t before : {1, 3, 5}) {
            std::string text(border + 100, 'x');
            text.replace(border - before, 6, "needle");
            drives.write("C:\\b.txt", text);
            EXPECT_EQ(lib().IncludeWordCheck("C:\\b.txt", "needle", 0), 1) << border << " " << before;
            EXPECT_EQ(lib().IncludeWordCheck("C:\\b.txt", "NEEDLE", 1), 1) << border << " " << before;
            EXPECT_EQ(lib().IncludeWordCheck("C:\\b.txt", "needles", 0), 0) << border << " " << before;
        }
    }
}

TEST(WordSearch, SmallChunksFindEveryPlacement)
{
    testkit::DriveFixture drives("C");
    const std::string word = "Wörd";   // five bytes
    for (int64_t chunk : {1, 2, 3, 4, 5, 6, 9, 64}) {
        for (size_t at = 0; at <= 30; ++at) {
            std::string text(30, '\0');
            text.insert(at, word);
            drives.write("C:\\c.bin", text);
            fshelp::WordSearch exact;
            exact.setChunkBytes(chunk);
            EXPECT_EQ(exact.run("C:\\c.bin", word, false), 1) << chunk << " " << at;
            fshelp::WordSearch folded;
            folded.setChunkBytes(chunk);
            EXPECT_EQ(folded.run("C:\\c.bin", "WöRD", true), 1) << chunk << " " << at;
            EXPECT_EQ(folded.run("C:\\c.bin", "WÖRD", true), 0) << chunk << " " << at;
        }
    }
}

TEST(WordSearch, NoBufferGivesMinusTwo)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", std::string(300000, 'x') + "end");
    fshelp::WordSearch search;
    std::vector<int64_t> tried;
    search.setAllocationGate([&](int64_t size) {
        tried.push_back(size);
        return false;
    });
    EXPECT_EQ(search.run("C:\\t.txt", "end", false), -2);
    ASSERT_FALSE(tried.empty());
    for (size_t i = 1; i < tried.size(); ++i)
        EXPECT_LT(tried[i], tried[i - 1]);
    // A smaller buffer still finds the word.
    fshelp::WordSearch small;
    small.setAllocationGate([](int64_t size) { return size < 20000; });
    EXPECT_EQ(small.run("C:\\t.txt", "end", false), 1);
    EXPECT_EQ(small.run("C:\\t.txt", "", false), 1);
}

TEST(WordSearch, ReadErrorEndsLikeTheEnd)
{
    testkit::DriveFixture drives("C");
    drives.write("C:\\t.txt", "abc");
    core::faults().failOn(core::FsOp::Read, "C:\\t.txt", core::FsError::Io);
    EXPECT_EQ(fshelp::WordSearch().run("C:\\t.txt", "abc", false), 0);
}

}  // namespace
