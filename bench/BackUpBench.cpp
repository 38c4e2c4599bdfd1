// Times a backup run against cp -r (and rsync -a where it is installed) on
// the same tree and prints our time / the tool's time (1.0 = as fast, lower
// is faster; target <= 1.2): a tree of 2,000 files of 100 KiB (200 MiB) in
// 20 folders, and a tree of 10,000 small files in 100 folders. The run is
// the backup window's folder entry with "No" to the overwrite question, into
// an empty destination. Every timing is the best of three runs after a
// warm-up run, ours and the tool's alternating.
//
//   backup_bench [--dir FOLDER] [--big-files N] [--small-files N]
#include "BenchUtil.h"
#include "NoOverwriteQuestion.h"

#include "app/tools/backup/BackUpRun.h"
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "platform/core/DriveMap.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using bench::compare;
using bench::runTool;
using bench::Timing;

bool haveTool(const char* name)
{
    return runTool({"sh", "-c", std::string("command -v ") + name}, bench::ToolErrors::Discarded) == 0;
}

void timeTree(const char* what, const fs::path& source, const fs::path& target, const std::string& name)
{
    bench::NoOverwriteQuestion questions;   // "No" was answered at the start
    MessageBoxBackUpQuestions backUpQuestions;
    fileops::ProgressSink progress;
    const auto ours = [&] {
        fileops::OperationContext ctx(questions, progress);
        BackUpRun run(ctx, backUpQuestions, false);
        run.BackUpFolderCopy(QStringLiteral("S:\\") + QString::fromStdString(name), QString::fromStdString(name),
                             QStringLiteral("T:\\"));
        if (run.BackUpStop)
            std::exit(3);
    };
    const auto clear = [&] { fs::remove_all(target / name); };
    const Timing cp = compare(clear, ours, [&] {
        runTool({"cp", "-r", (source / name).string(), (target / name).string()});
    });
    ours();
    if (bench::countFiles(target / name) != bench::countFiles(source / name))
        std::exit(4);
    const double ratio = cp.ours / cp.tool;
    std::printf("%-7s ours %8.3f s   cp -r    %8.3f s   ours/cp -r    %5.2f (target <= 1.2) %s\n", what, cp.ours,
                cp.tool, ratio, ratio <= 1.2 ? "ok" : "MISSED");
    if (haveTool("rsync")) {
        const Timing rs = compare(clear, ours, [&] {
            runTool({"rsync", "-a", (source / name).string() + "/", (target / name).string() + "/"});
        });
        std::printf("%-7s ours %8.3f s   rsync -a %8.3f s   ours/rsync -a %5.2f\n", what, rs.ours, rs.tool,
                    rs.ours / rs.tool);
    } else {
        std::printf("%-7s rsync is not installed: no comparison with rsync -a\n", what);
    }
    std::fflush(stdout);
    clear();
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path dir;
    int bigFiles = 2000, smallFiles = 10000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--dir") dir = next();
        else if (a == "--big-files") bigFiles = std::atoi(next().c_str());
        else if (a == "--small-files") smallFiles = std::atoi(next().c_str());
        else {
            std::fprintf(stderr, "usage: backup_bench [--dir FOLDER] [--big-files N] [--small-files N]\n");
            return 2;
        }
    }
    if (dir.empty())
        dir = fs::temp_directory_path() / "tavo-backup-bench";
    const fs::path source = dir / "source", target = dir / "target";
    fs::create_directories(source);
    fs::create_directories(target);
    core::setDriveMap(core::DriveMap({{u'S', source.string(), core::DriveFixed, {}},
                                      {u'T', target.string(), core::DriveFixed, {}}}));

    bench::makeTree(source / "big", 20, bigFiles / 20, 100 << 10);
    timeTree("100 KiB", source, target, "big");
    bench::makeTree(source / "small", 100, smallFiles / 100, 64);
    timeTree("small", source, target, "small");
    fs::remove_all(target);
    return 0;
}
