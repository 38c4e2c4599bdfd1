// Times the copy engines against cp on the same data and prints our time /
// cp's time (1.0 = as fast as cp, lower is faster; target <= 1.1): a 1 GiB
// file, and a tree of 10,000 small files in 100 folders. Then times a
// folder move within one drive, which is a rename whatever the tree holds.
// Every timing is the best of three runs after a warm-up run, ours and cp
// alternating so that both meet the same cache and writeback state.
//
//   fileops_bench [--dir FOLDER] [--mib N] [--folders N] [--files-per-folder N]
#include "BenchUtil.h"
#include "NoOverwriteQuestion.h"

#include "app/fileops/engine/CopyEngine.h"

#include "platform/core/DriveMap.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using bench::runTool;
using bench::seconds;
using bench::compare;
using bench::Timing;
using bench::makeFile;

struct Options {
    fs::path dir;
    int64_t mib = 1024;
    int folders = 100;
    int filesPerFolder = 100;
};

void report(const char* what, const Timing& t, const char* toolName)
{
    const double ratio = t.ours / t.tool;
    std::printf("%-6s ours %8.3f s   %-8s %8.3f s   ours/cp %5.2f (target <= 1.1) %s\n", what, t.ours, toolName,
                t.tool, ratio, ratio <= 1.1 ? "ok" : "MISSED");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--dir") o.dir = next();
        else if (a == "--mib") o.mib = std::atoll(next().c_str());
        else if (a == "--folders") o.folders = std::atoi(next().c_str());
        else if (a == "--files-per-folder") o.filesPerFolder = std::atoi(next().c_str());
        else {
            std::fprintf(stderr, "usage: fileops_bench [--dir FOLDER] [--mib N] [--folders N] [--files-per-folder N]\n");
            return 2;
        }
    }
    if (o.dir.empty())
        o.dir = fs::temp_directory_path() / "tavo-fileops-bench";
    const fs::path source = o.dir / "source", target = o.dir / "target";
    fs::create_directories(source);
    fs::create_directories(target);
    // Two letters over two folders of one file system: copies between them
    // are real copies, a move within S: is a rename.
    core::setDriveMap(core::DriveMap({{u'S', source.string(), core::DriveFixed, {}},
                                      {u'T', target.string(), core::DriveFixed, {}}}));

    bench::NoOverwriteQuestion questions;   // every target is new
    fileops::ProgressSink progress;

    // One large file.
    makeFile(source / "big.bin", o.mib << 20, false);
    const Timing big = compare([&] { fs::remove(target / "big.bin"); },
                               [&] {
                                   fileops::OperationContext ctx(questions, progress);
                                   const auto r = fileops::CopyMoveFile(ctx, "S:\\big.bin", "T:\\big.bin", false);
                                   if (r.outcome != fileops::ItemOutcome::Copied) std::exit(3);
                               },
                               [&] { runTool({"cp", (source / "big.bin").string(), (target / "big.bin").string()}); });
    report("file", big, "cp");

    // A tree of small files.
    bench::makeTree(source / "tree", o.folders, o.filesPerFolder, 32);
    const Timing tree = compare([&] { fs::remove_all(target / "tree"); },
                                [&] {
                                    fileops::OperationContext ctx(questions, progress);
                                    if (!fileops::CopyFolderTree(ctx, "S:\\tree", "tree", "T:\\").complete())
                                        std::exit(3);
                                },
                                [&] { runTool({"cp", "-r", (source / "tree").string(), (target / "tree").string()}); });
    if (bench::countFiles(target / "tree") != bench::countFiles(source / "tree"))
        std::exit(4);
    report("tree", tree, "cp -r");

    // A folder move within one drive: a rename, there and back.
    fs::create_directories(source / "moved");
    double move = 1e300;
    for (int i = 0; i < 3; ++i) {
        move = std::min(move, seconds([&] {
            fileops::OperationContext ctx(questions, progress);
            const auto r = fileops::MoveFolder(ctx, "S:\\tree", "tree", "S:\\moved\\");
            if (r.how != fileops::FolderMoveResult::Renamed) std::exit(5);
        }));
        fs::rename(source / "moved" / "tree", source / "tree");
    }
    std::printf("move   a folder of %d files within one drive: %.6f s (a rename)\n",
                o.folders * o.filesPerFolder, move);
    fs::remove_all(target);
    return 0;
}
