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
core::StagedFile createPiece(const QString& path, const std::optional<DeviceInode>& source)
{
    const auto existing = DeviceInode::ofProgramPath(path);
    if (existing && source && *existing == *source)
        return {};
    return core::StagedFile::create(path);
}

// The piece being written: its staged file, the bytes it will hold when
// whole and the bytes it holds so far.
struct Piece {
    core::StagedFile file;
    int64_t wholeBytes = 0;
    int64_t written = 0;
    bool oldRemoved = false;
};

// Writes all n bytes at the piece's end. A disk without room for the new
// piece beside an older file of the same name may lose the older one first
// (the source still holds its bytes), but only when that makes room for
// the whole piece: otherwise the file would be lost for a piece that fails.
bool writeToPiece(Piece& piece, const char* data, int64_t n)
{
    core::File& file = piece.file.file();
    if (file.write(data, n) == n) {
        piece.written += n;
        return true;
    }
    if (file.lastError().code != core::FsError::NoSpace || piece.oldRemoved)
        return false;
    piece.oldRemoved = true;
    // What the failed write left is dropped first, so that the free space
    // is measured beside the bytes the piece holds.
    if (!piece.file.truncate(piece.written) || !piece.file.removeFinalForRoom(piece.wholeBytes)
        || file.write(data, n) != n)
        return false;
    piece.written += n;
    return true;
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
    Piece piece{createPiece(prefix + QString::number(number), sourceIdentity), wholePiece(0)};
    if (!piece.file.isOpen())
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
            if (got > 0 && !writeToPiece(piece, buffer.data(), got))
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
                if (!piece.file.commit(/*replace=*/true, durable))
                    return -5;
                checksum_ = checksum.value();
                bytesRead_ = read;
                return number;
            case TransferEnd::Full: break;
            }
            filled += moved;
        }
        if (!piece.file.commit(/*replace=*/true, durable))
            return -5;

        ++number;
        for (;;) {
            if (!prompt_ || prompt_(promptText(number), promptCaption()) != 1)
                return -6;
            piece = Piece{createPiece(prefix + QString::number(number), sourceIdentity), wholePiece(read)};
            if (piece.file.isOpen())
                break;
        }
    }
}

}  // namespace fshelp
