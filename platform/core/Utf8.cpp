/*
 * Turns UTF-8 bytes into code points one sequence at a time. The other functions step over ASCII
 * bytes themselves and hand the rest to decode, which holds the validity rules, and they stop at
 * its first refusal.
 */
#include "Utf8.h"

#include <QChar>

namespace core::utf8 {

// Needs i < s.size(). On failure i and out stay as they were, so the caller still knows where the
// bad sequence starts.
bool decode(std::string_view s, size_t& i, char32_t& out)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        out = b0;
        ++i;
        return true;
    }
    int extra;
    char32_t c, min;
    // min is the smallest value that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    if ((b0 & 0xE0) == 0xC0) { extra = 1; c = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; c = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; c = b0 & 0x07; min = 0x10000; }
    else return false;
    if (s.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return false;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    out = c;
    i += extra + 1;
    return true;
}

size_t validPrefix(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t at = i;
        char32_t c;
        if (!decode(s, i, c))
            return at;
    }
    return i;
}

bool isShowableName(std::string_view s)
{
    if (s.empty() || s == "." || s == "..")
        return false;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F || b == '\\' || b == '/') return false;
            ++i;
            continue;
        }
        char32_t c;
        // C1 controls take two bytes (C2 80 to C2 9F), so they show only after decoding.
        if (!decode(s, i, c) || isControl(c)) return false;
    }
    return true;
}

bool decodeFolded(std::string_view s, std::u32string& out)
{
    out.clear();
    // Code points never outnumber bytes, so this is room enough.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        char32_t c;
        // On failure out keeps the part folded so far.
        if (!decode(s, i, c)) return false;
        // Folding is one code point to one, so the name's length in characters is kept.
        out.push_back(QChar::toCaseFolded(c));
    }
    return true;
}

}  // namespace core::utf8
