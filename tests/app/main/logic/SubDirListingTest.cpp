/*
 * Checks the walk that lists a folder and the folders below it, level by level. The fixture's
 * list() runs one walk, which fills full with complete paths and rel with the same folders, index
 * for index, named from the given top name, and returns their number. The callback collects in
 * scanned the folder in which each sub-folder was found. In the trees given to the drive fixture,
 * a trailing backslash makes a folder and =x a file.
 */
#include "app/main/logic/SubDirListing.h"

#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

QStringList programPaths(std::initializer_list<const char16_t*> paths)
{
    QStringList list;
    for (const char16_t* p : paths)
        list.append(QString::fromUtf16(p));
    return list;
}

class SubDirs : public ::testing::Test {
protected:
    SubDirs() : drives(QStringLiteral("CD")) {}

    int list(const QString& top, const QString& name)
    {
        // Cleared here because a test may walk twice; full and rel are not, since the walk itself
        // has to replace what they hold.
        scanned.clear();
        SubDirListing listing([this](const QString& folder) { scanned.append(folder); });
        return listing.list(top, name, full, rel);
    }

    testkit::DriveFixture drives;
    // The stale entries belong to no tree, so a walk that added to the lists instead of replacing
    // them would fail at the first comparison.
    QStringList full{QStringLiteral("stale")}, rel{QStringLiteral("stale")}, scanned;
};

TEST_F(SubDirs, BreadthFirstInEnumerationOrder)
{
    drives.build({QStringLiteral("D:\\Work\\C\\A\\A1\\"), QStringLiteral("D:\\Work\\C\\B\\"),
                  QStringLiteral("D:\\Work\\C\\file.txt=x"), QStringLiteral("D:\\Work\\C\\A\\a.txt=x")});

    EXPECT_EQ(list(QStringLiteral("D:\\Work\\C"), QStringLiteral("C")), 4);
    // B comes before A1 although A1 lies inside A: one level is finished before the next begins.
    EXPECT_EQ(full, programPaths({u"D:\\Work\\C", u"D:\\Work\\C\\A", u"D:\\Work\\C\\B", u"D:\\Work\\C\\A\\A1"}));
    EXPECT_EQ(rel, programPaths({u"C", u"C\\A", u"C\\B", u"C\\A\\A1"}));
    // One report per folder found, naming the folder it was found in.
    EXPECT_EQ(scanned, programPaths({u"D:\\Work\\C", u"D:\\Work\\C", u"D:\\Work\\C\\A"}));
}

TEST_F(SubDirs, AFolderWithoutSubFoldersIsTheTopAlone)
{
    drives.build({QStringLiteral("C:\\leaf\\only.txt=x")});
    EXPECT_EQ(list(QStringLiteral("C:\\leaf"), QStringLiteral("leaf")), 1);
    EXPECT_EQ(full, programPaths({u"C:\\leaf"}));
    EXPECT_EQ(rel, programPaths({u"leaf"}));
    EXPECT_TRUE(scanned.isEmpty());
}

TEST_F(SubDirs, ADriveRootAsTheTop)
{
    drives.build({QStringLiteral("D:\\X\\Y\\"), QStringLiteral("D:\\f.txt=x")});
    // The root is given without a backslash, yet its child becomes D:\X and not D:X. The name is
    // D: as well, so both lists come out the same.
    EXPECT_EQ(list(QStringLiteral("D:"), QStringLiteral("D:")), 3);
    EXPECT_EQ(full, programPaths({u"D:", u"D:\\X", u"D:\\X\\Y"}));
    EXPECT_EQ(rel, programPaths({u"D:", u"D:\\X", u"D:\\X\\Y"}));
}

TEST_F(SubDirs, HiddenAndSystemFoldersAreListed)
{
    drives.build({QStringLiteral("C:\\t\\.dot\\"), QStringLiteral("C:\\t\\hid\\"), QStringLiteral("C:\\t\\sys\\")});
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\t\\hid"), core::AttrDirectory | core::AttrHidden));
    ASSERT_TRUE(core::setAttributes(QStringLiteral("C:\\t\\sys"), core::AttrDirectory | core::AttrSystem));
    EXPECT_EQ(list(QStringLiteral("C:\\t"), QStringLiteral("t")), 4);
    EXPECT_EQ(full, programPaths({u"C:\\t", u"C:\\t\\.dot", u"C:\\t\\hid", u"C:\\t\\sys"}));
}

TEST_F(SubDirs, ALinkLoopIsNotFollowed)
{
    drives.build({QStringLiteral("C:\\top\\real\\inner\\"), QStringLiteral("D:\\elsewhere\\deep\\")});
    // From real, the link up leads back to C:\top, and self does so from one level lower, so
    // following either would never end. The link away makes no loop, as it leads to the other
    // drive, and is left out too.
    fs::create_directory_symlink("..", drives.native(QStringLiteral("C:\\top\\real\\up")));
    fs::create_directory_symlink(drives.native(QStringLiteral("C:\\top")),
                                 drives.native(QStringLiteral("C:\\top\\real\\inner\\self")));
    fs::create_directory_symlink(drives.native(QStringLiteral("D:\\elsewhere")),
                                 drives.native(QStringLiteral("C:\\top\\away")));

    EXPECT_EQ(list(QStringLiteral("C:\\top"), QStringLiteral("top")), 3);
    EXPECT_EQ(full, programPaths({u"C:\\top", u"C:\\top\\real", u"C:\\top\\real\\inner"}));
    EXPECT_EQ(rel, programPaths({u"top", u"top\\real", u"top\\real\\inner"}));

    // A link given as the top is not walked either.
    EXPECT_EQ(list(QStringLiteral("C:\\top\\away"), QStringLiteral("away")), 1);
    EXPECT_EQ(full, programPaths({u"C:\\top\\away"}));
}

TEST_F(SubDirs, AMissingTopOrDiskIsTheTopAlone)
{
    EXPECT_EQ(list(QStringLiteral("C:\\nothing"), QStringLiteral("nothing")), 1);
    EXPECT_EQ(full, programPaths({u"C:\\nothing"}));
    EXPECT_EQ(rel, programPaths({u"nothing"}));

    drives.build({QStringLiteral("D:\\a\\")});
    // D:\a has been built, so only the ejected disk keeps the walk from reading it; the top is
    // listed all the same.
    drives.ejectDisk(QChar(u'D'));
    EXPECT_EQ(list(QStringLiteral("D:"), QStringLiteral("D:")), 1);
    EXPECT_EQ(list(QStringLiteral("D:\\a"), QStringLiteral("a")), 1);
    EXPECT_EQ(full, programPaths({u"D:\\a"}));
}

TEST_F(SubDirs, ManyFoldersKeepEveryEarlierElement)
{
    QStringList tree;
    // Padded with zeros, f000 to f149 sort the same as text and as numbers, so folder i is
    // expected at index i + 1, after the top.
    for (int i = 0; i < 150; ++i)
        tree.append(QStringLiteral("C:\\many\\f%1\\").arg(i, 3, 10, QChar(u'0')));
    tree.append(QStringLiteral("C:\\many\\f000\\g\\"));
    drives.build(tree);
    // The top, 150 folders and g make 152; g lies one level deeper and so comes last, at index
    // 151.
    ASSERT_EQ(list(QStringLiteral("C:\\many"), QStringLiteral("many")), 152);
    ASSERT_EQ(full.size(), 152);
    ASSERT_EQ(rel.size(), 152);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(full[i + 1], QStringLiteral("C:\\many\\f%1").arg(i, 3, 10, QChar(u'0')));
    EXPECT_EQ(full[151], QStringLiteral("C:\\many\\f000\\g"));
    EXPECT_EQ(rel[151], QStringLiteral("many\\f000\\g"));
}

}  // namespace
