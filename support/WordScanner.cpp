#include "WordScanner.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define FSHELP_HAS_AVX2_PATH 1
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

// Where the first-and-last-byte filter stands: the place it goes on from,
// the misses so far, and what it found.
struct FilterState {
    size_t i = 0;
    size_t misses = 0;
    const char* found = nullptr;
    bool giveUp = false;   // too many misses: the rest goes to memmem
};

inline bool tooManyMisses(const FilterState& f) { return f.misses > 256 && f.misses > f.i / 8; }

// Compares the candidates a mask marks (bit k: a start at base + k); false
// when the filter should stop (found, or too many misses).
inline bool checkCandidates(char* haystack, size_t base, uint32_t mask, std::string_view word, bool ignoreCase,
                            FilterState& f)
{
    while (mask) {
        const size_t at = base + static_cast<size_t>(__builtin_ctz(mask));
        if (equalsAt(haystack + at, word, ignoreCase)) {
            f.found = haystack + at;
            return false;
        }
        ++f.misses;
        mask &= mask - 1;
    }
    f.giveUp = tooManyMisses(f);
    return !f.giveUp;
}

#if defined(FSHELP_HAS_AVX2_PATH)
__attribute__((target("avx2"))) inline __m256i upper32(__m256i x)
{
    const __m256i lower = _mm256_and_si256(_mm256_cmpgt_epi8(x, _mm256_set1_epi8('a' - 1)),
                                           _mm256_cmpgt_epi8(_mm256_set1_epi8('z' + 1), x));
    return _mm256_sub_epi8(x, _mm256_and_si256(lower, _mm256_set1_epi8(0x20)));
}

// The filter 32 starts at a time, on processors that have AVX2 (one step
// costs about what a 16-byte step does, and the search is often no slower
// than reading the file).
__attribute__((target("avx2"))) void filter32(char* haystack, size_t lastStart, std::string_view word, bool ignoreCase,
                                              FilterState& f)
{
    const size_t m = word.size();
    const __m256i firstV = _mm256_set1_epi8(word.front());
    const __m256i lastV = _mm256_set1_epi8(word.back());
    for (; f.i + 32 <= lastStart + 1; f.i += 32) {
        __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + f.i));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(haystack + f.i + m - 1));
        if (ignoreCase) {
            a = upper32(a);
            b = upper32(b);
        }
        const auto mask = static_cast<uint32_t>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, firstV), _mm256_cmpeq_epi8(b, lastV))));
        if (mask && !checkCandidates(haystack, f.i, mask, word, ignoreCase, f))
            return;
    }
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif
std::atomic<bool> wideSteps{true};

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

bool WordScanner::allowWideSteps(bool allow) { return wideSteps.exchange(allow); }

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
    FilterState f;
    f.i = i;
    const auto ended = [&]() -> bool { return f.found || f.giveUp; };
    const auto answer = [&]() -> const char* {
        return f.found ? f.found : findLinear(haystack + f.i, n - f.i, word, ignoreCase);
    };
#if defined(FSHELP_HAS_AVX2_PATH)
    if (hasAvx2 && wideSteps.load(std::memory_order_relaxed)) {
        filter32(haystack, lastStart, word, ignoreCase, f);
        if (ended())
            return answer();
    }
#endif
#if defined(__SSE2__)
    const __m128i firstV = _mm_set1_epi8(static_cast<char>(first));
    const __m128i lastV = _mm_set1_epi8(static_cast<char>(last));
    for (; f.i + 16 <= lastStart + 1; f.i += 16) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + f.i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(haystack + f.i + m - 1));
        if (ignoreCase) {
            a = upper16(a);
            b = upper16(b);
        }
        const auto mask = static_cast<uint32_t>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, firstV), _mm_cmpeq_epi8(b, lastV))));
        if (mask && !checkCandidates(haystack, f.i, mask, word, ignoreCase, f))
            return answer();
    }
#endif
    for (; f.i <= lastStart; ++f.i) {
        const auto a = static_cast<unsigned char>(haystack[f.i]);
        const auto b = static_cast<unsigned char>(haystack[f.i + m - 1]);
        if ((ignoreCase ? upper(a) : a) == first && (ignoreCase ? upper(b) : b) == last
            && !checkCandidates(haystack, f.i, 1, word, ignoreCase, f))
            return answer();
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
