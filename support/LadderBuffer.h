#pragma once
// One block of memory, taken at the first size of a descending ladder that
// can be had; the sizes tried decide results (-1 of the split, -2 of the
// word search), so tests refuse sizes through a gate.
#include "AlignedBytes.h"

#include <cstdint>
#include <functional>
#include <span>

namespace fshelp {

class LadderBuffer {
public:
    // false refuses the size as if the allocation had failed.
    using Gate = std::function<bool(int64_t size)>;

    // Tries each size in order; sizes of 0 or less always fail. A block
    // this buffer already holds serves every size it is large enough for,
    // so a buffer kept from call to call takes its memory once.
    bool allocate(std::span<const int64_t> sizes, const Gate& gate = {});

    char* data() const { return data_.get(); }
    int64_t size() const { return size_; }

private:
    AlignedBytes data_;
    int64_t size_ = 0;
    int64_t capacity_ = 0;
};

}  // namespace fshelp
