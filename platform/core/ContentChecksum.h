#pragma once
// The checksum a split set carries of its whole source: XXH3 in 64 bits,
// taken as the bytes pass, so that the joined file can be checked against
// the bytes that went into the pieces.
#include <cstdint>
#include <memory>
#include <string_view>

namespace core {

class ContentChecksum {
public:
    ContentChecksum();
    ~ContentChecksum();
    ContentChecksum(ContentChecksum&&) noexcept;
    ContentChecksum& operator=(ContentChecksum&&) noexcept;
    ContentChecksum(const ContentChecksum&) = delete;
    ContentChecksum& operator=(const ContentChecksum&) = delete;

    // The next bytes of the content, in order.
    void add(const void* data, int64_t bytes);
    // The checksum of everything added so far.
    uint64_t value() const;

    // The checksum of one whole text at once.
    static uint64_t of(std::string_view bytes);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace core
