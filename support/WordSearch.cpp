#include "WordSearch.h"

#include "WordScanner.h"

#include "platform/core/FileService.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace fshelp {

namespace {
// Under memory pressure the chunk halves down to this.
constexpr int64_t kSmallestChunk = 16 << 10;

// Read buffers kept from check to check, for whichever thread checks next:
// fresh pages for every file, and handing them back (which every thread of
// the process feels), cost more than the search itself when several threads
// check at once.
class BufferShelf {
public:
    LadderBuffer take()
    {
        const std::lock_guard lock(mutex_);
        if (buffers_.empty())
            return {};
        LadderBuffer buffer = std::move(buffers_.back());
        buffers_.pop_back();
        return buffer;
    }
    void putBack(LadderBuffer buffer)
    {
        const std::lock_guard lock(mutex_);
        if (buffers_.size() < kMostKept)
            buffers_.push_back(std::move(buffer));
    }

private:
    static constexpr size_t kMostKept = 64;
    std::mutex mutex_;
    std::vector<LadderBuffer> buffers_;
};

BufferShelf& shelf()
{
    // Never destroyed: a check may still end while the process exits.
    static auto* shelf = new BufferShelf;
    return *shelf;
}

// A buffer from the shelf for one check, back on the shelf after it.
class ShelvedBuffer {
public:
    ShelvedBuffer() : buffer_(shelf().take()) {}
    ~ShelvedBuffer() { shelf().putBack(std::move(buffer_)); }
    ShelvedBuffer(const ShelvedBuffer&) = delete;
    ShelvedBuffer& operator=(const ShelvedBuffer&) = delete;
    LadderBuffer& operator*() { return buffer_; }

private:
    LadderBuffer buffer_;
};
}

std::vector<int64_t> WordSearch::chunkLadder(int64_t fileBytes) const
{
    // One chunk more than the file holds shows the end without another read.
    const int64_t first = std::clamp<int64_t>(fileBytes + 1, 1, chunkBytes_);
    std::vector<int64_t> sizes{first};
    for (int64_t size = first / 2; size >= std::min(first, kSmallestChunk) && size > 0; size /= 2)
        sizes.push_back(size);
    return sizes;
}

int32_t WordSearch::run(const QString& path, std::string_view word, bool ignoreCase)
{
    core::File file = core::File::open(path, core::File::Read);
    if (!file.isOpen())
        return -1;
    std::vector<int64_t> sizes = chunkLadder(std::max<int64_t>(file.size(), 0));
    // The carried tail of the last chunk sits in front of the next.
    for (auto& size : sizes)
        size += static_cast<int64_t>(WordScanner::leadBytes(word.size()));
    ShelvedBuffer shelved;
    LadderBuffer& buffer = *shelved;
    if (!buffer.allocate(sizes, gate_))
        return -2;
    if (word.empty())
        return 1;

    WordScanner scanner(word, ignoreCase, buffer.data(), static_cast<size_t>(buffer.size()));
    for (;;) {
        if (goOn_ && !goOn_())
            return Stopped;
        const auto room = static_cast<int64_t>(scanner.room());
        const int64_t got = file.read(scanner.space(), room);
        // A read error ends the search like the end of the file.
        if (got < 0)
            return 0;
        if (got > 0 && scanner.scan(static_cast<size_t>(got)))
            return 1;
        if (got < room)
            return 0;
    }
}

}  // namespace fshelp
