// Times the search walk against find and ripgrep on the same trees, warm
// cache, tools without a shell, their output to a file: paired rounds that
// alternate which goes first, and the ratio tool time / our time of each
// pair (above 1: we are faster) as min, median and max. Each comparison
// also checks that both found the same number of files.
//
//   search_bench [names|text|all] [--dir FOLDER] [--files N] [--mib N] [--rounds N] [--pattern P]
//
// names: N files (default 100,000) in 1,000 folders, pattern "777" (a few
//        hundred of the names) against `find TREE -type f -iname '*777*'`.
// text:  text files of 1 MiB, 256 and 1,024 MiB in all (or --mib N alone),
//        the word "needle" in every 32nd file, against `rg -l -F needle TREE`
//        (and -i with case ignored).
#include "BenchUtil.h"

#include "app/tools/search/LibraryWordCheck.h"
#include "app/tools/search/SearchWalk.h"

#include "platform/core/DriveMap.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string what = "all";
    fs::path dir;
    int files = 100000;
    std::vector<int> mibs = {256, 1024};
    int rounds = 7;
    std::string pattern = "777";
};

class CountingObserver : public SearchObserver {
public:
    void searchingFolder(const QString&) override {}
    void yield() override {}
    bool cancelRequested() override { return false; }
    void found(const SearchResultRow&) override { ++rows; }
    long rows = 0;
};

// Processor time (user and system) that runs of work take: ours in this
// process, a tool's in its child processes.
class ProcessorTime {
public:
    ProcessorTime(int who, std::function<void()> work) : who_(who), work_(std::move(work)) {}
    void operator()()
    {
        const double before = now();
        work_();
        total_ += now() - before;
        ++runs_;
    }
    double perRun() const { return runs_ ? total_ / runs_ : 0; }

private:
    double now() const
    {
        rusage use{};
        ::getrusage(who_, &use);
        return double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) + double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
    }
    int who_;
    std::function<void()> work_;
    double total_ = 0;
    int runs_ = 0;
};

void printProcessorTime(const ProcessorTime& ours, const ProcessorTime& tool)
{
    std::printf("%-40s ours %8.4f s  tool %8.4f s  (processor time per run, all threads)\n", "", ours.perRun(),
                tool.perRun());
}

// Lines of a tool's output: the files it found.
long linesOf(const fs::path& file)
{
    std::ifstream in(file);
    long n = 0;
    for (std::string line; std::getline(in, line);)
        ++n;
    return n;
}

void checkSameCount(const char* what, long ours, long tool)
{
    std::printf("%s: we found %ld files, the tool %ld\n", what, ours, tool);
    if (ours != tool) {
        std::printf("the counts differ: no timing means anything\n");
        std::exit(1);
    }
}

void names(const Options& o)
{
    const fs::path tree = o.dir / "names";
    if (!fs::exists(tree)) {
        for (int f = 0; f < o.files; ++f) {
            const fs::path folder = tree / ("d" + std::to_string(f % 1000));
            if (f < 1000)
                fs::create_directories(folder);
            std::ofstream(folder / ("file" + std::to_string(f) + ".dat"));
        }
    }
    core::driveMap().setFolder(u'S', tree.string());
    const fs::path out = o.dir / "tool-output";
    long rows = 0;
    const auto ours = [&] {
        CountingObserver observer;
        runSearch({QStringLiteral("S:"), QString::fromStdString(o.pattern), QString(), true, true}, observer, {});
        rows = observer.rows;
    };
    ProcessorTime oursTime(RUSAGE_SELF, ours);
    ProcessorTime findTime(RUSAGE_CHILDREN, [&] {
        bench::runTool({"find", tree.string(), "-type", "f", "-iname", "*" + o.pattern + "*"}, bench::ToolErrors::Shown,
                       out.string());
    });
    const bench::RatioSpread spread = bench::pairedRatios(o.rounds, std::ref(oursTime), std::ref(findTime));
    checkSameCount("name search", rows, linesOf(out));
    bench::printRatios("name search vs find -iname", spread);
    printProcessorTime(oursTime, findTime);
}

// Text of lower-case letters, blanks and line ends; every 32nd file holds
// the word once, in its middle.
fs::path textTree(const Options& o, int mib)
{
    const fs::path tree = o.dir / ("text" + std::to_string(mib));
    if (fs::exists(tree / "done"))
        return tree;
    const fs::path plain = o.dir / "plain.txt";
    bench::makeFile(plain.string(), 1 << 20, true);
    std::string block;
    {
        std::ifstream in(plain, std::ios::binary);
        block.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::string marked = block;
    std::memcpy(marked.data() + marked.size() / 2, "needle", 6);
    for (int m = 0; m < mib; ++m) {
        const fs::path folder = tree / ("d" + std::to_string(m % 16));
        fs::create_directories(folder);
        std::ofstream(folder / ("f" + std::to_string(m) + ".txt"), std::ios::binary) << (m % 32 == 0 ? marked : block);
    }
    std::ofstream(tree / "done");
    return tree;
}

void text(const Options& o)
{
    const fs::path out = o.dir / "tool-output";
    for (const int mib : o.mibs) {
        const fs::path tree = textTree(o, mib);
        core::driveMap().setFolder(u'T', tree.string());
        for (const bool matchCase : {true, false}) {
            long rows = 0;
            const auto ours = [&] {
                CountingObserver observer;
                runSearch({QStringLiteral("T:"), QStringLiteral(".txt"), QStringLiteral("needle"), matchCase, true},
                          observer, libraryWordCheck);
                rows = observer.rows;
            };
            std::vector<std::string> rg = {"rg", "-l", "-F"};
            if (!matchCase)
                rg.push_back("-i");
            rg.insert(rg.end(), {"needle", tree.string()});
            ProcessorTime oursTime(RUSAGE_SELF, ours);
            ProcessorTime toolTime(RUSAGE_CHILDREN,
                                   [&] { bench::runTool(rg, bench::ToolErrors::Shown, out.string()); });
            const bench::RatioSpread spread =
                bench::pairedRatios(o.rounds, std::ref(oursTime), std::ref(toolTime));
            const std::string what = std::to_string(mib) + " MiB" + (matchCase ? "" : ", case ignored") + " vs rg -l -F"
                                     + (matchCase ? "" : " -i");
            checkSameCount(what.c_str(), rows, linesOf(out));
            bench::printRatios(what, spread);
            printProcessorTime(oursTime, toolTime);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    o.dir = fs::temp_directory_path() / "tavo-search-bench";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc)
            o.dir = argv[++i];
        else if (a == "--files" && i + 1 < argc)
            o.files = std::atoi(argv[++i]);
        else if (a == "--pattern" && i + 1 < argc)
            o.pattern = argv[++i];
        else if (a == "--mib" && i + 1 < argc)
            o.mibs = {std::atoi(argv[++i])};
        else if (a == "--rounds" && i + 1 < argc)
            o.rounds = std::max(5, std::atoi(argv[++i]));
        else
            o.what = a;
    }
    std::printf("%u processors, %d search threads\n", std::thread::hardware_concurrency(),
                SearchWorkers::threadsForThisMachine());
    fs::create_directories(o.dir);
    if (o.what == "names" || o.what == "all")
        names(o);
    if (o.what == "text" || o.what == "all")
        text(o);
    return 0;
}
