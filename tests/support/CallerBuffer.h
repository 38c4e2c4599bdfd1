#pragma once
// A caller's output buffer filled with a canary byte, to see exactly what a
// library call wrote and that it wrote nothing beyond its limit.
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

class CallerBuffer {
public:
    explicit CallerBuffer(size_t size, char canary = '#') : bytes_(size, canary), canary_(canary) {}

    char* data() { return bytes_.data(); }
    // The text up to the first NUL (the whole buffer when there is none).
    std::string text() const { return std::string(bytes_.data(), strnlen(bytes_.data(), bytes_.size())); }
    std::string bytes(size_t from, size_t count) const { return std::string(bytes_.data() + from, count); }
    // Bytes still holding the canary from `from` on: all of them?
    bool untouchedFrom(size_t from) const
    {
        for (size_t i = from; i < bytes_.size(); ++i)
            if (bytes_[i] != canary_)
                return false;
        return true;
    }
    bool untouched() const { return untouchedFrom(0); }

private:
    std::vector<char> bytes_;
    char canary_;
};
