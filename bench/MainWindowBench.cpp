// Times the main window's heavy paths against `ls -l` on the same folder
// (warm cache, ls without a shell writing to /dev/null):
//   list    DrawListView1 of a folder of N files (default 100,000), with the
//           rows handed to the view and laid out; target: at most 0.5 x ls -l;
//   mixed   the same with M sub-folders besides (default 20,000), against
//           the folder of files alone; target: at most 1.2 x;
//   stall   the longest time the window's event loop goes without a turn
//           while a folder of S files (default 300,000) is listed after a
//           click; target: under 100 ms;
//   startup the time from the start of the start-up until the window shows,
//           and until its folder (a drive root of N files) is listed;
//   expand  TreeView1_Expand of a drive root of F folders (default 1,000),
//           each probed for a sub-folder of its own.
// Headless (Qt's offscreen platform). Timings are the best of the given
// rounds (default 5, --rounds 1 for one run) after a warm-up.
//
//   mainwindow_bench [list|mixed|stall|startup|expand|all] [--files N] [--subfolders M]
//                    [--stall-files S] [--folders F] [--rounds R] [--dir FOLDER]
#include "BenchUtil.h"
#include "EventLoopStall.h"
#include "NoQuestions.h"
#include "app/main/form1/Form1.h"
#include "tests/app/main/form1/TreeNodeLookup.h"

#include "platform/core/DriveMap.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bench::seconds;

struct Options {
    std::string what = "all";
    fs::path dir;
    int files = 100000;
    int subfolders = 20000;
    int stallFiles = 300000;
    int folders = 1000;
    int rounds = 5;
};

void runLs(const fs::path& folder) { bench::runTool({"ls", "-l", folder.string()}, bench::ToolErrors::Discarded); }

void makeFiles(const fs::path& folder, int count)
{
    fs::create_directories(folder);
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "file%06d.%s", i, (i % 3 == 0) ? "txt" : (i % 3 == 1) ? "exe" : "dat");
        const int fd = ::open((folder / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0) {
            if (::write(fd, name, std::strlen(name)) < 0)
                std::perror("write");
            ::close(fd);
        }
    }
}

void makeSubfolders(const fs::path& folder, int count)
{
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "sub%05d", i);
        fs::create_directories(folder / name);
    }
}

void makeFolders(const fs::path& root, int count)
{
    fs::create_directories(root);
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "folder%04d", i);
        fs::create_directories(root / name);
        // Every other folder has a sub-folder, so half the probes stop at
        // a name and half read their folder to the end.
        if (i % 2 == 0)
            fs::create_directories(root / name / "inner");
    }
}

// A started main window over C: (the Windows directory and the big folder)
// and D: (the drive of many folders).
struct Window {
    AppState state;
    Form1 form{state};

    Window()
    {
        form.Load();
        form.Show();
        form.finishStartUpListing();
        QCoreApplication::processEvents();
    }

    ui::Node driveNode(QChar letter) const { return testkit::driveNode(form, letter); }
    ui::Node childNamed(ui::Node node, const QString& text) { return testkit::childNamed(form, node, text); }
};

void report(const char* what, double ours, double ls, const char* against, double target)
{
    std::printf("%-8s ours %8.3f s   %s %8.3f s   ratio %.2f (target <= %.1f)\n", what, ours, against, ls, ours / ls,
                target);
}

// The folder C:\<name>, made when missing (before the window starts).
void makeFolder(const fs::path& cRoot, const char* name, int files, int subfolders)
{
    const fs::path folder = cRoot / name;
    if (!fs::exists(folder)) {
        makeFiles(folder, files);
        makeSubfolders(folder, subfolders);
    }
}

// The node of C:\<name> in a started window.
ui::Node folderNode(Window& w, const char* name)
{
    const ui::Node node = w.childNamed(w.driveNode(u'C'), QString::fromUtf8(name));
    if (!node) {
        std::fprintf(stderr, "no node for C:\\%s\n", name);
        std::exit(1);
    }
    if (node.Children() > 0)
        w.form.TreeView1_Expand(node);  // the sub-folders are read once, as a first click does
    return node;
}

double timeListing(const Options& o, Window& w, const ui::Node& node, int rows)
{
    auto once = [&] {
        w.state.CurrentNode = node;
        w.form.DrawListView1();
        QCoreApplication::processEvents();  // rows reach the view and are laid out
    };
    once();
    double best = 1e300;
    for (int i = 0; i < o.rounds; ++i)
        best = std::min(best, seconds(once));
    if (w.form.ListView1.ListItems.Count() != rows)
        std::fprintf(stderr, "listed %d rows, expected %d\n", w.form.ListView1.ListItems.Count(), rows);
    return best;
}

double timeLs(const Options& o, const fs::path& folder)
{
    runLs(folder);
    double best = 1e300;
    for (int i = 0; i < o.rounds; ++i)
        best = std::min(best, seconds([&] { runLs(folder); }));
    return best;
}

void benchList(const Options& o, const fs::path& cRoot)
{
    makeFolder(cRoot, "big", o.files, 0);
    Window w;
    const ui::Node node = folderNode(w, "big");
    const double ours = timeListing(o, w, node, o.files);
    report("list", ours, timeLs(o, cRoot / "big"), "ls -l", 0.5);
}

void benchMixed(const Options& o, const fs::path& cRoot)
{
    makeFolder(cRoot, "big", o.files, 0);
    makeFolder(cRoot, "mixed", o.files, o.subfolders);
    Window w;
    const ui::Node files = folderNode(w, "big");
    const ui::Node mixed = folderNode(w, "mixed");
    const double alone = timeListing(o, w, files, o.files);
    const double both = timeListing(o, w, mixed, o.files + o.subfolders);
    report("mixed", both, alone, "files  ", 1.2);
}

// A timer that asks for a turn every millisecond notes the longest gap
// between two turns while a clicked folder is listed.
void benchStall(const Options& o, const fs::path& cRoot)
{
    makeFolder(cRoot, "huge", o.stallFiles, 0);
    Window w;
    const ui::Node node = folderNode(w, "huge");
    const ui::Node other = folderNode(w, "WINDOWS");
    double worst = 0;
    for (int round = 0; round < std::max(1, o.rounds); ++round) {
        // From a small folder to the large one, as a click does.
        w.state.CurrentNode = other;
        w.form.DrawListView1();
        QCoreApplication::processEvents();

        const double longest = bench::longestStall(
            [&] {
                w.state.CurrentNode = node;
                w.form.listOnUserClick();
            },
            20);
        if (w.form.ListView1.ListItems.Count() != o.stallFiles)
            std::fprintf(stderr, "listed %d rows, expected %d\n", w.form.ListView1.ListItems.Count(), o.stallFiles);
        worst = std::max(worst, longest);
    }
    std::printf("stall    longest turn of the event loop while %d files are listed: %.1f ms (target < 100)\n",
                o.stallFiles, worst);
}

// The Windows directory's drive is listed at start-up: here a drive whose
// root holds N files.
void benchStartup(const Options& o, const fs::path& root)
{
    if (!fs::exists(root / "WINDOWS")) {
        makeFiles(root, o.files);
        fs::create_directories(root / "WINDOWS");
    }
    setenv("TAVO_DRIVES", ("C=" + root.string()).c_str(), 1);
    setenv("TAVO_WINDIR", (root / "WINDOWS").c_str(), 1);
    setenv("TAVO_HOME", (root / "tavo").c_str(), 1);
    core::setDriveMap(core::DriveMap::fromEnvironment());
    double shown = 1e300, listed = 1e300;
    for (int i = 0; i < std::max(1, o.rounds); ++i) {
        AppState state;
        Form1 form(state);
        QElapsedTimer clock;
        clock.start();
        form.Load();
        form.Show();
        shown = std::min(shown, clock.nsecsElapsed() / 1e9);
        form.finishStartUpListing();
        QCoreApplication::processEvents();
        listed = std::min(listed, clock.nsecsElapsed() / 1e9);
        if (form.ListView1.ListItems.Count() < o.files)
            std::fprintf(stderr, "listed %d rows, expected %d\n", form.ListView1.ListItems.Count(), o.files);
    }
    std::printf("startup  window shown after %.3f s, its %d files listed after %.3f s\n", shown, o.files, listed);
}

void benchExpand(const Options& o, const fs::path& dRoot)
{
    if (!fs::exists(dRoot / "folder0000"))
        makeFolders(dRoot, o.folders);
    // Each run needs a drive node that still has its placeholder: a fresh
    // window per run, started outside the timing.
    auto once = [&]() {
        auto w = std::make_unique<Window>();
        const ui::Node d = w->driveNode(u'D');
        if (!d || d.Children() != 1) {
            std::fprintf(stderr, "drive D: has no placeholder\n");
            std::exit(1);
        }
        const double t = seconds([&] {
            w->form.TreeView1_Expand(d);
            QCoreApplication::processEvents();
        });
        if (d.Children() != o.folders)
            std::fprintf(stderr, "expanded %d children, expected %d\n", d.Children(), o.folders);
        return t;
    };
    once();
    runLs(dRoot);
    double bestOurs = 1e300, bestLs = 1e300;
    for (int i = 0; i < o.rounds; ++i) {
        bestOurs = std::min(bestOurs, once());
        bestLs = std::min(bestLs, seconds([&] { runLs(dRoot); }));
    }
    report("expand", bestOurs, bestLs, "ls -l", 2.0);
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--files" && i + 1 < argc)
            o.files = std::atoi(argv[++i]);
        else if (a == "--subfolders" && i + 1 < argc)
            o.subfolders = std::atoi(argv[++i]);
        else if (a == "--stall-files" && i + 1 < argc)
            o.stallFiles = std::atoi(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc)
            o.rounds = std::atoi(argv[++i]);
        else if (a == "--folders" && i + 1 < argc)
            o.folders = std::atoi(argv[++i]);
        else if (a == "--dir" && i + 1 < argc)
            o.dir = argv[++i];
        else
            o.what = a;
    }
    const bool ownDir = o.dir.empty();
    if (ownDir) {
        char tmpl[] = "/tmp/mainwindow-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return 1;
        }
        o.dir = tmpl;
    }
    const fs::path cRoot = o.dir / "c", dRoot = o.dir / "d";
    fs::create_directories(cRoot / "WINDOWS");
    fs::create_directories(dRoot);
    setenv("TAVO_DRIVES", ("C=" + cRoot.string() + ";D=" + dRoot.string()).c_str(), 1);
    setenv("TAVO_WINDIR", (cRoot / "WINDOWS").c_str(), 1);
    setenv("TAVO_HOME", (cRoot / "tavo").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    core::setDriveMap(core::DriveMap::fromEnvironment());
    bench::NoQuestions questions;
    ui::setDialogService(&questions);
    ui::Application::setEndHandler([] {});

    if (o.what == "list" || o.what == "all")
        benchList(o, cRoot);
    if (o.what == "mixed" || o.what == "all")
        benchMixed(o, cRoot);
    if (o.what == "stall" || o.what == "all")
        benchStall(o, cRoot);
    if (o.what == "expand" || o.what == "all")
        benchExpand(o, dRoot);
    // Last: it maps the drives afresh.
    if (o.what == "startup" || o.what == "all")
        benchStartup(o, o.dir / "s");

    if (ownDir)
        fs::remove_all(o.dir);
    return 0;
}
