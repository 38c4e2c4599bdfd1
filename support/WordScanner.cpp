#include "WordScanner.h"

#include <algorithm>
#include <cstring>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fshelp {

namespace {

inline unsigned char upper(unsigned char c)
{
    return static_cast<unsigned char>(c - ((static_cast<unsigned char>(c - 'a') < 26) << 5));
}

bool equalsAt(const char* at, std::string_view word, bool ignoreCase)
{
    if (!ignoreCase)
        return std::memcmp(at, word.data(), word.size()) == 0;
    for (size_t i = 0; i < word.size(); ++i) {
        if (upper(static_cast<unsigned char>(at[i])) != static_cast<unsigned char>(word[i]))
            return false;
    }
    return true;
}

// The linear fallback when the quick filter lets through too much.
const char* findLinear(char* haystack, size_t n, std::string_view word, bool ignoreCase)
{
    if (ignoreCase)
        WordScanner::upperCaseAscii(haystack, n);
    return static_cast<const char*>(::memmem(haystack, n, word.data(), word.size()));
}

// A rough guess of how common a byte is in the files people search (text,
// Japanese UTF-8, program data): higher is more common.
int commonness(unsigned char b)
{
    if (b == ' ' || b == '\n' || b == 'e' || b == 't' || b == 'a' || b == 'o' || b == 'i' || b == 'n')
        return 250;
    if (b >= 'a' && b <= 'z')
        return 200;
    if (b == 0xE3 || b == 0x81 || b == 0x82 || b == 0x83 || b == 0)
        return 190;
    if (b >= '0' && b <= '9')
        return 150;
    if (b >= 'A' && b <= 'Z')
        return 120;
    if (b < 0x20 || b >= 0x80)
        return 60;
    return 100;
}

// Exact-case search led by the word's rarest byte, which glibc's memchr
// skips to at full vector speed. Returns false (with *resume set) when
// the byte turns out common here, so that the caller's filter takes over.
bool findByRareByte(const char* haystack, size_t n, std::string_view word, const char** found, size_t* resume)
{
    const size_t m = word.size();
    size_t r = 0;
    for (size_t k = 1; k < m; ++k) {
        if (commonness(static_cast<unsigned char>(word[k])) < commonness(static_cast<unsigned char>(word[r])))
            r = k;
    }
    const char* p = haystack + r;
    const char* end = haystack + (n - m) + r + 1;   // the rare byte of the last possible start
    size_t hits = 0;
    while (p < end) {
        p = static_cast<const char*>(std::memchr(p, word[r], static_cast<size_t>(end - p)));
        if (!p)
            break;
        if (std::memcmp(p - r, word.data(), m) == 0) {
            *found = p - r;
            return true;
        }
        ++p;
        // More than one hit in 512 bytes: memchr's call cost outweighs its speed.
        if (++hits > 64 && hits * 512 > static_cast<size_t>(p - haystack)) {
            *resume = static_cast<size_t>(p - haystack) - r;
            return false;
        }
    }
    *found = nullptr;
    return true;
}

#if defined(__SSE2__)
inline __m128i upper16(__m128i x)
{
    // Signed compares: bytes from 0x80 read as negative and stay out.
    const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8('a' - 1)),
                                        _mm_cmplt_epi8(x, _mm_set1_epi8('z' + 1)));
    return _mm_sub_epi8(x, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
}
#endif

}  // namespace

WordScanner::WordScanner(std::string_view word, bool ignoreCase, char* buffer, size_t capacity)
    : word_(word), ignoreCase_(ignoreCase), buffer_(buffer), capacity_(capacity), lead_(leadBytes(word.size()))
{
}

void WordScanner::upperCaseAscii(char* bytes, size_t n)
{
    auto* p = reinterpret_cast<unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i)
        p[i] = upper(p[i]);
}

const char* WordScanner::find(char* haystack, size_t n, std::string_view word, bool ignoreCase)
{
    const size_t m = word.size();
    if (m == 0)
        return haystack;
    if (n < m)
        return nullptr;
    if (!ignoreCase && m == 1)
        return static_cast<const char*>(std::memchr(haystack, word[0], n));
    size_t i = 0;
    if (!ignoreCase) {
        const char* found = nullptr;
        if (findByRareByte(haystack, n, word, &found, &i))
            return found;
    }
    const size_t lastStart = n - m;
    const auto first = static_cast<unsigned char>(word.front());
    const auto last = static_cast<unsigned char>(word.back());
    // Candidates are the places where the first and the last byte match;
    // only they are compared in full. When they turn out to be many (text
    // made of the word's own letters), the rest goes to memmem, which is
    // linear whatever the data.
    size_t misses = 0;
    auto tooManyMisses = [&] { return misses > 256 && misses > i / 8; };
#if defined(__SSE2__)
    const __m128i firstV = _mm_set1_epi8(static_cast<char>(first));
    const __m128i lastV = _mm_set1_epi8(static_cast<char>(last));
    for (; i + 16 <= lastStart + 1; i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + i + m - 1));
        if (ignoreCase) {
            a = upper16(a);
            b = upper16(b);
        }
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, firstV), _mm_cmpeq_epi8(b, lastV))));
        while (mask) {
            const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
            if (equalsAt(haystack + at, word, ignoreCase))
                return haystack + at;
            ++misses;
            mask &= mask - 1;
        }
        if (tooManyMisses())
            return findLinear(haystack + i, n - i, word, ignoreCase);
    }
#endif
    for (; i <= lastStart; ++i) {
        const auto a = static_cast<unsigned char>(haystack[i]);
        const auto b = static_cast<unsigned char>(haystack[i + m - 1]);
        if ((ignoreCase ? upper(a) : a) == first && (ignoreCase ? upper(b) : b) == last) {
            if (equalsAt(haystack + i, word, ignoreCase))
                return haystack + i;
            ++misses;
            if (tooManyMisses())
                return findLinear(haystack + i, n - i, word, ignoreCase);
        }
    }
    return nullptr;
}

bool WordScanner::scan(size_t n)
{
    if (word_.empty())
        return true;
    char* data = buffer_ + lead_ - carry_;
    const size_t filled = carry_ + n;
    if (find(data, filled, word_, ignoreCase_))
        return true;
    const size_t keep = std::min(word_.size() - 1, filled);
    std::memmove(buffer_ + lead_ - keep, data + filled - keep, keep);
    carry_ = keep;
    return false;
}

}  // namespace fshelp
