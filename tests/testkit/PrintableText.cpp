/*
 * Turns arbitrary bytes into ASCII text in two ways. One keeps the text readable and escapes what
 * a terminal might not show; the other builds a name of letters and digits only. The name is built
 * from left to right: each byte is tried as a letter or digit, then in a table of ASCII names,
 * then as the start of a UTF-8 sequence, and last falls back to its hex value.
 */
#include "PrintableText.h"

#include <cstdio>
#include <optional>

namespace testkit {

std::string printable(std::string_view text)
{
    std::string out;
    // Unsigned, so that a byte such as 0xE3 stays 227 in the comparison and prints as two hex
    // digits.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

namespace {

const char* nameOfCharacter(char c)
{
    switch (c) {
    case ' ': return "Blank";
    case '!': return "Bang";
    case '"': return "Quote";
    case '#': return "Hash";
    case '$': return "Dollar";
    case '%': return "Percent";
    case '&': return "Ampersand";
    case '\'': return "Apostrophe";
    case '(': return "Open";
    case ')': return "Close";
    case '*': return "Star";
    case '+': return "Plus";
    case ',': return "Comma";
    case '-': return "Minus";
    case '.': return "Dot";
    case '/': return "Slash";
    case ':': return "Colon";
    case ';': return "Semicolon";
    case '<': return "Less";
    case '=': return "Equals";
    case '>': return "Greater";
    case '?': return "Question";
    case '@': return "At";
    case '[': return "OpenBracket";
    case '\\': return "Backslash";
    case ']': return "CloseBracket";
    case '^': return "Caret";
    case '_': return "Underscore";
    case '`': return "Backtick";
    case '{': return "OpenBrace";
    case '|': return "Bar";
    case '}': return "CloseBrace";
    case '~': return "Tilde";
    case '\t': return "Tab";
    case '\r': return "Cr";
    case '\n': return "Lf";
    default: return nullptr;
    }
}

// Setting bit 0x20 folds upper case to lower: 'A' (0x41) becomes 0x61. Tested by hand, so the
// locale plays no part.
bool isLetterOrDigit(unsigned char c) { return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); }

// The code point of the UTF-8 sequence at text[at], and its length; none
// where the bytes there are no UTF-8.
std::optional<std::pair<char32_t, size_t>> codePointAt(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // A sequence cut off by the end of the text is refused before its bytes are read.
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    // The mask keeps the payload bits of the lead byte, and each later byte adds six. For E3 81
    // 82: 0x3, then 0xC1, then 0x3042.
    char32_t point = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        point = (point << 6) | (next & 0x3F);
    }
    return std::pair{point, length};
}

}  // namespace

std::string nameFrom(std::string_view text)
{
    if (text.empty())
        return "Empty";
    std::string out;
    char buf[16];
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (isLetterOrDigit(c)) {
            out.push_back(static_cast<char>(c));
            ++at;
        } else if (const char* name = nameOfCharacter(static_cast<char>(c))) {
            out += name;
            // A named character is one byte; only a decoded sequence moves on by more.
            ++at;
        } else if (const auto point = c >= 0x80 ? codePointAt(text, at) : std::nullopt) {
            std::snprintf(buf, sizeof buf, "U%04X", static_cast<unsigned>(point->first));
            out += buf;
            at += point->second;
        } else {
            // Control bytes without a name also end here: 0x01 gives X01. One byte is consumed, so
            // decoding starts afresh at the next.
            std::snprintf(buf, sizeof buf, "X%02X", c);
            out += buf;
            ++at;
        }
    }
    return out;
}

}  // namespace testkit
