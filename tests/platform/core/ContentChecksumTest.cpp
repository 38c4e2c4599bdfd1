// The checksum a split set carries of its source.
#include "platform/core/ContentChecksum.h"
#include "tests/testkit/PatternBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string pattern(size_t bytes) { return testkit::patternBytes(bytes, 11); }

}  // namespace

TEST(ContentChecksum, IsXxh3Of64Bits)
{
    // The published XXH3-64 of no bytes at all.
    EXPECT_EQ(core::ContentChecksum().value(), 0x2D06800538D394C2ULL);
    EXPECT_EQ(core::ContentChecksum::of(""), 0x2D06800538D394C2ULL);
}

TEST(ContentChecksum, BytesAddedInAnySlicesGiveTheChecksumOfTheWhole)
{
    const std::string data = pattern(1000003);
    const uint64_t whole = core::ContentChecksum::of(data);
    for (size_t slice : {1u, 7u, 240u, 241u, 65536u, 1000003u}) {
        core::ContentChecksum sum;
        // With slices of 65536, fifteen full steps reach 983040 and min() cuts the last to 16963
        // bytes, so add() is not told to read past the end of data.
        for (size_t at = 0; at < data.size(); at += slice)
            sum.add(data.data() + at, int64_t(std::min(slice, data.size() - at)));
        // Adding zero bytes must leave the sum as it was.
        sum.add(data.data(), 0);
        EXPECT_EQ(sum.value(), whole) << slice;
    }
    std::string changed = data;
    // A single flipped bit in the middle has to show in the result.
    changed[500000] ^= 1;
    EXPECT_NE(core::ContentChecksum::of(changed), whole);
}
