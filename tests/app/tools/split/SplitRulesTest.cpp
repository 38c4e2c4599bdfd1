// The split tool's rules: disk count, proposed name, base path, drag source.
#include "app/tools/split/SplitRules.h"

#include <gtest/gtest.h>

// The count is the whole pieces plus one, even when the size divides evenly. With small pieces
// 1,099,999 bytes give 0 + 1 = 1 disk, and one byte more gives 1 + 1 = 2.
TEST(SplitRules, CountsOneMoreDiskThanWholePieces)
{
    const struct {
        // Sizes need 64 bits: the last row's 5,000,000,000 bytes do not fit into 32.
        int64_t size;
        int32_t piece;
        const char* disks;
    } cases[] = {
        {3300000, split::kSmallPieces, "4"},   // three full pieces and an empty one
        {3300000, split::kLargePieces, "3"},
        {1000, split::kSmallPieces, "1"},
        {1099999, split::kSmallPieces, "1"},
        {1100000, split::kSmallPieces, "2"},
        {5'000'000'000LL, split::kLargePieces, "3847"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(split::diskCountText(c.size, c.piece), QString::fromLatin1(c.disks)) << c.size;
}

TEST(SplitRules, ProposesPieceOneFromTheNameUpToItsFirstDot)
{
    EXPECT_EQ(split::proposedPieceName(QStringLiteral("BIGFILE.DAT")), QStringLiteral("BIGFILE.1"));
    EXPECT_EQ(split::proposedPieceName(QStringLiteral("a.tar.gz")), QStringLiteral("a.1"));
    // With no dot there is nothing to keep: the proposal is the bare "1", not "README.1".
    EXPECT_EQ(split::proposedPieceName(QStringLiteral("README")), QStringLiteral("1"));
}

// The opposite of the proposed name in one respect: a name without a dot gives no base at all. Nor
// does a name that starts with its dot, as in "A:\.1", where nothing would be left before the cut.
TEST(SplitRules, TheBasePathEndsAtTheFirstDotOfTheFileName)
{
    const struct {
        const char* chosen;
        const char* base;   // nullptr: none
    } cases[] = {
        {"A:\\BIGFILE.1", "A:\\BIGFILE"},
        {"A:\\MY.DIR\\BIGFILE.1", "A:\\MY.DIR\\BIGFILE"},   // a dot in a folder is no cut
        {"A:\\大きな表.x.1", "A:\\大きな表"},
        {"A:\\NODOT", nullptr},
        {"A:\\MY.DIR\\NODOT", nullptr},
        {"A:\\.1", nullptr},
    };
    for (const auto& c : cases) {
        // Read as UTF-8 because one row holds Japanese characters, which Latin-1 would garble.
        const auto base = split::basePathOf(QString::fromUtf8(c.chosen));
        if (c.base)
            EXPECT_EQ(base, QString::fromUtf8(c.base)) << c.chosen;
        else
            EXPECT_FALSE(base) << c.chosen;
    }
}

TEST(SplitRules, OnlyAFileRowOfTheFileListCanBeSplit)
{
    // A drag that can be split; each refusal below changes one thing in a copy of it, so a failure
    // points at that one condition.
    DragRecord drag;
    drag.source = DragSource::FileList;
    drag.folderPath = QStringLiteral("C:\\data\\");
    drag.rows.append(DraggedRow{QStringLiteral("BIG.DAT"), false, {}, {}});
    const auto source = split::splitSourceOf(drag);
    // Stops the test here, as the next lines dereference the result.
    ASSERT_TRUE(source);
    EXPECT_EQ(source->folderPrefix, QStringLiteral("C:\\data\\"));
    EXPECT_EQ(source->name, QStringLiteral("BIG.DAT"));

    for (DragSource other : {DragSource::Search, DragSource::Trash, DragSource::TreeView1, DragSource::None}) {
        DragRecord d = drag;
        d.source = other;
        EXPECT_FALSE(split::splitSourceOf(d)) << int(other);
    }
    DragRecord folder = drag;
    folder.rows.front().isFolder = true;
    EXPECT_FALSE(split::splitSourceOf(folder));
    // A drag from the file list with no rows must be refused before its first row is looked at.
    DragRecord empty = drag;
    empty.rows.clear();
    EXPECT_FALSE(split::splitSourceOf(empty));
}
