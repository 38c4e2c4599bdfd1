// The main window over a drive E: that stops answering (held) or answers
// every request 20 ms late (a slow link), through the tests' own FUSE file
// system (testkit::LaggingDrive), in a private mount namespace. For each of
// the start-up, a click on e: and a listing of an E: folder of N files
// (default 2,000) it prints the longest time the window's event loop went
// without a turn, and for the listing at 20 ms the time until its first
// rows show and until it ends. Target: no stall over 100 ms.
// Headless (Qt's offscreen platform) unless QT_QPA_PLATFORM says otherwise.
//
//   laggingdrive_bench [--files N] [--delay MS]
#include "EventLoopStall.h"
#include "NoQuestions.h"

#include "app/main/form1/Form1.h"

#include "platform/core/DriveLanes.h"
#include "platform/core/DriveMap.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "tests/app/main/form1/TreeNodeLookup.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/PrivateMounts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using testkit::childNamed;
using testkit::driveNode;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The messages of a folder or drive that is not ready are what a held E:
// is expected to give; they are counted and answered.
class NotReadyAnswered : public bench::NoQuestions {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        if (prompt.contains(QStringLiteral("を開くのに失敗しました"))
            || prompt.contains(QStringLiteral("の準備が出来ていません"))) {
            ++notReady;
            return ui::vbOK;
        }
        return NoQuestions::msgBox(prompt, style, title);
    }
    int notReady = 0;
};

struct Options {
    int files = 2000;
    int delayMs = 20;
};

// A click on a node of the lower tree, as the tree reports one.
void clickNode(Form1& form, const ui::Node& node)
{
    form.TreeView1_MouseDown(1, 0, 0, 0);
    form.TreeView1_NodeClick(node);
    form.TreeView1_MouseUp(1, 0, 0, 0);
}

struct Window {
    AppState state;
    Form1 form{state};
};

// The start-up: Form_Load, the turns after it, and when e: gets its mark
// (for a held E:, once it is let go after the start-up).
void benchStartUp(const char* how, const std::function<void()>& afterLoad)
{
    Window w;
    QElapsedTimer clock;
    double loadSeconds = 0;
    const double stall = bench::longestStall([&] {
        clock.start();
        w.form.Load();
        loadSeconds = clock.nsecsElapsed() / 1e9;
        w.form.Show();
        w.form.finishStartUpListing();
    });
    const bool markedAtOnce = driveNode(w.form, u'E').Children() > 0;
    afterLoad();
    // The late answer's mark, looked for on the window's events for a while.
    while (w.form.startUpProbesPending() && clock.nsecsElapsed() < 10'000'000'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("start-up  E: %-8s Form_Load %.3f s, longest stall %.1f ms, e: marked %s, after %.3f s\n", how,
                loadSeconds, stall, markedAtOnce ? "at once" : "late", clock.nsecsElapsed() / 1e9);
}

// A click on e: (a network drive: re-read, then listed).
void benchClick(const char* how, const std::function<void()>& before)
{
    Window w;
    w.form.Load();
    w.form.Show();
    w.form.finishStartUpListing();
    QCoreApplication::processEvents();
    const ui::Node e = driveNode(w.form, u'E');
    childNamed(w.form, e, QStringLiteral("big"));
    before();
    QElapsedTimer clock;
    clock.start();
    const double stall = bench::longestStall([&] { clickNode(w.form, e); });
    std::printf("click e:  E: %-8s handled in %.3f s, longest stall %.1f ms\n", how, clock.nsecsElapsed() / 1e9, stall);
}

// A listing of E:\big on a click.
void benchListing(const char* how, const Options& o, const std::function<void()>& before)
{
    Window w;
    w.form.Load();
    w.form.Show();
    w.form.finishStartUpListing();
    QCoreApplication::processEvents();
    const ui::Node big = childNamed(w.form, driveNode(w.form, u'E'), QStringLiteral("big"));
    before();
    QElapsedTimer clock;
    std::optional<double> firstRows;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!firstRows && w.form.ListView1.ListItems.Count() > 0)
            firstRows = clock.nsecsElapsed() / 1e9;
    });
    look.start(1);
    clock.start();
    const double stall = bench::longestStall([&] {
        w.state.CurrentNode = big;
        w.form.listOnUserClick();
    });
    const double ended = clock.nsecsElapsed() / 1e9;
    look.stop();
    std::printf("listing   E: %-8s %d of %d rows; first rows after %s, ended after %.3f s, longest stall %.1f ms\n",
                how, w.form.ListView1.ListItems.Count(), o.files,
                firstRows ? (std::to_string(*firstRows).substr(0, 5) + " s").c_str() : "-", ended, stall);
}

}  // namespace

int main(int argc, char** argv)
{
    testkit::enterPrivateMounts();
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--files" && i + 1 < argc)
            o.files = std::atoi(argv[++i]);
        else if (a == "--delay" && i + 1 < argc)
            o.delayMs = std::atoi(argv[++i]);
    }
    char tmpl[] = "/tmp/laggingdrive-bench-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path cRoot = fs::path(tmpl) / "c";
    fs::create_directories(cRoot / "WINDOWS");
    setenv("TAVO_DRIVES", ("C=" + cRoot.string()).c_str(), 1);
    setenv("TAVO_WINDIR", (cRoot / "WINDOWS").c_str(), 1);
    setenv("TAVO_HOME", (cRoot / "tavo").c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    QApplication app(argc, argv);
    core::setDriveMap(core::DriveMap::fromEnvironment());
    NotReadyAnswered questions;
    ui::setDialogService(&questions);
    ui::Application::setEndHandler([] {});

    {
        testkit::LaggingDrive share(u'E');
        if (!share.mounted()) {
            std::fprintf(stderr, "%s\n", share.why().c_str());
            return share.skippable() ? 0 : 1;
        }
        const fs::path big = fs::path(share.backing()) / "big";
        fs::create_directories(big);
        for (int i = 0; i < o.files; ++i)
            std::ofstream(big / ("file" + std::to_string(i) + ".txt")) << "x";
        for (int i = 0; i < 20; ++i)
            fs::create_directories(fs::path(share.backing()) / ("folder" + std::to_string(i)) / "inner");
        const auto delay = std::chrono::milliseconds(o.delayMs);
        const std::string slow = std::to_string(o.delayMs) + " ms";

        share.setDelay(0ms);
        share.hold();
        benchStartUp("held", [&] { share.release(); });
        share.setDelay(delay);
        benchStartUp(slow.c_str(), [] {});

        share.setDelay(0ms);
        benchClick("held", [&] { share.hold(); });
        share.release();
        benchClick(slow.c_str(), [&] { share.setDelay(delay); });

        share.setDelay(0ms);
        benchListing("held", o, [&] { share.hold(); });
        std::printf("          E: held     the not-ready message shown %d time(s)\n", questions.notReady);
        share.release();
        benchListing(slow.c_str(), o, [&] { share.setDelay(delay); });
        share.setDelay(0ms);
    }
    fs::remove_all(tmpl);
    return 0;
}
