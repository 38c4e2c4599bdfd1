#pragma once
// Whether a file holds a word.
#include "LadderBuffer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace fshelp {

class WordSearch {
public:
    // Result codes of IncludeWordCheck (fshelp.h), and Stopped.
    int32_t run(const QString& path, std::string_view word, bool ignoreCase);

    // Asked before every read; false abandons the file with Stopped, so a
    // caller can give up inside a file of any size.
    using GoOn = std::function<bool()>;
    void setGoOn(GoOn goOn) { goOn_ = std::move(goOn); }
    static constexpr int32_t Stopped = -3;

    // Test seam: refuses buffer sizes as if memory had run out.
    void setAllocationGate(LadderBuffer::Gate gate) { gate_ = std::move(gate); }
    // Largest chunk read at once (tests use tiny chunks).
    void setChunkBytes(int64_t bytes) { chunkBytes_ = bytes > 0 ? bytes : 1; }

    // Chunk sizes tried in turn for a file of fileBytes bytes.
    std::vector<int64_t> chunkLadder(int64_t fileBytes) const;

private:
    LadderBuffer::Gate gate_;
    GoOn goOn_;
    // Reads of 128 KiB keep the buffer in the processor's cache; 1 MiB and
    // more measured slower.
    int64_t chunkBytes_ = 128 << 10;
};

}  // namespace fshelp
