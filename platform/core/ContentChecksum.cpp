#include "ContentChecksum.h"

#if TAVO_XXHASH_DISPATCH
// The shared core (the split) takes the system library's form that picks
// the processor's widest vector unit at run time: several times the speed
// of the portable form, which is most of the checksum's cost in a split.
#include <xxhash.h>
#include <xxh_x86dispatch.h>
#define TAVO_XXH3_UPDATE XXH3_64bits_update_dispatch
#define TAVO_XXH3_WHOLE XXH3_64bits_dispatch
#else
// Compiled into this file alone (every function static), so that the
// restore program, which travels alone on a disk, carries only the few
// functions it calls and needs no library of the system for them.
#define XXH_INLINE_ALL
#include <xxhash.h>
#define TAVO_XXH3_UPDATE XXH3_64bits_update
#define TAVO_XXH3_WHOLE XXH3_64bits
#endif

#include <new>

namespace core {

struct ContentChecksum::State {
    XXH3_state_t* xxh = nullptr;
};

ContentChecksum::ContentChecksum() : state_(std::make_unique<State>())
{
    state_->xxh = XXH3_createState();
    if (!state_->xxh)
        throw std::bad_alloc();
    XXH3_64bits_reset(state_->xxh);
}

ContentChecksum::~ContentChecksum()
{
    if (state_)
        XXH3_freeState(state_->xxh);
}

ContentChecksum::ContentChecksum(ContentChecksum&&) noexcept = default;

ContentChecksum& ContentChecksum::operator=(ContentChecksum&& other) noexcept
{
    if (this != &other) {
        if (state_)
            XXH3_freeState(state_->xxh);
        state_ = std::move(other.state_);
    }
    return *this;
}

void ContentChecksum::add(const void* data, int64_t bytes)
{
    if (bytes > 0)
        TAVO_XXH3_UPDATE(state_->xxh, data, static_cast<size_t>(bytes));
}

uint64_t ContentChecksum::value() const
{
    return XXH3_64bits_digest(state_->xxh);
}

uint64_t ContentChecksum::of(std::string_view bytes)
{
    return TAVO_XXH3_WHOLE(bytes.data(), bytes.size());
}

}  // namespace core
