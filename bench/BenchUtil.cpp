/*
 * Times our code against a tool, with helpers that build the test trees and run commands as child
 * processes. compare keeps the fastest run of each side, while compareRounds and pairedRatios keep
 * their rounds paired, so that a machine slowing down weighs on both sides of a ratio.
 * pairedRatios condenses its rounds through spreadOf into what printRatios prints. The trees come
 * from a fixed seed and are kept between runs, so repeated benchmarks read the same bytes.
 */
#include "BenchUtil.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int runTool(const std::vector<std::string>& args, ToolErrors errors, const std::string& outputPath)
{
    // The pointers lead into args, which outlives the call; the list must end with a null.
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errors == ToolErrors::Discarded)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // A tool that cannot be started ends the whole benchmark, as its time would mean nothing.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Timing compare(const std::function<void()>& prepare, const std::function<void()>& ours,
               const std::function<void()>& tool)
{
    Timing t;
    // One untimed run of each side warms the caches before anything is measured.
    prepare();
    ours();
    prepare();
    tool();
    for (int i = 0; i < 3; ++i) {
        // Clearing and flushing stay outside the clock, so that writes left by the previous run
        // are not charged to the next.
        prepare();
        ::sync();
        t.ours = std::min(t.ours, seconds(ours));
        prepare();
        ::sync();
        t.tool = std::min(t.tool, seconds(tool));
    }
    return t;
}

// Tool time over our time, so above 1 means ours is faster: 3 s against 2 s gives 1.5. An unpaired
// last timing is dropped.
std::vector<double> Rounds::ratios() const
{
    std::vector<double> r;
    for (size_t i = 0; i < ours.size() && i < tool.size(); ++i)
        r.push_back(tool[i] / ours[i]);
    return r;
}

Rounds compareRounds(const std::function<void()>& prepare, const std::function<void()>& ours,
                     const std::function<void()>& tool, int rounds)
{
    Rounds r;
    const auto timed = [&](const std::function<void()>& work, std::vector<double>& into) {
        prepare();
        ::sync();
        into.push_back(seconds(work));
    };
    std::vector<double> warmUp;
    timed(ours, warmUp);
    timed(tool, warmUp);
    for (int i = 0; i < rounds; ++i) {
        // The sides take turns at going first, so neither always gains from what the other left
        // behind.
        if (i % 2 == 0) {
            timed(ours, r.ours);
            timed(tool, r.tool);
        } else {
            timed(tool, r.tool);
            timed(ours, r.ours);
        }
    }
    return r;
}

// Takes a copy because it sorts; no values leave the Spread as it was constructed.
Spread spreadOf(std::vector<double> values)
{
    Spread s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.min = values.front();
    s.max = values.back();
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return s;
}

// Nothing is prepared or flushed between runs, so both works must be repeatable as they stand. The
// median is that of the rounds' ratios, not the ratio of the two median times.
RatioSpread pairedRatios(int rounds, const std::function<void()>& ours, const std::function<void()>& tool)
{
    ours();
    tool();
    std::vector<double> oursTimes, toolTimes, ratios;
    for (int i = 0; i < rounds; ++i) {
        double o = 0, t = 0;
        if (i % 2 == 0) {
            o = seconds(ours);
            t = seconds(tool);
        } else {
            t = seconds(tool);
            o = seconds(ours);
        }
        oursTimes.push_back(o);
        toolTimes.push_back(t);
        ratios.push_back(t / o);
    }
    const Spread ratio = spreadOf(ratios);
    RatioSpread spread;
    spread.rounds = rounds;
    spread.min = ratio.min;
    spread.max = ratio.max;
    spread.median = ratio.median;
    spread.oursMedian = spreadOf(oursTimes).median;
    spread.toolMedian = spreadOf(toolTimes).median;
    return spread;
}

void printRatios(const std::string& what, const RatioSpread& s)
{
    std::printf("%-40s ours %8.4f s  tool %8.4f s  ratio min %.2f  median %.2f  max %.2f  (%d rounds)\n", what.c_str(),
                s.oursMedian, s.toolMedian, s.min, s.median, s.max, s.rounds);
    std::fflush(stdout);
}

void makeFile(const std::string& path, int64_t bytes, bool text)
{
    // Size alone decides whether a file is kept; its content is not looked at.
    if (std::filesystem::exists(path) && static_cast<int64_t>(std::filesystem::file_size(path)) == bytes)
        return;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // A small file needs no more than its own bytes made.
    std::vector<unsigned char> block(static_cast<size_t>(std::clamp<int64_t>(bytes, 1, 4 << 20)));
    // The state must not start at zero, or the shifts and xors below would yield only zeros.
    uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (int64_t done = 0; done < bytes;) {
        for (auto& b : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            b = static_cast<unsigned char>(x >> 24);
            if (text) {
                // Remainders 0 to 25 become letters, 26 to 30 spaces and 31 a newline, so about
                // one byte in 32 ends a line.
                const unsigned r = b % 32;
                b = r < 26 ? static_cast<unsigned char>('a' + r) : (r < 31 ? ' ' : '\n');
            }
        }
        // The last block is cut to fit: 5 MiB is written as 4 MiB and then 1 MiB.
        const int64_t n = std::min<int64_t>(static_cast<int64_t>(block.size()), bytes - done);
        std::fwrite(block.data(), 1, static_cast<size_t>(n), f);
        done += n;
    }
    std::fclose(f);
}

void makeTree(const std::string& top, int folders, int files, int64_t bytes)
{
    namespace fs = std::filesystem;
    const fs::path root = top;
    // The shape is part of the name, so asking for other counts or sizes misses the marker and
    // rebuilds the tree.
    const fs::path marker =
        root / ("marker-" + std::to_string(folders) + "x" + std::to_string(files) + "-" + std::to_string(bytes));
    if (fs::exists(marker))
        return;
    fs::remove_all(root);
    for (int d = 0; d < folders; ++d) {
        const fs::path folder = root / ("folder" + std::to_string(d));
        fs::create_directories(folder);
        for (int i = 0; i < files; ++i)
            makeFile((folder / ("file" + std::to_string(i) + ".dat")).string(), bytes, false);
    }
    // Written last, so a tree whose making was interrupted has no marker and is made again.
    std::FILE* f = std::fopen(marker.c_str(), "wb");
    std::fclose(f);
}

// Counts the marker of makeTree too: 20 folders of 100 files give 2,001.
int64_t countFiles(const std::string& top)
{
    int64_t n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(top))
        n += e.is_regular_file() ? 1 : 0;
    return n;
}

}  // namespace bench
