// Measuring selections and comparing them with a drive's free space:
// cluster rounding, 64-bit totals, the shortage figures, the size texts.
#include "EngineTestBase.h"

#include "app/fileops/engine/CapacityCheck.h"
#include "app/fileops/engine/MessageBoxQuestions.h"

#include <fcntl.h>
#include <unistd.h>

using namespace fileops;

namespace {

struct ClusterCase {
    // size and cluster are in bytes; clusters is the expected count.
    int64_t size, cluster, clusters;
};

TEST(ClustersFor, RoundsUpToWholeClustersAndAnEmptyFileNeedsNone)
{
    // The rows sit on both sides of a cluster border: 4096 bytes fill one cluster of 4096 and 4097
    // need two. The 5 GiB row expects 1310720 clusters from a size that does not fit 32 bits.
    for (const ClusterCase& c : {ClusterCase{0, 4096, 0}, ClusterCase{1, 4096, 1}, ClusterCase{4096, 4096, 1},
                                 ClusterCase{4097, 4096, 2}, ClusterCase{1, 32768, 1},
                                 ClusterCase{int64_t(5) << 30, 4096, (int64_t(5) << 30) / 4096}})
        EXPECT_EQ(clustersFor(c.size, c.cluster), c.clusters) << c.size << " / " << c.cluster;
}

TEST(Shortage, ComparesSectorsAndGivesTheReportFigures)
{
    // 8 sectors per cluster, 512 bytes per sector and 10 free clusters, so 80 sectors or 40960
    // bytes are free. An exact fit is not a shortage.
    const DiskGeometry target{8, 512, 10};
    EXPECT_FALSE(shortage(target, 40000, 10).has_value());   // 80 needed against 80 free
    const auto f = shortage(target, 45000, 11);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->freeSectors, 80);
    EXPECT_EQ(f->neededSectors, 88);
    EXPECT_EQ(f->freeBytes, 40960);
    // The byte shortage comes from the unrounded size, 45000 - 40960 = 4040, while the sector
    // shortage comes from whole clusters, 88 - 80 = 8. The two figures therefore differ when
    // converted: 8 sectors are 4096 bytes.
    EXPECT_EQ(shortageText(*f),
              "送り側の空き容量が足りません\r\rコピー元サイズ：45000\r送り先空き容量：40960\r空セクタ数　　：80\r"
              "必要セクタ数　：88\r不 足 容 量　 ：4040\r不足セクタ数　：8");
    EXPECT_FALSE(shortage(target, 0, 0).has_value());
}

TEST(Shortage, LargeDrivesAndSelectionsStayExactIn64Bits)
{
    // 2^32 free clusters is one more than an unsigned 32-bit count can hold; cut to 32 bits it
    // would read as 0 and the 8 TiB selection would be refused.
    const DiskGeometry target{8, 512, int64_t(1) << 32};   // 16 TiB free
    EXPECT_FALSE(shortage(target, int64_t(8) << 40, (int64_t(8) << 40) / 4096).has_value());
    EXPECT_TRUE(shortage(target, int64_t(17) << 40, (int64_t(17) << 40) / 4096).has_value());
}

struct SizeTextCase {
    int64_t bytes;
    const char* text;
};

TEST(SelectionSizeText, BytesKilobytesAndMegabytesCutNotRounded)
{
    // Units are decimal, so 32768 gives 32K, and digits are dropped, so 999999 stays 999K instead
    // of becoming 1M. 1500000 shows 1.5M without a trailing zero, but 5368709120 keeps the zero in
    // 5368.70M because a 9 follows it.
    for (const SizeTextCase& c : {SizeTextCase{0, " 0Byte"}, SizeTextCase{1, " 1Byte"}, SizeTextCase{999, " 999Byte"},
                                  SizeTextCase{1000, " 1K"}, SizeTextCase{12345, " 12K"}, SizeTextCase{12000, " 12K"},
                                  SizeTextCase{32768, " 32K"}, SizeTextCase{999999, " 999K"},
                                  SizeTextCase{1000000, " 1M"}, SizeTextCase{1234567, " 1.23M"},
                                  SizeTextCase{1500000, " 1.5M"}, SizeTextCase{10000000, " 10M"},
                                  SizeTextCase{12000000, " 12M"}, SizeTextCase{5368709120, " 5368.70M"},
                                  SizeTextCase{int64_t(20) << 40, " 21990232M"}})
        EXPECT_EQ(selectionSizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

TEST(SelectionSizeText, TheTotalsMessage)
{
    // One byte occupying a single 32768-byte cluster: the first figure is the data, the second the
    // space it takes on disk.
    EXPECT_EQ(selectionTotalsText(1, 32768), " 総容量      :  1Byte  ( 1 )\r\r [実ﾃﾞｨｽｸ容量：  32K  ( 32768 ) ]");
}

class MeasureTest : public EngineTest {};

TEST_F(MeasureTest, FolderTreeIsRoundedToTheGivenClusterSize)
{
    drives.build({"C:\\top\\one.txt=x", "C:\\top\\sub\\empty.txt=", "C:\\top\\sub\\deep\\b.bin=0123456789"});
    const Measure small = SumFolderTreeSize(*ctx, "C:\\top", "top", 4);
    EXPECT_EQ(small.bytes, 11);
    // Each file is rounded by itself: 1, 0 and 10 bytes take 1, 0 and 3 clusters of 4. Rounding
    // the sum of 11 bytes would give 3, and the folders add nothing.
    EXPECT_EQ(small.clusters, 1 + 0 + 3);
    const Measure large = SumFolderTreeSize(*ctx, "C:\\top", "top", 65536);
    EXPECT_EQ(large.bytes, 11);
    EXPECT_EQ(large.clusters, 2);
    EXPECT_FALSE(large.cancelled);
}

TEST_F(MeasureTest, TotalsOverFourGibibytesAreExact)
{
    drives.build({"C:\\top\\sub\\", "C:\\small.txt=abc"});
    for (const char* name : {"C:\\top\\big1.bin", "C:\\top\\sub\\big2.bin", "C:\\big3.bin"}) {
        const int fd = ::open(drives.native(name).c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // The size measured has to be the file's length, not its allocated blocks, since a sparse
        // file occupies almost none.
        ASSERT_EQ(::ftruncate(fd, (int64_t(5) << 30) + 1), 0);   // sparse: 5 GiB and one byte
        ::close(fd);
    }
    const QList<MeasureItem> items{{"C:\\top", true}, {"C:\\big3.bin", false}, {"C:\\small.txt", false}};
    const Measure m = measureItems(*ctx, items, 4096);
    EXPECT_EQ(m.bytes, 3 * ((int64_t(5) << 30) + 1) + 3);
    // The extra byte costs every big file one more cluster, 1310721 each, and small.txt takes the
    // last one.
    EXPECT_EQ(m.clusters, 3 * ((int64_t(5) << 30) / 4096 + 1) + 1);
}

TEST_F(MeasureTest, CancelDuringTheWalkStopsItAndLeavesTheFlagForTheCaller)
{
    drives.build({"C:\\top\\a.txt=a", "C:\\top\\b.txt=b", "C:\\top\\c.txt=c", "C:\\other.txt=o"});
    // The cancel arrives from inside the walk, as b.txt is reported; the expected total relies on
    // a, b and c being visited in that order.
    progress.onItem = [&](int, const QString& item) {
        if (item == "C:\\top\\b.txt") ctx->CancelRequested = true;
    };
    const Measure m = measureItems(*ctx, {{"C:\\top", true}, {"C:\\other.txt", false}}, 1);
    EXPECT_TRUE(m.cancelled);
    EXPECT_TRUE(ctx->CancelRequested);
    // The item being reported when the cancel arrives is still counted.
    EXPECT_EQ(m.bytes, 2);   // a and b; neither c nor other.txt
}

TEST_F(MeasureTest, LinksCountAsEntriesOfNoSizeAndAreNeverFollowed)
{
    drives.build({"C:\\top\\a.txt=abc", "C:\\big\\b.txt=0123456789"});
    ASSERT_EQ(::symlink(drives.native("C:\\big").c_str(), drives.native("C:\\top\\tobig").c_str()), 0);
    ASSERT_EQ(::symlink(drives.native("C:\\big\\b.txt").c_str(), drives.native("C:\\top\\tob").c_str()), 0);
    // This link leads back to the folder that holds top, so a walk that followed it would come
    // round to top again. Following either of the other two would add the 10 bytes of b.txt.
    ASSERT_EQ(::symlink("..", drives.native("C:\\top\\up").c_str()), 0);
    EXPECT_EQ(SumFolderTreeSize(*ctx, "C:\\top", "top", 1).bytes, 3);
}

TEST_F(MeasureTest, DriveGeometryFromTheFileSystemAndNoneWhenItCannotBeRead)
{
    const auto g = readDiskGeometry(u'C');
    ASSERT_TRUE(g.has_value());
    // The real figures depend on the machine running the test, so only relations that hold on any
    // drive are checked.
    EXPECT_GT(g->clusterBytes(), 0);
    EXPECT_EQ(g->clusterBytes() % g->bytesPerSector, 0);
    // Set only after the successful read above, so the same drive letter shows both outcomes.
    core::faults().failOn(core::FsOp::DiskSpace, "C:", core::FsError::NotReady);
    EXPECT_FALSE(readDiskGeometry(u'C').has_value());
    EXPECT_FALSE(readDiskGeometry(u'Q').has_value());   // not mapped
}

}  // namespace
