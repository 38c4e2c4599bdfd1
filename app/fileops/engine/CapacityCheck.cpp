/*
 * Adds up the bytes and clusters a selection takes, compares the clusters with a drive's free
 * space and words the sizes for the user. The public measuring functions run their walk through
 * runOffWindowThread, and the walk reaches the window only through its WindowLink. Partial sums
 * and the cancelled mark travel together in Measure. The cluster size used for measuring has to be
 * that of the geometry later given to shortage, or the two cluster counts do not compare.
 */
#include "app/fileops/engine/CapacityCheck.h"

#include "app/fileops/engine/OperationThread.h"

#include "platform/core/FileService.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace fileops {

std::optional<DiskGeometry> readDiskGeometry(QChar driveLetter)
{
    const auto space = core::diskSpace(driveLetter);
    if (!space || space->clusterBytes == 0)
        return std::nullopt;
    DiskGeometry g;
    const int64_t cluster = space->clusterBytes;
    // A cluster of 4096 becomes 8 sectors of 512; one of 1000, which 512 does not divide, becomes
    // a single sector of 1000. Either way the product is the cluster size again.
    g.bytesPerSector = cluster % 512 == 0 ? 512 : cluster;
    g.sectorsPerCluster = cluster / g.bytesPerSector;
    // Rounded down: a free rest smaller than a cluster cannot hold one.
    g.freeClusters = static_cast<int64_t>(space->freeBytes / static_cast<uint64_t>(cluster));
    return g;
}

int64_t clustersFor(int64_t size, int64_t clusterBytes)
{
    if (size <= 0 || clusterBytes <= 0)
        return 0;
    // Rounds up without adding to size first, which could overflow near the 64-bit limit: with
    // clusters of 4096, 4096 bytes give 1 and 4097 give 1 + 1 = 2.
    return size / clusterBytes + (size % clusterBytes != 0 ? 1 : 0);
}

namespace {

// Measures on a thread of the operation's own: a drive that stops
// answering holds that thread, never the window. Left behind at the
// operation's cancel, the measure ends as cancelled, the flag left set.
Measure measureOffWindowThread(OperationContext& ctx, std::function<Measure(WindowLink&)> measure)
{
    // Shared with the step, which may still write its result after this function has returned
    // without it.
    auto outcome = std::make_shared<Measure>();
    if (runOffWindowThread(ctx,
                           [outcome, measure = std::move(measure)](WindowLink& window) { *outcome = measure(window); }))
        return *outcome;
    Measure cancelled;
    cancelled.cancelled = true;
    return cancelled;
}

// From the operation's own thread: the window names the item and yields.
void showItem(WindowLink& window, OperationContext& ctx, const QString& item)
{
    window.onWindow([&] { ctx.showItem(item); });
}

Measure measureFolderTree(WindowLink& window, OperationContext& ctx, const QString& folder, const QString& name,
                          int64_t clusterBytes)
{
    Measure total;
    core::FolderWalk walk(folder);
    QStringList full, rel;
    const int count = ctx.listFromStep(window, walk, name, full, rel);
    for (int i = 0; i < count; ++i) {
        const auto there = walk.open(full[i]);
        // A folder that cannot be opened adds nothing, and the walk goes on.
        if (!there)
            continue;
        for (const core::FindData& entry : there->list(core::FindEnumeration::SizeAndTime)) {
            // Folders below have their own place in the list, so counting them here would be
            // wrong.
            if (entry.name == "." || entry.name == ".." || (entry.attributes & core::AttrDirectory) || entry.isLink)
                continue;
            showItem(window, ctx, full[i] + u'\\' + QString::fromStdString(entry.name));
            total.bytes += entry.size;
            total.clusters += clustersFor(entry.size, clusterBytes);
            if (window.stopRequested()) {
                total.cancelled = true;
                return total;
            }
        }
        // Also reached for folders without a counted file, where the test above never runs.
        if (window.stopRequested()) {
            total.cancelled = true;
            return total;
        }
    }
    return total;
}

Measure measureItemsFromStep(WindowLink& window, OperationContext& ctx, const QList<MeasureItem>& items,
                             int64_t clusterBytes)
{
    Measure total;
    for (const MeasureItem& item : items) {
        if (window.stopRequested()) {
            total.cancelled = true;
            break;
        }
        if (item.isFolder) {
            const auto info = core::fileInfo(item.path);
            if (info && info->isLink)
                continue;  // a link to a folder is copied as a link
            // A cancel inside the folder comes back through +=, so it is kept even when this was
            // the last item.
            total += measureFolderTree(window, ctx, item.path, item.path.section(u'\\', -1), clusterBytes);
            continue;
        }
        const auto info = core::fileInfo(item.path);
        if (!info || info->isLink)
            continue;
        total.bytes += info->size;
        total.clusters += clustersFor(info->size, clusterBytes);
    }
    return total;
}

}  // namespace

Measure SumFolderTreeSize(OperationContext& ctx, const QString& folder, const QString& name, int64_t ClusterBytes)
{
    // Naming ctx in the [=] capture would copy the context itself; the pointer keeps the step on
    // the operation's own. The strings are copied, as the step may outlast this call.
    OperationContext* const operation = &ctx;
    return measureOffWindowThread(
        ctx, [=](WindowLink& window) { return measureFolderTree(window, *operation, folder, name, ClusterBytes); });
}

Measure measureItems(OperationContext& ctx, const QList<MeasureItem>& items, int64_t clusterBytes)
{
    OperationContext* const operation = &ctx;
    return measureOffWindowThread(
        ctx, [=](WindowLink& window) { return measureItemsFromStep(window, *operation, items, clusterBytes); });
}

std::optional<ShortageFigures> shortage(const DiskGeometry& target, int64_t totalBytes, int64_t neededClusters)
{
    ShortageFigures f;
    f.totalBytes = totalBytes;
    f.freeSectors = target.freeClusters * target.sectorsPerCluster;
    f.freeBytes = f.freeSectors * target.bytesPerSector;
    f.neededSectors = neededClusters * target.sectorsPerCluster;
    // An exact fit is enough. With 8 sectors per cluster, 10 free clusters and 11 needed compare
    // as 80 against 88, a shortage. totalBytes is only passed on for the report.
    if (f.freeSectors >= f.neededSectors)
        return std::nullopt;
    return f;
}

namespace {

// The standard number text of a single-precision value: a blank before a
// non-negative number, at most seven significant digits, no exponent.
QString singleText(float value)
{
    char buffer[64];
    // From ten million on, %.7g would switch to an exponent, so the whole number is printed
    // instead.
    if (std::fabs(value) >= 1e7f)
        std::snprintf(buffer, sizeof buffer, "%.0f", std::floor(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    QString text = QString::fromLatin1(buffer);
    return value >= 0 ? u' ' + text : text;
}

}  // namespace

QString selectionSizeText(int64_t bytes)
{
    if (bytes < 1000)
        return u' ' + QString::number(bytes) + QStringLiteral("Byte");
    if (bytes < 1000000) {
        // Cut at the point: 12999 bytes become 12.999 and then " 12K".
        const QString text = singleText(static_cast<float>(static_cast<double>(bytes) / 1000.0));
        const qsizetype point = text.indexOf(u'.');
        return (point < 0 ? text : text.left(point)) + u'K';
    }
    const QString text = singleText(static_cast<float>(static_cast<double>(bytes) / 1000000.0));
    const qsizetype point = text.indexOf(u'.');
    // Keeps the point and two digits after it: 1239999 bytes give " 1.23M". Shorter fractions stay
    // as they are, so 1500000 gives " 1.5M" and 2000000 gives " 2M".
    return (point < 0 ? text : text.left(point + 3)) + u'M';
}

QString selectionTotalsText(int64_t totalBytes, int64_t diskBytes)
{
    // Each size stands beside its exact byte count, since the short form is cut: 12999 reads " 12K
    // ( 12999 )".
    return QStringLiteral(" 総容量      : ") + selectionSizeText(totalBytes) + QStringLiteral("  ( ")
           + QString::number(totalBytes) + QStringLiteral(" )") + QStringLiteral("\r\r")
           + QStringLiteral(" [実ﾃﾞｨｽｸ容量： ") + selectionSizeText(diskBytes) + QStringLiteral("  ( ")
           + QString::number(diskBytes) + QStringLiteral(" ) ]");
}

}  // namespace fileops
