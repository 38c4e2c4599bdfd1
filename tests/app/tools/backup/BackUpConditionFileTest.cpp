// The backup window's condition slot files: what is written, and what a
// missing, broken or hostile file leaves the window with.
#include "app/tools/backup/BackUpConditionFile.h"
#include "app/tools/common/NameKind.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace {

class BackUpConditionFileTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives;
    const QString path = QStringLiteral("C:\\BACKUP1.TBK");
};

// A name without a dot is its own kind here, unlike TypeTextOf, which answers README with an empty
// text.
TEST(BackUpKindText, IsTheNameAfterItsFirstDotOrTheWholeName)
{
    EXPECT_EQ(kindTextOf(QStringLiteral("a.tar.gz")), QStringLiteral("tar.gz"));
    EXPECT_EQ(kindTextOf(QStringLiteral("README")), QStringLiteral("README"));
    EXPECT_EQ(kindTextOf(QStringLiteral("メモ.txt")), QStringLiteral("txt"));
    EXPECT_EQ(kindTextOf(QStringLiteral(".profile")), QStringLiteral("profile"));
}

TEST_F(BackUpConditionFileTest, AnEmptyListIsTheDestinationAndAZeroCount)
{
    ASSERT_EQ(writeBackUpCondition(path, {QStringLiteral("D:\\save"), {}}), core::DataFileStatus::Ok);
    // Each value stands in quotes on a line of its own: first the destination, then the row count
    // with a blank where a minus sign would stand.
    EXPECT_EQ(drives.read(path), std::optional<std::string>("\"D:\\save\"\r\n\" 0\"\r\n"));

    const BackUpConditionRead back = readBackUpCondition(path);
    EXPECT_EQ(back.status, BackUpConditionRead::Ok);
    EXPECT_EQ(back.condition.destination, QStringLiteral("D:\\save"));
    EXPECT_TRUE(back.condition.rows.isEmpty());
}

TEST_F(BackUpConditionFileTest, RowsComeBackInTheirOrder)
{
    // The first and third rows are equal, so reading back must neither merge duplicates nor change
    // the order.
    const BackUpCondition condition{QStringLiteral("D:"),
                                    {{QStringLiteral("C:\\文書"), BackUpFolderKind},
                                     {QStringLiteral("C:\\a b\\report.txt"), QStringLiteral("txt")},
                                     {QStringLiteral("C:\\文書"), BackUpFolderKind}}};
    ASSERT_EQ(writeBackUpCondition(path, condition), core::DataFileStatus::Ok);

    const BackUpConditionRead back = readBackUpCondition(path);
    ASSERT_EQ(back.status, BackUpConditionRead::Ok);
    EXPECT_EQ(back.condition.rows, condition.rows);
    EXPECT_TRUE(back.condition.rows[0].isFolder());
    EXPECT_FALSE(back.condition.rows[1].isFolder());
}

TEST_F(BackUpConditionFileTest, APathWithADoubleQuoteIsRefusedAndTheOldSlotStays)
{
    drives.write(path, "\"D:\"\r\n\" 0\"\r\n");
    // A quote inside the path would end the quoted value early when read back, so the writer
    // refuses the whole condition. The slot must then keep its former bytes, so the refusal has to
    // come before the old file is given up.
    const BackUpCondition condition{QStringLiteral("D:"), {{QStringLiteral("C:\\say \"hi\""), BackUpFolderKind}}};
    EXPECT_EQ(writeBackUpCondition(path, condition), core::DataFileStatus::ValueRefused);
    EXPECT_EQ(drives.read(path), std::optional<std::string>("\"D:\"\r\n\" 0\"\r\n"));
}

TEST_F(BackUpConditionFileTest, AMissingSlotIsUnreadable)
{
    // A missing file is Unreadable, while an empty one counts as Broken.
    EXPECT_EQ(readBackUpCondition(path).status, BackUpConditionRead::Unreadable);
}

struct BrokenCase {
    const char* what;
    const char* bytes;
    // Tells apart a slot that broke after its destination from one that gave nothing.
    bool destinationRead;
    int rowsRead;
};

// The count promises rows but does not guarantee them. The file that breaks off says 2, yet C:\b
// has no kind after it, so the half row is dropped and one row stays. The huge count does not fit
// 32 bits and still leaves the one row that is there. With the broken quote the first value never
// closes on its line, so not even the destination is read.
TEST_F(BackUpConditionFileTest, ABrokenSlotKeepsWhatWasReadBeforeTheFault)
{
    const BrokenCase cases[] = {
        {"a count that is no number", "\"D:\"\r\n\"many\"\r\n", true, 0},
        {"no count", "\"D:\"\r\n", true, 0},
        {"a file that breaks off", "\"D:\"\r\n\" 2\"\r\n\"C:\\a\"\r\n\"ﾌｫﾙﾀﾞｰ\"\r\n\"C:\\b\"\r\n", true, 1},
        {"a negative count", "\"D:\"\r\n\"-1\"\r\n", true, 0},
        {"a huge count", "\"D:\"\r\n\" 99999999999\"\r\n\"C:\\a\"\r\n\"ﾌｫﾙﾀﾞｰ\"\r\n", true, 1},
        {"a broken quote", "\"D:\r\n\" 0\"\r\n", false, 0},
        {"an empty file", "", false, 0},
    };
    for (const BrokenCase& c : cases) {
        drives.write(path, c.bytes);
        const BackUpConditionRead back = readBackUpCondition(path);
        EXPECT_EQ(back.status, BackUpConditionRead::Broken) << c.what;
        EXPECT_EQ(back.destinationRead, c.destinationRead) << c.what;
        EXPECT_EQ(back.condition.rows.size(), c.rowsRead) << c.what;
    }
}

TEST_F(BackUpConditionFileTest, ARowsTrailingBackslashesAreDroppedAsItIsRead)
{
    drives.write(path, "\"D:\\save\"\r\n\" 3\"\r\n\"C:\\data\\\"\r\n\"ﾌｫﾙﾀﾞｰ\"\r\n"
                       "\"C:\\a\\b\\\\\"\r\n\"ﾌｫﾙﾀﾞｰ\"\r\n\"C:\\\"\r\n\"ﾌｫﾙﾀﾞｰ\"\r\n");
    const BackUpConditionRead back = readBackUpCondition(path);
    ASSERT_EQ(back.status, BackUpConditionRead::Ok);
    ASSERT_EQ(back.condition.rows.size(), 3);
    EXPECT_EQ(back.condition.rows[0].path, QStringLiteral("C:\\data"));
    EXPECT_EQ(back.condition.rows[1].path, QStringLiteral("C:\\a\\b"));
    EXPECT_EQ(back.condition.rows[2].path, QStringLiteral("C:")) << "a drive root is its letter and colon";
    EXPECT_EQ(back.condition.destination, QStringLiteral("D:\\save"));
}

TEST_F(BackUpConditionFileTest, ACountWithLeadingBlanksReads)
{
    // The writer puts one blank before the count; two are read just as well. The empty destination
    // does not make the slot broken.
    drives.write(path, "\"\"\r\n\"  1\"\r\n\"C:\\a.txt\"\r\n\"txt\"\r\n");
    const BackUpConditionRead back = readBackUpCondition(path);
    ASSERT_EQ(back.status, BackUpConditionRead::Ok);
    EXPECT_EQ(back.condition.rows.size(), 1);
}

}  // namespace
