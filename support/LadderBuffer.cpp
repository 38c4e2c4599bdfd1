#include "LadderBuffer.h"


namespace fshelp {

bool LadderBuffer::allocate(std::span<const int64_t> sizes, const Gate& gate)
{
    size_ = 0;
    for (const int64_t size : sizes) {
        if (size <= 0 || (gate && !gate(size)))
            continue;
        if (capacity_ >= size) {
            size_ = size;
            return true;
        }
        // The smaller block goes before a larger one is tried.
        data_.reset();
        capacity_ = 0;
        // Left uninitialised: pages are only committed as they are used.
        data_ = allocateAligned(static_cast<size_t>(size));
        if (data_) {
            size_ = capacity_ = size;
            return true;
        }
    }
    return false;
}

}  // namespace fshelp
