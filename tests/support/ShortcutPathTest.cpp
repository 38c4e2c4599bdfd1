#include "ShortcutPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fshelp;
using namespace std::string_literals;

TEST(ShortcutPath, TrailingPathTextTable)
{
    const struct {
        std::string head;
        std::string folder;
    } cases[] = {
        {"\x4c\0\0\0junk\0C:\\DOCS"s, "C:\\DOCS"},
        {"junk\0\\\\SERVER\\SHARE\\DIR"s, "\\\\SERVER\\SHARE\\DIR"},   // no colon: taken whole
        {"junk\0X Y:\\A"s, "Y:\\A"},                                  // from the last colon's letter
        {"junk\0C:\\A;D:\\B"s, "D:\\B"},
        {"junk\0C:\\DOCS\0"s, ""},                                     // ends with a NUL
        {""s, ""},
        {"C"s, ""},                                                     // the first byte never alone
        {"C:\\X"s, "C:\\X"},                                           // first byte as a drive letter
        {":abc"s, "abc"},
        {"ab\0:\\x"s, ":\\x"},                                          // the NUL cut comes last
        {"C:\\A\0B"s, "B"},
        {"no nul at all"s, "o nul at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(trailingPathText(c.head)), c.folder) << c.head;
}

TEST(ShortcutPath, FullPathJoinsWithOneBackslash)
{
    EXPECT_EQ(shortcutFullPath("x\0D:\\Work"s, "memo.txt"), "D:\\Work\\memo.txt");
    EXPECT_EQ(shortcutFullPath("x\0"s, "memo.txt"), "\\memo.txt");
}

TEST(ShortcutPath, ResultMustFitTheSmallestCallerBuffer)
{
    const std::string folder = "C:\\" + std::string(997, 'd');   // 1,000 bytes
    const std::string head = "\0"s + folder;
    // 1,000 + "\" + 22 + NUL = 1,024: fits exactly.
    const auto fits = shortcutFullPath(head, std::string(22, 'n'));
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->size() + 1, kShortcutOutputBytes);
    EXPECT_FALSE(shortcutFullPath(head, std::string(23, 'n')));
}

}  // namespace
