#include "ProtectedFileFormat.h"
#include "Unsubstituted.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace fshelp::protectedfile;
using namespace std::string_literals;

TEST(ProtectedFileFormat, FieldMapsAreBijectiveAndInvertedByTheirUnmaps)
{
    std::set<int> attribute, size;
    for (int x = 0; x < 256; ++x) {
        const auto b = static_cast<uint8_t>(x);
        attribute.insert(attributeFieldMap(b));
        size.insert(sizeFieldMap(b));
        EXPECT_EQ(attributeFieldUnmap(attributeFieldMap(b)), b);
        EXPECT_EQ(sizeFieldUnmap(sizeFieldMap(b)), b);
    }
    EXPECT_EQ(attribute.size(), 256u);
    EXPECT_EQ(size.size(), 256u);
    int differing = 0;
    for (int x = 0; x < 256; ++x)
        differing += attributeFieldMap(static_cast<uint8_t>(x)) != sizeFieldMap(static_cast<uint8_t>(x));
    EXPECT_GT(differing, 200);
    // NUL padding never reads as zero.
    EXPECT_NE(attributeFieldMap(0), 0);
    EXPECT_NE(sizeFieldMap(0), 0);
    for (uint8_t shift : kPasswordShift)
        EXPECT_NE(shift, 0);
}

TEST(ProtectedFileFormat, BodySubstitutionIsItsOwnInverseOverAllBytes)
{
    std::set<int> image;
    int fixed = 0;
    for (int x = 0; x < 256; ++x) {
        const auto b = static_cast<uint8_t>(x);
        image.insert(bodyByteSubstitution(b));
        EXPECT_EQ(bodyByteSubstitution(bodyByteSubstitution(b)), b);
        fixed += bodyByteSubstitution(b) == b;
    }
    EXPECT_EQ(image.size(), 256u);
    EXPECT_LT(fixed, 32);
}

TEST(ProtectedFileFormat, BodyOrderTable)
{
    const struct {
        std::string plain;
        std::string order;
    } cases[] = {
        {"", "\0"s},
        {"A", "AA"},
        {"AB", "AAB"},
        {"ABC", "AABC"},
        {"ABCD", "AABDC"},
        {"ABCDE", "AABECD"},
        {"ABCDEF", "AABFCED"},
    };
    for (const auto& c : cases) {
        const std::string body = scrambledBody(c.plain);
        EXPECT_EQ(body.size(), c.plain.size() + 1);
        EXPECT_EQ(unsubstituted(body), c.order) << c.plain;
    }
}

TEST(ProtectedFileFormat, EveryPlainByteAppearsInTheBody)
{
    for (int64_t n : {1, 2, 3, 248, 249, 250, 251}) {
        std::multiset<int64_t> seen;
        for (int64_t at = 0; at < bodyBytes(n); ++at)
            seen.insert(plainOffsetOf(at, n));
        EXPECT_EQ(seen.count(0), 2u) << n;
        for (int64_t i = 1; i < n; ++i)
            EXPECT_EQ(seen.count(i), 1u) << n << " " << i;
    }
}

TEST(ProtectedFileFormat, HeaderBytesAndRoundTrip)
{
    const auto h = buildHeader("DOC", " 32", " 1234", "secret");
    const std::string bytes(h.data(), h.size());
    for (size_t zero : {0, 1, 19, 23, 27, 38, 48, 49})
        EXPECT_EQ(bytes[zero], '\0') << zero;
    EXPECT_EQ(bytes.substr(2, 17), "TAVOPROTECTEDFILE");
    EXPECT_EQ(bytes.substr(20, 3), "DOC");
    for (size_t at = 24; at < 48; ++at) {
        if (at == 27 || at == 38)
            continue;
        EXPECT_NE(bytes[at], '\0') << at;
    }
    const Header parsed = parseHeader(h.data());
    EXPECT_EQ(parsed.extension, "DOC");
    EXPECT_EQ(parsed.attributes, 32);
    EXPECT_EQ(parsed.plainBytes, 1234);
    EXPECT_EQ(parsed.password, "secret");
}

TEST(ProtectedFileFormat, ShortFieldsAndLongTexts)
{
    const auto h = buildHeader("C", " 7", " 999999999", "123456789");
    const Header parsed = parseHeader(h.data());
    EXPECT_EQ(std::string(h.data() + 20, 3), "C\0\0"s);
    EXPECT_EQ(parsed.extension, "C");
    EXPECT_EQ(parsed.attributes, 7);
    EXPECT_EQ(parsed.plainBytes, 999999999);
    EXPECT_EQ(parsed.password, "123456789");
    EXPECT_EQ(parseHeader(buildHeader("html", " 1", " 0", "").data()).extension, "htm");
    EXPECT_EQ(parseHeader(buildHeader("", " 1", " 0", "").data()).password, "");
}

// A caller's null text arrives as an empty view without a pointer: the
// extension field stays all NUL and the other fields as for "".
TEST(ProtectedFileFormat, AnExtensionWithoutBytesLeavesItsFieldEmpty)
{
    const auto h = buildHeader(std::string_view(), " 32", " 3", "pw");
    EXPECT_EQ(std::string(h.data() + kExtensionAt, kExtensionBytes), "\0\0\0"s);
    EXPECT_TRUE(hasMagic(h.data()));
    EXPECT_EQ(h, buildHeader("", " 32", " 3", "pw"));
    EXPECT_EQ(parseHeader(h.data()).plainBytes, 3);
}

TEST(ProtectedFileFormat, AttributeTextKeepsOnlyTheFourBits)
{
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {" 32", " 32"}, {" 7", " 7"}, {" 39", " 39"}, {" 160", " 32"},
        {" 48", " 32"}, {" 255", " 39"}, {" 16", " 0"}, {"", " 0"}, {"x", " 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keptAttributeText(c.given), c.kept) << c.given;
}

TEST(ProtectedFileFormat, ExtensionCutKeepsWholeCharacters)
{
    EXPECT_EQ(cutAtCharBoundary("html", 3), "htm");
    EXPECT_EQ(cutAtCharBoundary("B.TXT", 3), "B.T");
    EXPECT_EQ(cutAtCharBoundary("c", 3), "c");
    EXPECT_EQ(cutAtCharBoundary("テキスト", 3), "テ");
    EXPECT_EQ(cutAtCharBoundary("aテ", 3), "a");
    EXPECT_EQ(cutAtCharBoundary("ab\xC3\xA9", 3), "ab");
}

TEST(ProtectedFileFormat, ExtensionCheckTable)
{
    const struct {
        std::string extension;
        bool acceptable;
    } cases[] = {
        {"DOC", true}, {"c", true}, {"", true}, {"B.T", true}, {"テ", true},
        {"a\\b", false}, {"a/b", false}, {"C:", false}, {"\x01" "ab", false},
        {"a\x7F", false}, {"\xE3\x83", false}, {"\xFF", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isAcceptableExtension(c.extension), c.acceptable) << c.extension;
}

TEST(ProtectedFileFormat, LeadingNumberStopsAtTheFirstNonDigit)
{
    EXPECT_EQ(leadingNumber(" 1234\0\0"s), 1234);
    EXPECT_EQ(leadingNumber("   7x8"), 7);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("x12"), 0);
    EXPECT_EQ(leadingNumber("9999999999"), 9999999999LL);
}

TEST(ProtectedFileFormat, RestoredNameTable)
{
    const struct {
        const char* protectedName;
        std::string extension;
        const char* restored;   // "" for none
    } cases[] = {
        {"report.TPF", "txt", "report.txt"},
        {"a.TPF", "b.t", "a.b.t"},
        {"page.TPF", "htm", "page.htm"},
        {"dot.TPF", "", "dot."},
        {"TPF", "txt", ""},          // no dot: nowhere to restore to
        {"x.TPF", "a/b", ""},
        {".TPF", "", ""},            // would name the folder itself
        {"..TPF", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoredName(QString::fromUtf8(c.protectedName), c.extension), QString::fromUtf8(c.restored))
            << c.protectedName;
}

TEST(ProtectedFileFormat, MagicAndExtensionReadFromTheHeader)
{
    const auto header = buildHeader("doc", " 32", " 3", "pw");
    EXPECT_TRUE(hasMagic(header.data()));
    EXPECT_EQ(storedExtension(header.data()), "doc");
    std::array<char, kHeaderBytes> zero{};
    EXPECT_FALSE(hasMagic(zero.data()));
    EXPECT_EQ(storedExtension(zero.data()), "");
}

}  // namespace
