#pragma once
// Looks for a word in a stream of chunks held in one caller buffer; the
// last word-length - 1 bytes of a chunk stay in front of the next, so a
// match across a chunk border is found, and NUL bytes are searched like any.
#include <cstddef>
#include <string_view>

namespace fshelp {

class WordScanner {
public:
    // With ignoreCase the data's ASCII letters a-z compare as A-Z (other
    // bytes, UTF-8 sequences included, as they are); the word is used as
    // given. capacity must exceed leadBytes(word.size()).
    WordScanner(std::string_view word, bool ignoreCase, char* buffer, size_t capacity);

    // Room kept in front of every chunk for the carried tail, so that the
    // chunks themselves always land at the same aligned place.
    static size_t leadBytes(size_t wordBytes) { return (wordBytes + 63) / 64 * 64; }

    // Where the next chunk goes, and how much of it fits.
    char* space() const { return buffer_ + lead_; }
    size_t room() const { return capacity_ - lead_; }

    // n new bytes stand at space(); true when the word has been seen.
    bool scan(size_t n);

    // The first occurrence of word in haystack[0, n), or nullptr. With
    // ignoreCase it may upper-case the haystack's letters in place.
    static const char* find(char* haystack, size_t n, std::string_view word, bool ignoreCase);
    static void upperCaseAscii(char* bytes, size_t n);

    // Whether find may take 32 bytes a step where the processor can (tests
    // try both ways); returns the setting it replaces.
    static bool allowWideSteps(bool allow);

private:
    std::string_view word_;
    bool ignoreCase_;
    char* buffer_;
    size_t capacity_;
    size_t lead_;
    size_t carry_ = 0;
};

}  // namespace fshelp
