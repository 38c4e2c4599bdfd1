/*
 * Fills a string from a linear congruential generator.
 */
#include "tests/testkit/PatternBytes.h"

namespace testkit {

std::string patternBytes(size_t bytes, uint32_t seed)
{
    std::string s(bytes, '\0');
    for (char& c : s) {
        seed = seed * 1103515245 + 12345;
        // The low bits of such a generator repeat soonest.
        c = static_cast<char>(seed >> 16);
    }
    return s;
}

}  // namespace testkit
