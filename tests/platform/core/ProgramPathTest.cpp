/*
 * Checks the translation between program paths (C:\a\b) and native ones (/home/me/a/b) in both
 * directions, and the text helpers that split, join, clean and shorten program paths. The
 * translation reads the process-wide drive map, so the fixture installs a known map and puts the
 * old one back afterwards. Going to native, the letter picks a folder and the cleaned components
 * are added to it; going back, the longest mapped folder that holds the path gives the letter. The
 * helpers are tested without the fixture, since they work on the text alone.
 */
#include "platform/core/ProgramPath.h"

#include "tests/testkit/DriveFixture.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

class ProgramPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders are nested on purpose: D holds everything, C lies within it and E within C.
        // A native path below E therefore matches all three, and the choice between them is put to
        // the test.
        setDriveMap(DriveMap({{u'C', "/home/me", DriveFixed, {}},
                              {u'D', "/", DriveFixed, {}},
                              {u'E', "/home/me/usb", DriveRemovable, {}}}));
    }
    void TearDown() override { setDriveMap(saved); }
    // Filled while the fixture is constructed, which is before SetUp replaces the map, so it holds
    // the map that TearDown must restore.
    DriveMap saved = driveMap();
};

struct NativeCase {
    const char* program;
    const char* native;   // nullptr: refused
};

// The cleaning goes component by component. In C:\a\..\..\..\x the first ".." removes a, the next
// two find nothing left to remove, and x lands directly in /home/me. A path thus cannot climb out
// of its drive's folder, while a malformed one is refused as a whole rather than repaired.
const NativeCase nativeCases[] = {
    {"C:", "/home/me"},
    {"C:\\", "/home/me"},
    {"c:\\docs\\a.txt", "/home/me/docs/a.txt"},          // letter without case
    {"C:\\Docs\\A.TXT", "/home/me/Docs/A.TXT"},          // names exact
    {"C:\\a\\\\b\\", "/home/me/a/b"},                     // empty components dropped
    {"C:\\a\\.\\b", "/home/me/a/b"},
    {"C:\\a\\..\\b", "/home/me/b"},
    {"C:\\..", "/home/me"},                               // never above the root
    {"C:\\..\\..\\etc\\passwd", "/home/me/etc/passwd"},
    {"C:\\a\\..\\..\\..\\x", "/home/me/x"},
    {"D:\\", "/"},
    {"D:\\etc", "/etc"},
    {"D:\\..\\etc", "/etc"},
    {"C:\\日本語\\ファイル.txt", "/home/me/日本語/ファイル.txt"},
    {"C:\\with blank\\x y", "/home/me/with blank/x y"},
    {"C:\\a/b", nullptr},                                  // "/" in a name
    {"x:/a/b", nullptr},
    {"C:\\a\tb", nullptr},                                 // control character
    {"C:\\a\x7f", nullptr},
    {"C:\\a\xc2\x85", nullptr},                            // C1 control (NEL)
    {"Q:\\a", nullptr},                                    // unmapped
    {"C:a", nullptr},                                      // relative to a current folder
    {"\\a\\b", nullptr},
    {"a\\b", nullptr},
    {"", nullptr},
    {"C", nullptr},
    {"1:\\a", nullptr},
};

TEST_F(ProgramPathTest, ToNativeTable)
{
    for (const NativeCase& c : nativeCases) {
        const auto native = toNative(QString::fromUtf8(c.program));
        if (c.native) {
            // Ends the test at the first wrongly refused row, because the next line reads the
            // value.
            ASSERT_TRUE(native.has_value()) << c.program;
            EXPECT_EQ(*native, c.native) << c.program;
        } else {
            EXPECT_FALSE(native.has_value()) << c.program << " -> " << native.value_or("");
        }
    }
}

TEST_F(ProgramPathTest, LoneSurrogateIsRefused)
{
    QString path = QStringLiteral("C:\\a");
    // Appended as a code unit because UTF-8 text cannot carry it: half a pair has no UTF-8 form,
    // so fromUtf8 could not produce it and no native name can stand for it.
    path.append(QChar(0xD800));
    EXPECT_FALSE(toNative(path).has_value());
}

struct ProgramCase {
    const char* native;
    const char* program;   // nullptr: none
};

// The path is cleaned before a drive is chosen: /home//me/./a/../b becomes /home/me/b and so C:\b.
// /home/mine shares its first letters with /home/me but is another component, which leaves only D.
const ProgramCase programCases[] = {
    {"/home/me", "C:"},
    {"/home/me/", "C:"},
    {"/home/me/docs/a.txt", "C:\\docs\\a.txt"},
    {"/home/me/usb/x", "E:\\x"},                          // the longest mapped folder wins
    {"/home/me/usbx", "C:\\usbx"},                        // prefix only at a component boundary
    {"/home/mine", "D:\\home\\mine"},
    {"/", "D:"},
    {"/home//me/./a/../b", "C:\\b"},
    {"/home/me/bad\\name", nullptr},                       // backslash in a name
    {"/home/me/ctl\x01", nullptr},
    {"/home/me/\xff\xfe", nullptr},                        // not UTF-8
    {"/home/me/\xc0\xaf", nullptr},                        // overlong "/"
    {"/home/me/\xed\xa0\x80", nullptr},                    // encoded surrogate
    {"relative/path", nullptr},
    {"", nullptr},
};

TEST_F(ProgramPathTest, ToProgramPathTable)
{
    for (const ProgramCase& c : programCases) {
        const auto program = toProgramPath(c.native);
        if (c.program) {
            ASSERT_TRUE(program.has_value()) << c.native;
            EXPECT_EQ(*program, QString::fromUtf8(c.program)) << c.native;
        } else {
            EXPECT_FALSE(program.has_value()) << c.native;
        }
    }
}

TEST_F(ProgramPathTest, RoundTripsThroughNative)
{
    for (const char* p : {"C:\\docs\\a.txt", "E:\\日本\\b c", "D:\\etc\\hosts", "C:"}) {
        const QString program = QString::fromUtf8(p);
        const auto native = toNative(program);
        ASSERT_TRUE(native) << p;
        EXPECT_EQ(toProgramPath(*native), program) << p;
    }
}

TEST_F(ProgramPathTest, WithoutAnyDriveNothingMaps)
{
    // An empty map has no drive at "/" either, so there is no letter to fall back on.
    setDriveMap(DriveMap());
    EXPECT_FALSE(toProgramPath("/home/me").has_value());
    EXPECT_FALSE(toNative(QStringLiteral("C:\\")).has_value());
}

TEST(ShowableName, Table)
{
    // The names are native bytes, as a folder listing yields them. A backslash is legal there but
    // would read as a separator in a program path, and bytes that are not valid UTF-8 have no text
    // to show.
    const struct {
        const char* name;
        bool showable;
    } cases[] = {
        {"plain.txt", true}, {"日本語", true}, {"with blank", true}, {".hidden", true},
        {"", false}, {".", false}, {"..", false}, {"back\\slash", false}, {"new\nline", false},
        {"tab\t", false}, {"del\x7f", false}, {"\xff", false}, {"\xe6\x97", false},   // truncated sequence
        {"\xf4\x90\x80\x80", false},                                                  // beyond U+10FFFF
        {"\xf0\x9f\x98\x80", true},                                                   // emoji, 4 bytes
    };
    for (const auto& c : cases)
        EXPECT_EQ(isShowableName(c.name), c.showable) << c.name;
}

TEST(PathHelpers, ParentNameJoinAndLetter)
{
    // A drive root is its own parent and has an empty name, so a loop that climbs with parentOf
    // must stop when the path no longer changes.
    const struct {
        const char* path;
        const char* parent;
        const char* name;
    } cases[] = {
        {"C:\\a\\b", "C:\\a", "b"}, {"C:\\a", "C:", "a"}, {"C:\\a\\", "C:", "a"}, {"C:", "C:", ""},
        {"C:\\", "C:", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parentOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(fileNameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
    }
    EXPECT_EQ(joinPath(QStringLiteral("C:"), QStringLiteral("a")), QStringLiteral("C:\\a"));
    EXPECT_EQ(joinPath(QStringLiteral("C:\\"), QStringLiteral("a")), QStringLiteral("C:\\a"));
    // One backslash joins the parts even when both sides bring their own.
    EXPECT_EQ(joinPath(QStringLiteral("C:\\x\\"), QStringLiteral("\\a")), QStringLiteral("C:\\x\\a"));
    EXPECT_EQ(driveLetterOf(QStringLiteral("e:\\x")), QChar(u'E'));
    // A path without a letter gives the null character, which callers must test for.
    EXPECT_TRUE(driveLetterOf(QStringLiteral("\\x")).isNull());
}

TEST(PathHelpers, WithoutTrailingBackslashADriveRootIsItsLetter)
{
    // Every trailing backslash goes, also that of a drive root, whose clean form is the bare
    // letter. The lone backslash stays, since removing it would leave an empty text.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\dir\\", "C:\\dir"}, {"C:\\dir", "C:\\dir"}, {"C:\\dir\\\\", "C:\\dir"}, {"C:\\a\\b\\", "C:\\a\\b"},
        {"C:\\", "C:"}, {"C:\\\\", "C:"}, {"C:", "C:"}, {"\\", "\\"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutTrailingBackslash(QString::fromUtf8(c.path)), QString::fromUtf8(c.folder)) << c.path;
}

TEST(PathHelpers, NormalizeAndAcceptableNames)
{
    // Traced: "." is dropped, ".." takes b away again, c follows, the last backslash goes and the
    // letter is raised, which leaves C:\a\c.
    EXPECT_EQ(normalizePath(QStringLiteral("c:\\a\\.\\b\\..\\c\\")), QStringLiteral("C:\\a\\c"));
    EXPECT_EQ(normalizePath(QStringLiteral("Z:\\..")), QStringLiteral("Z:"));   // need not be mapped
    EXPECT_FALSE(normalizePath(QStringLiteral("C:\\a/b")).has_value());
    for (const char* bad : {"", ".", "..", "a\\b", "a/b", "a\x01"})
        EXPECT_FALSE(isAcceptableName(QString::fromUtf8(bad))) << bad;
    // Three dots are an ordinary name; only "." and ".." have a meaning in a path.
    for (const char* good : {"a", "...", ".x", "a b", "名前"})
        EXPECT_TRUE(isAcceptableName(QString::fromUtf8(good))) << good;
}

// A path shortened for a label of a given width, here counted in
// characters: the folders give way first, then the name's middle.
TEST(ElidePathKeepingName, KeepsTheDriveAndTheWholeNameWhileItCan)
{
    // At width 20, "C:\" and "\name.txt" take 12, which leaves 8 for the folders: four characters,
    // the "…" and three more. The front keeps the extra character when the number kept is odd. At
    // 13 the folders are down to "…" alone, and at 12 the name has to give up its middle as well.
    const struct {
        const char* path;
        int width;
        const char* shown;
    } cases[] = {
        {"C:\\folder1\\folder2\\name.txt", 100, "C:\\folder1\\folder2\\name.txt"},
        {"C:\\folder1\\folder2\\name.txt", 20, "C:\\fold…er2\\name.txt"},
        {"C:\\folder1\\folder2\\name.txt", 13, "C:\\…\\name.txt"},
        // Not even the drive, "…" and the name fit: the name's middle goes too.
        {"C:\\folder1\\folder2\\name.txt", 12, "C:\\…\\nam…txt"},
        // A folder keeps its trailing backslash.
        {"C:\\top\\sub\\", 9, "C:\\…\\sub\\"},
        {"C:\\longfoldername\\", 10, "C:\\lon…me\\"},
        {"C:\\folder\\longfilename.txt", 10, "C:\\…\\lo…xt"},
        // No drive: the text as a name.
        {"name-without-drive.txt", 10, "name-….txt"},
        {"名前のとても長いフォルダー\\ファイル名.txt", 14, "名前…ー\\ファイル名.txt"},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        // Stands in for a measurement of the label's width. The function only learns whether a
        // text fits, so it has to try candidates rather than calculate a length.
        const auto fits = [&](const QString& text) { return text.size() <= c.width; };
        EXPECT_EQ(elidePathKeepingName(path, fits), QString::fromUtf8(c.shown)) << c.path << " in " << c.width;
    }
}

// Characters outside the basic plane are never cut in half.
TEST(ElidePathKeepingName, NeverSplitsASurrogatePair)
{
    // Each of these characters takes two UTF-16 units, so the name is 28 units long and a cut at
    // an odd place within the first 24 would split a pair.
    const QString name = QString::fromUtf8("\xF0\xA0\x80\x8B").repeated(12) + QStringLiteral(".txt");
    // The first path has only a name to shorten; the second has a folder too, so cuts in both
    // parts are covered.
    for (const QString& path : {QStringLiteral("C:\\") + name, QStringLiteral("C:\\") + name + u'\\' + name}) {
        // Starts far below what can fit and stops one short of the full length, so no width lets
        // the path through uncut.
        for (int width = 1; width < path.size(); ++width) {
            const QString shown = elidePathKeepingName(path, [&](const QString& t) { return t.size() <= width; });
            EXPECT_TRUE(QStringView(shown).isValidUtf16()) << width;
            // Expected even at widths 1 and 2, which are less than the drive's own three
            // characters: when nothing fits, the result is wider than asked rather than without
            // its drive.
            EXPECT_TRUE(shown.startsWith(QStringLiteral("C:\\"))) << width;
        }
    }
}

}  // namespace
