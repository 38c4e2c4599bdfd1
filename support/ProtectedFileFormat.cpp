/*
 * Converts between the plain values of a protected file's header and their scrambled fields, and
 * gives the rules for restored names. buildHeader and parseHeader mirror each other: each field
 * has a bytewise map that the reader undoes before it looks for digits or a NUL. The number and
 * extension helpers are shared, so writer and reader apply the same limits. scrambledBody builds a
 * whole body one byte at a time from the offset rule.
 */
#include "ProtectedFileFormat.h"

#include "platform/core/ProgramPath.h"

#include <algorithm>
#include <cstring>

namespace fshelp::protectedfile {

// The unmaps work because 167 * 23 = 3841 and 29 * 53 = 1537 both leave 1 modulo 256. A zero byte
// must not map to zero, since buildHeader pads with mapped NULs.
static_assert(attributeFieldUnmap(attributeFieldMap(0)) == 0 && attributeFieldMap(0) != 0);
static_assert(sizeFieldUnmap(sizeFieldMap(0)) == 0 && sizeFieldMap(0) != 0);
static_assert(bodyByteSubstitution(bodyByteSubstitution(0x3C)) == 0x3C);

std::string_view cutAtCharBoundary(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte dropped. With "ab" and a three-byte character cut at 3, text[3]
    // is a continuation byte, so end moves back to 2 and "ab" remains.
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut sequence.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

int64_t leadingNumber(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops before the next digit could overflow; the digits taken so far are the result.
        if (value > (INT64_MAX - 9) / 10)
            break;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string keptAttributeText(std::string_view attributeText)
{
    // The kept bits add up to at most 39, so the blank and the digits fit the three-byte field. A
    // text of "161" becomes " 33".
    return " " + std::to_string(leadingNumber(attributeText) & kKeptAttributes);
}

bool isAcceptableExtension(std::string_view extension)
{
    if (extension.empty())
        return true;
    return extension.find_first_of("/:") == std::string_view::npos
        && core::isShowableName(std::string(extension));
}

QString restoredName(const QString& protectedName, std::string_view storedExtension)
{
    // The first dot counts, not the last: "A.B.TXT" with the extension "DOC" restores to "A.DOC".
    const qsizetype dot = protectedName.indexOf(u'.');
    if (dot < 0 || !isAcceptableExtension(storedExtension))
        return {};
    const QString name = protectedName.left(dot + 1) + QString::fromUtf8(storedExtension.data(),
                                                                          static_cast<qsizetype>(storedExtension.size()));
    // A protected name that starts with a dot can leave just "." or "..", which name folders.
    if (name == u"." || name == u"..")
        return {};
    return name;
}

std::string storedExtension(const char* headerBytes)
{
    const char* field = headerBytes + kExtensionAt;
    // An extension of the full three bytes has no NUL after it, so the length must be bounded by
    // the field.
    return std::string(field, strnlen(field, kExtensionBytes));
}

bool hasMagic(const char* headerBytes)
{
    return std::memcmp(headerBytes + kMagicAt, kMagic.data(), kMagic.size()) == 0;
}

std::array<char, kHeaderBytes> buildHeader(std::string_view extension, std::string_view attributeText,
                                           std::string_view sizeText, std::string_view password)
{
    // Starts zeroed, so the gaps between fields and the rest of a short extension are NUL.
    std::array<char, kHeaderBytes> h{};
    std::memcpy(h.data() + kMagicAt, kMagic.data(), kMagic.size());
    // Copied as a range: a caller's null text is a view without a pointer,
    // which memcpy may not be given even for no bytes.
    const std::string_view ext = cutAtCharBoundary(extension, kExtensionBytes);
    std::copy(ext.begin(), ext.end(), h.begin() + kExtensionAt);
    // Field bytes past the text are NUL before their map, so the fields
    // never read as zero.
    auto field = [&](size_t at, size_t width, std::string_view text, auto map) {
        for (size_t i = 0; i < width; ++i) {
            // Text longer than its field is cut at the field's width.
            const auto byte = static_cast<uint8_t>(i < text.size() ? text[i] : 0);
            h[at + i] = static_cast<char>(map(byte, i));
        }
    };
    field(kAttributeAt, kAttributeBytes, attributeText, [](uint8_t b, size_t) { return attributeFieldMap(b); });
    field(kSizeAt, kSizeBytes, sizeText, [](uint8_t b, size_t) { return sizeFieldMap(b); });
    // The sum wraps modulo 256, and parseHeader's subtraction wraps back: 65 at index 3 gives 280,
    // stored as 24.
    field(kPasswordAt, kPasswordBytes, password,
          [](uint8_t b, size_t i) { return static_cast<uint8_t>(b + kPasswordShift[i]); });
    return h;
}

// Needs kHeaderBytes readable bytes and does not look at the magic; hasMagic does that.
Header parseHeader(const char* bytes)
{
    auto field = [&](size_t at, size_t width, auto unmap) {
        std::string text;
        for (size_t i = 0; i < width; ++i)
            text.push_back(static_cast<char>(unmap(static_cast<uint8_t>(bytes[at + i]), i)));
        return text;
    };
    auto upToNul = [](std::string text) {
        const size_t nul = text.find('\0');
        if (nul != std::string::npos)
            text.resize(nul);
        return text;
    };
    Header header;
    header.extension = upToNul(std::string(bytes + kExtensionAt, kExtensionBytes));
    // The padding unmaps to NUL, which ends the digits for leadingNumber.
    header.attributes = leadingNumber(field(kAttributeAt, kAttributeBytes,
                                            [](uint8_t b, size_t) { return attributeFieldUnmap(b); }))
        & kKeptAttributes;
    header.plainBytes = leadingNumber(field(kSizeAt, kSizeBytes, [](uint8_t b, size_t) { return sizeFieldUnmap(b); }));
    header.password = upToNul(field(kPasswordAt, kPasswordBytes,
                                    [](uint8_t b, size_t i) { return static_cast<uint8_t>(b - kPasswordShift[i]); }));
    return header;
}

std::string scrambledBody(std::string_view plain)
{
    const auto n = static_cast<int64_t>(plain.size());
    std::string body(static_cast<size_t>(bodyBytes(n)), '\0');
    for (int64_t at = 0; at < bodyBytes(n); ++at) {
        // Plain "abcd" takes offsets 0, 0, 1, 3, 2 and so gives "aabdc" before substitution; the
        // first byte stands twice, hence the extra body byte. An empty plain text has no byte to
        // take, so its single body byte comes from 0.
        const auto byte = n == 0 ? uint8_t{0} : static_cast<uint8_t>(plain[static_cast<size_t>(plainOffsetOf(at, n))]);
        body[static_cast<size_t>(at)] = static_cast<char>(bodyByteSubstitution(byte));
    }
    return body;
}

}  // namespace fshelp::protectedfile
