// Times the readers of outside data against the size of what they read, to
// show that each grows linearly:
//   warp      the warp-path list and both "ワープ" menus built from N paths
//             (the settings reader's last step), N doubling from 250;
//   settings  a settings file of N warp paths read and applied to the list;
//             a file of a million lines (past the size limit) is refused;
//   wildcard  a list pattern of K "*" (and of K "*?") matched against 1,000
//             names, K doubling from 250.
// Each timing is the best of three runs. The time per item should stay
// about flat as N or K doubles.
//
//   datafile_bench
#include "BenchUtil.h"

#include "app/main/logic/SettingsFile.h"
#include "app/main/windows/WarpPathList.h"
#include "tests/testkit/WarpFormStandIn.h"

#include "platform/core/DriveMap.h"
#include "platform/core/FileService.h"
#include "platform/core/WildcardPattern.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuArray.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bench::seconds;

using testkit::WarpForm;

QStringList paths(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("C:\\folder %1\\sub\\").arg(i);
    return list;
}

double best(const std::function<void()>& work)
{
    double t = 1e9;
    for (int round = 0; round < 3; ++round)
        t = std::min(t, seconds(work));
    return t;
}

void benchWarp()
{
    std::printf("warp list and menus: N paths, ms, us per path\n");
    for (int n = 250; n <= 8000; n *= 2) {
        const QStringList list = paths(n);
        const double t = best([&] {
            auto form = std::make_unique<WarpForm>();
            form->Load();
            form->warps.setPaths(list);
        });
        std::printf("  %6d  %8.1f  %6.2f\n", n, t * 1e3, t * 1e6 / n);
    }
}

void benchSettings(const fs::path& folder)
{
    core::setDriveMap(core::DriveMap::parse(QString::fromStdString("C=" + folder.string())));
    const QString path = QStringLiteral("C:\\tavo.ini");
    std::printf("settings file: N warp paths, ms, us per path\n");
    for (int n = 125; n <= 1000; n *= 2) {
        Settings s;
        s.Layout.FormWidth = 7635;
        s.Layout.FormHeight = 6690;
        s.WarpPaths = paths(n);
        SettingsFile::save(path, s);
        const double t = best([&] {
            WarpForm form;
            form.Load();
            Settings read;
            SettingsFile::load(path, read);
            form.warps.setPaths(read.WarpPaths);
        });
        std::printf("  %6d  %8.1f  %6.2f\n", n, t * 1e3, t * 1e6 / n);
    }
    // A million warp-path lines: refused by its size before it is read.
    {
        std::ofstream out(folder / "tavo.ini", std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 39; ++i)
            out << "\" 1\"\r\n";
        for (int i = 0; i < 1000000; ++i)
            out << "\"C:\\folder " << i << "\\\"\r\n";
    }
    Settings read;
    SettingsLoadResult result;
    const double t = best([&] { result = SettingsFile::load(path, read); });
    std::printf("  a file of %lld bytes: %s in %.3f ms\n", static_cast<long long>(fs::file_size(folder / "tavo.ini")),
                result.status == SettingsLoadStatus::Broken ? "broken" : "read", t * 1e3);
}

void benchWildcard()
{
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("document number " + std::to_string(i) + " of the long series.txt");
    std::printf("wildcard: K stars over 1,000 names, ms (\"*\" x K), ms (\"*?\" x K then \".txt\")\n");
    for (int k = 250; k <= 4000; k *= 2) {
        const core::WildcardPattern stars(QString(k, u'*') + QStringLiteral("x"));
        QString mixed;
        for (int i = 0; i < k; ++i)
            mixed += QStringLiteral("*?");
        const core::WildcardPattern starsAndMarks(mixed + QStringLiteral(".txt"));
        int hits = 0;
        const double a = best([&] {
            for (const auto& n : names) hits += stars.matches(std::string_view(n));
        });
        const double b = best([&] {
            for (const auto& n : names) hits += starsAndMarks.matches(std::string_view(n));
        });
        std::printf("  %6d  %8.2f  %8.2f\n", k, a * 1e3, b * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    char pattern[] = "/tmp/tavo-datafile-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder(pattern);
    benchWarp();
    benchSettings(folder);
    benchWildcard();
    fs::remove_all(folder);
    return 0;
}
