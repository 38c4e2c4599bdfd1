// Times how long the main window takes to appear when the drive of the
// Windows directory has a root of N files (default 200,000), against the
// same start with a root that holds no files. Each start is a process of
// its own: this program, run as a child, sets up the platform and loads
// the main window as tavo5 does, and reports when the window is first
// exposed; the time runs from the spawn of the process to that moment, so
// that the program's own start (libraries, Qt, settings) is in both.
// A warm-up of each root, then rounds that alternate the two (the first
// of a pair changes each round). Prints the min, median and max of each
// and of the per-round ratio; target: median ratio at most 1.5.
// Headless (Qt's offscreen platform) unless QT_QPA_PLATFORM says otherwise.
//
//   startup_bench [--files N] [--rounds R (at least 5)] [--dir FOLDER]
#include "BenchUtil.h"
#include "NoQuestions.h"

#include "app/main/ProgramSetUp.h"
#include "app/main/form1/Form1.h"

#include "platform/ui/Application.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

int64_t monotonicNanoseconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// ---- the child: one start of the main window ----

// Notes the first time the main window is exposed, writes the moment to
// the parent and ends the process at once (nothing after it is timed).
class ExposeWatch : public QObject {
public:
    ExposeWatch(Form1& form, int reportFd) : form_(form), reportFd_(reportFd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && form_.widget() && watched == form_.widget()->windowHandle()
            && form_.widget()->windowHandle()->isExposed()) {
            const std::string line = std::to_string(monotonicNanoseconds()) + "\n";
            if (::write(reportFd_, line.data(), line.size()) != ssize_t(line.size()))
                std::_Exit(3);
            std::_Exit(0);
        }
        return false;
    }

private:
    Form1& form_;
    int reportFd_;
};

int runChild(int argc, char** argv, int reportFd)
{
    QApplication app(argc, argv);
    bench::NoQuestions questions;
    ui::setDialogService(&questions);
    setUpProgram();
    ui::Application::setEndHandler([] { std::_Exit(2); });

    AppState state;
    Form1 form(state);
    ExposeWatch watch(form, reportFd);
    app.installEventFilter(&watch);
    form.Load();
    form.Show();
    return app.exec();
}

// ---- the parent ----

struct Root {
    fs::path folder;
    std::vector<double> seconds;
};

void makeFiles(const fs::path& folder, int count)
{
    char name[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "file%06d.%s", i, (i % 3 == 0) ? "txt" : (i % 3 == 1) ? "exe" : "dat");
        const int fd = ::open((folder / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

// A root with the Windows directory and the program folder, and `files`
// empty files beside them; one made before is kept.
void makeRoot(const fs::path& root, int files)
{
    const fs::path done = root / "WINDOWS" / ".made";
    if (fs::exists(done))
        return;
    fs::create_directories(root / "WINDOWS");
    makeFiles(root, files);
    std::FILE* f = std::fopen(done.c_str(), "w");
    if (f)
        std::fclose(f);
}

// The environment of a start over root: C: is the root, the Windows
// directory and the program folder lie in it.
std::vector<std::string> environmentFor(const fs::path& root)
{
    const std::vector<std::pair<std::string, std::string>> own = {
        {"TAVO_DRIVES", "C=" + root.string()},
        {"TAVO_WINDIR", (root / "WINDOWS").string()},
        {"TAVO_HOME", (root / "tavo").string()},
    };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(own.begin(), own.end(),
                                          [&](const auto& o) { return entry.rfind(o.first + "=", 0) == 0; });
        if (!replaced)
            env.push_back(entry);
    }
    for (const auto& [name, value] : own)
        env.push_back(name + "=" + value);
    return env;
}

// Seconds from the spawn of a child over root until its main window shows.
double timeOneStart(const fs::path& root)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const std::string reportFd = std::to_string(fds[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps the pipe's write end open across the exec.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--child", "3"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environmentFor(root);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const int64_t start = monotonicNanoseconds();
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);

    char line[64] = {};
    size_t have = 0;
    for (ssize_t n; have < sizeof line - 1 && (n = ::read(fds[0], line + have, sizeof line - 1 - have)) > 0;)
        have += size_t(n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (have == 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the start over %s ended without showing its window\n", root.c_str());
        std::exit(1);
    }
    return double(std::strtoll(line, nullptr, 10) - start) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::atoi(argv[2]));

    int files = 200000;
    int rounds = 7;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--files" && i + 1 < argc)
            files = std::atoi(argv[++i]);
        else if (a == "--rounds" && i + 1 < argc)
            rounds = std::max(5, std::atoi(argv[++i]));
        else if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
    }
    const bool ownDir = dir.empty();
    if (ownDir) {
        char tmpl[] = "/tmp/startup-bench-XXXXXX";
        if (!::mkdtemp(tmpl)) {
            std::perror("mkdtemp");
            return 1;
        }
        dir = tmpl;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);

    Root full{dir / "full", {}};
    Root empty{dir / "empty", {}};
    makeRoot(full.folder, files);
    makeRoot(empty.folder, 0);

    timeOneStart(full.folder);
    timeOneStart(empty.folder);
    std::vector<double> ratios;
    for (int r = 0; r < rounds; ++r) {
        Root& first = r % 2 ? empty : full;
        Root& second = r % 2 ? full : empty;
        first.seconds.push_back(timeOneStart(first.folder));
        second.seconds.push_back(timeOneStart(second.folder));
        ratios.push_back(full.seconds.back() / empty.seconds.back());
    }

    std::printf("main window shown, %d rounds, from the spawn of the process:\n", rounds);
    for (const Root* root : {&full, &empty}) {
        const bench::Spread s = bench::spreadOf(root->seconds);
        std::printf("  root of %7d files  min %7.1f ms  median %7.1f ms  max %7.1f ms\n",
                    root == &full ? files : 0, s.min * 1e3, s.median * 1e3, s.max * 1e3);
    }
    const bench::Spread r = bench::spreadOf(ratios);
    std::printf("  ratio per round      min %7.2f     median %7.2f     max %7.2f     (target: median <= 1.5)\n",
                r.min, r.median, r.max);

    if (ownDir)
        fs::remove_all(dir);
    return 0;
}
