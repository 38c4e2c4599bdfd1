#include "WildcardPattern.h"

#include "FileService.h"
#include "Utf8.h"

namespace core {

namespace {
// Token codes outside the Unicode range.
constexpr char32_t Star = 0x110000;     // any run of characters
constexpr char32_t DosStar = 0x110001;  // any run that stops short of the last dot
constexpr char32_t DosQm = 0x110002;    // one non-dot character, or nothing at a dot / the end
constexpr char32_t DosDot = 0x110003;   // a dot, or nothing at the end
}  // namespace

WildcardPattern::WildcardPattern(const QString& mask)
{
    if (mask == u"*" || mask == u"*.*") {
        all_ = true;
        return;
    }
    std::u32string folded;
    utf8::decodeFolded(mask.toStdString(), folded);
    for (size_t k = 0; k < folded.size(); ++k) {
        const char32_t c = folded[k];
        const char32_t next = k + 1 < folded.size() ? folded[k + 1] : 0;
        if (c == U'?') tokens_.push_back(DosQm);
        else if (c == U'*' && next == U'.') tokens_.push_back(DosStar);
        else if (c == U'*' && !tokens_.empty() && tokens_.back() == Star) continue;   // "**" is "*"
        else if (c == U'*') tokens_.push_back(Star);
        else if (c == U'.' && (k + 1 == folded.size() || next == U'*' || next == U'?')) tokens_.push_back(DosDot);
        else tokens_.push_back(c);
    }
}

bool WildcardPattern::matches(std::string_view utf8Name) const
{
    if (all_) return true;
    std::u32string name;
    if (!utf8::decodeFolded(utf8Name, name)) return false;
    return matchFolded(name);
}

bool WildcardPattern::matches(const QString& name) const
{
    if (all_) return true;
    return matches(std::string_view(name.toStdString()));
}

bool WildcardPattern::matchFolded(const std::u32string& name) const
{
    // One pass over the name per token: the time grows with the name's
    // length times the pattern's, never faster.
    const size_t n = name.size();
    const size_t lastDot = name.rfind(U'.');
    // reach[i]: the tokens so far can consume exactly name[0, i).
    std::vector<char> reach(n + 1, 0), next(n + 1, 0);
    reach[0] = 1;
    for (const char32_t t : tokens_) {
        bool any = false;
        switch (t) {
        case Star: {
            // Every end from the first reached one on.
            bool on = false;
            for (size_t j = 0; j <= n; ++j) {
                on = on || reach[j];
                next[j] = on;
            }
            break;
        }
        case DosStar: {
            // From a start at or before the last dot, up to that dot; from
            // a start past it (or without a dot), to the end.
            bool beforeDot = false, afterDot = false;
            for (size_t j = 0; j <= n; ++j) {
                const bool past = lastDot == std::u32string::npos || j > lastDot;
                if (reach[j]) (past ? afterDot : beforeDot) = true;
                next[j] = (beforeDot && !past) || afterDot;
            }
            break;
        }
        default:
            std::fill(next.begin(), next.end(), 0);
            for (size_t i = 0; i <= n; ++i) {
                if (!reach[i]) continue;
                switch (t) {
                case DosQm:
                    if (i < n && name[i] != U'.') next[i + 1] = 1;
                    else next[i] = 1;
                    break;
                case DosDot:
                    if (i < n && name[i] == U'.') next[i + 1] = 1;
                    else if (i == n) next[i] = 1;
                    break;
                default:
                    if (i < n && name[i] == t) next[i + 1] = 1;
                    break;
                }
            }
            break;
        }
        reach.swap(next);
        for (char r : reach) any = any || r;
        if (!any) return false;
    }
    return reach[n] != 0;
}

bool wildcardMatch(const QString& pattern, const QString& name)
{
    return WildcardPattern(pattern).matches(name);
}

}  // namespace core
