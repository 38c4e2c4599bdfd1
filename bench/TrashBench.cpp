// Times emptying a large trash through the trash window, against rm -rf on
// the same entries: 100,000 files directly in the trash (100,000 rows), and
// one trashed folder holding 100,000 files (one row). Prints both times,
// their ratio, and the longest stretch without a yield to the event loop
// (what decides whether the window, and the progress window's cancel, stay
// responsive). The default folder is /dev/shm: on a disk mounted with
// discard every unlink waits for the device, which swamps everything else.
//
//   trash_bench [--dir FOLDER] [--files N]
#include "BenchUtil.h"

#include "app/fileops/trashwindow/TrashForm.h"
#include "app/fileops/windows/Form4.h"

#include "platform/core/DriveMap.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "tests/testkit/MainWindowStandIn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Notes the gaps between yields; a message, were one shown, gets OK.
class TimingDialogs : public ui::DialogService {
public:
    int msgBox(const QString&, int, const QString&) override
    {
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const ui::FileDialogRequest&) override { return std::nullopt; }
    std::optional<uint32_t> chooseColor(uint32_t) override { return std::nullopt; }
    void runModal(ui::ModalWindow&) override {}
    void yield() override
    {
        if (clock.isValid())
            longestGapNs = std::max(longestGapNs, clock.nsecsElapsed());
        ++yields;
        QCoreApplication::processEvents();
        clock.start();
    }
    QElapsedTimer clock;
    qint64 longestGapNs = 0;
    int64_t yields = 0;
};

void fill(const fs::path& folder, int files)
{
    fs::create_directories(folder);
    for (int i = 0; i < files; ++i) {
        std::FILE* f = std::fopen((folder / ("f" + std::to_string(i) + ".txt")).c_str(), "wb");
        std::fputs("x", f);
        std::fclose(f);
    }
}

void prepare(int files, const fs::path& drive, bool asRows)
{
    fs::remove_all(drive / "TRASHQVL");
    if (asRows)
        fill(drive / "TRASHQVL", files);
    else
        fill(drive / "TRASHQVL" / "big", files);
    ::sync();
}

void run(const char* what, int files, const fs::path& drive, bool asRows)
{
    prepare(files, drive, asRows);
    const double rmSeconds = bench::seconds([&] { bench::runTool({"rm", "-rf", (drive / "TRASHQVL").string()}); });
    prepare(files, drive, asRows);

    AppState state;
    testkit::MainWindowStandIn main;
    main.drives = {QStringLiteral("c: [BENCH]")};
    Form4 progress{state};
    TimingDialogs dialogs;
    ui::DialogService* previous = ui::setDialogService(&dialogs);
    TrashForm window{state, main, progress};
    const double loadSeconds = bench::seconds([&] { window.Show(); });
    window.Combo1.setListIndex(0);
    const double emptySeconds = bench::seconds([&] { window.Command2_Click(); });
    std::printf("%-20s load %6.2f s  empty %7.2f s (%5.1f us/file)  rm -rf %6.2f s  ours/rm %5.1f  "
                "longest stretch without a yield %6.1f ms  rows left %d  entries left %d\n",
                what, loadSeconds, emptySeconds, emptySeconds * 1e6 / files, rmSeconds, emptySeconds / rmSeconds,
                dialogs.longestGapNs / 1e6,
                window.ListView1.ListItems.Count(),
                int(std::distance(fs::directory_iterator(drive / "TRASHQVL"), fs::directory_iterator())));
    std::fflush(stdout);
    window.Unload();
    ui::setDialogService(previous);
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path dir = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    int files = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--dir")
            dir = argv[i + 1];
        else if (a == "--files")
            files = std::atoi(argv[i + 1]);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication& app = ui::testApp();
    (void)app;
    const fs::path drive = dir / "tavo_trash_bench";
    fs::create_directories(drive);
    core::setDriveMap(core::DriveMap::parse(QStringLiteral("C=") + QString::fromStdString(drive.string())));

    run("files as rows", files, drive, true);
    run("one folder of files", files, drive, false);
    fs::remove_all(drive);
    return 0;
}
