/*
 * Checks how mapped drives become list entries and top-level tree nodes, and how a node is traced
 * back to its drive and folder. One table runs through the whole chain: type and label give the
 * entry, entry and type give the node's text, the type alone gives the image, and the folder path
 * is cut out of that text again. A DriveFixture has to map the drives before the list is read. The
 * node lookup and the path conversion are also tried on made-up nodes and texts that need no
 * drives.
 */
#include "app/main/logic/DriveList.h"
#include "app/main/logic/DriveNode.h"
#include "app/shared/logic/NodeFolderPath.h"

#include "platform/core/FileService.h"
#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct DriveCase {
    char letter;
    // May hold a number outside the named types: the 7 on V: checks the fallback.
    int type;
    const char16_t* label;
    bool ejected;
    const char16_t* entry;
    const char16_t* nodeText;
    int image;
};

// Fixed and CD-ROM drives show a label if there is one and a tag if not; removable and remote ones
// show the tag either way. Ejecting hides the label of the removable B: but not that of the remote
// N:. A backslash in a label becomes a full-width one, since the backslash separates the names in
// a node's path.
const DriveCase driveCases[] = {
    {'C', core::DriveFixed, u"HOME", false, u"c: [HOME]", u"c: [HOME]", 17},
    {'D', core::DriveFixed, u"", false, u"d:", u"d:［HardDisk]  ", 17},
    {'A', core::DriveRemovable, u"DISK", false, u"a: [DISK]", u"a:［RemovalDisk］", 3},
    {'B', core::DriveRemovable, u"FLOPPY", true, u"b:", u"b:［RemovalDisk］", 3},
    {'N', core::DriveRemote, u"SHARE", true, u"n: [SHARE]", u"n:［Remote］", 18},
    {'M', core::DriveRemote, u"", false, u"m:", u"m:［Remote］", 18},
    {'Q', core::DriveCdRom, u"DVD", false, u"q: [DVD]", u"q: [DVD]", 11},
    {'R', core::DriveCdRom, u"", false, u"r:", u"r:［CD-ROM]", 11},
    {'U', core::DriveUnknown, u"", false, u"u:", u"u:? ? 不明 ? ?]", 19},
    {'V', 7, u"ODD", false, u"v: [ODD]", u"v: [ODD]", 19},
    {'W', core::DriveNoRootDir, u"", false, u"w:", u"w:［HardDisk]  ", 17},
    {'X', core::DriveFixed, u"a\\b", false, u"x: [a＼b]", u"x: [a＼b]", 17},
};

class DriveTable : public ::testing::Test {
protected:
    // The letters are mapped out of order, so the alphabetical order expected of the nodes cannot
    // come from the mapping.
    DriveTable() : drives(QStringLiteral("CDABNMQRUVWX"))
    {
        for (const DriveCase& c : driveCases) {
            drives.setDrive(QChar(c.letter), c.type, QString::fromUtf16(c.label));
            if (c.ejected)
                drives.ejectDisk(QChar(c.letter));
        }
    }
    testkit::DriveFixture drives;
};

TEST_F(DriveTable, EntryTextAndImageFollowTheDriveType)
{
    for (const DriveCase& c : driveCases) {
        SCOPED_TRACE(c.letter);
        const QString entry = DriveListEntry(core::driveMap(), QChar(c.letter));
        EXPECT_EQ(entry, QString::fromUtf16(c.entry));
        EXPECT_EQ(DriveNodeText(entry, c.type), QString::fromUtf16(c.nodeText));
        EXPECT_EQ(DriveNodeImage(c.type), c.image);
    }
}

TEST_F(DriveTable, NodesComeInLetterOrderWithKeysFromTwo)
{
    const auto nodes = DriveNodes();
    // The loop indexes twelve expected letters, so a wrong count must stop the test before it.
    ASSERT_EQ(nodes.size(), std::size(driveCases));
    const QString order = QStringLiteral("ABCDMNQRUVWX");
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i].letter, order[qsizetype(i)]);
        // The number is the position plus 2: A: gets "dd2" and X:, the twelfth, "dd13".
        EXPECT_EQ(nodes[i].key, QStringLiteral("dd%1").arg(i + 2));
        EXPECT_EQ(nodes[i].entry.left(2), QString(order[qsizetype(i)].toLower()) + u':');
        EXPECT_EQ(nodes[i].text, DriveNodeText(nodes[i].entry, nodes[i].driveType));
        EXPECT_EQ(nodes[i].image, DriveNodeImage(nodes[i].driveType));
        // Every drive node's folder is its root, whatever its label holds.
        EXPECT_EQ(NodeFolderPath(nodes[i].text), nodes[i].entry.left(2) + u'\\');
    }
    EXPECT_EQ(DriveListEntries().size(), qsizetype(std::size(driveCases)));
}

TEST(DriveNodeText, TagsAreUsedOnlyWhenTheEntryHasNoLabel)
{
    // A removable or remote drive gets its tag even though the entry has a label, which is
    // dropped; a fixed drive's label wins over the tag.
    EXPECT_EQ(DriveNodeText(QStringLiteral("a: [DISK]"), core::DriveRemovable), QStringLiteral("a:［RemovalDisk］"));
    EXPECT_EQ(DriveNodeText(QStringLiteral("n: [\\\\srv\\x]"), core::DriveRemote), QStringLiteral("n:［Remote］"));
    EXPECT_EQ(DriveNodeText(QStringLiteral("c:"), core::DriveFixed), QStringLiteral("c:［HardDisk]  "));
    EXPECT_EQ(DriveNodeText(QStringLiteral("c: [W]"), core::DriveFixed), QStringLiteral("c: [W]"));
}

TEST(DriveNodeOf, FindsTheTopLevelDriveNodeOfALetterInEitherCase)
{
    ui::NodeStore nodes;
    nodes.Add({}, ui::tvwLast, RootNodeKey, RootNodeText);
    const ui::Node c = nodes.Add({}, ui::tvwLast, DriveNodeKey(2), QStringLiteral("c: [HOME]"));
    const ui::Node d = nodes.Add({}, ui::tvwLast, DriveNodeKey(3), QStringLiteral("d:［HardDisk]  "));
    // A folder named like a drive, and a top-level node without a drive
    // key, are no drive nodes.
    nodes.Add(d, ui::tvwChild, QString(), QStringLiteral("e: [x]"));
    nodes.Add({}, ui::tvwLast, QString(), QStringLiteral("f: [stray]"));
    const struct {
        char16_t letter;
        ui::Node found;
    } cases[] = {{u'c', c}, {u'C', c}, {u'D', d}, {u'e', {}}, {u'f', {}}, {u'-', {}}, {u':', {}}};
    for (const auto& k : cases)
        EXPECT_EQ(driveNodeOf(nodes, QChar(k.letter)), k.found) << char(k.letter);
}

TEST(DriveNodeOf, TheFirstByIndexWinsWhateverTheDisplayOrder)
{
    ui::NodeStore nodes;
    EXPECT_FALSE(driveNodeOf(nodes, u'C'));
    nodes.Add({}, ui::tvwLast, RootNodeKey, RootNodeText);
    const ui::Node first = nodes.Add({}, ui::tvwLast, DriveNodeKey(2), QStringLiteral("c: [A]"));
    // Displayed above the other node but added later, so its index is 3 against 2; the search goes
    // by index.
    nodes.Add({}, ui::tvwFirst, DriveNodeKey(9), QStringLiteral("C: [B]"));
    EXPECT_EQ(driveNodeOf(nodes, u'C'), first);
}

TEST(NodeFolderPath, DriveAndFolderNodes)
{
    // What lies between the colon and the first backslash is dropped, and the result ends in a
    // backslash: "c: [HOME]\a" gives "c:\a\".
    const struct {
        const char16_t* fullPath;
        const char16_t* folder;
    } cases[] = {
        {u"c: [HOME]", u"c:\\"},
        {u"c: [HOME]\\a", u"c:\\a\\"},
        {u"c: [HOME]\\a\\b c\\日本", u"c:\\a\\b c\\日本\\"},
        {u"d:［HardDisk]  ", u"d:\\"},
        {u"d:［HardDisk]  \\WINDOWS\\SYSTEM", u"d:\\WINDOWS\\SYSTEM\\"},
        {u"a:［RemovalDisk］\\x", u"a:\\x\\"},
        {u"n:［Remote］", u"n:\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NodeFolderPath(QString::fromUtf16(c.fullPath)), QString::fromUtf16(c.folder))
            << QString::fromUtf16(c.fullPath).toStdString();
}

TEST(DriveRootHasEntries, AnyEntryCountsAndAMissingDiskHasNone)
{
    testkit::DriveFixture drives(QStringLiteral("CDEFGH"));
    drives.build({QStringLiteral("D:\\folder\\"), QStringLiteral("E:\\file.txt=x"), QStringLiteral("F:\\.hidden=x")});
    drives.build({QStringLiteral("G:\\a.txt=x")});
    drives.ejectDisk(QChar(u'G'));
    // The target does not exist, so a check that follows links would find nothing here.
    std::filesystem::create_symlink("/nonexistent-target", drives.root(QChar(u'H')) + "/dangling");

    EXPECT_FALSE(DriveRootHasEntries(QChar(u'C')));   // empty
    EXPECT_TRUE(DriveRootHasEntries(QChar(u'D')));
    EXPECT_TRUE(DriveRootHasEntries(QChar(u'e')));
    EXPECT_TRUE(DriveRootHasEntries(QChar(u'F')));
    EXPECT_FALSE(DriveRootHasEntries(QChar(u'G')));   // not ready
    EXPECT_TRUE(DriveRootHasEntries(QChar(u'H')));    // a dangling link is an entry
    EXPECT_FALSE(DriveRootHasEntries(QChar(u'K')));   // not mapped
}

}  // namespace
