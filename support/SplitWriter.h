#pragma once
// Writes a file as numbered pieces of a fixed size, asking for the next
// disk before every piece after the first.
#include "LadderBuffer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <string>

namespace fshelp {

class SplitWriter {
public:
    // Answers 1 for OK; anything else is Cancel.
    using Prompt = std::function<int(const std::string& text, const std::string& caption)>;

    static constexpr int kMaxTransfers = 11;
    static constexpr int kLadderSteps = 12;
    static constexpr int64_t kLadderStep = 100000;

    explicit SplitWriter(Prompt prompt) : prompt_(std::move(prompt)) {}

    // Test seam: refuses buffer sizes as if memory had run out.
    void setAllocationGate(LadderBuffer::Gate gate) { gate_ = std::move(gate); }
    // Data moves through the transfer buffer in slices of at most this
    // many bytes; the transfer count is unaffected.
    void setSliceBytes(int64_t bytes) { sliceBytes_ = bytes; }

    int32_t run(const QString& source, const QString& prefix, int32_t pieceSize);

    static std::string promptText(int number);
    static std::string promptCaption();

private:
    Prompt prompt_;
    LadderBuffer::Gate gate_;
    // Small enough to stay in the processor's cache between read and write:
    // 1 MiB measured faster than moving a whole 100 MB piece at once.
    int64_t sliceBytes_ = 128 << 10;
};

}  // namespace fshelp
