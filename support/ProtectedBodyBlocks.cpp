/*
 * Scrambles and unscrambles body bytes in bulk. interleaveBlock merges a run read forwards with
 * one read backwards into alternating bytes, and the two evenBytes functions pull such runs out
 * again, one from each direction. All of them use the same substitution, which is its own inverse.
 * Where SSE2 is available they work on 16 results at a time, and a plain loop carries on from the
 * same k to finish the tail.
 */
#include "ProtectedBodyBlocks.h"

#include "ProtectedFileFormat.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fshelp::protectedfile {

namespace {

inline char sub(char c)
{
    return static_cast<char>(bodyByteSubstitution(static_cast<uint8_t>(c)));
}

#if defined(__SSE2__)
// The same substitution on 16 bytes: swap the nibbles, then ^ 0x99.
inline __m128i sub16(__m128i x)
{
    // The shifts work on 16-bit lanes, so the masks remove the bits that crossed over from the
    // neighbouring byte. For example 0x3C swaps to 0xC3 and ends as 0x5A.
    const __m128i low = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_set1_epi8(static_cast<char>(0xF0));
    const __m128i swapped = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(x, 4), high),
                                         _mm_and_si128(_mm_srli_epi16(x, 4), low));
    return _mm_xor_si128(swapped, _mm_set1_epi8(static_cast<char>(0x99)));
}

inline __m128i reverse16(__m128i x)
{
    x = _mm_or_si128(_mm_slli_epi16(x, 8), _mm_srli_epi16(x, 8));   // bytes within words
    // 0x1B reverses the four words in each half, and 0x4E below then swaps the halves.
    x = _mm_shufflelo_epi16(x, 0x1B);
    x = _mm_shufflehi_epi16(x, 0x1B);
    return _mm_shuffle_epi32(x, 0x4E);
}

// The even bytes of 32 in order.
inline __m128i evens32(const char* p)
{
    // Clearing the upper byte keeps each word at 255 or less, so the saturating pack changes no
    // value.
    const __m128i mask = _mm_set1_epi16(0x00FF);
    const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), mask);
    const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), mask);
    return _mm_packus_epi16(a, b);
}

// The odd bytes of 32 in order.
inline __m128i odds32(const char* p)
{
    const __m128i a = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 8);
    const __m128i b = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), 8);
    return _mm_packus_epi16(a, b);
}
#endif

}  // namespace

void interleaveBlock(const char* front, const char* backEnd, size_t count, char* out)
{
    size_t k = 0;
#if defined(__SSE2__)
    for (; k + 16 <= count; k += 16) {
        const __m128i f = sub16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(front + k)));
        // backEnd points one past the last byte: at k = 0 this loads backEnd[-16..-1] and the
        // reversal puts backEnd[-1] first.
        const __m128i b = sub16(reverse16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(backEnd - k - 16))));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), _mm_unpacklo_epi8(f, b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k + 16), _mm_unpackhi_epi8(f, b));
    }
#endif
    for (; k < count; ++k) {
        out[2 * k] = sub(front[k]);
        out[2 * k + 1] = sub(backEnd[-1 - static_cast<ptrdiff_t>(k)]);
    }
}

void evenBytesForward(const char* in, size_t count, char* out)
{
    size_t k = 0;
#if defined(__SSE2__)
    // Reads 32 bytes per 16 taken: stop while the last read stays within
    // in[0 .. 2 * count - 2].
    for (; k + 16 < count; k += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), sub16(evens32(in + 2 * k)));
#endif
    // Also takes the last 16 when count is an exact multiple, because the vector read would touch
    // in[2 * count - 1].
    for (; k < count; ++k)
        out[k] = sub(in[2 * k]);
}

void evenBytesBackward(const char* last, size_t count, char* out)
{
    size_t k = 0;
#if defined(__SSE2__)
    // last[-2k-31 .. -2k], whose odd bytes are the ones wanted, must lie
    // within last[-2(count-1) .. 0].
    for (; k + 16 < count; k += 16) {
        // At k = 0 the block's byte 31 is last[0] and its byte 29 is last[-2], so the odd bytes
        // reversed come out in the wanted order.
        const char* block = last - 2 * static_cast<ptrdiff_t>(k) - 31;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), sub16(reverse16(odds32(block))));
    }
#endif
    for (; k < count; ++k)
        out[k] = sub(last[-2 * static_cast<ptrdiff_t>(k)]);
}

}  // namespace fshelp::protectedfile
