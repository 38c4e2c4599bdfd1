#pragma once
// A Windows file-name mask, compiled once and matched against many names.
//
// The rules are those of FindFirstFile: "*" and "*.*" match every name (also
// names without a dot); "?" matches one character, but no dot, and matches
// nothing at a dot or at the end of the name ("a??" matches "a", "ab", "abc");
// a "*" right before a dot never runs past the name's last dot; a dot before
// "*" or "?" or at the end of the mask also matches the end of a name
// ("readme.*" matches "readme", "*." matches names without a dot). Letters
// are compared after Unicode case folding.
#include <QString>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class WildcardPattern {
public:
    explicit WildcardPattern(const QString& mask);

    bool matchesAll() const { return all_; }
    // name in UTF-8; a name that is not valid UTF-8 never matches.
    bool matches(std::string_view utf8Name) const;
    bool matches(const QString& name) const;

private:
    bool matchFolded(const std::u32string& name) const;

    std::vector<char32_t> tokens_;   // folded code points and the codes below
    bool all_ = false;
};

}  // namespace core
