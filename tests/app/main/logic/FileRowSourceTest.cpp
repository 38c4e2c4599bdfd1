/*
 * Checks the rows ReadFileRows makes from real files on a fixture with drives C and D: sizes
 * beyond 32 bits, date texts, the choice by pattern and mask, refused folders and delivery in
 * parts. Tests create the files first and then set sizes, times or attributes, since those steps
 * act on existing files. Where exact rows are known, expectRows compares them and adds up the
 * total again. The parameterised test at the end has no fixed list: it walks the same folder
 * through FshelpLibrary and requires the same rows.
 */
#include "app/main/logic/FileRowSource.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// The first size that needs more than 32 bits; its low half is 0. The cast comes before the shift
// because shifting a 32-bit int by 32 is undefined.
constexpr int64_t FourGiB = int64_t(1) << 32;

class FileRows : public ::testing::Test {
protected:
    FileRows() : drives(QStringLiteral("CD")) {}

    // A file of the given size without its blocks.
    void sparse(const QString& path, int64_t size)
    {
        // truncate needs an existing file, so an empty one is written first and then stretched.
        // Gigabyte sizes thus cost next to no disk space.
        drives.write(path, "");
        ASSERT_EQ(::truncate(drives.native(path).c_str(), size), 0);
    }

    void setLocalTime(const QString& path, int year, int month, int day, int hour, int minute)
    {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so March 1997 is stored as 97 and 2.
        t.tm_year = year - 1900;
        t.tm_mon = month - 1;
        t.tm_mday = day;
        t.tm_hour = hour;
        t.tm_min = minute;
        t.tm_sec = 30;
        // A negative value lets mktime work out whether summer time applied on that date, so the
        // hour given is the hour on the local clock.
        t.tm_isdst = -1;
        // utimes takes the access time first and the modification time second; both are set alike.
        const timeval times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
        ASSERT_EQ(::utimes(drives.native(path).c_str(), times), 0);
    }

    testkit::DriveFixture drives;
};

struct Expected {
    const char* name;
    int64_t size;
    const char* type;
    int icon;
};

// Compares rows by position, so the expected list must be in the order of the reading. The count
// is asserted first, which keeps the index inside list.rows. The total is summed from the expected
// sizes, not from the rows, so a wrong row size cannot hide a wrong total.
void expectRows(const FileRowList& list, std::initializer_list<Expected> expected)
{
    ASSERT_EQ(list.rows.size(), expected.size());
    int64_t total = 0;
    size_t i = 0;
    for (const Expected& e : expected) {
        const FileRow& row = list.rows[i++];
        // Names the file in a failure message, since the line number alone points into this shared
        // loop.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(row.name, QString::fromUtf8(e.name));
        EXPECT_EQ(row.size, e.size);
        EXPECT_EQ(row.sizeText, QString::number(e.size));
        EXPECT_EQ(row.typeText, QString::fromUtf8(e.type));
        EXPECT_EQ(row.icon, e.icon);
        total += e.size;
    }
    EXPECT_EQ(list.totalBytes, total);
}

TEST_F(FileRows, FilesOfTwoAndFourGigabytesKeepTheirTrueSizes)
{
    drives.build({QStringLiteral("C:\\list\\a.txt=hello"), QStringLiteral("C:\\list\\sub\\"),
                  QStringLiteral("C:\\list\\z.exe=abc")});
    // Above 2147483647, so as a signed 32-bit number this is -1294967296.
    sparse(QStringLiteral("C:\\list\\big.bin"), 3000000000);
    // 2^32 - 1 has a low half of all ones, which as a signed 32-bit number is -1, the library's
    // answer for no more files. The rows after max.dat show that the reading did not stop there.
    sparse(QStringLiteral("C:\\list\\max.dat"), 4294967295);
    sparse(QStringLiteral("C:\\list\\over4g.iso"), FourGiB + 10);  // reads as 10 in 32 bits
    sparse(QStringLiteral("C:\\list\\huge.img"), 5 * FourGiB);     // reads as 0

    const FileRowList list = ReadFileRows(QStringLiteral("C:\\list\\"), QStringLiteral("*.*"), 39);

    // The folder sub gives no row: six files, six rows, in name order and not in the order they
    // were created.
    expectRows(list, {{"a.txt", 5, "txt", 8},
                      {"big.bin", 3000000000, "bin", 16},
                      {"huge.img", 5 * FourGiB, "img", 16},
                      {"max.dat", 4294967295, "dat", 16},
                      {"over4g.iso", FourGiB + 10, "iso", 16},
                      {"z.exe", 3, "exe", 4}});
    EXPECT_EQ(list.totalBytes, 5 + 3000000000 + 5 * FourGiB + 4294967295 + FourGiB + 10 + 3);
}

TEST_F(FileRows, ABigFileFirstInADriveRootIsListed)
{
    // In a root the first entry is a real one: the start itself answers
    // the big file's (negative) low half.
    sparse(QStringLiteral("D:\\a-big.bin"), 3000000000);
    drives.build({QStringLiteral("D:\\b.txt=12")});
    const FileRowList list = ReadFileRows(QStringLiteral("D:\\"), QStringLiteral("*.*"), 39);
    expectRows(list, {{"a-big.bin", 3000000000, "bin", 16}, {"b.txt", 2, "txt", 8}});
}

TEST_F(FileRows, DateTextsAsTheLibraryWritesThem)
{
    drives.build({QStringLiteral("C:\\d\\new.txt=x"), QStringLiteral("C:\\d\\old.txt=y")});
    // The file time also has 30 seconds, which the text leaves out.
    setLocalTime(QStringLiteral("C:\\d\\new.txt"), 1997, 3, 7, 9, 5);
    // Before 1970, so the file time is a negative number of seconds. Such a time gets question
    // marks in place of a date.
    setLocalTime(QStringLiteral("C:\\d\\old.txt"), 1965, 1, 1, 12, 0);
    const FileRowList list = ReadFileRows(QStringLiteral("C:\\d\\"), QStringLiteral("*.*"), 39);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].dateText, QStringLiteral("1997/03/07 09:05"));
    // No NUL: the whole 20-character buffer, its last three blanks included.
    EXPECT_EQ(list.rows[1].dateText, QStringLiteral("?????????????????   "));
}

TEST_F(FileRows, PatternAndMaskChooseTheRows)
{
    drives.build({QStringLiteral("C:\\m\\hidden.txt=h"), QStringLiteral("C:\\m\\plain.txt=pp"),
                  QStringLiteral("C:\\m\\other.dat=ooo")});
    // With two attributes set, this file must turn up under either mask below: one shared bit is
    // enough.
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\m\\hidden.txt"), core::AttrHidden | core::AttrArchive));

    expectRows(ReadFileRows(QStringLiteral("C:\\m\\"), QStringLiteral("*.txt"), 39),
               {{"hidden.txt", 1, "txt", 8}, {"plain.txt", 2, "txt", 8}});
    expectRows(ReadFileRows(QStringLiteral("C:\\m\\"), QStringLiteral("*.*"), core::AttrHidden),
               {{"hidden.txt", 1, "txt", 8}});
    expectRows(ReadFileRows(QStringLiteral("C:\\m\\"), QStringLiteral("*.*"), core::AttrArchive),
               {{"hidden.txt", 1, "txt", 8}, {"other.dat", 3, "dat", 16}, {"plain.txt", 2, "txt", 8}});
}

TEST_F(FileRows, AnEmptyOrMissingFolderHasNoRows)
{
    drives.build({QStringLiteral("C:\\empty\\"), QStringLiteral("C:\\folders\\x\\")});
    // Four ways to have no rows: a folder with nothing in it, one with just a sub-folder, one that
    // does not exist, and a drive the fixture does not have.
    for (const char16_t* prefix : {u"C:\\empty\\", u"C:\\folders\\", u"C:\\missing\\", u"Q:\\"}) {
        const FileRowList list = ReadFileRows(QString::fromUtf16(prefix), QStringLiteral("*.*"), 39);
        EXPECT_TRUE(list.rows.empty()) << QString::fromUtf16(prefix).toStdString();
        EXPECT_EQ(list.totalBytes, 0);
    }
    // Nothing is left open in the library.
    EXPECT_EQ(FshelpLibrary::instance().DirFindKill(), -1);
}

// Only a folder the user may not read tells so: the list names it when
// it is opened. A missing folder or a drive not ready stays quiet.
TEST_F(FileRows, OnlyAFolderTheUserMayNotReadIsUnreadable)
{
    // The locked folder holds a file, so its empty list can come only from the refusal.
    drives.build({QStringLiteral("C:\\locked\\a.txt=x"), QStringLiteral("C:\\empty\\")});
    core::faults().failOn(core::FsOp::Enumerate, QStringLiteral("C:\\locked"), core::FsError::AccessDenied);
    const struct {
        const char16_t* prefix;
        bool unreadable;
    } cases[] = {{u"C:\\locked\\", true}, {u"C:\\empty\\", false}, {u"C:\\missing\\", false}, {u"Q:\\", false}};
    for (const auto& c : cases) {
        const FileRowList list = ReadFileRows(QString::fromUtf16(c.prefix), QStringLiteral("*.*"), 39);
        // The rows are empty in all four cases; the flag is the one thing that sets the refused
        // folder apart.
        EXPECT_TRUE(list.rows.empty());
        EXPECT_EQ(list.unreadable, c.unreadable) << QString::fromUtf16(c.prefix).toStdString();
    }
}

// Handed on in parts as they are read, the rows are those of the whole
// reading in its order; the first part, empty, says the folder is open.
TEST_F(FileRows, PartsHandOnEveryRowInOrder)
{
    // The numbers are padded to three digits, f000 to f299, so name order is number order. Sizes
    // run from 0 to 6 bytes and repeat, 897 bytes in all, and the sub-folder adds nothing to the
    // 300 rows.
    QStringList files{QStringLiteral("C:\\many\\sub\\")};
    for (int i = 0; i < 300; ++i)
        files.append(QStringLiteral("C:\\many\\f%1.txt=").arg(i, 3, 10, QChar(u'0')) + QString(i % 7, u'x'));
    drives.build(files);
    const FileRowList whole = ReadFileRows(QStringLiteral("C:\\many\\"), QStringLiteral("*.*"), 39);
    ASSERT_EQ(whole.rows.size(), 300u);

    std::vector<size_t> partSizes;
    QStringList names;
    const std::atomic<bool> never{false};
    const FileRowList rest =
        ReadFileRows(QStringLiteral("C:\\many\\"), QStringLiteral("*.*"), 39, never, [&](std::vector<FileRow>&& part) {
            partSizes.push_back(part.size());
            for (const FileRow& row : part)
                names.append(row.name);
        });

    // The empty opening part and at least two more: handing over all 300 rows in one piece would
    // give two parts and fail.
    ASSERT_GE(partSizes.size(), 3u);
    EXPECT_EQ(partSizes.front(), 0u);
    QStringList wholeNames;
    for (const FileRow& row : whole.rows)
        wholeNames.append(row.name);
    EXPECT_EQ(names, wholeNames);
    // Rows handed to the callback are not returned a second time; the returned list still carries
    // the total for the whole folder.
    EXPECT_TRUE(rest.rows.empty());
    EXPECT_EQ(rest.totalBytes, whole.totalBytes);
}

TEST_F(FileRows, OddNamesKeepTheirBytes)
{
    drives.build({QStringLiteral("C:\\n\\日本語 ファイル.txt=abcd"), QStringLiteral("C:\\n\\noext=z")});
    // A name without a dot has an empty type text and icon 16, the same icon as .dat and .bin.
    expectRows(ReadFileRows(QStringLiteral("C:\\n\\"), QStringLiteral("*.*"), 39),
               {{"noext", 1, "", 16}, {"日本語 ファイル.txt", 4, "txt", 8}});
}

// The rows are those the support library's FileFind and FileFindN deliver
// for the same folder, pattern and mask: the same names in the same order,
// the same date texts, and sizes whose low 32 bits are what the library
// answers (the rows keep the true size).
class SameRowsAsTheLibrary : public FileRows, public ::testing::WithParamInterface<int> {};

TEST_P(SameRowsAsTheLibrary, ForEveryKindOfEntry)
{
    // One entry for each attribute or name that might be treated specially. The last name is 251
    // letters plus ".txt", 255 in all, the usual limit for a file name.
    drives.build({QStringLiteral("C:\\v\\plain.txt=hello"), QStringLiteral("C:\\v\\hidden.dat=h"),
                  QStringLiteral("C:\\v\\temp.tmp=t"), QStringLiteral("C:\\v\\system.sys=s"),
                  QStringLiteral("C:\\v\\.dotfile=d"), QStringLiteral("C:\\v\\sub\\"),
                  QStringLiteral("C:\\v\\.dotdir\\"), QStringLiteral("C:\\v\\日本語.txt=ja"),
                  QStringLiteral("C:\\v\\old.txt=o"),
                  QStringLiteral("C:\\v\\") + QString(255 - 4, u'n') + QStringLiteral(".txt=long")});
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\v\\hidden.dat"), core::AttrHidden));
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\v\\temp.tmp"), core::AttrTemporary));
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\v\\system.sys"), core::AttrSystem | core::AttrArchive));
    setLocalTime(QStringLiteral("C:\\v\\old.txt"), 1965, 6, 1, 8, 0);
    sparse(QStringLiteral("C:\\v\\big.iso"), 5 * FourGiB + 7);
    const std::string folder = drives.native(QStringLiteral("C:\\v"));
    // Links to a file, to a folder and to nothing, with targets relative to the folder itself. No
    // outcome is written down for them: whatever the library does, the rows must do too.
    ASSERT_EQ(::symlink("plain.txt", (folder + "/link.txt").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (folder + "/linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (folder + "/dangling").c_str()), 0);

    const int mask = GetParam();
    struct LibraryRow {
        QString name, date;
        int32_t size;
    };
    std::vector<LibraryRow> expected;
    FshelpLibrary& library = FshelpLibrary::instance();
    char name[513], date[21];
    // Both buffers are refilled before every call, or remains of the previous entry could show
    // through. The date may come back without a NUL, so its 20 characters start as blanks and the
    // 21st always ends the string.
    auto fresh = [&] {
        std::fill(std::begin(name), std::end(name), '\0');
        std::fill(std::begin(date), std::end(date) - 1, ' ');
        date[20] = '\0';
    };
    fresh();
    int32_t result = library.FileFind("C:\\v\\*.*", name, date, mask);
    for (;;) {
        // A -1 from FileFind means just that the first entry gave no row, and the walk goes on. A
        // -1 from FileFindN ends it.
        if (result != -1)
            expected.push_back({QString::fromUtf8(name), QString::fromLatin1(date), result});
        fresh();
        result = library.FileFindN(name, date, mask);
        if (result == -1)
            break;
    }

    const FileRowList list = ReadFileRows(QStringLiteral("C:\\v\\"), QStringLiteral("*.*"), mask);
    ASSERT_EQ(list.rows.size(), expected.size());
    // With nothing expected, the loop below would compare nothing and still pass.
    ASSERT_FALSE(expected.empty());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(list.rows[i].name, expected[i].name);
        EXPECT_EQ(list.rows[i].dateText, expected[i].date);
        // Keeps the low 32 bits and reads them as signed: big.iso, 5 * 2^32 + 7 bytes, becomes 7.
        // A low half of -1 is expected as -2, since -1 already means that there is no entry.
        const int32_t low = int32_t(uint32_t(uint64_t(list.rows[i].size)));
        EXPECT_EQ(low == -1 ? -2 : low, expected[i].size);
    }
}

// 39 is 1 | 2 | 4 | 32, and the second mask adds 256 to it, giving the test name Mask295. The last
// two are single bits.
INSTANTIATE_TEST_SUITE_P(Masks, SameRowsAsTheLibrary, ::testing::Values(39, 1 | 2 | 4 | 32 | 256, 2, 32),
                         [](const auto& info) { return "Mask" + std::to_string(info.param); });

}  // namespace
