#pragma once
// The protected file's header and body layout and its four scrambling rules
// (values documented in fshelp.h).
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fshelp::protectedfile {

inline constexpr size_t kHeaderBytes = 50;
inline constexpr std::string_view kMagic = "TAVOPROTECTEDFILE";
inline constexpr size_t kMagicAt = 2, kExtensionAt = 20, kAttributeAt = 24, kSizeAt = 28, kPasswordAt = 39;
inline constexpr size_t kExtensionBytes = 3, kAttributeBytes = 3, kSizeBytes = 10, kPasswordBytes = 9;
// A size text of a blank and ten digits does not fit its field.
inline constexpr int64_t kMaxPlainBytes = 999999999;
// Read-only, hidden, system, archive: all an attribute value may carry.
inline constexpr int64_t kKeptAttributes = 1 | 2 | 4 | 32;

constexpr uint8_t attributeFieldMap(uint8_t x) { return static_cast<uint8_t>(167 * x + 91); }
constexpr uint8_t attributeFieldUnmap(uint8_t x) { return static_cast<uint8_t>(23 * (x - 91)); }
constexpr uint8_t sizeFieldMap(uint8_t x) { return static_cast<uint8_t>(29 * (x ^ 0xA5) + 19); }
constexpr uint8_t sizeFieldUnmap(uint8_t x) { return static_cast<uint8_t>((53 * (x - 19)) ^ 0xA5); }
inline constexpr std::array<uint8_t, kPasswordBytes> kPasswordShift = {75, 145, 46, 215, 99, 184, 21, 234, 124};
constexpr uint8_t bodyByteSubstitution(uint8_t x)
{
    return static_cast<uint8_t>(((x << 4) | (x >> 4)) ^ 0x99);
}

// The plain bytes at the front of the body's even offsets: s(0)..s(F-1).
constexpr int64_t frontCount(int64_t plainBytes) { return plainBytes / 2 + 1; }
constexpr int64_t bodyBytes(int64_t plainBytes) { return plainBytes + 1; }
// The plain offset whose byte stands at a body offset.
constexpr int64_t plainOffsetOf(int64_t bodyOffset, int64_t plainBytes)
{
    const int64_t m = bodyOffset / 2;
    if (bodyOffset % 2 == 0 || m == 0)
        return m;
    return plainBytes - m;
}

// The text cut to at most maxBytes without splitting a UTF-8 sequence.
std::string_view cutAtCharBoundary(std::string_view text, size_t maxBytes);

// Leading blanks skipped, digits up to the first other byte; 0 for none.
int64_t leadingNumber(std::string_view text);

// The attribute text as written: " <value>" with only the kept bits.
std::string keptAttributeText(std::string_view attributeText);

// A stored extension (up to its first NUL) that may end a file name:
// UTF-8 without control characters, "\", "/" or ":".
bool isAcceptableExtension(std::string_view extension);

// The plain file's name that a protected file restores to: the protected
// name up to and including its first ".", then the stored extension (up to
// its first NUL). Empty when there is none: no dot, or an extension that
// cannot end a name. The library's reader and the encryption window (which
// asks before the reader replaces that file) both take it from here.
QString restoredName(const QString& protectedName, std::string_view storedExtension);

// The stored extension of a header's 50 bytes, up to its first NUL.
std::string storedExtension(const char* headerBytes);

// Whether a header's 50 bytes carry the magic at its place.
bool hasMagic(const char* headerBytes);

struct Header {
    std::string extension;   // up to the first NUL
    int64_t attributes = 0;  // kept bits only
    int64_t plainBytes = 0;
    std::string password;    // up to the first NUL
};

std::array<char, kHeaderBytes> buildHeader(std::string_view extension, std::string_view attributeText,
                                           std::string_view sizeText, std::string_view password);
Header parseHeader(const char* bytes);

// Reference form of the body for a plain text held in memory.
std::string scrambledBody(std::string_view plain);

}  // namespace fshelp::protectedfile
