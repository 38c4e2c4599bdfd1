/*
 * Turns a recently-used list, an XBEL file of bookmarks, into link files in a drive's Recent
 * folder and checks the outcome. The fixture builds a C drive with a few documents; each fixture
 * test writes a list with writeList, runs syncRecentLinks and then looks at its counts, the folder
 * or both. What a link holds is judged through trailingPath, which reads the folder back out of
 * its bytes. Where a test syncs twice, the second result depends on the links the first left
 * behind.
 */
#include "platform/core/RecentFiles.h"

#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <sys/stat.h>

using namespace core;

namespace {

// What the support library does with a link file: the text after the last
// NUL of the first kilobyte, cut to begin at the drive letter of the last colon.
std::string trailingPath(const std::string& bytes)
{
    const std::string first = bytes.substr(0, 1024);
    std::string taken;
    // The walk stops at index 1, so first[i - 1] always exists and byte 0 is taken only as a drive
    // letter. "C:\a:b" at the end of the bytes comes back as "a:b", because the second colon is
    // met first.
    for (size_t i = first.size(); i-- > 1;) {
        taken.insert(taken.begin(), first[i]);
        if (first[i] == ':') {
            taken.insert(taken.begin(), first[i - 1]);
            break;
        }
    }
    // A NUL at the very end leaves an empty result, so the folder text must be the last thing in
    // the bytes.
    const size_t nul = taken.rfind('\0');
    return nul == std::string::npos ? taken : taken.substr(nul + 1);
}

class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        drives.build({"C:\\docs\\report.txt=1", "C:\\docs\\other.txt=1", "C:\\日本\\メモ.txt=1",
                      "C:\\docs\\a b.txt=1", "C:\\old\\report.txt=1", "C:\\WINDOWS\\Recent\\"});
        recent = drives.native("C:\\WINDOWS\\Recent");
        outside = drives.scratch();
        // The file must exist, so that its entry is refused for where it lies and not for being
        // gone.
        FILE* f = std::fopen((outside + "/outside.txt").c_str(), "w");
        std::fclose(f);
    }
    std::string url(const char* program) const
    {
        return "file://" + QUrl::fromLocalFile(QString::fromStdString(drives.native(QString::fromUtf8(program))))
                               .toEncoded(QUrl::FullyEncoded).mid(7).toStdString();
    }
    void writeList(const std::string& bookmarks)
    {
        xbel = drives.scratch() + "/recently-used.xbel";
        FILE* f = std::fopen(xbel.c_str(), "w");
        std::fputs(("<?xml version=\"1.0\"?>\n<xbel version=\"1.0\">\n" + bookmarks + "</xbel>\n").c_str(), f);
        std::fclose(f);
    }
    // The added time differs from the visited one, so a link's time shows which of the two it
    // took.
    static std::string bookmark(const std::string& href, const char* visited = "2024-05-01T10:00:00Z")
    {
        return "<bookmark href=\"" + href + "\" added=\"2024-01-01T00:00:00Z\" visited=\"" + visited + "\"/>\n";
    }

    testkit::DriveFixture drives{QStringLiteral("C")};
    std::string recent, outside, xbel;
};

TEST_F(RecentFilesTest, WritesALinkPerDocumentWithItsFolderAtTheEnd)
{
    writeList(bookmark(url("C:\\docs\\report.txt")) + bookmark(url("C:\\日本\\メモ.txt"))
              + bookmark(url("C:\\docs\\a b.txt")));
    Error err;
    const RecentSync r = syncRecentLinks(xbel, recent, &err);
    EXPECT_EQ(r.written, 3) << err.message().toStdString();
    EXPECT_EQ(drives.names("C:\\WINDOWS\\Recent"),
              (std::vector<std::string>{"a b.txt.lnk", "report.txt.lnk", "メモ.txt.lnk"}));
    const auto bytes = drives.read("C:\\WINDOWS\\Recent\\report.txt.lnk");
    ASSERT_TRUE(bytes);
    // The reader sees 1024 bytes at most, so a longer link would lose its end, where the folder
    // stands.
    EXPECT_LE(bytes->size(), 1024u);
    EXPECT_EQ(trailingPath(*bytes), "C:\\docs");
    EXPECT_EQ(trailingPath(*drives.read("C:\\WINDOWS\\Recent\\メモ.txt.lnk")), "C:\\日本");
    struct stat st;
    ASSERT_EQ(::stat(drives.native("C:\\WINDOWS\\Recent\\report.txt.lnk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1714557600);   // the time of last use
}

TEST_F(RecentFilesTest, ReadingTheFolderLeavesNoDescriptorOpen)
{
    writeList(bookmark(url("C:\\docs\\report.txt")));
    // Counted once the list is written, so that only the two syncs lie between the counts. The
    // second sync gets a folder that does not exist.
    const int before = testkit::openDescriptorCount();
    EXPECT_EQ(syncRecentLinks(xbel, recent).written, 1);
    EXPECT_EQ(syncRecentLinks(xbel, recent + "/missing").written, 0);
    EXPECT_EQ(testkit::openDescriptorCount(), before);
}

TEST_F(RecentFilesTest, HostileAndUnusableEntriesAreSkipped)
{
    std::string list;
    list += bookmark("http://example.com/x.txt");                  // not a file
    // substr(7) leaves the path alone, to follow another host. The document itself exists, so only
    // the host rules it out.
    list += bookmark("file://otherhost" + url("C:\\docs\\other.txt").substr(7));   // another machine
    list += bookmark(url("C:\\docs\\missing.txt"));                // gone
    list += bookmark(url("C:\\docs"));                             // a folder
    list += bookmark("file://" + outside + "/outside.txt");        // under no drive
    list += bookmark(url("C:\\docs") + "/bad%5Cname.txt");         // a backslash in the name
    list += bookmark(url("C:\\docs") + "/%FF.txt");                // not UTF-8
    list += bookmark(url("C:\\docs") + "/a%00b");                  // NUL
    list += bookmark("file:///../../etc/passwd");
    // No href, an empty one, and a usable href on an element of another name.
    list += "<bookmark/>\n<bookmark href=\"\"/>\n<notabookmark href=\"" + url("C:\\docs\\other.txt") + "\"/>\n";
    writeList(list);
    const RecentSync r = syncRecentLinks(xbel, recent);
    EXPECT_EQ(r.written, 0);
    EXPECT_TRUE(drives.names("C:\\WINDOWS\\Recent").empty());
}

TEST_F(RecentFilesTest, ABrokenListStillYieldsWhatCameBeforeTheBreak)
{
    writeList(bookmark(url("C:\\docs\\report.txt")) + "<bookmark href=\"&broken;\n<<<");
    EXPECT_EQ(syncRecentLinks(xbel, recent).written, 1);
    // The link removed here is the one the sync above wrote, so the order of the two calls
    // matters.
    EXPECT_EQ(syncRecentLinks(drives.scratch() + "/none.xbel", recent).removed, 1);   // missing list: empty
}

TEST_F(RecentFilesTest, SameNameKeepsTheOneUsedLast)
{
    // The entry used last comes first in the list, so keeping whichever is read last would give
    // C:\docs.
    writeList(bookmark(url("C:\\old\\report.txt"), "2024-06-01T00:00:00Z")
              + bookmark(url("C:\\docs\\report.txt"), "2023-01-01T00:00:00Z"));
    syncRecentLinks(xbel, recent);
    EXPECT_EQ(trailingPath(*drives.read("C:\\WINDOWS\\Recent\\report.txt.lnk")), "C:\\old");
}

TEST_F(RecentFilesTest, StaleLinksOfOursGoOthersStay)
{
    // user.lnk has the ending of a link but other contents, so the name alone must not mark a file
    // for removal.
    drives.build({"C:\\WINDOWS\\Recent\\user.lnk=not ours", "C:\\WINDOWS\\Recent\\notes.txt=x"});
    writeList(bookmark(url("C:\\docs\\report.txt")) + bookmark(url("C:\\docs\\other.txt")));
    EXPECT_EQ(syncRecentLinks(xbel, recent).written, 2);

    writeList(bookmark(url("C:\\docs\\other.txt")));
    const RecentSync r = syncRecentLinks(xbel, recent);
    // The link for other.txt is already there from the first sync and counts as kept, not written.
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.kept, 1);
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(drives.names("C:\\WINDOWS\\Recent"),
              (std::vector<std::string>{"notes.txt", "other.txt.lnk", "user.lnk"}));
}

TEST_F(RecentFilesTest, AForeignFileUnderTheLinkNameIsLeftAlone)
{
    drives.build({"C:\\WINDOWS\\Recent\\report.txt.lnk=someone else's"});
    writeList(bookmark(url("C:\\docs\\report.txt")));
    EXPECT_EQ(syncRecentLinks(xbel, recent).written, 0);
    EXPECT_EQ(drives.read("C:\\WINDOWS\\Recent\\report.txt.lnk"), "someone else's");
}

TEST(RecentLinkBytes, FolderTextsTheReaderCannotGetBackAreRefused)
{
    EXPECT_EQ(trailingPath(recentLinkBytes(QStringLiteral("C:"))), "C:");
    EXPECT_TRUE(isOwnRecentLink(recentLinkBytes(QStringLiteral("C:\\x"))));
    // The bare folder text, without the rest of a link around it, does not count as one of ours.
    EXPECT_FALSE(isOwnRecentLink("C:\\x"));
    EXPECT_TRUE(recentLinkBytes(QStringLiteral("C:\\a:b")).empty());          // second colon
    // The folder is 1003 characters, under 1024 by itself; the link's other bytes use up the room.
    // The 903 below still fit.
    EXPECT_TRUE(recentLinkBytes(QStringLiteral("C:\\") + QString(1000, u'x')).empty());   // past the first kilobyte
    EXPECT_FALSE(recentLinkBytes(QStringLiteral("C:\\") + QString(900, u'x')).empty());
}

}  // namespace
