#pragma once
// A launcher over a temporary drive: its list file in C:\tavo, icons from
// a fake that gives each known program a solid colour, the main window as
// a few flags.
#include "app/launcher/logic/GridGeometry.h"
#include "app/launcher/logic/LauncherList.h"
#include "app/launcher/windows/RancherForm.h"

#include "platform/ui/Form.h"
#include "platform/ui/Label.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/DriveFixture.h"

#include <QColor>
#include <QImage>
#include <map>
#include <vector>

// A window of its own whose control has begun one of the program's drags
// (as the main window's file list does); the drag runs until the test ends it.
struct DragFromAnotherWindow {
    DragFromAnotherWindow(const QString& formName, const char* controlName)
        : window(formName), source(&window, controlName)
    {
        window.Show();
        source.Drag(ui::vbBeginDrag);
    }
    ui::Form window;
    ui::Label source;
};

// Icons as solid squares, by program path; unknown programs give none.
class SolidIcons : public LauncherIcons {
public:
    ui::Picture extractIcon(const QString& programPath) override
    {
        ++calls;
        const auto it = colours.find(programPath);
        return it == colours.end() ? ui::Picture() : ui::Picture::filled(32, 32, it->second);
    }
    std::map<QString, QColor> colours;
    int calls = 0;
};

class LauncherFixture : public UiTest {
protected:
    LauncherFixture()
    {
        drives.build({QStringLiteral("C:\\tavo\\")});
        launcher.setListFile(ListFile);
        launcher.setIconService(&icons);
        launcher.setHooks({
            [this](bool visible) { overlay.push_back(visible); },
            [this] { return mainVisible; },
            [this] {
                ++mainShows;
                mainVisible = true;
            },
            [this] {
                ++ends;
                residentAtEnd = state.LauncherResident;
                loadedAtEnd = launcher.IsLoaded();
            },
            [this] {
                ++mainHides;
                mainVisible = false;
            },
            {},
            {},
        });
    }

    // The titles and positions of the entries in list order.
    QStringList titles() const { return field(&LauncherEntry::title); }
    QStringList positions() const { return field(&LauncherEntry::position); }
    QStringList field(QString LauncherEntry::*member) const
    {
        QStringList all;
        for (const LauncherEntry& e : launcher.entries())
            all << e.*member;
        return all;
    }

    static QColor colourOf(int i) { return QColor(QColor::fromHsv(i * 37 % 360, 200, 220).rgb()); }
    static QString programOf(int i) { return QStringLiteral("C:\\apps\\p%1.exe").arg(i); }

    // n entries titled "e1"... whose programs have colours.
    std::vector<LauncherEntry> entriesWithIcons(int n)
    {
        std::vector<LauncherEntry> all;
        for (int i = 1; i <= n; ++i) {
            all.push_back({QStringLiteral("e%1").arg(i), QString(), QStringLiteral("C:\\apps"), QStringLiteral("p%1.exe").arg(i),
                           QString::number(i)});
            icons.colours[programOf(i)] = colourOf(i);
        }
        return all;
    }

    void writeList(const std::vector<LauncherEntry>& entries, const LauncherSettings& settings = {}, int top = 1500,
                   int left = 3000)
    {
        drives.write(ListFile, launcherlist::bytes(top, left, settings, entries));
    }

    // Positions as they stand, where a save would renumber them.
    void writeListAsIs(const std::vector<LauncherEntry>& entries, const LauncherSettings& settings = {})
    {
        std::string file = launcherlist::bytes(1500, 3000, settings, std::vector<LauncherEntry>(entries.size()));
        size_t end = 0;
        for (int line = 0; line < launcherlist::HeaderLines; ++line)
            end = file.find('\n', end) + 1;
        file.resize(end);
        for (const LauncherEntry& e : entries)
            for (const QString& v : {e.title, e.category, e.folder, e.file, e.position})
                file += '"' + v.toStdString() + "\"\r\n";
        drives.write(ListFile, file);
    }

    QImage snapshot() const { return launcher.Picture1.snapshot().convertToFormat(QImage::Format_RGB32); }
    // The middle of a grid cell's icon, and the colour drawn there.
    QPoint centre(int cell) const { return gridgeometry::iconOrigin(cell, launcher.grid.GridColumns) + QPoint(16, 16); }
    QColor iconColour(int cell) const { return snapshot().pixelColor(centre(cell)); }
    static QImage imageOf(const ui::Picture& p) { return p.pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

    const QString ListFile = QStringLiteral("C:\\tavo\\tavo.prg");
    testkit::DriveFixture drives{QStringLiteral("C")};
    AppState state;
    SolidIcons icons;
    RancherForm launcher{state};
    std::vector<bool> overlay;   // every change of the button's overlay
    bool mainVisible = true;
    int mainShows = 0;
    int mainHides = 0;
    int ends = 0;
    bool residentAtEnd = true;
    bool loadedAtEnd = true;
};
