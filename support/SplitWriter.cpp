#include "SplitWriter.h"

#include "DeviceInode.h"

#include "platform/core/ContentChecksum.h"
#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fshelp {

namespace {

enum class TransferEnd { Full, SourceEnded, ReadFailed, WriteFailed };

// Starts the piece under a temporary name, unless its name is the source's.
// A disk without room for the whole piece beside an older file of its name
// loses that file first (the source still holds its bytes), but only when
// that makes the room: otherwise the file would be lost for a piece that
// fails anyway. Decided before anything is written, also because a FUSE
// driver may refuse every later write to a file once one found the disk
// full (fusefat).
core::StagedFile createPiece(const QString& path, const std::optional<DeviceInode>& source, int64_t wholeBytes)
{
    const auto existing = DeviceInode::ofProgramPath(path);
    if (existing && source && *existing == *source)
        return {};
    core::StagedFile piece = core::StagedFile::create(path);
    const auto free = piece.isOpen() ? piece.freeBytes() : std::nullopt;
    if (free && *free < static_cast<uint64_t>(wholeBytes))
        piece.removeFinalForRoom(wholeBytes);
    return piece;
}

}  // namespace

std::string SplitWriter::promptText(int number)
{
    return "No" + std::to_string(number) + ":ディスクを入れて下さい！！";
}

std::string SplitWriter::promptCaption() { return "分　割　中"; }

int32_t SplitWriter::run(const QString& sourcePath, const QString& prefix, int32_t pieceSize)
{
    checksum_.reset();
    bytesRead_.reset();
    const int64_t pieceBytes = pieceSize;
    std::vector<int64_t> ladder;
    for (int i = 0; i < kLadderSteps; ++i)
        ladder.push_back(pieceBytes - i * kLadderStep);
    LadderBuffer buffer;
    if (!buffer.allocate(ladder, gate_))
        return -1;
    const int64_t transferBytes = buffer.size();
    const int64_t slice = std::clamp<int64_t>(sliceBytes_, 1, transferBytes);

    core::File source = core::File::open(sourcePath, core::File::Read);
    if (!source.isOpen())
        return -2;
    // Size and modification time too: a source written to while it is
    // split (also in place, at the same length) leaves pieces that join to
    // no version of it.
    const auto opened = source.identity();
    const auto sourceIdentity = DeviceInode::of(opened);
    int64_t read = 0;

    // The bytes of the piece that starts after `before` source bytes.
    const auto wholePiece = [&](int64_t before) {
        return opened ? std::clamp<int64_t>(opened->size - before, 0, pieceBytes) : pieceBytes;
    };
    int number = 1;
    core::StagedFile piece = createPiece(prefix + QString::number(number), sourceIdentity, wholePiece(0));
    if (!piece.isOpen())
        return -3;
    // A removable disk is taken out at the next prompt: its piece must be on
    // it, not in the cache. A fixed disk keeps its cache, as split(1) does.
    const bool durable = core::driveMap().driveType(core::driveLetterOf(prefix)) == core::DriveRemovable;

    // Taken slice by slice while the slice is still in the caches.
    core::ContentChecksum checksum;

    // Moves up to `want` bytes; fewer only when the source has ended.
    auto transfer = [&](int64_t want, int64_t& moved) {
        moved = 0;
        while (moved < want) {
            const int64_t ask = std::min(slice, want - moved);
            const int64_t got = source.read(buffer.data(), ask);
            if (got < 0)
                return TransferEnd::ReadFailed;
            checksum.add(buffer.data(), got);
            read += got;
            if (got > 0 && piece.file().write(buffer.data(), got) != got)
                return TransferEnd::WriteFailed;
            moved += got;
            if (got < ask)
                return TransferEnd::SourceEnded;
        }
        return TransferEnd::Full;
    };

    for (;;) {
        int64_t filled = 0;
        int transfers = 0;
        while (filled < pieceBytes) {
            if (++transfers > kMaxTransfers)
                return -10;
            int64_t moved = 0;
            switch (transfer(std::min(transferBytes, pieceBytes - filled), moved)) {
            case TransferEnd::ReadFailed: return -4;
            case TransferEnd::WriteFailed: return -5;
            case TransferEnd::SourceEnded:
                if (!opened || source.identity() != opened || read != opened->size)
                    return -4;
                // The piece counts only once its data is on the disk.
                if (!piece.commit(/*replace=*/true, durable))
                    return -5;
                checksum_ = checksum.value();
                bytesRead_ = read;
                return number;
            case TransferEnd::Full: break;
            }
            filled += moved;
        }
        if (!piece.commit(/*replace=*/true, durable))
            return -5;

        ++number;
        for (;;) {
            if (!prompt_ || prompt_(promptText(number), promptCaption()) != 1)
                return -6;
            piece = createPiece(prefix + QString::number(number), sourceIdentity, wholePiece(read));
            if (piece.isOpen())
                break;
        }
    }
}

}  // namespace fshelp
