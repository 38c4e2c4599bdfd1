#include "EntryFilter.h"

#include <gtest/gtest.h>

namespace {

using namespace fshelp;

struct FileFilterCase {
    uint32_t attributes;
    const char* name;
    int32_t mask;
    bool passes;
};

TEST(EntryFilter, FileFilterTable)
{
    const FileFilterCase cases[] = {
        {0, "a.txt", 39, true},          // no attribute at all
        {128, "a.txt", 39, true},        // "normal" alone reads as 0
        {128, "a.txt", 1, true},
        {32 | 2, "a.txt", 39, true},     // hidden archive
        {32 | 2, "a.txt", 32, true},     // one common bit suffices
        {2, "a.txt", 32, false},         // only bits outside the mask
        {256, "a.txt", 39, false},       // temporary alone
        {1, "a.txt", 1, true},
        {4, "a.txt", 3, false},
        {16, "dir", 39, false},          // a folder is never a file
        {16 | 32, "dir", 39, false},
        {32, ".hidden", 39, false},      // dot names never
        {0, ".", 39, false},
        {32, "", 39, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(passesFileFilter(c.attributes, c.name, c.mask), c.passes)
            << "attributes " << c.attributes << " name '" << c.name << "' mask " << c.mask;
}

TEST(EntryFilter, FolderFilterIgnoresHiddenAndSystemButNotDots)
{
    EXPECT_TRUE(passesFolderFilter(16, "Docs"));
    EXPECT_TRUE(passesFolderFilter(16 | 2 | 4, "Hidden"));
    EXPECT_FALSE(passesFolderFilter(16, "."));
    EXPECT_FALSE(passesFolderFilter(16, ".."));
    EXPECT_FALSE(passesFolderFilter(16, ".config"));
    EXPECT_FALSE(passesFolderFilter(32, "file"));
    EXPECT_FALSE(passesFolderFilter(128, "file"));
}

TEST(EntryFilter, MaskPassesEveryFileOnlyWhenEveryFileBitIsIn)
{
    EXPECT_TRUE(maskPassesEveryFile(39 | 256));
    EXPECT_TRUE(maskPassesEveryFile(-1));
    EXPECT_FALSE(maskPassesEveryFile(39));   // temporary alone fails it
    EXPECT_FALSE(maskPassesEveryFile(38));
    EXPECT_FALSE(maskPassesEveryFile(32));
    EXPECT_FALSE(maskPassesEveryFile(7));
    // Every word the platform can produce for a file passes such a mask.
    for (uint32_t word = 0; word < 512; ++word) {
        if (word & 16)
            continue;
        EXPECT_TRUE(passesFileFilter(word & (39 | 256), "f", 39 | 256)) << word;
    }
}

TEST(EntryFilter, SizeResultKeepsLow32BitsButNeverTheEndMarker)
{
    const struct {
        int64_t size;
        int32_t result;
    } cases[] = {
        {0, 0},
        {2147483647, 2147483647},
        {2147483648LL, INT32_MIN},
        {3000000000LL, -1294967296},
        {4294967295LL, -2},   // would read as the end
        {4294967296LL, 0},
        {4294967297LL, 1},
        {8589934591LL, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeResult(c.size), c.result) << c.size;
}

}  // namespace
