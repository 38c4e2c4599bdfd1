// Times moves between two drive letters against mv of the same data:
//   tree   a folder of 10,000 small files, both letters on one file system
//   file   one file of 256 MiB of real data, both letters on one file system
//   across a folder of 10,000 small files, the letters on two file systems
//   back   the same the other way, from the second file system
// Each figure is the median of three timed runs after an untimed warm-up,
// ours and mv alternating which goes first; before every run the source is
// made anew, the target cleared and the disks synced.
//
//   move_bench [tree] [file] [across] [back] [--disk FOLDER] [--other FOLDER] [--mib N] [--folders N]
//              [--files-per-folder N]
//
// Without a job named, all run.
//
// In a folder of its own made inside --disk (default: the temporary folder)
// lie both letters of the first two jobs and one of the last two; the other
// lies in one made inside --other (default: /dev/shm), which must be
// another file system. Both go at the end.
#include "BenchUtil.h"
#include "NoOverwriteQuestion.h"

#include "app/fileops/engine/CopyEngine.h"

#include "platform/core/DriveMap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Options {
    fs::path disk;
    fs::path other = "/dev/shm";
    int64_t mib = 256;
    int folders = 100;
    int filesPerFolder = 100;
    std::set<std::string> jobs;
    bool runs(const char* job) const { return jobs.empty() || jobs.count(job) > 0; }
};

// A move's source folder goes once its copy is complete: the bench agrees.
class MoveQuestions : public bench::NoOverwriteQuestion {
public:
    bool confirmDelete(fileops::DeleteForm, const QString&) override { return true; }
};

std::string fileSystemOf(const fs::path& folder)
{
    static const std::map<long, std::string> names = {
        {0xEF53, "ext4"}, {0x01021994, "tmpfs"}, {0x9123683E, "btrfs"}, {0x58465342, "xfs"}, {0x65735546, "fuse"}};
    struct statfs sfs;
    if (::statfs(folder.c_str(), &sfs) != 0)
        return "unknown";
    const auto it = names.find(static_cast<long>(sfs.f_type));
    char hex[32];
    std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(sfs.f_type));
    return it != names.end() ? it->second : hex;
}

// A fresh folder of the bench's own inside parent.
fs::path madeInside(const fs::path& parent)
{
    std::string name = (parent / "tavo-move-bench-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        std::perror(parent.c_str());
        std::exit(2);
    }
    return name;
}

dev_t deviceOf(const fs::path& folder)
{
    struct stat st;
    return ::stat(folder.c_str(), &st) == 0 ? st.st_dev : 0;
}

void report(const char* what, const bench::Rounds& rounds)
{
    const double ours = bench::spreadOf(rounds.ours).median, mv = bench::spreadOf(rounds.tool).median;
    std::printf("%-7s ours %9.4f s   mv %9.4f s   mv/ours %7.2f\n", what, ours, mv, mv / ours);
    std::fflush(stdout);
}

// One job: the source made anew before each run, then moved by ours
// (move) or by mv from sourcePath to targetPath. An untimed run of ours
// comes first, to see that it moves everything (complete).
bench::Rounds timeMoves(const std::function<void()>& makeSource, const fs::path& sourcePath, const fs::path& targetPath,
                        const std::function<void()>& move, const std::function<bool()>& complete)
{
    const auto prepare = [&] {
        fs::remove_all(targetPath);
        makeSource();
    };
    prepare();
    move();
    if (fs::exists(sourcePath) || !complete())
        std::exit(3);
    return bench::compareRounds(
        prepare,
        [&] {
            move();
            if (fs::exists(sourcePath) || !fs::exists(targetPath))
                std::exit(3);
        },
        [&] {
            bench::runTool({"mv", sourcePath.string(), targetPath.string()});
        },
        3);
}

bench::Rounds timeFolderMoves(const Options& o, const fs::path& from, const fs::path& to)
{
    MoveQuestions questions;
    fileops::ProgressSink progress;
    return timeMoves(
        [&] { bench::makeTree((from / "tree").string(), o.folders, o.filesPerFolder, 32); }, from / "tree", to / "tree",
        [&] {
            fileops::OperationContext ctx(questions, progress);
            if (fileops::MoveFolder(ctx, "C:\\tree", "tree", "D:\\").how == fileops::FolderMoveResult::NotMoved)
                std::exit(4);
        },
        [&] {
            // The tree's marker file besides its files.
            return bench::countFiles((to / "tree").string()) > int64_t(o.folders) * o.filesPerFolder;
        });
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--disk")
            o.disk = next();
        else if (a == "--other")
            o.other = next();
        else if (a == "--mib")
            o.mib = std::atoll(next().c_str());
        else if (a == "--folders")
            o.folders = std::atoi(next().c_str());
        else if (a == "--files-per-folder")
            o.filesPerFolder = std::atoi(next().c_str());
        else if (a == "tree" || a == "file" || a == "across" || a == "back")
            o.jobs.insert(a);
        else {
            std::fprintf(stderr,
                         "usage: move_bench [tree] [file] [across] [back] [--disk FOLDER] [--other FOLDER] [--mib N] "
                         "[--folders N] [--files-per-folder N]\n");
            return 2;
        }
    }
    if (o.disk.empty())
        o.disk = fs::temp_directory_path();
    if (deviceOf(o.disk) == deviceOf(o.other)) {
        std::fprintf(stderr, "%s and %s lie on one file system\n", o.disk.c_str(), o.other.c_str());
        return 2;
    }
    const fs::path mine = madeInside(o.disk), mineOther = madeInside(o.other);
    const fs::path c = mine / "c", d = mine / "d", e = mineOther / "e";
    for (const fs::path& folder : {c, d, e})
        fs::create_directories(folder);
    std::printf("one file system: %s (%s); the other: %s (%s)\n", o.disk.c_str(), fileSystemOf(c).c_str(),
                o.other.c_str(), fileSystemOf(e).c_str());

    // C: and D: over two folders of one file system.
    core::setDriveMap(
        core::DriveMap({{u'C', c.string(), core::DriveFixed, {}}, {u'D', d.string(), core::DriveFixed, {}}}));
    if (o.runs("tree"))
        report("tree", timeFolderMoves(o, c, d));

    MoveQuestions questions;
    fileops::ProgressSink progress;
    if (o.runs("file"))
        report("file", timeMoves([&] { bench::makeFile((c / "big.bin").string(), o.mib << 20, false); }, c / "big.bin",
                                 d / "big.bin",
                                 [&] {
                                     fileops::OperationContext ctx(questions, progress);
                                     if (!fileops::CopyMoveFile(ctx, "C:\\big.bin", "D:\\big.bin", true).moved())
                                         std::exit(5);
                                 },
                                 [&] { return fs::file_size(d / "big.bin") == uint64_t(o.mib << 20); }));

    // One letter on each file system.
    core::setDriveMap(
        core::DriveMap({{u'C', c.string(), core::DriveFixed, {}}, {u'D', e.string(), core::DriveFixed, {}}}));
    if (o.runs("across"))
        report("across", timeFolderMoves(o, c, e));
    core::setDriveMap(
        core::DriveMap({{u'C', e.string(), core::DriveFixed, {}}, {u'D', c.string(), core::DriveFixed, {}}}));
    if (o.runs("back"))
        report("back", timeFolderMoves(o, e, c));

    fs::remove_all(mine);
    fs::remove_all(mineOther);
    return 0;
}
