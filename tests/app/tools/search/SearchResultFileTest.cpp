// Search result files: the name rule, what is written, and what a broken
// or hostile file gives when it is read back.
#include "app/tools/search/SearchResultFile.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char* boxText;
    // The row without a name expects searchResultFileName to give no value at all, which the loop
    // below tells apart by this null pointer.
    const char* fileName;   // nullptr: refused
};

TEST(SearchResultFileName, TakesTheTextUpToItsFirstDotAndRefusesWhatCannotNameAFile)
{
    // The name is what stands before the first dot, so "a.b.c" gives "a" and then "a.SRF". "..\x"
    // and ".hidden" have nothing before that dot and are refused like the empty text, while
    // "*.SRF" is refused for the asterisk left over.
    const NameCase cases[] = {
        {"result", "result.SRF"},   {"result.txt", "result.SRF"}, {"a.b.c", "a.SRF"},
        {"結果", "結果.SRF"},        {"my results", "my results.SRF"},
        {"*.SRF", nullptr},         {"..\\x", nullptr},           {"a/b", nullptr},
        {"", nullptr},              {".hidden", nullptr},         {"c:x", nullptr},
        {"a?b", nullptr},           {"a\"b", nullptr},            {"tab\there", nullptr},
        {"a<b>", nullptr},          {"a|b", nullptr},
    };
    for (const NameCase& c : cases) {
        const std::optional<QString> name = searchResultFileName(QString::fromUtf8(c.boxText));
        if (c.fileName)
            EXPECT_EQ(name, std::optional<QString>(QString::fromUtf8(c.fileName))) << c.boxText;
        else
            EXPECT_FALSE(name) << c.boxText;
    }
}

class SearchResultFileTest : public ::testing::Test {
protected:
    // The values are picked to strain the format: Japanese text, a blank and commas inside values,
    // a drive root written as "C:" and an extension of two parts. The check boxes differ, 0 and 1,
    // so that swapping them on the way would show.
    static SearchResultFile sample()
    {
        SearchResultFile file;
        file.conditions = {QStringLiteral("txt"), QStringLiteral("C:\\文書"), QStringLiteral("こんにちは, world"), 0, 1};
        file.rows = {
            {QStringLiteral("メモ.txt"), QStringLiteral("C:\\文書"), QStringLiteral("1234"),
             QStringLiteral("1998/05/03 12:34:56"), QStringLiteral("txt")},
            {QStringLiteral("a,b.tar.gz"), QStringLiteral("C:"), QStringLiteral("0"), QStringLiteral("2001/01/01 00:00:00"),
             QStringLiteral("tar.gz")},
        };
        return file;
    }

    testkit::DriveFixture drives;
    const QString path = QStringLiteral("C:\\mine.SRF");
};

TEST_F(SearchResultFileTest, WritesOneQuotedValueALineWithCrLf)
{
    SearchResultFile file;
    file.conditions = {QStringLiteral("abc"), QStringLiteral("C:"), QString(), 1, 0};
    file.rows = {{QStringLiteral("abc.txt"), QStringLiteral("C:"), QStringLiteral("5"), QStringLiteral("2001/02/03 04:05:06"),
                  QStringLiteral("txt")}};
    ASSERT_EQ(writeSearchResultFile(path, file), core::DataFileStatus::Ok);
    // Five conditions and the row count come first, then five lines for the one row. Numbers carry
    // a leading blank inside the quotes, as in " 1", but the row's size is text and is written as
    // "5". The empty word still takes a line, since a reader finds values by their position.
    EXPECT_EQ(drives.read(path), std::optional<std::string>("\"abc\"\r\n\"C:\"\r\n\"\"\r\n\" 1\"\r\n\" 0\"\r\n\" 1\"\r\n"
                                                            "\"abc.txt\"\r\n\"C:\"\r\n\"5\"\r\n\"2001/02/03 04:05:06\"\r\n"
                                                            "\"txt\"\r\n"));
}

TEST_F(SearchResultFileTest, AnEmptyListIsSixLines)
{
    SearchResultFile file;
    file.conditions.pattern = QStringLiteral("x");
    file.conditions.place = QStringLiteral("C:\\");
    ASSERT_EQ(writeSearchResultFile(path, file), core::DataFileStatus::Ok);
    const std::string bytes = *drives.read(path);
    // Five conditions and a count of zero make the six lines; each ends with a line feed, the last
    // one too.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 6);
    const std::optional<SearchResultFile> back = readSearchResultFile(path);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->rows.isEmpty());
}

TEST_F(SearchResultFileTest, ComesBackUnchanged)
{
    const SearchResultFile file = sample();
    ASSERT_EQ(writeSearchResultFile(path, file), core::DataFileStatus::Ok);

    const std::optional<SearchResultFile> back = readSearchResultFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->conditions, file.conditions);
    EXPECT_EQ(back->rows, file.rows);
    // The header gives back just the three texts. The expected value leaves the check boxes at
    // their defaults, so the 0 and 1 stored in the file must not turn up here.
    EXPECT_EQ(readSearchResultHeader(path), std::optional<SearchConditions>(SearchConditions{
                                                file.conditions.pattern, file.conditions.place, file.conditions.words}));
}

TEST_F(SearchResultFileTest, AValueWithADoubleQuoteRefusesTheSaveAndKeepsTheOldFile)
{
    // The old content proves that nothing is written before the values are checked: a save that
    // opened the file first would leave it empty or half written.
    drives.write(path, "old");
    SearchResultFile file = sample();
    // The quote sits in the second row, so the refusal has to come even though the conditions and
    // the whole first row are fit to write.
    file.rows[1].name = QStringLiteral("say \"hi\".txt");   // a legal Linux name

    EXPECT_EQ(writeSearchResultFile(path, file), core::DataFileStatus::ValueRefused);
    EXPECT_EQ(drives.read(path), std::optional<std::string>("old"));
}

struct BrokenCase {
    const char* what;
    const char* bytes;
};

TEST_F(SearchResultFileTest, ABrokenOrHostileFileIsRefusedWhole)
{
    // Apart from the first and the last case, each is a six-line file with one bad value, so that
    // value alone explains the refusal. The first announces 2 rows and brings the five lines of
    // one; the huge count does not fit in 32 bits.
    const BrokenCase cases[] = {
        {"fewer rows than announced", "\"a\"\r\n\"C:\"\r\n\"\"\r\n\" 1\"\r\n\" 1\"\r\n\" 2\"\r\n"
                                      "\"a.txt\"\r\n\"C:\"\r\n\"1\"\r\n\"d\"\r\n\"txt\"\r\n"},
        {"a count that is no number", "\"a\"\r\n\"C:\"\r\n\"\"\r\n\" 1\"\r\n\" 1\"\r\n\"many\"\r\n"},
        {"a check box that is no number", "\"a\"\r\n\"C:\"\r\n\"\"\r\n\"yes\"\r\n\" 1\"\r\n\" 0\"\r\n"},
        {"a fractional count", "\"a\"\r\n\"C:\"\r\n\"\"\r\n\" 1\"\r\n\" 1\"\r\n\" 0.5\"\r\n"},
        {"a negative count", "\"a\"\r\n\"C:\"\r\n\"\"\r\n\" 1\"\r\n\" 1\"\r\n\"-1\"\r\n"},
        {"a huge count", "\"a\"\r\n\"C:\"\r\n\"\"\r\n\" 1\"\r\n\" 1\"\r\n\" 2000000000000\"\r\n"},
        {"a broken quote", "\"a\"\r\n\"C:\r\n\"\"\r\n\" 1\"\r\n\" 1\"\r\n\" 0\"\r\n"},
        {"two lines", "\"a\"\r\n\"C:\"\r\n"},
    };
    for (const BrokenCase& c : cases) {
        drives.write(path, c.bytes);
        EXPECT_FALSE(readSearchResultFile(path)) << c.what;
    }
    // This reads what the loop wrote last, so the "two lines" case must stay at the end of the
    // table.
    EXPECT_FALSE(readSearchResultHeader(path)) << "two lines have no header";
    EXPECT_FALSE(readSearchResultFile(QStringLiteral("C:\\missing.SRF")));
}

TEST_F(SearchResultFileTest, ACheckBoxValueOtherThanZeroReadsAsTicked)
{
    // The values 5 and -1 both come back as 1, so code that compares a check box with 1 also works
    // for files holding other numbers.
    drives.write(path, "\"a\"\r\n\"C:\"\r\n\"\"\r\n\" 5\"\r\n\"-1\"\r\n\" 0\"\r\n");
    const std::optional<SearchResultFile> file = readSearchResultFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->conditions.matchCase, 1);
    EXPECT_EQ(file->conditions.subFolders, 1);
}

}  // namespace
