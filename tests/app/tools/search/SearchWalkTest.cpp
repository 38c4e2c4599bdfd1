// The search walk: which files it finds, in which order, what it reads, and
// how it ends when the user cancels or a content test fails.
#include "app/tools/search/SearchWalk.h"

#include "app/tools/search/LibraryWordCheck.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FaultInjector.h"
#include "platform/core/PseudoMounts.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Records what the walk shows and finds; cancels when told to.
class RecordingObserver : public SearchObserver {
public:
    // Announcing a folder counts as a yield too, so cancelAtYield counts both kinds of call
    // together.
    void searchingFolder(const QString& folder) override
    {
        folders.append(folder);
        ++yields;
    }
    void yield() override { ++yields; }
    // Zero means that the user never cancels. Once the count is reached the answer stays true,
    // because yields never goes down.
    bool cancelRequested() override { return cancelAtYield > 0 && yields >= cancelAtYield; }
    void found(const SearchResultRow& row) override { rows.append(row); }

    // The paths keep the order of the found() calls, so comparing them with a list checks the
    // order of the walk as well as its finds.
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

class SearchWalkTest : public ::testing::Test {
protected:
    // Tests abandoned by a cancel may still be ending; they must be gone
    // before the drives they read are.
    ~SearchWalkTest() override
    {
        // A destructor's body runs before the members are destroyed, so drives still exists while
        // the last threads end. The faults are cleared after that, when no thread is left that
        // could still run into them.
        SearchWorkers::waitForAllThreadsToEnd();
        core::faults().clear();
    }

    // The real content test is used here, with runSearch's own clock and number of threads. Tests
    // that need a fake check, a fake clock or a given thread count call runSearch directly.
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
    // The folder txtfolder holds the pattern in its name but must not become a row, as rows are
    // for files. z.TXT is there to show that names are compared without regard to case.
    drives.build({QStringLiteral("C:\\a.txt=1"), QStringLiteral("C:\\mytxtfile.doc=22"), QStringLiteral("C:\\other.doc=x"),
                  QStringLiteral("C:\\sub\\deep\\z.TXT=z"), QStringLiteral("C:\\sub\\b.txt=b"),
                  QStringLiteral("C:\\txtfolder\\")});
    EXPECT_EQ(search(QStringLiteral("C:\\"), QStringLiteral("txt")).kind, SearchOutcome::Finished);

    // Breadth-first means that the root's files come first, then those of C:\sub, then those of
    // C:\sub\deep, although the deep file was listed before b.txt above.
    EXPECT_EQ(observer.paths(), (QStringList{QStringLiteral("C:\\a.txt"), QStringLiteral("C:\\mytxtfile.doc"),
                                             QStringLiteral("C:\\sub\\b.txt"), QStringLiteral("C:\\sub\\deep\\z.TXT")}));
    // Row 1 is mytxtfile.doc, whose content "22" makes the size "2". Its name has txt in the
    // middle and its extension is doc, so the pattern is looked for in the whole name.
    const SearchResultRow& first = observer.rows[1];
    EXPECT_EQ(first.folder, QStringLiteral("C:")) << "a drive root is its letter and colon";
    EXPECT_EQ(first.size, QStringLiteral("2"));
    EXPECT_EQ(first.extension, QStringLiteral("doc"));
    // The date itself depends on when the test runs, so just its length is checked: 10 characters
    // of date, a blank and 8 of time, as in "2001/02/03 04:05:06".
    EXPECT_EQ(first.date.size(), 19) << first.date.toStdString();
}

TEST_F(SearchWalkTest, WithoutSubFoldersOnlyThePlaceIsSearched)
{
    drives.build({QStringLiteral("C:\\dir\\a.txt="), QStringLiteral("C:\\dir\\sub\\b.txt=")});
    search(QStringLiteral("C:\\dir"), QStringLiteral("txt"), false);
    EXPECT_EQ(observer.paths(), QStringList{QStringLiteral("C:\\dir\\a.txt")});
    // The sub-folder must not even be announced, which a check of the rows alone would not show.
    EXPECT_EQ(observer.folders, QStringList{QStringLiteral("C:\\dir")});
}

struct WordCase {
    const char* word;
    bool matchCase;
    bool found;
};

TEST_F(SearchWalkTest, TheContentTestFollowsTheCaseBox)
{
    // The file holds the word twice, once in ASCII as "Hello" and once in full-width small
    // letters, so each case below can match one of the two at most.
    drives.build({QStringLiteral("C:\\note.txt=say Hello to ｈｅｌｌｏ")});
    const WordCase cases[] = {
        {"Hello", true, true},  {"hello", true, false}, {"hello", false, true},
        {"HELLO", false, true}, {"ｈｅｌｌｏ", false, true}, {"ｈｅｌｌｏ", true, true},
        {"Ｈｅｌｌｏ", false, false},   // only ASCII letters fold
    };
    for (const WordCase& c : cases) {
        // The observer serves all the cases, so the rows of the case before have to go. Its folder
        // and yield counts run on, which does no harm while cancelAtYield is zero.
        observer.rows.clear();
        search(QStringLiteral("C:"), QStringLiteral("note"), false, QString::fromUtf8(c.word), c.matchCase);
        EXPECT_EQ(observer.rows.size(), c.found ? 1 : 0) << c.word << " matchCase " << c.matchCase;
    }
}

TEST(SearchWordBytes, UpperCasesOnlyAsciiLettersWhenCaseIsIgnored)
{
    // The word is handled as UTF-8, where the bytes of the full-width letter and of the accented
    // one are all above the ASCII range. Changing a to z alone therefore cannot damage them.
    EXPECT_EQ(searchWordBytes(QStringLiteral("aBc1ｈé"), false), QStringLiteral("ABC1ｈé").toUtf8());
    EXPECT_EQ(searchWordBytes(QStringLiteral("aBc"), true), QByteArray("aBc"));
}

TEST_F(SearchWalkTest, AFailedContentTestEndsTheSearchAndKeepsTheRowsFound)
{
    drives.build({QStringLiteral("C:\\a1.txt=word"), QStringLiteral("C:\\a2.txt=word"), QStringLiteral("C:\\a3.txt=word")});
    // A negative answer is an error and 1 means found. a3.txt would be found too, but it comes
    // after the failing a2.txt in walk order, so its row must not appear whichever test ends
    // first.
    const WordCheck failing = [](const QString& path, const QByteArray&, int32_t, const StopFlag&) {
        return path.endsWith(QStringLiteral("a2.txt")) ? -1 : 1;
    };
    const SearchOutcome outcome =
        runSearch({QStringLiteral("C:"), QStringLiteral("a"), QStringLiteral("word"), true, true}, observer, failing);
    EXPECT_EQ(outcome.kind, SearchOutcome::ContentError);
    EXPECT_EQ(outcome.error, -1);
    EXPECT_EQ(observer.paths(), QStringList{QStringLiteral("C:\\a1.txt")});
}

// A name search of a folder of `files` files, the user cancelling at the
// fourth yield.
SearchOutcome searchALargeFolderCancellingAtTheFourthYield(testkit::DriveFixture& drives, RecordingObserver& observer,
                                                           int files, const MillisecondClock& clock)
{
    QStringList lines;
    // The number is padded to four digits, f0000 to f4999 at the largest size used, so the byte
    // order of the names is also their numeric order.
    for (int i = 0; i < files; ++i)
        lines.append(QStringLiteral("C:\\big\\f%1.txt=").arg(i, 4, 10, QLatin1Char('0')));
    drives.build(lines);
    observer.cancelAtYield = 4;
    // There is no word to look for, so an empty check is passed and the names alone decide.
    return runSearch({QStringLiteral("C:\\big"), QStringLiteral("txt"), QString(), true, true}, observer, {}, clock);
}

TEST_F(SearchWalkTest, ACancelBetweenFilesOfALargeFolderKeepsTheRowsFound)
{
    int64_t fakeTime = 0;
    // Time moves 10 ms with each look at the clock, so when the walk yields depends on how often
    // it looks and not on the speed of the machine.
    const MillisecondClock clock = [&fakeTime] { return fakeTime += 10; };   // each file costs time
    const SearchOutcome outcome = searchALargeFolderCancellingAtTheFourthYield(drives, observer, 5000, clock);

    EXPECT_EQ(outcome.kind, SearchOutcome::Cancelled);
    // The announcement of C:\big is one of the four. The exact count shows that the walk ends at
    // the yield that saw the cancel and does not yield again on its way out.
    EXPECT_EQ(observer.yields, 4);
    // Some rows prove that what was found before the cancel is kept; fewer than 5000 prove that
    // the walk stopped inside the folder and not at its end.
    EXPECT_GT(observer.rows.size(), 0);
    EXPECT_LT(observer.rows.size(), 5000);
}

TEST_F(SearchWalkTest, AClockSetBackStillLetsTheWindowIn)
{
    int64_t wallTime = 1000000;
    // The looks give 999000, 998000 and so on, so the time since the last yield is always
    // negative. A walk that waited for that difference to reach a limit would never yield again
    // and could not be cancelled.
    const MillisecondClock clock = [&wallTime] { return wallTime -= 1000; };   // set back again and again
    const SearchOutcome outcome = searchALargeFolderCancellingAtTheFourthYield(drives, observer, 500, clock);

    EXPECT_EQ(outcome.kind, SearchOutcome::Cancelled);
    EXPECT_EQ(observer.yields, 4);
    EXPECT_LT(observer.rows.size(), 500);
}

TEST_F(SearchWalkTest, LinksAreNotEnteredAndFifosNeverOpened)
{
    drives.build({QStringLiteral("C:\\top\\in.txt=x")});
    // The link points to the folder that holds it, so a walk that followed it would find in.txt
    // again and again on an ever longer path.
    fs::create_directory_symlink(drives.native(QStringLiteral("C:\\top")), drives.native(QStringLiteral("C:\\top\\loop")));
    // Opening a fifo for reading blocks until someone opens it for writing, which would hang the
    // search. Its name holds the pattern, so it has to be left out for its kind, not its name.
    ASSERT_EQ(::mkfifo(drives.native(QStringLiteral("C:\\top\\pipe.txt")).c_str(), 0600), 0);
    int checks = 0;
    const WordCheck counting = [&checks](const QString&, const QByteArray&, int32_t, const StopFlag&) {
        ++checks;
        return 1;
    };
    const SearchOutcome outcome =
        runSearch({QStringLiteral("C:\\top"), QStringLiteral("txt"), QStringLiteral("x"), true, true}, observer, counting);
    EXPECT_EQ(outcome.kind, SearchOutcome::Finished);
    EXPECT_EQ(observer.paths(), QStringList{QStringLiteral("C:\\top\\in.txt")});
    EXPECT_EQ(observer.folders, QStringList{QStringLiteral("C:\\top")});
    // One check, for in.txt, shows that the fifo was not handed to the content test at all;
    // missing from the rows alone could also mean that its test found nothing.
    EXPECT_EQ(checks, 1);
}

TEST(PseudoMounts, AreReadFromTheMountTable)
{
    // The fifth field of a line is the mount point and the word after the dash is the file
    // system's type. The ext4 and tmpfs mounts hold real files and are left out, "\040" is the
    // table's way of writing a blank, and a line that does not parse is skipped.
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
    // Paths are compared by whole components: "/system" begins with the letters of "/sys" but does
    // not lie inside it. The root contains the pseudo mounts and is not covered by them.
    EXPECT_FALSE(mounts.covers("/system"));
    EXPECT_FALSE(mounts.covers("/"));
}

TEST_F(SearchWalkTest, APlaceInsideAPseudoFileSystemHasNothingToFind)
{
    // Drive D becomes the root of the real machine, so D:\proc\self is the live /proc/self and not
    // a folder built for the test.
    core::driveMap().setFolder(u'D', "/");
    EXPECT_EQ(search(QStringLiteral("D:\\proc\\self"), QString(), true, QStringLiteral("x")).kind, SearchOutcome::Finished);
    EXPECT_TRUE(observer.rows.isEmpty());
    // The place is refused before it is announced, yet the search still counts as finished and not
    // as failed.
    EXPECT_TRUE(observer.folders.isEmpty());
}

// A folder this test makes under /dev/shm (a tmpfs mounted inside the
// devtmpfs on /dev, on most machines), gone with the test.
class ShmFolder {
public:
    ShmFolder()
    {
        std::string name = "/dev/shm/tavo-search-XXXXXX";
        // mkdtemp writes the name it chose over the six X characters, so it needs a buffer that
        // can be changed. When it fails, path stays empty, and the test asserts on that before
        // using the folder.
        if (::mkdtemp(name.data()))
            path = name;
    }
    ~ShmFolder()
    {
        if (!path.empty())
            fs::remove_all(path);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    ShmFolder(const ShmFolder&) = delete;
    ShmFolder& operator=(const ShmFolder&) = delete;
    std::string path;
};

TEST_F(SearchWalkTest, AFolderOfARealFileSystemInsideAPseudoOneIsSearched)
{
    const ShmFolder shm;
    ASSERT_FALSE(shm.path.empty());
    fs::create_directories(shm.path + "/sub");
    // found-not.txt matches by name but lacks the word, so its absence from the result proves that
    // the contents were really read.
    for (const auto& [name, content] :
         {std::pair{"found-here.txt", "a needle"}, {"found-not.txt", "hay"}, {"sub/found-below.txt", "needle"}})
        std::ofstream(shm.path + '/' + name) << content;
    core::driveMap().setFolder(u'D', "/");
    // The native path becomes one on drive D, which is mapped to the root: /dev/shm/x turns into
    // D:\dev\shm\x. It lies below /dev, so the tmpfs mounted there has to count for more than the
    // devtmpfs around it.
    const QString place = QStringLiteral("D:") + QString::fromStdString(shm.path).replace(u'/', u'\\');

    EXPECT_EQ(search(place, QStringLiteral("found"), true, QStringLiteral("needle")).kind, SearchOutcome::Finished);
    EXPECT_EQ(observer.paths(), (QStringList{place + QStringLiteral("\\found-here.txt"),
                                             place + QStringLiteral("\\sub\\found-below.txt")}));
}

TEST_F(SearchWalkTest, ASearchOfTheWholeSystemNeverEntersPseudoFileSystemsAndStaysCancellable)
{
    core::driveMap().setFolder(u'D', "/");
    // This walks the real machine, so the cancel keeps the test short; it needs a tree large
    // enough to bring 200 yields. The name matches nothing, so no file should be opened for its
    // content.
    observer.cancelAtYield = 200;
    const SearchOutcome outcome = search(QStringLiteral("D:\\"), QStringLiteral("no-such-name-anywhere"), true,
                                         QStringLiteral("word"));
    EXPECT_EQ(outcome.kind, SearchOutcome::Cancelled);
    for (const QString& folder : observer.folders) {
        // The folder itself and the paths below it are tested apart, so that a folder whose name
        // merely begins with "proc" or "sys" does not fail the test.
        EXPECT_FALSE(folder == QStringLiteral("D:\\proc") || folder.startsWith(QStringLiteral("D:\\proc\\")))
            << folder.toStdString();
        EXPECT_FALSE(folder == QStringLiteral("D:\\sys") || folder.startsWith(QStringLiteral("D:\\sys\\")))
            << folder.toStdString();
    }
}

// ---- Tests on several threads -------------------------------------------

// A tree for the content test, described so that its walk order is plain:
// the folders in the order the walk meets them (breadth-first), each with
// its files, which the walk takes in byte order of their names.
struct TreeCase {
    const char* what;
    // expected() goes through the files in this order and does not work out the walk order itself,
    // so a wrong order here makes a correct search fail.
    std::vector<QString> folders;
    // Every folder listed above needs an entry here, even an empty one, because expected() looks
    // it up with at(), which throws when the key is missing.
    std::map<QString, std::vector<std::pair<QString, std::string>>> files;   // folder → name, content
    std::vector<std::pair<core::FsOp, QString>> faults;
};

// A plain second way to decide what the content test must say, kept apart from the code under
// test. With case ignored, just a to z are folded.
bool holdsNeedle(const std::string& content, bool matchCase)
{
    if (matchCase)
        return content.find("needle") != std::string::npos;
    std::string upper = content;
    for (char& c : upper)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper.find("NEEDLE") != std::string::npos;
}

TreeCase manySmallFiles()
{
    TreeCase t{"many small files", {}, {}, {}};
    // C:\t, then its folders d0..d4, then their sub-folders.
    t.folders.push_back(QStringLiteral("C:\\t"));
    for (int d = 0; d < 5; ++d)
        t.folders.push_back(QStringLiteral("C:\\t\\d%1").arg(d));
    for (int d = 0; d < 5; ++d)
        t.folders.push_back(QStringLiteral("C:\\t\\d%1\\sub").arg(d));
    int i = 0;
    // k numbers the files within a folder and i runs on through all 11 folders, which gives 440
    // files and spreads the matches unevenly over them.
    for (const QString& folder : t.folders) {
        for (int k = 0; k < 40; ++k, ++i) {
            std::string content = "line " + std::to_string(i) + "\n";
            if (i % 7 == 0)
                content += "a needle in it\n";
            if (i % 11 == 0)
                content += "a NEEDLE in it\n";
            // This has to come last, since it wipes what was added before: file 91, a multiple of
            // 7 and 13, ends up empty and is no match. File 22 has just the upper-case word and is
            // found when case is ignored.
            if (i % 13 == 0)
                content.clear();
            t.files[folder].push_back({QStringLiteral("f%1.txt").arg(k, 3, 10, QLatin1Char('0')), content});
        }
    }
    return t;
}

TreeCase aFewLargeFiles()
{
    TreeCase t{"a few large files", {QStringLiteral("C:\\t")}, {}, {}};
    // Each big file has 3 MiB of filler. In big1 the word is at the very end, so the file must be
    // read through; big3 has it in mixed case in the middle, a match when case is ignored. The
    // small files around them end much sooner and test the order of the rows.
    std::string large(3 << 20, 'x');
    auto& files = t.files[QStringLiteral("C:\\t")];
    files.push_back({QStringLiteral("a.txt"), "needle"});
    files.push_back({QStringLiteral("big1.bin"), large + "needle"});
    files.push_back({QStringLiteral("big2.bin"), large});
    std::string middle = large;
    middle.replace(middle.size() / 2, 6, "NeEdLe");
    files.push_back({QStringLiteral("big3.bin"), middle});
    files.push_back({QStringLiteral("z.txt"), "needle"});
    return t;
}

TreeCase matchesAtReadBorders()
{
    TreeCase t{"matches at read borders", {QStringLiteral("C:\\t")}, {}, {}};
    auto& files = t.files[QStringLiteral("C:\\t")];
    int n = 0;
    for (size_t border : {size_t(65536), size_t(128 << 10), size_t(256 << 10)}) {
        // This is how many of the word's six bytes lie before the border. With 0 it starts on the
        // border, with 6 it ends right before it, and with 3 at 65536 it fills bytes 65533 to
        // 65538, half on each side.
        for (size_t before : {0, 1, 3, 5, 6}) {
            std::string text(border + 64, 'x');
            text.replace(border - before, 6, (n % 2) ? "NEEDLE" : "needle");
            files.push_back({QStringLiteral("b%1.bin").arg(n++, 2, 10, QLatin1Char('0')), text});
        }
        std::string cut(border, 'x');
        // The five letters are the last bytes of the file. A test that left bytes of an earlier
        // read in its buffer, or looked past the end, might complete the word and report a false
        // match.
        cut.replace(border - 5, 5, "needl");   // the word cut off by the end of the file
        files.push_back({QStringLiteral("b%1.bin").arg(n++, 2, 10, QLatin1Char('0')), cut});
    }
    return t;
}

TreeCase emptyAndUnreadableFiles()
{
    TreeCase t{"empty files and a read that fails", {QStringLiteral("C:\\t")}, {}, {}};
    auto& files = t.files[QStringLiteral("C:\\t")];
    // Files 4, 9, 14 and 19 hold the word and the other sixteen are empty, so empty files stand
    // before, between and after the matches.
    for (int k = 0; k < 20; ++k)
        files.push_back({QStringLiteral("e%1.txt").arg(k, 2, 10, QLatin1Char('0')), k % 5 == 4 ? "needle" : ""});
    // A read that fails ends that file's test as its end would.
    files.push_back({QStringLiteral("r.txt"), "needle"});
    // Opening still works and just the reading fails, so r.txt is no match although it holds the
    // word, and the search goes on to a normal end.
    t.faults.push_back({core::FsOp::Read, QStringLiteral("C:\\t\\r.txt")});
    return t;
}

TreeCase aFileThatCannotBeOpened()
{
    TreeCase t = manySmallFiles();
    t.what = "a file that cannot be opened";
    // This is file 140 in the running count, 3 folders of 40 plus 20, and a multiple of 7, so it
    // would itself be a match. The search must keep the rows of C:\t, d0, d1 and the first 20
    // files of d2, then end with the error.
    t.faults.push_back({core::FsOp::OpenRead, QStringLiteral("C:\\t\\d2\\f020.txt")});
    return t;
}

class SearchThreadsTest : public SearchWalkTest {
protected:
    void build(const TreeCase& t)
    {
        for (const QString& folder : t.folders)
            drives.build({folder + u'\\'});
        for (const auto& [folder, files] : t.files)
            for (const auto& [name, content] : files)
                drives.write(folder + u'\\' + name, content);
        for (const auto& [op, path] : t.faults)
            core::faults().failOn(op, path, core::FsError::AccessDenied);
    }

    // What a search must give: the files holding the word, in walk order,
    // up to a file that cannot be opened, where it ends with -1.
    static std::pair<SearchOutcome, QStringList> expected(const TreeCase& t, bool matchCase)
    {
        QStringList paths;
        for (const QString& folder : t.folders) {
            // The list is copied because the tree is const and the files have to be sorted.
            auto files = t.files.at(folder);
            // Names are compared as UTF-8 bytes, as the walk does. QString's own comparison goes
            // by UTF-16 units, which gives another order for some characters outside the basic
            // plane.
            std::sort(files.begin(), files.end(),
                      [](const auto& a, const auto& b) { return a.first.toUtf8() < b.first.toUtf8(); });
            for (const auto& [name, content] : files) {
                const QString path = folder + u'\\' + name;
                for (const auto& [op, faulty] : t.faults) {
                    // A failed open ends the search even if the file does not hold the word, so
                    // this is asked before the content is looked at.
                    if (faulty == path && op == core::FsOp::OpenRead)
                        return {{SearchOutcome::ContentError, -1}, paths};
                }
                const bool readFails = std::any_of(t.faults.begin(), t.faults.end(), [&](const auto& f) {
                    return f.second == path && f.first == core::FsOp::Read;
                });
                if (!readFails && holdsNeedle(content, matchCase))
                    paths.append(path);
            }
        }
        return {{SearchOutcome::Finished, 0}, paths};
    }
};

TEST_F(SearchThreadsTest, GiveTheRowsOfOneThreadInWalkOrderWhateverTheirNumber)
{
    for (const TreeCase& t : {manySmallFiles(), aFewLargeFiles(), matchesAtReadBorders(), emptyAndUnreadableFiles(),
                              aFileThatCannotBeOpened()}) {
        testkit::DriveFixture tree;
        build(t);
        for (const bool matchCase : {true, false}) {
            const auto [outcome, paths] = expected(t, matchCase);
            QList<SearchResultRow> oneThread;
            // One thread has to come first, since its rows are what the other runs are compared
            // with. 64 threads are more than some of these trees have files, so idle workers are
            // covered too.
            for (const int threads : {1, 2, 3, 8, 64}) {
                RecordingObserver seen;
                // Every file name in these trees has a dot, so the pattern "." lets them all
                // through to the content test.
                const SearchOutcome got =
                    runSearch({QStringLiteral("C:\\t"), QStringLiteral("."), QStringLiteral("needle"), matchCase, true},
                              seen, libraryWordCheck, {}, threads);
                const std::string what = std::string(t.what) + ", matchCase " + (matchCase ? "1" : "0") + ", threads "
                                         + std::to_string(threads);
                EXPECT_EQ(got.kind, outcome.kind) << what;
                EXPECT_EQ(got.error, outcome.error) << what;
                EXPECT_EQ(seen.paths(), paths) << what;
                // A search that ends with an error does not get through all folders, so the full
                // list can be expected just for a finished one.
                if (outcome.kind == SearchOutcome::Finished) {
                    EXPECT_EQ(seen.folders, QStringList(t.folders.begin(), t.folders.end())) << what;
                }
                if (threads == 1) {
                    oneThread = seen.rows;
                } else {
                    EXPECT_EQ(seen.rows, oneThread) << what;   // sizes and dates too
                }
            }
        }
        // After an error some tests may still be running. They have to end before the tree goes
        // away, and before the faults are cleared, or a late one would read without the fault
        // meant for it.
        SearchWorkers::waitForAllThreadsToEnd();
        core::faults().clear();
    }
}

// Stands between the tests and the test's own thread: holds chosen tests
// until the test lets them go, and says which have begun.
class TestGate {
public:
    void begun(const QString& path)
    {
        const std::lock_guard lock(mutex_);
        begun_.append(path);
        changed_.notify_all();
    }
    // Waits until the condition holds; false when it never does (the code
    // under test waits on what it must not), so that nothing hangs.
    bool waitFor(const std::function<bool()>& condition)
    {
        std::unique_lock lock(mutex_);
        // The condition runs with mutex_ held. It may ask isOpen() or hasBegun(), which take no
        // lock, but must not call begun(), open() or note(), which would lock the same mutex a
        // second time.
        return changed_.wait_for(lock, std::chrono::seconds(20), condition);
    }
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    bool isOpen() const { return open_; }
    bool hasBegun(const QString& path) const { return begun_.contains(path); }

    // Changes a variable of the test itself under the gate's lock and wakes the waiters, so a
    // plain bool such as lastEnded can be used in a waitFor() condition.
    void note(const std::function<void()>& change)
    {
        const std::lock_guard lock(mutex_);
        change();
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    QStringList begun_;
    bool open_ = false;
};

TEST_F(SearchThreadsTest, RowsKeepWalkOrderWhenLaterTestsEndFirst)
{
    drives.build({QStringLiteral("C:\\w\\a1.txt=x"), QStringLiteral("C:\\w\\a2.txt=x"), QStringLiteral("C:\\w\\a3.txt=x"),
                  QStringLiteral("C:\\w\\a4.txt=x"), QStringLiteral("C:\\w\\sub\\b.txt=x")});
    // a1 to a3 end only after a4, the last of the folder, has ended.
    TestGate gate;
    bool lastEnded = false;
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<int> onWindowThread{0};
    const WordCheck check = [&](const QString& path, const QByteArray&, int32_t, const StopFlag&) -> int32_t {
        if (std::this_thread::get_id() == windowThread)
            onWindowThread.fetch_add(1);
        if (path.endsWith(QStringLiteral("a4.txt"))) {
            gate.note([&] { lastEnded = true; });
            return 1;
        }
        // a1 to a3 wait here until a4 has set lastEnded; b.txt has no "\a" in its path and passes.
        // If a4 never gets to run, the wait gives up after 20 seconds and the -9 turns the outcome
        // into an error instead of hanging the test.
        if (path.contains(QStringLiteral("\\a")) && !gate.waitFor([&] { return lastEnded; }))
            return -9;
        return 1;
    };
    // Four threads are the least that will do: a1 to a3 hold three of them while they wait, and a4
    // needs the fourth to let them go.
    const SearchOutcome outcome = runSearch(
        {QStringLiteral("C:\\w"), QStringLiteral("txt"), QStringLiteral("x"), true, true}, observer, check, {}, 4);
    EXPECT_EQ(outcome.kind, SearchOutcome::Finished);
    EXPECT_EQ(observer.paths(), (QStringList{QStringLiteral("C:\\w\\a1.txt"), QStringLiteral("C:\\w\\a2.txt"),
                                             QStringLiteral("C:\\w\\a3.txt"), QStringLiteral("C:\\w\\a4.txt"),
                                             QStringLiteral("C:\\w\\sub\\b.txt")}));
    EXPECT_EQ(onWindowThread.load(), 0) << "no test runs on the caller's thread";
}

TEST_F(SearchThreadsTest, ACancelDuringALongTestEndsTheSearchAtOnceAndDropsTheAnswersStillToCome)
{
    drives.build({QStringLiteral("C:\\w\\a.txt=x"), QStringLiteral("C:\\w\\big.bin=x"), QStringLiteral("C:\\w\\c.txt=x"),
                  QStringLiteral("C:\\w\\sub\\d.txt=x")});
    // big.bin's test lasts until the test lets it go, which is only after the
    // search has returned: the search must never wait for it.
    TestGate gate;
    std::atomic<bool> stopSeen{false};
    std::atomic<bool> longTestEnded{false};
    // The files around big.bin answer at once, so c.txt and d.txt may well have their answers
    // ready while big.bin still holds up the order.
    const WordCheck check = [&](const QString& path, const QByteArray&, int32_t, const StopFlag& stop) -> int32_t {
        if (!path.endsWith(QStringLiteral("big.bin")))
            return 1;
        gate.begun(path);
        const bool letGo = gate.waitFor([&] { return gate.isOpen(); });
        // The flag is read after the gate opens, and so after the search has returned. It
        // therefore has to outlive the search that raised it.
        stopSeen = stop.raised();
        longTestEnded = true;
        return letGo ? 1 : -9;   // found, but no one wants it any more
    };
    // Each look at the clock is 10 ms of work; the yields are noted on it.
    int64_t fakeTime = 0;
    std::vector<int64_t> yieldTimes;
    const MillisecondClock clock = [&fakeTime] { return fakeTime += 10; };
    class CancellingObserver : public RecordingObserver {
    public:
        CancellingObserver(TestGate& gate, std::vector<int64_t>& times, const int64_t& time)
            : gate(gate), times(times), time(time)
        {
        }
        void searchingFolder(const QString& folder) override
        {
            RecordingObserver::searchingFolder(folder);
            // time refers to fakeTime itself, so noting it here does not move the clock on, as a
            // call of clock would.
            times.push_back(time);
        }
        void yield() override
        {
            RecordingObserver::yield();
            times.push_back(time);
            // The user cancels at the third yield inside the long test.
            if (gate.hasBegun(QStringLiteral("C:\\w\\big.bin")) && ++yieldsInside == 3)
                cancelled = true;
        }
        // This takes the place of the base class's count of yields: the cancel hangs on the long
        // test having begun, whose moment differs from run to run.
        bool cancelRequested() override { return cancelled; }
        TestGate& gate;
        std::vector<int64_t>& times;
        const int64_t& time;
        int yieldsInside = 0;
        bool cancelled = false;
    } cancelling(gate, yieldTimes, fakeTime);

    const SearchOutcome outcome = runSearch(
        {QStringLiteral("C:\\w"), QStringLiteral("."), QStringLiteral("x"), true, true}, cancelling, check, clock, 4);
    // This has to be asked before the gate opens. While it is shut the long test cannot end within
    // the 20 seconds, so a search that waited for it would be caught here.
    EXPECT_FALSE(longTestEnded) << "the search returned while the long test went on";
    gate.open();
    // The check refers to gate, stopSeen and longTestEnded on this stack, so its threads must be
    // gone before the test returns, and before stopSeen is read below. Opening the gate first
    // keeps this wait short.
    SearchWorkers::waitForAllThreadsToEnd();

    EXPECT_EQ(outcome.kind, SearchOutcome::Cancelled);
    EXPECT_EQ(cancelling.yieldsInside, 3) << "the search ended at the yield that saw the cancel";
    // Rows are given out in walk order, so c.txt and sub\d.txt cannot overtake big.bin, which
    // never gave its answer to the search. a.txt comes before it and is kept.
    EXPECT_EQ(cancelling.paths(), QStringList{QStringLiteral("C:\\w\\a.txt")})
        << "big.bin's answer and the ones after it are dropped";
    EXPECT_TRUE(stopSeen) << "the long test was told to stop";
    // At 10 ms a look, no more than ten looks at the clock may lie between two yields, also while
    // the search has nothing to do but wait for big.bin.
    for (size_t i = 1; i < yieldTimes.size(); ++i)
        EXPECT_LE(yieldTimes[i] - yieldTimes[i - 1], 100) << "yield " << i;
}

}  // namespace
