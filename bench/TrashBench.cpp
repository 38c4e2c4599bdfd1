// Times emptying a trash through the trash window against rm -rf on the same
// entries: files directly in the trash (one row each), and one trashed
// folder holding them (one row), for 10,000 and 100,000 files. Each case runs
// in interleaved rounds (ours and rm -rf take turns going first, each on
// freshly made files after a sync, so both meet the same cache state) and
// prints rm's time divided by ours (above 1: we are faster) as min, median and
// max over the rounds, with the longest stretch without a yield to the event
// loop (what decides whether the window, and the progress window's cancel,
// stay responsive). The default folder is /dev/shm: on a disk mounted with
// discard every unlink waits for the device, which swamps everything else.
//
//   trash_bench [--dir FOLDER] [--files N] [--rounds R]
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
#include <vector>

namespace {

namespace fs = std::filesystem;

// Notes the gaps between yields; a message, were one shown, gets OK.
class TimingDialogs : public ui::DecliningDialogService {
public:
    int msgBox(const QString&, int, const QString&) override
    {
        return ui::vbOK;
    }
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

struct Round {
    double ours = 0, rm = 0, load = 0;
    double longestGapMs = 0;
    bool complete = false;
};

// Empties the trash through the window, after loading it (untimed).
Round emptyOnce(const fs::path& drive)
{
    Round round;
    AppState state;
    testkit::MainWindowStandIn main;
    main.drives = {QStringLiteral("c: [BENCH]")};
    Form4 progress;
    TimingDialogs dialogs;
    ui::DialogService* previous = ui::setDialogService(&dialogs);
    {
        TrashForm window{state, main, progress};
        round.load = bench::seconds([&] { window.Show(); });
        window.Combo1.setListIndex(0);
        dialogs.clock.invalidate();
        dialogs.longestGapNs = 0;
        round.ours = bench::seconds([&] { window.Command2_Click(); });
        round.longestGapMs = dialogs.longestGapNs / 1e6;
        round.complete = window.ListView1.ListItems.Count() == 0
                         && fs::directory_iterator(drive / "TRASHQVL") == fs::directory_iterator();
        window.Unload();
    }
    ui::setDialogService(previous);
    return round;
}

double rmOnce(const fs::path& drive)
{
    return bench::seconds([&] { bench::runTool({"rm", "-rf", (drive / "TRASHQVL").string()}); });
}

void run(const char* what, int files, const fs::path& drive, bool asRows, int rounds)
{
    std::vector<double> ratios, ours, rm, gaps;
    double load = 0;
    bool complete = true;
    for (int r = 0; r < rounds; ++r) {
        Round round;
        // Who goes first alternates, so that neither always meets what the other left.
        for (int turn = 0; turn < 2; ++turn) {
            prepare(files, drive, asRows);
            if ((turn == 0) == (r % 2 == 0)) {
                round.rm = rmOnce(drive);
            } else {
                const Round o = emptyOnce(drive);
                round.ours = o.ours;
                round.load = o.load;
                round.longestGapMs = o.longestGapMs;
                round.complete = o.complete;
            }
        }
        ratios.push_back(round.rm / round.ours);
        ours.push_back(round.ours);
        rm.push_back(round.rm);
        gaps.push_back(round.longestGapMs);
        load = std::max(load, round.load);
        complete = complete && round.complete;
    }
    const bench::Spread ratio = bench::spreadOf(ratios);
    const double oursMedian = bench::spreadOf(ours).median;
    std::printf("%-20s %7d files  rm/ours min %4.2f median %4.2f max %4.2f  (median: ours %6.3f s, %5.2f us/file; "
                "rm -rf %6.3f s)  longest stretch without a yield %5.1f ms  window load %5.2f s%s\n",
                what, files, ratio.min, ratio.median, ratio.max, oursMedian, oursMedian * 1e6 / files,
                bench::spreadOf(rm).median,
                *std::max_element(gaps.begin(), gaps.end()), load, complete ? "" : "  NOT EMPTIED");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path dir = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::vector<int> counts = {10000, 100000};
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--dir")
            dir = argv[i + 1];
        else if (a == "--files")
            counts = {std::atoi(argv[i + 1])};
        else if (a == "--rounds")
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication& app = ui::testApp();
    (void)app;
    const fs::path drive = dir / "tavo_trash_bench";
    fs::create_directories(drive);
    core::setDriveMap(core::DriveMap::parse(QStringLiteral("C=") + QString::fromStdString(drive.string())));

    for (int files : counts) {
        run("files as rows", files, drive, true, rounds);
        run("one folder of files", files, drive, false, rounds);
    }
    fs::remove_all(drive);
    return 0;
}
