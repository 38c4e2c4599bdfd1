// Times the launcher's icons from the desktop: an applications folder of N
// desktop entries (N doubling from 250) and a launcher of 40 entries whose
// programs those entries start. One call for the whole list (what
// LoadEntryIcons does: the folder read once) against one call per entry
// (the folder read 40 times). Each timing is the best of three runs; the
// time of the whole-list call should grow about linearly with N.
//
//   QT_QPA_PLATFORM=offscreen launchericons_bench
#include "BenchUtil.h"

#include "app/launcher/windows/DesktopLauncherIcons.h"

#include "platform/core/DriveMap.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int Entries = 40;

double best(const std::function<void()>& work)
{
    double t = 1e300;
    for (int i = 0; i < 3; ++i)
        t = std::min(t, bench::seconds(work));
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const fs::path root = fs::temp_directory_path() / ("tavo-icons-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "bin");
    core::setDriveMap(core::DriveMap({core::Drive{QChar(u'C'), root.string(), core::DriveFixed, QString()}}));

    QStringList programs;
    for (int i = 0; i < Entries; ++i)
        programs.push_back(QStringLiteral("C:\\bin\\prog%1").arg(i));

    std::printf("%8s %14s %14s %8s\n", "entries", "one call (ms)", "per entry (ms)", "ratio");
    for (int n = 250; n <= 4000; n *= 2) {
        const fs::path apps = root / ("apps" + std::to_string(n));
        fs::create_directories(apps);
        for (int i = 0; i < n; ++i)
            std::ofstream(apps / ("app" + std::to_string(i) + ".desktop"))
                << "[Desktop Entry]\nType=Application\nName=App " << i << "\nExec=" << (root / "bin").string()
                << "/prog" << i << " %F\nIcon=no-such-icon-" << i << "\n";
        DesktopLauncherIcons icons([apps] { return std::vector<std::string>{apps.string()}; });
        const double whole = best([&] { icons.extractIcons(programs); });
        const double each = best([&] {
            for (const QString& p : programs)
                icons.extractIcon(p);
        });
        std::printf("%8d %14.1f %14.1f %8.1f\n", n, whole * 1000, each * 1000, each / whole);
    }
    fs::remove_all(root);
    return 0;
}
