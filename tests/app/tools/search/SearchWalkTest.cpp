// The search walk: which files it finds, in which order, what it reads, and
// how it ends when the user cancels or a content test fails.
#include "app/tools/search/SearchWalk.h"

#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/DriveMap.h"
#include "platform/core/PseudoMounts.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Records what the walk shows and finds; cancels when told to.
class RecordingObserver : public SearchObserver {
public:
    void searchingFolder(const QString& folder) override
    {
        folders.append(folder);
        ++yields;
    }
    void yield() override { ++yields; }
    bool cancelRequested() override { return cancelAtYield > 0 && yields >= cancelAtYield; }
    void found(const SearchResultRow& row) override { rows.append(row); }

    QStringList paths() const
    {
        QStringList p;
        for (const SearchResultRow& r : rows)
            p.append(r.path());
        return p;
    }

    QStringList folders;
    QList<SearchResultRow> rows;
    int yields = 0;
    int cancelAtYield = 0;
};

int32_t libraryWordCheck(const QString& path, const QByteArray& word, int32_t ignoreCase)
{
    return FshelpLibrary::instance().IncludeWordCheck(path.toUtf8().constData(), word.constData(), ignoreCase);
}

class SearchWalkTest : public ::testing::Test {
protected:
    SearchOutcome search(const QString& place, const QString& pattern, bool subFolders = true,
                         const QString& words = QString(), bool matchCase = true)
    {
        return runSearch({place, pattern, words, matchCase, subFolders}, observer, libraryWordCheck);
    }

    testkit::DriveFixture drives;
    RecordingObserver observer;
};

TEST_F(SearchWalkTest, FindsNamesHoldingThePatternFolderByFolderBreadthFirst)
{
    drives.build({QStringLiteral("C:\\a.txt=1"), QStringLiteral("C:\\mytxtfile.doc=22"), QStringLiteral("C:\\other.doc=x"),
                  QStringLiteral("C:\\sub\\deep\\z.TXT=z"), QStringLiteral("C:\\sub\\b.txt=b"),
                  QStringLiteral("C:\\txtfolder\\")});
    EXPECT_EQ(search(QStringLiteral("C:\\"), QStringLiteral("txt")).kind, SearchOutcome::Finished);

    EXPECT_EQ(observer.paths(), (QStringList{QStringLiteral("C:\\a.txt"), QStringLiteral("C:\\mytxtfile.doc"),
                                             QStringLiteral("C:\\sub\\b.txt"), QStringLiteral("C:\\sub\\deep\\z.TXT")}));
    const SearchResultRow& first = observer.rows[1];
    EXPECT_EQ(first.folder, QStringLiteral("C:")) << "a drive root is its letter and colon";
    EXPECT_EQ(first.size, QStringLiteral("2"));
    EXPECT_EQ(first.extension, QStringLiteral("doc"));
    EXPECT_EQ(first.date.size(), 19) << first.date.toStdString();
}

TEST_F(SearchWalkTest, WithoutSubFoldersOnlyThePlaceIsSearched)
{
    drives.build({QStringLiteral("C:\\dir\\a.txt="), QStringLiteral("C:\\dir\\sub\\b.txt=")});
    search(QStringLiteral("C:\\dir"), QStringLiteral("txt"), false);
    EXPECT_EQ(observer.paths(), QStringList{QStringLiteral("C:\\dir\\a.txt")});
    EXPECT_EQ(observer.folders, QStringList{QStringLiteral("C:\\dir")});
}

struct WordCase {
    const char* word;
    bool matchCase;
    bool found;
};

TEST_F(SearchWalkTest, TheContentTestFollowsTheCaseBox)
{
    drives.build({QStringLiteral("C:\\note.txt=say Hello to ｈｅｌｌｏ")});
    const WordCase cases[] = {
        {"Hello", true, true},  {"hello", true, false}, {"hello", false, true},
        {"HELLO", false, true}, {"ｈｅｌｌｏ", false, true}, {"ｈｅｌｌｏ", true, true},
        {"Ｈｅｌｌｏ", false, false},   // only ASCII letters fold
    };
    for (const WordCase& c : cases) {
        observer.rows.clear();
        search(QStringLiteral("C:"), QStringLiteral("note"), false, QString::fromUtf8(c.word), c.matchCase);
        EXPECT_EQ(observer.rows.size(), c.found ? 1 : 0) << c.word << " matchCase " << c.matchCase;
    }
}

TEST(SearchWordBytes, UpperCasesOnlyAsciiLettersWhenCaseIsIgnored)
{
    EXPECT_EQ(searchWordBytes(QStringLiteral("aBc1ｈé"), false), QStringLiteral("ABC1ｈé").toUtf8());
    EXPECT_EQ(searchWordBytes(QStringLiteral("aBc"), true), QByteArray("aBc"));
}

TEST_F(SearchWalkTest, AFailedContentTestEndsTheSearchAndKeepsTheRowsFound)
{
    drives.build({QStringLiteral("C:\\a1.txt=word"), QStringLiteral("C:\\a2.txt=word"), QStringLiteral("C:\\a3.txt=word")});
    const WordCheck failing = [](const QString& path, const QByteArray&, int32_t) {
        return path.endsWith(QStringLiteral("a2.txt")) ? -1 : 1;
    };
    const SearchOutcome outcome =
        runSearch({QStringLiteral("C:"), QStringLiteral("a"), QStringLiteral("word"), true, true}, observer, failing);
    EXPECT_EQ(outcome.kind, SearchOutcome::ContentError);
    EXPECT_EQ(outcome.error, -1);
    EXPECT_EQ(observer.paths(), QStringList{QStringLiteral("C:\\a1.txt")});
}

TEST_F(SearchWalkTest, ACancelBetweenFilesOfALargeFolderKeepsTheRowsFound)
{
    QStringList lines;
    for (int i = 0; i < 5000; ++i)
        lines.append(QStringLiteral("C:\\big\\f%1.txt=").arg(i, 4, 10, QLatin1Char('0')));
    drives.build(lines);
    int64_t fakeTime = 0;
    const MillisecondClock clock = [&fakeTime] { return fakeTime += 10; };   // each file costs time
    observer.cancelAtYield = 4;

    const SearchOutcome outcome =
        runSearch({QStringLiteral("C:\\big"), QStringLiteral("txt"), QString(), true, true}, observer, {}, clock);

    EXPECT_EQ(outcome.kind, SearchOutcome::Cancelled);
    EXPECT_EQ(observer.yields, 4);
    EXPECT_GT(observer.rows.size(), 0);
    EXPECT_LT(observer.rows.size(), 5000);
}

TEST_F(SearchWalkTest, LinksAreNotEnteredAndFifosNeverOpened)
{
    drives.build({QStringLiteral("C:\\top\\in.txt=x")});
    fs::create_directory_symlink(drives.native(QStringLiteral("C:\\top")), drives.native(QStringLiteral("C:\\top\\loop")));
    ASSERT_EQ(::mkfifo(drives.native(QStringLiteral("C:\\top\\pipe.txt")).c_str(), 0600), 0);
    int checks = 0;
    const WordCheck counting = [&checks](const QString&, const QByteArray&, int32_t) {
        ++checks;
        return 1;
    };
    const SearchOutcome outcome =
        runSearch({QStringLiteral("C:\\top"), QStringLiteral("txt"), QStringLiteral("x"), true, true}, observer, counting);
    EXPECT_EQ(outcome.kind, SearchOutcome::Finished);
    EXPECT_EQ(observer.paths(), QStringList{QStringLiteral("C:\\top\\in.txt")});
    EXPECT_EQ(observer.folders, QStringList{QStringLiteral("C:\\top")});
    EXPECT_EQ(checks, 1);
}

TEST(PseudoMounts, AreReadFromTheMountTable)
{
    const core::PseudoMounts mounts = core::PseudoMounts::parse(
        "22 1 0:21 / /proc rw,nosuid - proc proc rw\n"
        "23 1 0:22 / /sys rw - sysfs sysfs rw\n"
        "24 1 0:5 / /dev rw - devtmpfs udev rw\n"
        "25 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
        "26 1 0:40 / /tmp rw - tmpfs tmpfs rw\n"
        "27 1 0:41 / /mnt/with\\040blank rw - cgroup2 cgroup2 rw\n"
        "garbage line\n");
    EXPECT_EQ(mounts.mountPoints(), (std::set<std::string>{"/proc", "/sys", "/dev", "/mnt/with blank"}));
    EXPECT_TRUE(mounts.covers("/proc/1/fd"));
    EXPECT_TRUE(mounts.covers("/sys"));
    EXPECT_FALSE(mounts.covers("/system"));
    EXPECT_FALSE(mounts.covers("/"));
}

TEST_F(SearchWalkTest, APlaceInsideAPseudoFileSystemHasNothingToFind)
{
    core::driveMap().setFolder(u'D', "/");
    EXPECT_EQ(search(QStringLiteral("D:\\proc\\self"), QString(), true, QStringLiteral("x")).kind, SearchOutcome::Finished);
    EXPECT_TRUE(observer.rows.isEmpty());
    EXPECT_TRUE(observer.folders.isEmpty());
}

TEST_F(SearchWalkTest, ASearchOfTheWholeSystemNeverEntersPseudoFileSystemsAndStaysCancellable)
{
    core::driveMap().setFolder(u'D', "/");
    observer.cancelAtYield = 200;
    const SearchOutcome outcome = search(QStringLiteral("D:\\"), QStringLiteral("no-such-name-anywhere"), true,
                                         QStringLiteral("word"));
    EXPECT_EQ(outcome.kind, SearchOutcome::Cancelled);
    for (const QString& folder : observer.folders) {
        EXPECT_FALSE(folder == QStringLiteral("D:\\proc") || folder.startsWith(QStringLiteral("D:\\proc\\")))
            << folder.toStdString();
        EXPECT_FALSE(folder == QStringLiteral("D:\\sys") || folder.startsWith(QStringLiteral("D:\\sys\\")))
            << folder.toStdString();
    }
}

}  // namespace
