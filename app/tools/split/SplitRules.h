#pragma once
// The split tool's rules beneath its window: the disk count, the proposed
// name of piece 1, the set's base path, and what a drag may hand it.
#include "app/state/DragRecord.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace split {

// Piece sizes of the two options and of a window where neither is chosen.
inline constexpr int32_t kSmallPieces = 1100000;    // "1.2MB"
inline constexpr int32_t kLargePieces = 1300000;    // "1.4Mb"
inline constexpr int32_t kDefaultPieces = 1200000;
// A file below this fits on one floppy.
inline constexpr int64_t kOneFloppy = 1200000;

// Disks needed: the library writes one more, empty, piece when the size is
// a whole multiple of the piece size, so that counts as a disk too.
QString diskCountText(int64_t fileSize, int32_t pieceSize);

// "BIGFILE.DAT" proposes "BIGFILE.1"; a name without a dot proposes "1".
QString proposedPieceName(const QString& fileName);

// The base path T of a set from the path chosen for piece 1: everything
// before the first dot of its file name ("A:\MY.DIR\BIGFILE.1" gives
// "A:\MY.DIR\BIGFILE"). nullopt when the name has no dot or nothing before it.
std::optional<QString> basePathOf(const QString& chosenPath);

// The file a drag hands the tool: the folder ("C:\dir\", with the "\") and
// the name. nullopt for anything but one file row of the file list.
struct SplitSource {
    QString folderPrefix;
    QString name;
};
std::optional<SplitSource> splitSourceOf(const DragRecord& drag);

}  // namespace split
