// The ladder buffer: the sizes it tries, and a block kept from call to call.
#include "LadderBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LadderBuffer, KeepsItsBlockForEverySizeItHolds)
{
    fshelp::LadderBuffer buffer;
    ASSERT_TRUE(buffer.allocate(std::vector<int64_t>{4096}));
    const char* first = buffer.data();
    ASSERT_TRUE(buffer.allocate(std::vector<int64_t>{1000}));
    EXPECT_EQ(buffer.data(), first);
    EXPECT_EQ(buffer.size(), 1000);
    ASSERT_TRUE(buffer.allocate(std::vector<int64_t>{4096}));
    EXPECT_EQ(buffer.data(), first);
    EXPECT_EQ(buffer.size(), 4096);
    ASSERT_TRUE(buffer.allocate(std::vector<int64_t>{1 << 20}));
    EXPECT_EQ(buffer.size(), 1 << 20);
}

TEST(LadderBuffer, TheGateStillDecidesWhenABlockIsKept)
{
    fshelp::LadderBuffer buffer;
    ASSERT_TRUE(buffer.allocate(std::vector<int64_t>{8192}));
    std::vector<int64_t> asked;
    const auto refuseLarge = [&asked](int64_t size) {
        asked.push_back(size);
        return size <= 2048;
    };
    ASSERT_TRUE(buffer.allocate(std::vector<int64_t>{8192, 4096, 2048, 1024}, refuseLarge));
    EXPECT_EQ(buffer.size(), 2048);
    EXPECT_EQ(asked, (std::vector<int64_t>{8192, 4096, 2048}));
    EXPECT_FALSE(buffer.allocate(std::vector<int64_t>{8192}, [](int64_t) { return false; }));
    EXPECT_EQ(buffer.size(), 0);
}

}  // namespace
