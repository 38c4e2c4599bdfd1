#pragma once
// Timing and tool-running helpers shared by the timing programs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// Wall-clock seconds that `work` takes.
double seconds(const std::function<void()>& work);

enum class ToolErrors { Shown, Discarded };

// Runs a tool without a shell, its output to /dev/null (or to outputPath, created) (its error output
// too when `errors` says so), and waits for it. Returns the tool's exit
// status, -1 when it did not exit normally; a tool that cannot be started
// ends the program, since no timing against it would mean anything.
// Ours and a tool's time on the same job: a warm-up of each, then three
// rounds that alternate ours and the tool's (so both meet the same cache and
// writeback state); the best of each. `prepare` runs untimed before every
// run, followed by a sync.
struct Timing {
    double ours = 1e300;
    double tool = 1e300;
};
Timing compare(const std::function<void()>& prepare, const std::function<void()>& ours,
               const std::function<void()>& tool);

// The same, as `rounds` rounds after the warm-ups, each timing both on the
// same cache state (prepare and a sync before each run), the one that goes
// first alternating from round to round. Each round's ratio is the tool's
// time over ours (above 1: ours is faster).
struct Rounds {
    std::vector<double> ours;
    std::vector<double> tool;
    std::vector<double> ratios() const;
};
Rounds compareRounds(const std::function<void()>& prepare, const std::function<void()>& ours,
                     const std::function<void()>& tool, int rounds);
struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};
Spread spreadOf(std::vector<double> values);

// A file of pseudo-random bytes (or, with text, lower-case words and lines)
// of the given size; one already there with that size is kept.
void makeFile(const std::string& path, int64_t bytes, bool text);

// A tree below top of `folders` folders ("folder0", ...) of `files` such
// files each ("file0.dat", ...). One made before with the same numbers is
// kept (a marker file names them); whatever else is there goes first.
void makeTree(const std::string& top, int folders, int files, int64_t bytes);

// Regular files anywhere below top (how a copy is checked for completeness).
int64_t countFiles(const std::string& top);

int runTool(const std::vector<std::string>& args, ToolErrors errors = ToolErrors::Shown,
            const std::string& outputPath = "/dev/null");

// Ours against a tool in paired rounds on the same data and cache state:
// one untimed run of each first, then `rounds` pairs, the one that goes
// first alternating from pair to pair. A pair's ratio is the tool's time
// over ours (above 1: we are faster).
struct RatioSpread {
    double min = 0, median = 0, max = 0;
    double oursMedian = 0, toolMedian = 0;   // seconds
    int rounds = 0;
};
RatioSpread pairedRatios(int rounds, const std::function<void()>& ours, const std::function<void()>& tool);
// One line: what, the median times and the ratio's min, median and max.
void printRatios(const std::string& what, const RatioSpread& spread);

}  // namespace bench
