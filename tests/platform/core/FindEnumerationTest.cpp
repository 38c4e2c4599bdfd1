/*
 * Checks how folders are listed: which names FindEnumeration gives for a pattern, in what order
 * and with which fields, and how listFolder, fileInfo, folderHasEntries and canListFolder agree
 * with it. A test builds a tree on a DriveFixture, adds by native calls what a drive path cannot
 * make, such as links, FIFOs and odd names, then lists it and compares names and attributes. An
 * enumeration is opened first and then drawn from with next(), nextPart() or skipPast(). When
 * nothing can be listed, open() returns nullptr and the Error tells why.
 */
#include "platform/core/FaultInjector.h"
#include "platform/core/FileService.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace core;

namespace {

// Keeps the order of the list, so comparing the result with a Names value checks the order as well
// as the names.
std::vector<std::string> namesOf(const std::vector<FindData>& list)
{
    std::vector<std::string> out;
    for (const FindData& d : list) out.push_back(d.name);
    return out;
}

using Names = std::vector<std::string>;

class FindEnumerationTest : public ::testing::Test {
protected:
    testkit::DriveFixture drives{QStringLiteral("C")};
};

// A listing gives back the folder it opened, whether it finds names or not.
TEST_F(FindEnumerationTest, ListingsLeaveNoDescriptorOpen)
{
    drives.build({"C:\\empty\\", "C:\\full\\a.txt=1"});
    // C:\empty counts as having no entries although a listing of a sub-folder gives "." and "..",
    // so the dots do not count for folderHasEntries.
    const struct {
        const char* name;
        std::function<bool()> run;  // what it found
        bool finds;
    } cases[] = {
        {"a pattern that matches nothing",
         [] { return FindEnumeration::open(QStringLiteral("C:\\full\\*.doc"), FindEnumeration::NameOnly) != nullptr; },
         false},
        {"a pattern that matches",
         [] { return FindEnumeration::open(QStringLiteral("C:\\full\\*.txt"), FindEnumeration::NameOnly) != nullptr; },
         true},
        {"an empty folder has no entries", [] { return folderHasEntries(QStringLiteral("C:\\empty")); }, false},
        {"a full folder has entries", [] { return folderHasEntries(QStringLiteral("C:\\full")); }, true},
        {"a folder that can be listed", [] { return canListFolder(QStringLiteral("C:\\full")); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each row, so that a descriptor left open by one row is not blamed on
        // the next. What open() returns is a temporary inside run() and is gone before the second
        // count.
        const int before = testkit::openDescriptorCount();
        EXPECT_EQ(c.run(), c.finds);
        EXPECT_EQ(testkit::openDescriptorCount(), before);
    }
}

TEST_F(FindEnumerationTest, DotsComeFirstInAFolderButNotInARoot)
{
    drives.build({"C:\\b.txt=1", "C:\\a\\", "C:\\dir\\z=1", "C:\\dir\\sub\\"});
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\*.*"), FindEnumeration::NameOnly)), (Names{"a", "b.txt", "dir"}));
    // The mask *.* also takes names without a dot, here sub and z.
    const auto inDir = listFolder(QStringLiteral("C:\\dir\\*.*"), FindEnumeration::SizeAndTime);
    EXPECT_EQ(namesOf(inDir), (Names{".", "..", "sub", "z"}));
    ASSERT_EQ(inDir.size(), 4u);
    // Compared whole and not masked, so the dots must carry the directory attribute and no other.
    EXPECT_EQ(inDir[0].attributes, AttrDirectory);
    EXPECT_EQ(inDir[1].attributes, AttrDirectory);
    struct stat st;
    ASSERT_EQ(::stat(drives.native("C:\\dir").c_str(), &st), 0);
    EXPECT_EQ(inDir[0].lastWriteTime, st.st_mtim.tv_sec);   // the folder's own time

    // A root reached through ".." is still a root; a sub-folder named like one is not.
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\dir\\..\\*"), FindEnumeration::NameOnly)),
              (Names{"a", "b.txt", "dir"}));
    // An empty sub-folder still gives an enumeration, since its dots match the mask.
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\dir\\sub\\*"), FindEnumeration::NameOnly)), (Names{".", ".."}));
}

TEST_F(FindEnumerationTest, DotsGoThroughTheMask)
{
    // The dots are matched like other names: *.txt drops them, and * lets them through.
    drives.build({"C:\\dir\\a.txt=1", "C:\\dir\\b.doc=1"});
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\dir\\*.txt"), FindEnumeration::NameOnly)), (Names{"a.txt"}));
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\dir\\*"), FindEnumeration::NameOnly)),
              (Names{".", "..", "a.txt", "b.doc"}));
}

TEST_F(FindEnumerationTest, EntriesComeInByteOrderOfTheirNames)
{
    drives.build({"C:\\f\\b=1", "C:\\f\\B=1", "C:\\f\\a=1", "C:\\f\\_=1", "C:\\f\\Z\\", "C:\\f\\é=1",
                  "C:\\f\\10=1", "C:\\f\\9=1"});
    // Plain byte values decide: digits, then capitals, then _ (0x5F), then small letters, and é
    // last, as its first UTF-8 byte is 0xC3. So "10" comes before "9", and B and b are two entries
    // set apart by Z, _ and a.
    const Names sorted{".", "..", "10", "9", "B", "Z", "_", "a", "b", "é"};
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\f\\*.*"), FindEnumeration::NameOnly)), sorted);
    // Unsorted: the same entries after the dots, in the file system's order.
    Names unsorted = namesOf(listFolder(QStringLiteral("C:\\f\\*.*"), FindEnumeration::NameOnly | FindEnumeration::Unsorted));
    // Checked first because the sort below starts at the third element. The dots are left out of
    // the sort, so an unsorted listing that put them elsewhere would fail. std::string compares
    // bytes as unsigned, which keeps é last here too.
    ASSERT_EQ(unsorted.size(), sorted.size());
    std::sort(unsorted.begin() + 2, unsorted.end());
    EXPECT_EQ(unsorted, sorted);
}

TEST_F(FindEnumerationTest, SizesAndTimesAre64Bit)
{
    drives.build({"C:\\big=", "C:\\old=x", "C:\\small=hello"});
    const int fd = ::open(drives.native("C:\\big").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // Cut to 32 bits this would be 1 GiB + 123, that is 1073741947, so a narrow size field
    // anywhere on the way shows up in the comparison.
    const int64_t huge = (int64_t(5) << 30) + 123;   // 5 GiB, sparse
    ASSERT_EQ(::ftruncate(fd, huge), 0);
    ::close(fd);
    // Five times 365 days before 1970 is -157680000 seconds. A negative time catches code that
    // takes it as unsigned or treats it as missing.
    const struct timespec times[2] = {{-86400L * 365 * 5, 0}, {-86400L * 365 * 5, 0}};   // 1965
    ASSERT_EQ(::utimensat(AT_FDCWD, drives.native("C:\\old").c_str(), times, 0), 0);

    const auto list = listFolder(QStringLiteral("C:\\*"), FindEnumeration::SizeAndTime);
    ASSERT_EQ(namesOf(list), (Names{"big", "old", "small"}));
    EXPECT_EQ(list[0].size, huge);
    EXPECT_EQ(list[1].lastWriteTime, -86400L * 365 * 5);
    EXPECT_EQ(list[2].size, 5);
    EXPECT_EQ(list[2].attributes, AttrArchive);

    // fileInfo is asked about the same file, so that it is held to the same width as the listing.
    const auto info = fileInfo(QStringLiteral("C:\\big"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, huge);
}

TEST_F(FindEnumerationTest, NameOnlyLeavesSizeAndTimeEmpty)
{
    drives.build({"C:\\a=hello", "C:\\d\\"});
    const auto list = listFolder(QStringLiteral("C:\\*"), FindEnumeration::NameOnly);
    ASSERT_EQ(list.size(), 2u);
    // The file holds five bytes, so the 0 means "not asked for" and not "empty". The attributes
    // are filled in all the same, and files and folders can be told apart without sizes.
    EXPECT_EQ(list[0].size, 0);
    EXPECT_EQ(list[0].attributes, AttrArchive);
    EXPECT_EQ(list[1].attributes, AttrDirectory);
}

TEST_F(FindEnumerationTest, LinksShowAsTheirTargetAndSpecialFilesAreSkipped)
{
    drives.build({"C:\\real\\inside=1", "C:\\file.txt=12345"});
    const std::string root = drives.root(u'C');
    ASSERT_EQ(::symlink("real", (root + "/linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("file.txt", (root + "/linkfile").c_str()), 0);
    // A link that leads nowhere is still listed, as a link without the directory attribute. The
    // FIFO, the link to it and the socket made below are left out, so five of the eight entries
    // remain.
    ASSERT_EQ(::symlink("nowhere", (root + "/dangling").c_str()), 0);
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("fifo", (root + "/linkfifo").c_str()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sockPath = root + "/sock";
    // sun_path is a fixed array and the copy below does not check its length. Strictly less leaves
    // room for the closing zero, which addr{} has already put there.
    ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    const auto list = listFolder(QStringLiteral("C:\\*.*"), FindEnumeration::All);
    ::close(sock);
    ASSERT_EQ(namesOf(list), (Names{"dangling", "file.txt", "linkdir", "linkfile", "real"}));
    EXPECT_TRUE(list[0].isLink);
    EXPECT_EQ(list[0].attributes & AttrDirectory, 0u);
    EXPECT_FALSE(list[1].isLink);
    EXPECT_TRUE(list[2].isLink);
    // The directory attribute comes from the target, so a link to a folder counts as a folder,
    // with isLink telling the two apart.
    EXPECT_EQ(list[2].attributes & AttrDirectory, AttrDirectory);
    EXPECT_TRUE(list[3].isLink);
    EXPECT_EQ(list[3].size, 5);   // the target's size

    // Listing through the link shows the target's entries.
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\linkdir\\*"), FindEnumeration::NameOnly)),
              (Names{".", "..", "inside"}));
}

TEST_F(FindEnumerationTest, NamesAProgramPathCannotHoldAreNotListed)
{
    // Made through native paths because a drive path could not spell them: the backslash separates
    // folders, newline and tab are control characters, and \xff\xfe is not valid UTF-8.
    const std::string root = drives.root(u'C');
    for (const char* bad : {"back\\slash", "new\nline", "\xff\xfe", "tab\there"})
        ::close(::open((root + "/" + bad).c_str(), O_CREAT | O_WRONLY, 0644));
    drives.build({"C:\\good=1"});
    EXPECT_EQ(namesOf(listFolder(QStringLiteral("C:\\*"), FindEnumeration::All)), (Names{"good"}));
    // Counted whatever the mask, so that a copy can tell what it left behind.
    for (const unsigned fields : {unsigned(FindEnumeration::NameOnly), FindEnumeration::NameOnly | FindEnumeration::FoldersOnly}) {
        // None of the four names matches g* and none is a folder, yet both kinds of listing report
        // all four. The file good matches, which keeps open() from returning nullptr and leaving
        // nothing to ask.
        const auto e = FindEnumeration::open(QStringLiteral("C:\\g*"), fields);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->namesPassedOver(), 4u);
    }
}

TEST_F(FindEnumerationTest, NothingMatchingMeansNoEnumeration)
{
    drives.build({"C:\\dir\\a.txt=1"});
    Error err;
    // An existing folder with no match gives the same NotFound as a missing folder or a file used
    // as a folder, so this code alone does not tell a caller whether the folder is there.
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("C:\\*.doc"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::NotFound);
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("C:\\missing\\*.*"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::NotFound);
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("C:\\dir\\a.txt\\*"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::NotFound);
    // BadPath is for patterns that cannot be a place at all: a drive the fixture was not given, or
    // a slash inside a name.
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("Q:\\*"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::BadPath);
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("C:\\dir\\a/b*"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::BadPath);
}

TEST_F(FindEnumerationTest, ASingleNameWithoutWildcardsFindsThatEntry)
{
    drives.build({"C:\\dir\\Report.TXT=abc", "C:\\dir\\other=1"});
    // The pattern is matched without regard to case, but the name comes back as it is spelled on
    // disk.
    const auto list = listFolder(QStringLiteral("C:\\dir\\report.txt"), FindEnumeration::SizeAndTime);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Report.TXT");
    EXPECT_EQ(list[0].size, 3);
}

TEST_F(FindEnumerationTest, ADriveWithoutItsFolderIsNotReady)
{
    drives.ejectDisk(u'C');
    Error err;
    // C: is still a known drive, only without its folder, so the code is NotReady and not the
    // BadPath that an unknown Q: gets.
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("C:\\*.*"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::NotReady);
}

TEST_F(FindEnumerationTest, AnEntryRemovedAfterOpenIsSkipped)
{
    drives.build({"C:\\a=1", "C:\\b=2", "C:\\c=3"});
    auto e = FindEnumeration::open(QStringLiteral("C:\\*"), FindEnumeration::SizeAndTime);
    ASSERT_TRUE(e);
    // b goes after open() but before the first next(). That call sequence must skip it and go on
    // to c; taking the missing file for the end would lose the rest.
    ASSERT_EQ(::unlink(drives.native("C:\\b").c_str()), 0);
    FindData d;
    Names seen;
    while (e->next(d)) seen.push_back(d.name);
    EXPECT_EQ(seen, (Names{"a", "c"}));
}

// Parts of a few entries each, every part's entries read side by side:
// together they are the listing, in its order, with its sizes; an entry
// gone meanwhile is passed over in its part.
TEST_F(FindEnumerationTest, PartsTogetherAreTheListing)
{
    QStringList files;
    // The number is padded to two digits so that byte order is number order; otherwise n10 would
    // come before n2. File i holds i bytes, so a size given to the wrong entry is noticed.
    for (int i = 0; i < 50; ++i)
        files.append(QStringLiteral("C:\\f\\n%1=").arg(i, 2, 10, QChar(u'0')) + QString(i, u'x'));
    drives.build(files);
    const QString pattern = QStringLiteral("C:\\f\\*.*");
    const std::vector<FindData> whole = listFolder(pattern, FindEnumeration::SizeAndTime);
    ASSERT_EQ(whole.size(), 52u);

    auto e = FindEnumeration::open(pattern, FindEnumeration::SizeAndTime);
    ASSERT_TRUE(e);
    // Removed after the open and after the whole listing was taken, so whole still has n30 while
    // the parts must not.
    ASSERT_EQ(::unlink(drives.native(QStringLiteral("C:\\f\\n30")).c_str()), 0);
    std::vector<FindData> parts;
    int count = 0;
    while (!e->atEnd()) {
        const std::vector<FindData> part = e->nextPart(7, 4);
        EXPECT_LE(part.size(), 7u);
        parts.insert(parts.end(), part.begin(), part.end());
        ++count;
    }
    // Fifty-two names in sevens make seven full parts and one of three. Without n30 there are 51,
    // which also makes eight, so the count does not depend on whether the lost entry keeps its
    // place in a part.
    EXPECT_EQ(count, 8);
    // Asking again past the end gives an empty part.
    EXPECT_TRUE(e->nextPart(7, 4).empty());
    std::vector<FindData> expected = whole;
    // The two dots come first, so n30 stands at index 32.
    expected.erase(expected.begin() + 2 + 30);
    ASSERT_EQ(namesOf(parts), namesOf(expected));
    // The names were asserted equal above, so both lists have the same length and can be indexed
    // together.
    for (size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i].size, expected[i].size) << parts[i].name;
}

TEST_F(FindEnumerationTest, FaultOnEnumerateFailsTheFolder)
{
    drives.build({"C:\\dir\\a=1", "C:\\other\\b=1"});
    // Armed with a small c: and met through C:, so faults find their path without regard to the
    // drive letter's case.
    faults().failOn(FsOp::Enumerate, QStringLiteral("c:\\dir"), FsError::NotReady, 1);
    Error err;
    EXPECT_EQ(FindEnumeration::open(QStringLiteral("C:\\dir\\*.*"), FindEnumeration::NameOnly, &err), nullptr);
    EXPECT_EQ(err.code, FsError::NotReady);
    EXPECT_TRUE(FindEnumeration::open(QStringLiteral("C:\\other\\*.*"), FindEnumeration::NameOnly));
    EXPECT_TRUE(FindEnumeration::open(QStringLiteral("C:\\dir\\*.*"), FindEnumeration::NameOnly));   // used up
}

// A folder-only listing keeps the folders (links to folders among them)
// and, of the files, the first in name order, so that its first entry is
// the full listing's first entry.
TEST_F(FindEnumerationTest, FoldersOnlyKeepsTheFoldersAndTheFirstFile)
{
    // The file that is kept is the first that passes the mask, not the first in the folder: with
    // *.txt, a.doc is out and b.txt stays. It is kept even when a folder precedes it, as b.txt
    // after a in the second row, while the later d.txt is dropped.
    const struct {
        QStringList tree;
        const char* pattern;
        Names folderListing;
    } cases[] = {
        {{"C:\\b.txt=1", "C:\\a.txt=1", "C:\\c\\", "C:\\d\\"}, "C:\\*.*", {"a.txt", "c", "d"}},
        {{"C:\\a\\", "C:\\b.txt=1", "C:\\c\\", "C:\\d.txt=1"}, "C:\\*.*", {"a", "b.txt", "c"}},
        {{"C:\\dir\\f=1", "C:\\dir\\e=1", "C:\\dir\\sub\\"}, "C:\\dir\\*.*", {".", "..", "e", "sub"}},
        {{"C:\\a.doc=1", "C:\\b.txt=1", "C:\\c.txt\\", "C:\\d\\"}, "C:\\*.txt", {"b.txt", "c.txt"}},
        {{"C:\\only.txt=1"}, "C:\\*", {"only.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        // A new drive for each row keeps the trees from mixing. The test's own drives member stays
        // empty, and the expected lists hold only if C: leads to fresh while it lives.
        testkit::DriveFixture fresh(QStringLiteral("C"));
        fresh.build(c.tree);
        const QString pattern = QString::fromLatin1(c.pattern);
        const auto folders = listFolder(pattern, FindEnumeration::NameOnly | FindEnumeration::FoldersOnly);
        EXPECT_EQ(namesOf(folders), c.folderListing);
        const auto full = listFolder(pattern, FindEnumeration::NameOnly);
        ASSERT_FALSE(full.empty());
        // front() on an empty vector is undefined, so both lists are asserted to have entries
        // before their first ones are compared.
        ASSERT_FALSE(folders.empty());
        EXPECT_EQ(folders.front().name, full.front().name);
        EXPECT_EQ(folders.front().attributes, full.front().attributes);
    }
}

TEST_F(FindEnumerationTest, FoldersOnlyTellsLinksAndPassesOverWhatIsNeverListed)
{
    drives.build({"C:\\real\\inside=1", "C:\\m.txt=1"});
    const std::string root = drives.root(u'C');
    ASSERT_EQ(::symlink("real", (root + "/linkdir").c_str()), 0);
    ASSERT_EQ(::symlink("m.txt", (root + "/blink").c_str()), 0);
    // afifo sorts before blink but is never listed, so it must not use up the one place kept for a
    // file. The same goes for the name made next. Its literal is split after \x01 because b, a and
    // d are hex digits and would be read as part of the escape.
    ASSERT_EQ(::mkfifo((root + "/afifo").c_str(), 0644), 0);
    // Would come first by its bytes, but a program path cannot hold it.
    ::close(::open((root + "/\x01" "bad").c_str(), O_CREAT | O_WRONLY, 0644));

    const auto list = listFolder(QStringLiteral("C:\\*.*"), FindEnumeration::NameOnly | FindEnumeration::FoldersOnly);
    // blink leads to a file and so counts as one. It comes first in byte order and takes the
    // file's place, which is why m.txt is missing.
    ASSERT_EQ(namesOf(list), (Names{"blink", "linkdir", "real"}));
    EXPECT_TRUE(list[0].isLink);
    EXPECT_EQ(list[0].attributes & AttrDirectory, 0u);
    EXPECT_TRUE(list[1].isLink);
    EXPECT_EQ(list[1].attributes & AttrDirectory, AttrDirectory);
    EXPECT_FALSE(list[2].isLink);
}

TEST_F(FindEnumerationTest, SkipPastGoesOnAfterTheNamedEntry)
{
    drives.build({"C:\\a=1", "C:\\b\\", "C:\\c=1"});
    auto e = FindEnumeration::open(QStringLiteral("C:\\*"), FindEnumeration::SizeAndTime);
    ASSERT_TRUE(e);
    // Skipping to b also drops a, which was never handed out, and c still comes with its size.
    ASSERT_TRUE(e->skipPast("b"));
    FindData d;
    ASSERT_TRUE(e->next(d));
    EXPECT_EQ(d.name, "c");
    EXPECT_EQ(d.size, 1);
    EXPECT_FALSE(e->next(d));

    e = FindEnumeration::open(QStringLiteral("C:\\*"), FindEnumeration::NameOnly);
    // A name that is not found uses up the enumeration: the next() below gives nothing although a,
    // b and c were never handed out. A caller that still wants them has to open a new one.
    EXPECT_FALSE(e->skipPast("gone"));
    EXPECT_FALSE(e->next(d));
}

TEST_F(FindEnumerationTest, CanListFolderSaysWhyNot)
{
    drives.build({"C:\\dir\\", "C:\\locked\\", "C:\\file=1"});
    // Armed without the closing backslash, while the row below asks with it; both mean the same
    // folder.
    faults().failOn(FsOp::Enumerate, QStringLiteral("C:\\locked"), FsError::AccessDenied);
    const struct {
        const char* folder;
        FsError why;
    } cases[] = {
        {"C:\\dir", FsError::None},
        {"C:\\dir\\", FsError::None},
        {"C:\\", FsError::None},
        {"C:\\locked\\", FsError::AccessDenied},
        {"C:\\missing", FsError::NotFound},
        {"C:\\file", FsError::NotFound},
        {"Q:\\", FsError::BadPath},
    };
    for (const auto& c : cases) {
        Error err;
        // Set to a wrong code beforehand, so the rows that expect None show that success resets
        // the code and does not merely leave it alone.
        err.code = FsError::Io;
        EXPECT_EQ(canListFolder(QString::fromLatin1(c.folder), &err), c.why == FsError::None) << c.folder;
        EXPECT_EQ(err.code, c.why) << c.folder;
    }
    drives.ejectDisk(u'C');
    Error err;
    EXPECT_FALSE(canListFolder(QStringLiteral("C:\\"), &err));
    EXPECT_EQ(err.code, FsError::NotReady);
}

TEST_F(FindEnumerationTest, FolderHasEntriesCountsWhatAListingWouldList)
{
    const struct {
        const char* what;
        std::function<void(const std::string& dir)> make;
        bool entries;
    } cases[] = {
        {"empty", [](const std::string&) {}, false},
        {"a file", [](const std::string& d) { ::close(::open((d + "/f").c_str(), O_CREAT | O_WRONLY, 0644)); }, true},
        {"a hidden file", [](const std::string& d) { ::close(::open((d + "/.f").c_str(), O_CREAT | O_WRONLY, 0644)); }, true},
        {"a folder", [](const std::string& d) { ::mkdir((d + "/sub").c_str(), 0755); }, true},
        {"a dangling link", [](const std::string& d) { (void)::symlink("nowhere", (d + "/l").c_str()); }, true},
        {"a FIFO only", [](const std::string& d) { ::mkfifo((d + "/p").c_str(), 0644); }, false},
        {"an unshowable name only",
         [](const std::string& d) { ::close(::open((d + "/back\\slash").c_str(), O_CREAT | O_WRONLY, 0644)); }, false},
    };
    for (const auto& c : cases) {
        testkit::DriveFixture fresh(QStringLiteral("C"));
        // Filled through the native root, since a FIFO, a link or a name with a backslash cannot
        // come from a drive path.
        c.make(fresh.root(u'C'));
        EXPECT_EQ(folderHasEntries(QStringLiteral("C:\\")), c.entries) << c.what;
    }
    drives.build({"C:\\f=1"});
    faults().failOn(FsOp::Enumerate, QStringLiteral("C:\\"), FsError::NotReady);
    Error err;
    // The folder holds f, so false here means that it could not be read. A caller must look at the
    // Error before taking false for "empty".
    EXPECT_FALSE(folderHasEntries(QStringLiteral("C:\\"), &err));
    EXPECT_EQ(err.code, FsError::NotReady);
}

}  // namespace
