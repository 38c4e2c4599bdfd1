#pragma once
// Strict UTF-8 decoding for names met on disk (internal to the core).
#include <string>
#include <string_view>

namespace core::utf8 {

// Decodes one code point at s[i], advancing i; false on a malformed,
// overlong or surrogate sequence or one beyond U+10FFFF.
bool decode(std::string_view s, size_t& i, char32_t& out);

// How many bytes from the start are whole, valid sequences: s.size() when
// all of s is valid UTF-8, else the offset of the first bad sequence.
size_t validPrefix(std::string_view s);

// C0, DEL and C1 controls.
constexpr bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Valid UTF-8 without controls, "\\" or "/", and not "", "." or "..".
bool isShowableName(std::string_view name);

// Decodes the whole text into case-folded code points (for wildcard
// comparison); false when it is not valid UTF-8.
bool decodeFolded(std::string_view s, std::u32string& out);

}  // namespace core::utf8
