// Launcher icons from the desktop, over applications folders and an icon
// theme made here: the entry found by Exec or TryExec, a program that is
// itself a desktop entry, an icon file, and nothing found.
#include "LauncherFixture.h"

#include "app/launcher/windows/DesktopLauncherIcons.h"
#include "app/launcher/windows/LauncherArt.h"

#include <QDir>
#include <QIcon>
#include <QImage>

#include <filesystem>
#include <sys/stat.h>
#include <fstream>

namespace {

// Builds a small desktop in a scratch folder, with an icon theme, loose image files, programs on a
// mapped C: drive and the desktop entries that name them, and asks the icon service for pictures.
// Each image is one flat colour, so the pixel at a picture's centre tells which source it came
// from. The service gets its folder list from a callback that counts its calls, which shows that
// one reading serves a whole list. The last test goes through the launcher itself and reads the
// drawn grid.
void writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A failed save ends only this function, not the fixture's constructor that calls it; the test is
// marked failed but the setup runs on.
void writeImage(const std::string& path, const QColor& colour, int size)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

// The body adds the lines under test, such as Exec, TryExec and Icon, and each of them must end
// with its own line break.
std::string entryText(const std::string& body) { return "[Desktop Entry]\nType=Application\nName=x\n" + body; }

// Four colours that differ clearly, one for each image source, compared exactly.
const QColor Red(200, 0, 0), Green(0, 160, 0), Blue(0, 0, 210), Yellow(220, 220, 0);

class DesktopLauncherIconsTest : public LauncherFixture {
protected:
    DesktopLauncherIconsTest()
    {
        // Search paths and theme name belong to the whole process, so they are kept here and put
        // back in the destructor; otherwise later tests would look for icons in this scratch
        // folder.
        themePaths = QIcon::themeSearchPaths();
        themeName = QIcon::themeName();
        const std::string theme = scratch + "/icons/tavotest";
        // The theme has two fixed sizes. The red icon exists only at 32 and the blue one only at
        // 48, so asking for blue forces a change of size.
        writeFile(theme + "/index.theme", "[Icon Theme]\nName=tavotest\nDirectories=32x32/apps,48x48/apps\n\n"
                                          "[32x32/apps]\nSize=32\nType=Fixed\n\n[48x48/apps]\nSize=48\nType=Fixed\n");
        writeImage(theme + "/32x32/apps/tavo-red.png", Red, 32);
        writeImage(theme + "/48x48/apps/tavo-blue.png", Blue, 48);
        writeImage(scratch + "/files/green.png", Green, 32);
        writeImage(scratch + "/files/big-yellow.png", Yellow, 64);
        QIcon::setThemeSearchPaths({QString::fromStdString(scratch + "/icons")});
        QIcon::setThemeName(QStringLiteral("tavotest"));
        drives.build({QStringLiteral("C:\\apps\\")});
    }
    ~DesktopLauncherIconsTest() override
    {
        QIcon::setThemeSearchPaths(themePaths);
        QIcon::setThemeName(themeName);
    }

    // A program file on C: and its Linux path.
    std::string program(const QString& name)
    {
        drives.write(QStringLiteral("C:\\apps\\") + name, "#!/bin/sh\n");
        return drives.native(QStringLiteral("C:\\apps\\") + name);
    }
    // The callback holds this fixture's address and adds to folderReads, so the service must not
    // be used after the fixture is gone.
    DesktopLauncherIcons service()
    {
        return DesktopLauncherIcons([this] {
            ++folderReads;
            return std::vector<std::string>{apps};
        });
    }
    // A missing picture gives an invalid colour. Point 16,16 is the middle of a 32 by 32 picture,
    // away from edges that scaling could blend.
    static QColor centre(const ui::Picture& p)
    {
        return p.isNull() ? QColor() : p.pixmap().toImage().pixelColor(16, 16);
    }

    // The order matters: apps is built from scratch, and the constructor's body already uses both
    // the path and the two theme members below.
    std::string scratch = drives.scratch();
    std::string apps = scratch + "/applications";
    int folderReads = 0;
    QStringList themePaths;
    QString themeName;
};

TEST_F(DesktopLauncherIconsTest, EachProgramShowsTheIconItsDesktopEntryNames)
{
    writeFile(apps + "/exec.desktop", entryText("Exec=" + program("exec.exe") + " %F\nIcon=tavo-red\n"));
    // Exec names only sh here, so the program can be found by TryExec alone.
    writeFile(apps + "/try.desktop", entryText("Exec=sh -c x\nTryExec=" + program("try.exe") + "\nIcon=" + scratch +
                                               "/files/green.png\n"));
    // The name holds a blank, so without the quotes the command would end at "big".
    writeFile(apps + "/big.desktop", entryText("Exec=\"" + program("big one.exe") + "\"\nIcon=tavo-blue\n"));
    writeFile(apps + "/ext.desktop", entryText("Exec=" + program("ext.exe") + "\nIcon=tavo-red.png\n"));
    writeFile(apps + "/file.desktop", entryText("Exec=" + program("file.exe") + "\nIcon=" + scratch +
                                                "/files/big-yellow.png\n"));
    writeFile(apps + "/missing.desktop", entryText("Exec=" + program("missing.exe") + "\nIcon=no-such-icon\n"));
    // A named pipe with an image's name: opening it for reading would wait for a writer that never
    // comes, so the service has to see that it is no regular file before it opens it.
    ASSERT_EQ(::mkfifo((scratch + "/files/fifo.png").c_str(), 0644), 0);
    writeFile(apps + "/fifo.desktop", entryText("Exec=" + program("fifo.exe") + "\nIcon=" + scratch + "/files/fifo.png\n"));
    // This program exists but no entry names it.
    program("none.exe");
    // The program's Exec names something else, so the red icon can come only from reading the
    // program file as an entry.
    drives.write(QStringLiteral("C:\\apps\\own.desktop"), entryText("Exec=/bin/true\nIcon=tavo-red\n"));

    struct Case {
        QString program;
        QColor colour;   // invalid: no icon
    };
    const std::vector<Case> cases = {
        {QStringLiteral("C:\\apps\\exec.exe"), Red},        // Exec with a field code
        {QStringLiteral("C:\\apps\\try.exe"), Green},       // TryExec, Icon as a file
        {QStringLiteral("C:\\apps\\big one.exe"), Blue},    // quoted Exec, a 48-pixel theme icon
        {QStringLiteral("C:\\apps\\ext.exe"), Red},         // a name written with its extension
        {QStringLiteral("C:\\apps\\file.exe"), Yellow},     // a 64-pixel file
        {QStringLiteral("C:\\apps\\own.desktop"), Red},     // the program is an entry itself
        {QStringLiteral("C:\\apps\\missing.exe"), QColor()},
        {QStringLiteral("C:\\apps\\fifo.exe"), QColor()},   // never read: it would not end
        {QStringLiteral("C:\\apps\\none.exe"), QColor()},
        {QStringLiteral("Q:\\unmapped\\x.exe"), QColor()},
    };
    QStringList programs;
    for (const Case& c : cases)
        programs.push_back(c.program);
    DesktopLauncherIcons icons = service();
    const std::vector<ui::Picture> got = icons.extractIcons(programs);
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // An invalid colour in the table stands for "no icon", so the two sides must agree before
        // size and colour are compared.
        EXPECT_EQ(got[i].isNull(), !cases[i].colour.isValid()) << cases[i].program.toStdString();
        if (!got[i].isNull()) {
            // Every picture comes out at 32 by 32, whether its source had 32, 48 or 64 pixels.
            EXPECT_EQ(got[i].pixmap().size(), QSize(32, 32)) << cases[i].program.toStdString();
            EXPECT_EQ(centre(got[i]), cases[i].colour) << cases[i].program.toStdString();
        }
    }
    // One reading of the folders for the whole list.
    EXPECT_EQ(folderReads, 1);
    EXPECT_EQ(icons.indexBuilds(), 1);
}

TEST_F(DesktopLauncherIconsTest, TheLauncherReadsTheFoldersOnceForAllItsEntriesAndDrawsTheThemeIcon)
{
    writeFile(apps + "/p1.desktop", entryText("Exec=" + program("p1.exe") + "\nIcon=tavo-red\n"));
    program("p2.exe");
    // The first and fourth entries share a program, the second has no desktop entry and the third
    // is blank, so the one folder reading expected below covers a repeat, a miss and an empty
    // cell.
    std::vector<LauncherEntry> entries = {
        {QStringLiteral("one"), {}, QStringLiteral("C:\\apps"), QStringLiteral("p1.exe"), QStringLiteral("1")},
        {QStringLiteral("two"), {}, QStringLiteral("C:\\apps"), QStringLiteral("p2.exe"), QStringLiteral("2")},
        {},
        {QStringLiteral("four"), {}, QStringLiteral("C:\\apps"), QStringLiteral("p1.exe"), QStringLiteral("4")},
    };
    writeList(entries);
    DesktopLauncherIcons desktop = service();
    launcher.setIconService(&desktop);
    launcher.showResident();
    EXPECT_EQ(folderReads, 1);
    const QImage grid = snapshot();
    // The icon's origin plus 16,16 is the centre of the drawn icon, the same point the other test
    // samples.
    EXPECT_EQ(grid.pixelColor(gridgeometry::iconOrigin(1, launcher.grid.GridColumns) + QPoint(16, 16)), Red);
    EXPECT_EQ(grid.pixelColor(gridgeometry::iconOrigin(4, launcher.grid.GridColumns) + QPoint(16, 16)), Red);
    // Without an icon from the desktop the cell shows the generic program picture, compared here
    // pixel by pixel.
    EXPECT_EQ(grid.copy(QRect(gridgeometry::iconOrigin(2, launcher.grid.GridColumns), QSize(32, 32))),
              imageOf(LauncherArt::genericProgramPicture()));
}

}  // namespace
