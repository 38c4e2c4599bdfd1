// Times the search walk against find and grep on the same trees and prints
// tool time / our time (1.0 = as fast as the tool, higher is faster). Best
// of three after a warm-up, warm cache, tools without a shell, output to
// /dev/null.
//
//   search_bench [names|text|all] [--dir FOLDER] [--files N] [--mib N] [--pattern P]
//
// names: N files (default 100,000) in 1,000 folders, pattern "777" (a few hundred of the
//        names) against `find TREE -type f -iname '*7*'`.
// text:  files of 1 MiB, N MiB in all (default 1,024), a word none holds,
//        against `grep -r -l -F WORD TREE` (and -i with case ignored).
#include "BenchUtil.h"

#include "app/fshelpbind/FshelpLibrary.h"
#include "app/tools/search/SearchWalk.h"

#include "platform/core/DriveMap.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string what = "all";
    fs::path dir;
    int files = 100000;
    int mib = 1024;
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

int32_t libraryWordCheck(const QString& path, const QByteArray& word, int32_t ignoreCase)
{
    return FshelpLibrary::instance().IncludeWordCheck(path.toUtf8().constData(), word.constData(), ignoreCase);
}

double best(const std::function<void()>& work)
{
    work();
    double t = 1e300;
    for (int i = 0; i < 3; ++i)
        t = std::min(t, bench::seconds(work));
    return t;
}

void report(const char* what, double ours, double tool)
{
    std::printf("%-34s ours %8.3f s  tool %8.3f s  ratio %.2f\n", what, ours, tool, tool / ours);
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
    long rows = 0;
    const double ours = best([&] {
        CountingObserver observer;
        runSearch({QStringLiteral("S:"), QString::fromStdString(o.pattern), QString(), true, true}, observer, {});
        rows = observer.rows;
    });
    const double tool = best([&] { bench::runTool({"find", tree.string(), "-type", "f", "-iname", "*" + o.pattern + "*"}); });
    std::printf("found %ld names\n", rows);
    report("name search", ours, tool);
}

void text(const Options& o)
{
    const fs::path tree = o.dir / "text";
    if (!fs::exists(tree)) {
        std::string block(1 << 20, 'a');
        for (size_t i = 0; i < block.size(); i += 64)
            block[i] = '\n';
        for (int m = 0; m < o.mib; ++m) {
            const fs::path folder = tree / ("d" + std::to_string(m % 16));
            fs::create_directories(folder);
            std::ofstream(folder / ("f" + std::to_string(m) + ".txt"), std::ios::binary) << block;
        }
    }
    core::driveMap().setFolder(u'T', tree.string());
    for (const bool matchCase : {true, false}) {
        const double ours = best([&] {
            CountingObserver observer;
            runSearch({QStringLiteral("T:"), QStringLiteral("txt"), QStringLiteral("needle"), matchCase, true}, observer,
                      libraryWordCheck);
        });
        std::vector<std::string> grep = {"grep", "-r", "-l", "-F"};
        if (!matchCase)
            grep.push_back("-i");
        grep.insert(grep.end(), {"needle", tree.string()});
        const double tool = best([&] { bench::runTool(grep, bench::ToolErrors::Discarded); });
        report(matchCase ? "text search" : "text search, case ignored", ours, tool);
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
            o.mib = std::atoi(argv[++i]);
        else
            o.what = a;
    }
    fs::create_directories(o.dir);
    if (o.what == "names" || o.what == "all")
        names(o);
    if (o.what == "text" || o.what == "all")
        text(o);
    return 0;
}
