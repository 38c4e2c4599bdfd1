// Times how long a long operation takes to end after its cancel, and the
// program to call exit after its exit request, when a share stops
// answering: E: is a lagging drive (FUSE, mounted in a mount namespace of
// this program's own) that holds every request.
//
// - A single file's copy and a folder copy onto E:, the share held from the
//   copy's first chunk: from the cancel (pressed once the share holds a
//   request) to the end of the operation.
// - The program's end with a search stuck on E: (a child process searches
//   E:, gives up on the held listing, then ends as the program does after
//   its loop): from the exit request to the call of exit (the process's
//   main thread gone), and, since the kernel keeps a process listed while
//   one of its threads waits in a request the drive has not answered, from
//   the share's answer to the process's end.
//
// Rounds of each; prints min, median and max in milliseconds. Target: the
// cancel within 250 ms, the exit call within 2 s.
//
//   stuckdrive_bench [--rounds N] [--mib N]
#include "BenchUtil.h"
#include "NoOverwriteQuestion.h"
#include "NoQuestions.h"

#include "app/fileops/engine/CopyEngine.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/main/ProgramSetUp.h"
#include "app/tools/search/SearchWalk.h"

#include "platform/ui/DialogService.h"
#include "tests/testkit/DriveFixture.h"
#include "tests/testkit/LaggingDrive.h"
#include "tests/testkit/PrivateMounts.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/ShareHeldCancel.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void printSpread(const char* what, const std::vector<double>& ms)
{
    const bench::Spread s = bench::spreadOf(ms);
    std::printf("%-58s min %8.1f ms  median %8.1f ms  max %8.1f ms  (%zu rounds)\n", what, s.min, s.median, s.max,
                ms.size());
}

// Empties the share's backing folder (without the mount, which may hold).
void emptyShare(const testkit::LaggingDrive& share)
{
    for (const auto& entry : fs::directory_iterator(share.backing()))
        fs::remove_all(entry.path());
}

// ---- a copy onto the share, cancelled while the share holds it ----

// One round: from the cancel to the operation's end, in ms; -1 when the
// share never held a request.
double cancelledCopy(testkit::LaggingDrive& share, const std::function<void(fileops::OperationContext&)>& copy)
{
    bench::NoOverwriteQuestion questions;
    testkit::RecordingProgress progress;
    fileops::OperationContext ctx(questions, progress);
    testkit::ShareHeldCancel scene(share, progress);
    scene.holdAtFirstWrite();
    copy(ctx);
    scene.operationEnded();
    const double ms = scene.pressed() ? std::chrono::duration<double, std::milli>(scene.sincePressed()).count() : -1;
    share.release();
    fileops::waitForOperationThreadsToEnd();
    emptyShare(share);
    return ms;
}

// ---- the program's end with a search stuck on the share ----

// Gives up as soon as the walk has had to wait (the share holds its listing).
class GivingUpObserver : public SearchObserver {
public:
    void searchingFolder(const QString&) override {}
    void yield() override { waited = true; }
    bool cancelRequested() override { return waited; }
    void found(const SearchResultRow&) override {}
    bool waited = false;
};

// The state of a process's main thread, from /proc ('Z' once it has ended
// while another thread of the process waits on); 0 when the process is gone.
char mainThreadState(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? 0 : line[close + 2];
}

struct EndTimes {
    double toExitCall = -1;    // from the exit request
    double toProcessEnd = -1;  // from the share's answer
};

EndTimes endWithAStuckSearch(testkit::LaggingDrive& share)
{
    std::ofstream(fs::path(share.backing()) / "x.txt") << "x";
    share.hold();
    int report[2];
    if (::pipe(report) != 0)
        std::exit(1);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        GivingUpObserver observer;
        runSearch({QStringLiteral("E:\\"), QStringLiteral("x"), {}, true, true}, observer, {});
        const char request = 'x';
        if (::write(report[1], &request, 1) != 1)
            ::_exit(3);
        std::exit(endProgram(0));
    }
    ::close(report[1]);
    char request = 0;
    const bool asked = ::read(report[0], &request, 1) == 1;
    const auto exitRequested = Clock::now();
    ::close(report[0]);
    EndTimes times;
    // Looked at every millisecond, up to 10 s: this is a timing program.
    for (int i = 0; asked && i < 10000; ++i) {
        const char state = mainThreadState(child);
        if (state == 0 || state == 'Z') {
            times.toExitCall = msBetween(exitRequested, Clock::now());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto answered = Clock::now();
    share.release();
    int status = 0;
    ::waitpid(child, &status, 0);
    times.toProcessEnd = msBetween(answered, Clock::now());
    emptyShare(share);
    return times;
}

}  // namespace

int main(int argc, char** argv)
{
    // Before anything starts a thread.
    testkit::enterPrivateMounts();
    int rounds = 5;
    int mib = 64;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--mib") == 0)
            mib = std::max(1, std::atoi(argv[i + 1]));
    }
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    bench::NoQuestions dialogs;
    ui::setDialogService(&dialogs);

    testkit::DriveFixture drives(QStringLiteral("C"));
    testkit::LaggingDrive share(u'E');
    if (!share.mounted()) {
        std::fprintf(stderr, "%s\n", share.why().c_str());
        return 1;
    }
    const std::string big = drives.native(QStringLiteral("C:\\heavy\\big.bin"));
    fs::create_directories(fs::path(big).parent_path());
    bench::makeFile(big, int64_t(mib) << 20, false);
    for (int i = 0; i < 20; ++i)
        bench::makeFile(drives.native(QStringLiteral("C:\\heavy\\small%1.txt").arg(i)), 4096, true);

    std::vector<double> file, folder, exitCall, processEnd;
    for (int round = 0; round < rounds; ++round) {
        file.push_back(cancelledCopy(share, [](fileops::OperationContext& ctx) {
            fileops::CopyMoveFile(ctx, QStringLiteral("C:\\heavy\\big.bin"), QStringLiteral("E:\\big.bin"), false);
        }));
        folder.push_back(cancelledCopy(share, [](fileops::OperationContext& ctx) {
            fileops::CopyFolderTree(ctx, QStringLiteral("C:\\heavy"), QStringLiteral("heavy"), QStringLiteral("E:\\"));
        }));
        const EndTimes end = endWithAStuckSearch(share);
        exitCall.push_back(end.toExitCall);
        processEnd.push_back(end.toProcessEnd);
    }
    std::printf("E: held (every request unanswered until the share is let go)\n");
    printSpread("single file copy: cancel -> operation ended", file);
    printSpread("folder copy: cancel -> operation ended", folder);
    printSpread("search stuck on E:: exit request -> exit called", exitCall);
    printSpread("  then: share answers -> process gone", processEnd);
    return 0;
}
