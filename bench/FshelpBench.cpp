// Times the support library's exports against the system tools that do the
// same job on the same data, and prints tool time / our time (1.0 = as fast
// as the tool, higher is faster). Every timing is the best of three runs
// after a warm-up run; the tools run without a shell, output to /dev/null.
//
//   fshelp_bench [find|ango|unango|word|wordi|split|floppy|slices|all]
//                [--dir FOLDER] [--files N] [--mib N] [--rounds N] [--verbose]
// split: the whole split into 100 MiB pieces against split -b 100M in
// interleaved rounds (at least 5, 7 by default), with the ratio's minimum,
// median and maximum over the rounds (--verbose: each round's times);
// --dir picks the file system.
// floppy: the split into 1,300,000-byte pieces (disk prompts answered at
// once) against split -b 1300000, and the restore program's join of those
// pieces against cat. slices: the split writer's data slice sizes.
#include "BenchUtil.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "SplitWriter.h"
#include "restore/MessageBoxRestoreQuestions.h"
#include "restore/RestoreRun.h"

#include "platform/core/DriveMap.h"
#include "platform/core/RestoreInfoFile.h"
#include "platform/ui/DialogService.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <sys/vfs.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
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

// What the command line sets. files counts the entries of the find test, mib sizes the data of the
// others (1024 is 1 GiB), and rounds and verbose matter to benchSplit alone.
struct Options {
    std::string what = "all";
    fs::path dir;
    int files = 100000;
    int64_t mib = 1024;
    int rounds = 7;
    bool verbose = false;
};


// The ratio is the tool's time over ours, so a target below 1 lets us be slower: 2.0 s against the
// tool's 1.2 s is 0.60, which meets 0.5 and misses 0.8.
void report(const char* what, double ours, double tool, const char* toolName, double target)
{
    const double ratio = tool / ours;
    std::printf("%-8s ours %8.3f s   %-28s %8.3f s   ratio %5.2f (target >= %.1f) %s\n", what, ours, toolName,
                tool, ratio, target, ratio >= target ? "ok" : "MISSED");
    std::fflush(stdout);
}


// The library takes drive-letter paths, the tools native ones. main maps B: to o.dir, so
// "ango.bin" becomes B:\ango.bin, the same file as o.dir / "ango.bin".
std::string program(const std::string& rest)
{
    return "B:\\" + rest;
}

void benchFind(const Options& o)
{
    const fs::path folder = o.dir / "files";
    fs::create_directories(folder);
    for (int i = 0; i < o.files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "file%06d.txt", i);
        const fs::path p = folder / name;
        if (!fs::exists(p)) {
            std::FILE* f = std::fopen(p.c_str(), "wb");
            std::fputs("x", f);
            std::fclose(f);
        }
    }
    auto& lib = FshelpLibrary::instance();
    const std::string pattern = program("files\\*.*");
    int listed = 0;
    auto ours = [&](int32_t mask) {
        return [&, mask] {
            char name[512], date[20];
            // Reset on each run, so that after compare it holds the count of the last run and not
            // a sum over the warm-up and the rounds.
            listed = 0;
            int32_t r = lib.FileFind(pattern.c_str(), name, date, mask);
            for (;;) {
                if (r != -1)
                    ++listed;
                r = lib.FileFindN(name, date, mask);
                if (r == -1)
                    break;
            }
        };
    };
    auto tool = [&] {
        runTool({"find", folder.string(), "-maxdepth", "1", "-printf", "%s %TY/%Tm/%Td %TH:%TM %f\n"});
    };
    const Timing usual = compare([] {}, ours(39), tool);
    if (listed != o.files)
        std::printf("find: listed %d of %d files\n", listed, o.files);
    report("find", usual.ours, usual.tool, "find -printf (mask 39)", 1.0);
    // The same listing with 256 added to the mask, 39 + 256 = 295 as the report names it. The
    // count is checked for the first mask only.
    const Timing every = compare([] {}, ours(39 | 256), tool);
    report("find", every.ours, every.tool, "find -printf (mask 295)", 1.0);
}

// Protected files stop short of 1,000,000,000 bytes: the largest allowed.
void benchAngo(const Options& o, bool restore)
{
    // The default 1024 MiB is 1,073,741,824 bytes, so the limit takes over; 953 MiB, 999,292,928
    // bytes, is the largest whole size that passes unchanged.
    const int64_t bytes = std::min<int64_t>(o.mib << 20, 999999999);
    const fs::path plain = o.dir / "ango.bin";
    makeFile(plain, bytes, false);
    auto& lib = FshelpLibrary::instance();
    const std::string plainPath = program("ango.bin"), protectedPath = program("ango.TPF");
    const fs::path protectedNative = o.dir / "ango.TPF";
    const std::string size = " " + std::to_string(bytes);
    auto protect = [&] {
        const int r = lib.AngoGo(plainPath.c_str(), protectedPath.c_str(), "bin", " 32", size.c_str(), "pass");
        if (r != 0) {
            std::printf("AngoGo: %d\n", r);
            std::exit(1);
        }
    };
    if (!restore) {
        const fs::path copy = o.dir / "ango.copy";
        // Both outputs are removed before each run, ours and cp's alike, so that neither side
        // writes over an existing file. The protected file can therefore be gone when the timing
        // ends.
        const Timing t = compare([&] { fs::remove(protectedNative); fs::remove(copy); }, protect,
                                 [&] { runTool({"cp", plain.string(), copy.string()}); });
        fs::remove(copy);
        report("ango", t.ours, t.tool, "cp", 0.5);
        return;
    }
    // Takes a protected file that is already there, and makes one untimed otherwise.
    if (!fs::exists(protectedNative))
        protect();
    // The restore writes ango.bin again: work in a folder of its own.
    const fs::path restoreDir = o.dir / "restore";
    fs::create_directories(restoreDir);
    fs::rename(protectedNative, restoreDir / "ango.TPF");
    const std::string source = program("restore\\ango.TPF");
    const fs::path restored = restoreDir / "ango.bin";
    const fs::path copy = restoreDir / "ango.copy";
    const Timing t = compare([&] { fs::remove(restored); fs::remove(copy); },
                             [&] {
                                 const int r = lib.UnAngoGo(source.c_str(), "pass");
                                 if (r != 0) {
                                     std::printf("UnAngoGo: %d\n", r);
                                     std::exit(1);
                                 }
                             },
                             [&] { runTool({"cp", (restoreDir / "ango.TPF").string(), copy.string()}); });
    // The prepare step may have removed the restored file before cp's last run, so it is restored
    // once more, untimed, and compared with the plain file; cmp -s exits with 0 only when the two
    // are equal.
    if (lib.UnAngoGo(source.c_str(), "pass") != 0 || runTool({"cmp", "-s", restored.string(), plain.string()}) != 0)
        std::printf("unango: the restored file differs from the plain file\n");
    fs::remove(copy);
    fs::remove(restored);
    fs::rename(restoreDir / "ango.TPF", protectedNative);
    report("unango", t.ours, t.tool, "cp", 0.5);
}

// The text is lower-case, so the case-sensitive search for an upper-case word finds no match that
// could end it early. grep -c counts matching lines and so reads the whole file as well.
void benchWord(const Options& o, bool ignoreCase)
{
    const fs::path text = o.dir / "big.txt";
    makeFile(text, o.mib << 20, true);
    auto& lib = FshelpLibrary::instance();
    const std::string path = program("big.txt");
    int32_t result = 0;
    const Timing t = compare(
        [] {}, [&] { result = lib.IncludeWordCheck(path.c_str(), "QWERTYUIOP", ignoreCase ? 1 : 0); },
        [&] {
            // grep's exit status is not looked at, as it is 1 when nothing matches.
            if (ignoreCase)
                runTool({"grep", "-c", "-i", "-F", "qwertyuiop", text.string()});
            else
                runTool({"grep", "-c", "-F", "QWERTYUIOP", text.string()});
        });
    if (result != 0)
        std::printf("IncludeWordCheck: %d\n", result);
    report(ignoreCase ? "wordi" : "word", t.ours, t.tool, ignoreCase ? "grep -c -i -F" : "grep -c -F", 0.8);
}

// Leaves an existing, empty folder whether or not it was there before, so that pieces of the
// previous run, ours or the tool's, do not mix with the next.
void emptyFolder(const fs::path& folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// The library's split of o.dir/big.bin into o.dir/pieces (emptied before
// each run) against split -b; returns the number of pieces ours made.
int32_t compareSplit(const Options& o, int32_t pieceSize, const std::string& piecePrefix, const char* toolName)
{
    const fs::path source = o.dir / "big.bin";
    makeFile(source, o.mib << 20, false);
    const fs::path pieces = o.dir / "pieces";
    auto& lib = FshelpLibrary::instance();
    // Answers each disk prompt with 1 at once, so that no run waits for a person. benchFloppy
    // splits again later and counts on this still being set.
    lib.setDiskPrompt([](const QString&, const QString&) { return 1; });
    const std::string sourcePath = program("big.bin"), prefix = program("pieces\\" + piecePrefix);
    int32_t count = 0;
    const Timing t = compare(
        [&] { emptyFolder(pieces); },
        [&] { count = lib.FileSeparateGo(sourcePath.c_str(), prefix.c_str(), pieceSize); },
        [&] { runTool({"split", "-b", std::to_string(pieceSize), source.string(), (pieces / "x.").string()}); });
    report("split", t.ours, t.tool, toolName, 0.8);
    return count;
}

// The file system a folder lies on, for the report.
std::string fileSystemOf(const fs::path& folder)
{
    struct statfs st;
    if (::statfs(folder.c_str(), &st) != 0)
        return "?";
    switch (st.f_type) {
    case 0xEF53: return "ext4";
    case 0x01021994: return "tmpfs";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    default: return "fs 0x" + std::to_string(static_cast<unsigned long>(st.f_type));
    }
}

// The whole split as the split tool runs it (temporary names renamed into
// place, the checksum the information file carries) into 100 MiB pieces,
// against split -b, round by round.
void benchSplit(const Options& o)
{
    const int32_t pieceSize = 100 << 20;
    const fs::path source = o.dir / "big.bin";
    makeFile(source, o.mib << 20, false);
    const fs::path pieces = o.dir / "pieces";
    auto& lib = FshelpLibrary::instance();
    lib.setDiskPrompt([](const QString&, const QString&) { return 1; });
    const std::string sourcePath = program("big.bin"), prefix = program("pieces\\big.");
    int32_t count = 0;
    std::optional<uint64_t> checksum;
    const bench::Rounds rounds = bench::compareRounds(
        [&] { emptyFolder(pieces); },
        [&] {
            count = lib.FileSeparateGo(sourcePath.c_str(), prefix.c_str(), pieceSize);
            checksum = lib.splitChecksum();
        },
        [&] { runTool({"split", "-b", std::to_string(pieceSize), source.string(), (pieces / "x.").string()}); },
        o.rounds);
    // For 1024 MiB, 1,073,741,824 / 104,857,600 is 10 in whole numbers, plus one for the rest: 11
    // pieces. Another count or a missing checksum is printed, but the times are still reported.
    if (count != static_cast<int32_t>((o.mib << 20) / pieceSize + 1) || !checksum)
        std::printf("FileSeparateGo: %d%s\n", count, checksum ? "" : ", no checksum");
    const bench::Spread ours = bench::spreadOf(rounds.ours), tool = bench::spreadOf(rounds.tool);
    // The verdict rests on the median of the rounds' own ratios, so that one disturbed round does
    // not decide it: 0.7, 1.1 and 1.2 give 1.1, which is ok.
    const bench::Spread ratio = bench::spreadOf(rounds.ratios());
    // The best times say what each can do when nothing else on the machine
    // gets in the way; the rounds' ratios, how the two fared side by side.
    std::printf("split    %lld MiB on %s, %d rounds: ours median %.3f s (best %.3f), split -b 100M median %.3f s "
                "(best %.3f)\n"
                "         ratio (split -b / ours) min %.2f median %.2f max %.2f, of the best times %.2f "
                "(target >= 1.0) %s\n",
                static_cast<long long>(o.mib), fileSystemOf(o.dir).c_str(), o.rounds, ours.median, ours.min,
                tool.median, tool.min, ratio.min, ratio.median, ratio.max, tool.min / ours.min,
                ratio.median >= 1.0 ? "ok" : "MISSED");
    if (o.verbose) {
        for (size_t i = 0; i < rounds.ours.size(); ++i)
            std::printf("         round %zu: ours %.3f s, split -b %.3f s, ratio %.2f\n", i + 1, rounds.ours[i],
                        rounds.tool[i], rounds.ratios()[i]);
    }
    std::fflush(stdout);
    fs::remove_all(pieces);
}

// The restore program's questions, each answered OK at once.
class AnswerOk : public ui::DecliningDialogService {
public:
    int msgBox(const QString&, int, const QString&) override { return ui::vbOK; }
};

constexpr int32_t kFloppyPiece = 1300000;

// Times the split first, then joins one set of our pieces both ways, with the restore code and
// with cat. compareSplit has to run first, because it makes big.bin and sets the disk prompt.
void benchFloppy(const Options& o)
{
    compareSplit(o, kFloppyPiece, "BIG.", "split -b 1300000");

    // Leave our pieces in place and join them both ways.
    const fs::path pieces = o.dir / "pieces";
    // compareSplit may leave the tool's x. files here, depending on which side ran last, so our
    // pieces are made afresh for the join.
    emptyFolder(pieces);
    const int32_t count = FshelpLibrary::instance().FileSeparateGo(program("big.bin").c_str(),
                                                                   program("pieces\\BIG.").c_str(), kFloppyPiece);
    // ReadRestoreInfo below picks up the details of the split from this file, so they must agree
    // with the pieces just made: the count comes from the split itself, the size from the same mib
    // as big.bin.
    core::RestoreInfo info;
    info.sourceName = QStringLiteral("big.bin");
    info.pieceCount = count;
    info.sourceSize = o.mib << 20;
    info.baseName = QStringLiteral("BIG");
    core::restoreinfo::write(QString::fromStdString(program("pieces\\BIG復元.ini")), info);
    std::vector<std::string> cat{"cat"};
    // Adds the pieces in number order, BIG.1, BIG.2 and so on, because cat joins in argument
    // order; sorted as text, BIG.10 would come before BIG.2.
    for (int n = 1; n <= count; ++n)
        cat.push_back((pieces / ("BIG." + std::to_string(n))).string());
    const fs::path joined = o.dir / "joined.bin";
    AnswerOk answers;
    // answers is a local object, so the previous service has to be put back before this function
    // returns.
    ui::DialogService* previous = ui::setDialogService(&answers);
    joinback::RestoreSetup setup;
    setup.folder = QString::fromStdString(program("pieces\\"));
    setup.programFileName = QStringLiteral("BIG復元.exe");
    joinback::MessageBoxRestoreQuestions questions;
    joinback::RestoreRun run(setup, questions);
    run.ReadRestoreInfo();
    int status = -1;
    const Timing join = compare(
        [&] { fs::remove(joined); }, [&] { status = run.JoinSeparatedFile(QString::fromStdString(program("joined.bin"))); },
        [&] { runTool(cat, bench::ToolErrors::Shown, joined.string()); });
    ui::setDialogService(previous);
    if (status != joinback::Restored)
        std::printf("join: status %d\n", status);
    report("join", join.ours, join.tool, "cat pieces > file", 0.8);
    fs::remove_all(pieces);
    fs::remove(joined);
}

// How the split writer's slice size (the bytes moved per read and write
// inside one transfer) bears on its speed.
void benchSlices(const Options& o)
{
    const fs::path source = o.dir / "big.bin";
    makeFile(source, o.mib << 20, false);
    const fs::path pieces = o.dir / "pieces";
    // From 64 KiB to 4 MiB, and last a whole piece of 1,300,000 bytes; 4 MiB is the one size
    // larger than a piece.
    for (const int64_t slice : {int64_t(64) << 10, int64_t(128) << 10, int64_t(256) << 10, int64_t(1) << 20,
                                int64_t(4) << 20, int64_t(kFloppyPiece)}) {
        fshelp::SplitWriter writer([](const std::string&, const std::string&) { return 1; });
        writer.setSliceBytes(slice);
        double best = 1e300;
        // Four runs, the first a warm-up that does not count, so the result is the best of three.
        for (int i = 0; i < 4; ++i) {
            // Old pieces are deleted and pending writes flushed before the clock starts, so that
            // neither falls into the timed part.
            fs::remove_all(pieces);
            fs::create_directories(pieces);
            ::sync();
            const double t = seconds([&] {
                writer.run(QString::fromStdString(program("big.bin")), QString::fromStdString(program("pieces\\BIG.")),
                           kFloppyPiece);
            });
            if (i > 0)
                best = std::min(best, t);
        }
        // MB here is 1,000,000 bytes: 1024 MiB in 2 s prints as 537 MB/s.
        std::printf("slice %8lld bytes: %8.3f s  %7.0f MB/s\n", static_cast<long long>(slice), best,
                    double(o.mib << 20) / best / 1e6);
        std::fflush(stdout);
    }
    fs::remove_all(pieces);
}

}  // namespace

// Parses the options, maps B: to the work folder and runs the chosen timings. The exit status is 2
// for bad arguments or when no temporary folder can be made; a missed target shows only in the
// printed line and leaves it 0.
int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last fails its test, reaches the final branch
        // because of its dash, and gets the usage text.
        if (a == "--dir" && i + 1 < argc)
            o.dir = argv[++i];
        else if (a == "--files" && i + 1 < argc)
            o.files = std::atoi(argv[++i]);
        else if (a == "--mib" && i + 1 < argc)
            o.mib = std::atoll(argv[++i]);
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--rounds" && i + 1 < argc)
            o.rounds = std::max(5, std::atoi(argv[++i]));
        else if (a[0] != '-')
            o.what = a;
        else {
            std::fprintf(stderr, "usage: %s [find|ango|unango|word|wordi|split|floppy|slices|all] [--dir D] [--files N] [--mib N] [--rounds N] [--verbose]\n",
                         argv[0]);
            return 2;
        }
    }
    // Noted before o.dir is filled in, because only a folder made here is deleted at the end; one
    // given with --dir keeps its large test files for the next run.
    const bool ownDir = o.dir.empty();
    if (ownDir) {
        std::string templ = (fs::temp_directory_path() / "fshelp-bench-XXXXXX").string();
        if (!::mkdtemp(templ.data())) {
            std::perror("mkdtemp");
            return 2;
        }
        o.dir = templ;
    }
    fs::create_directories(o.dir);
    core::setDriveMap(core::DriveMap({core::Drive{QChar('B'), fs::absolute(o.dir).string(), core::DriveFixed, {}}}));

    try {
        const bool all = o.what == "all";
        if (all || o.what == "find")
            benchFind(o);
        if (all || o.what == "ango")
            benchAngo(o, false);
        if (all || o.what == "unango")
            benchAngo(o, true);
        if (all || o.what == "word")
            benchWord(o, false);
        if (all || o.what == "wordi")
            benchWord(o, true);
        if (all || o.what == "split")
            benchSplit(o);
        if (all || o.what == "floppy")
            benchFloppy(o);
        // Runs only when named; "all" leaves it out.
        if (o.what == "slices")
            benchSlices(o);
    } catch (const FshelpUnavailable& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (ownDir)
        fs::remove_all(o.dir);
    return 0;
}
