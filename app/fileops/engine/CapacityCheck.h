#pragma once
// Measuring a selection and comparing it with a drive's free space.
//
// Sizes, counts and sums are 64-bit. A file needs its size rounded up to
// whole clusters (an empty file none); a link counts as one entry of no
// size (it is copied as a link), and FIFOs, sockets and devices are never
// listed. The comparison is in sectors: free clusters times sectors per
// cluster against needed clusters times sectors per cluster.
#include "app/fileops/engine/OperationContext.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace fileops {

struct DiskGeometry {
    int64_t sectorsPerCluster = 0;
    int64_t bytesPerSector = 0;
    int64_t freeClusters = 0;
    int64_t clusterBytes() const { return sectorsPerCluster * bytesPerSector; }
};

// The drive's geometry from statvfs (its block size as the cluster, in
// sectors of 512 bytes where it divides). Empty when the drive cannot be
// read or reports a cluster size of 0: callers say so, never divide by it.
std::optional<DiskGeometry> readDiskGeometry(QChar driveLetter);
using GeometryReader = std::function<std::optional<DiskGeometry>(QChar driveLetter)>;

// Clusters of clusterBytes that size bytes occupy (clusterBytes > 0).
int64_t clustersFor(int64_t size, int64_t clusterBytes);

struct Measure {
    int64_t bytes = 0;
    int64_t clusters = 0;    // NeededClusters' share
    bool cancelled = false;  // the cancel flag ended the walk (left set)
    Measure& operator+=(const Measure& other)
    {
        bytes += other.bytes;
        clusters += other.clusters;
        cancelled = cancelled || other.cancelled;
        return *this;
    }
};

// The folder with everything below it, rounded to ClusterBytes. Names each
// file in the progress window and yields after it; stops (leaving the flag
// set) when the cancel flag is set after a file or a folder.
Measure SumFolderTreeSize(OperationContext& ctx, const QString& folder, const QString& name, int64_t ClusterBytes);

// What a selection is made of: whole folders and single files.
struct MeasureItem {
    QString path;      // no trailing "\"
    bool isFolder = false;
};

// Measures the items in order, rounded to clusterBytes; before each item a
// set cancel flag ends the walk.
Measure measureItems(OperationContext& ctx, const QList<MeasureItem>& items, int64_t clusterBytes);

// The comparison: the figures of the shortage report, empty when it fits.
std::optional<ShortageFigures> shortage(const DiskGeometry& target, int64_t totalBytes, int64_t neededClusters);

// The totals message's size text: " 999Byte", " 12K", " 1.23M" (single
// precision, cut, never rounded, but for the single precision itself).
QString selectionSizeText(int64_t bytes);
// The whole totals message.
QString selectionTotalsText(int64_t totalBytes, int64_t diskBytes);

}  // namespace fileops
