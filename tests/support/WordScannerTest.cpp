#include "WordScanner.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using fshelp::WordScanner;
using namespace std::string_literals;

// Feeds text through a scanner whose buffer takes `chunk` new bytes at most.
bool scanInChunks(const std::string& text, const std::string& word, bool ignoreCase, size_t chunk)
{
    std::vector<char> buffer(WordScanner::leadBytes(word.size()) + chunk);
    WordScanner scanner(word, ignoreCase, buffer.data(), buffer.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t n = std::min(scanner.room(), text.size() - at);
        std::copy(text.begin() + at, text.begin() + at + n, scanner.space());
        at += n;
        if (scanner.scan(n))
            return true;
    }
    return word.empty();
}

TEST(WordScanner, CasesAtEveryChunkSize)
{
    const struct {
        std::string text;
        std::string word;
        bool ignoreCase;
        bool found;
    } cases[] = {
        {"text that holds abc here", "ABC", false, false},
        {"text that holds abc here", "ABC", true, true},
        {"text that holds abc here", "abc", true, false},   // the word is used as given
        {"text that holds abc here", "abc", false, true},
        {"xxABCxx", "ABC", false, true},
        {"ABC", "ABC", false, true},
        {"AB", "ABC", false, false},
        {"ab\0ABC"s, "ABC", false, true},                    // after a NUL
        {"ab\0abc"s, "ABC", true, true},
        {"A\0B"s, "A\0B"s, false, true},
        {"aaaaaaaab", "aab", false, true},
        {"aaaaaaaa", "aab", false, false},
        {"straße", "STRAßE", true, true},                    // multi-byte bytes stay
        {"é", "É", true, false},                             // only a-z change
        {"[`{@", "[`{@", true, true},                        // neighbours of the letters stay
        {"xyz", "", false, true},
    };
    for (const auto& c : cases) {
        for (size_t chunk = 1; chunk <= c.text.size() + 1; ++chunk)
            EXPECT_EQ(scanInChunks(c.text, c.word, c.ignoreCase, chunk), c.found)
                << "'" << c.text << "' / '" << c.word << "' ignoreCase " << c.ignoreCase << " chunk " << chunk;
    }
}

// Runs a check with the filter's wide (32-byte) steps allowed and without.
void withBothStepWidths(const std::function<void(bool wide)>& check)
{
    for (const bool wide : {true, false}) {
        const bool before = WordScanner::allowWideSteps(wide);
        check(wide);
        WordScanner::allowWideSteps(before);
    }
}

// The quick filter's vector steps against a plain search, at every offset,
// with the word's first byte strewn about so that many candidates fail.
TEST(WordScanner, FindAgreesWithPlainSearchOnLongTexts)
{
    const std::string words[] = {"QWERTY", "AB", "AAB", "A\0A"s, std::string(20, 'Z'), "X"};
    withBothStepWidths([&](bool wide) {
        for (const bool ignoreCase : {false, true}) {
            for (const std::string& word : words) {
                for (size_t at = 0; at + word.size() <= 150; ++at) {
                    std::string text(150, 'c');
                    for (size_t i = 0; i < text.size(); i += 3)
                        text[i] = word.front();
                    std::string placed = word;
                    if (ignoreCase)   // the file holds it in lower case
                        for (char& c : placed)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    text.replace(at, placed.size(), placed);
                    std::string folded = text;
                    if (ignoreCase)
                        WordScanner::upperCaseAscii(folded.data(), folded.size());
                    const size_t expected = folded.find(word);
                    const char* found = WordScanner::find(text.data(), text.size(), word, ignoreCase);
                    ASSERT_NE(found, nullptr) << word << " at " << at << " ignoreCase " << ignoreCase << " wide " << wide;
                    EXPECT_EQ(static_cast<size_t>(found - text.data()), expected)
                        << word << " at " << at << " ignoreCase " << ignoreCase << " wide " << wide;
                }
            }
        }
    });
}

TEST(WordScanner, DenseCandidatesStillFindTheWord)
{
    // Every place matches the first and last byte; only the end holds the word.
    std::string text(100000, 'a');
    text += "ab";
    std::string word = std::string(40, 'a') + "b";
    withBothStepWidths([&](bool wide) {
        for (const bool ignoreCase : {false, true}) {
            std::string hay = text;
            const char* found = WordScanner::find(hay.data(), hay.size(),
                                                  ignoreCase ? std::string(40, 'A') + "B" : word, ignoreCase);
            ASSERT_NE(found, nullptr) << wide;
            EXPECT_EQ(found - hay.data(), static_cast<ptrdiff_t>(text.size() - word.size())) << wide;
        }
    });
}

TEST(WordScanner, CommonLeadingByteHandsOverToTheFilter)
{
    // The word's rarest byte turns up every other byte: the exact search
    // leaves memchr for the filter part-way and must neither miss nor skip.
    for (size_t tail : {0, 1, 7, 16, 33}) {
        std::string text;
        for (int i = 0; i < 5000; ++i)
            text += "Qa";
        text += std::string(tail, 'b') + "QZ";
        const size_t expected = text.size() - 2;
        text += "QZ";
        const char* found = WordScanner::find(text.data(), text.size(), "QZ", false);
        ASSERT_NE(found, nullptr) << tail;
        EXPECT_EQ(static_cast<size_t>(found - text.data()), expected) << tail;
        text.resize(expected);
        EXPECT_EQ(WordScanner::find(text.data(), text.size(), "QZ", false), nullptr) << tail;
    }
}

TEST(WordScanner, UpperCaseTouchesOnlyAsciiLetters)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    std::string upper = all;
    WordScanner::upperCaseAscii(upper.data(), upper.size());
    for (int b = 0; b < 256; ++b) {
        const int expected = (b >= 'a' && b <= 'z') ? b - 32 : b;
        EXPECT_EQ(static_cast<unsigned char>(upper[b]), expected) << b;
    }
}

}  // namespace
