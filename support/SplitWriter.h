#pragma once
// Writes a file as numbered pieces of a fixed size, asking for the next
// disk before every piece after the first.
#include "LadderBuffer.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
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

    // A source that is not as it was opened (FileIdentity of the core:
    // size and modification time too) once it is read to its end fails as
    // a source that cannot be read (-4).
    int32_t run(const QString& source, const QString& prefix, int32_t pieceSize);
    // After a run that wrote all of its source: the ContentChecksum of the
    // bytes it read, which the pieces hold in order. nullopt otherwise.
    std::optional<uint64_t> checksum() const { return checksum_; }
    // After such a run: how many bytes it read, which the pieces hold.
    std::optional<int64_t> bytesRead() const { return bytesRead_; }

    static std::string promptText(int number);
    static std::string promptCaption();

private:
    Prompt prompt_;
    LadderBuffer::Gate gate_;
    std::optional<uint64_t> checksum_;
    std::optional<int64_t> bytesRead_;
    // Small enough to stay in the processor's caches between read and
    // write. Splitting 512 MiB into 1,300,000-byte pieces on tmpfs
    // (fshelp_bench slices), 256 KiB and 1 MiB slices ran at about 2 GB/s,
    // 64 KiB and 128 KiB slices and whole pieces 10-40% slower.
    int64_t sliceBytes_ = 256 << 10;
};

}  // namespace fshelp
