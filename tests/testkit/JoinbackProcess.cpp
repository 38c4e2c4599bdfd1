/*
 * Forks the program with its environment pointing at files in the work folder, then polls every 5
 * ms for two things: the child's end and a ".wait" file beside the log. Each such file leads to
 * one onWait call in the test's own thread, after which it is deleted. The log stays after the run
 * for questions() to read.
 */
#include "JoinbackProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testkit {

JoinbackProcess::JoinbackProcess(std::string work) : work_(std::move(work))
{
    fs::create_directories(runtimeFolder());
    // As a session's runtime folder is; Qt warns about any other mode.
    fs::permissions(runtimeFolder(), fs::perms::owner_all);
}

int JoinbackProcess::run(const std::string& program, const std::string& drives, const std::vector<std::string>& script,
                         const std::function<void(int, pid_t)>& onWait)
{
    const std::string scriptPath = work_ + "/script";
    const std::string log = work_ + "/questions.log";
    // Otherwise questions() could return lines of an earlier run.
    fs::remove(log);
    {
        // The block closes the stream, so the script is fully written before the fork.
        std::ofstream out(scriptPath, std::ios::trunc);
        for (const auto& line : script)
            out << line << "\n";
    }
    const std::string folder = fs::path(program).parent_path().string();
    // The child's branch changes only its own environment and folder. It exits with 126 if it
    // cannot enter the folder and with 127 if the program cannot be started, and run returns these
    // like any other exit status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("TAVO_DRIVES", drives.c_str(), 1);
        ::setenv("TAVO_JOINBACK_SCRIPT", scriptPath.c_str(), 1);
        ::setenv("TAVO_JOINBACK_LOG", log.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Started from its own folder, as a file manager starts it.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(126);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int waits = 0;
    const fs::path flag = log + ".wait";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (fs::exists(flag)) {
            ++waits;
            if (onWait)
                onWait(waits, pid);
            // Removed only after onWait has returned; left in place, it would be counted as a new
            // wait on the next round.
            fs::remove(flag);
        }
        // Time spent inside onWait counts towards the 60 seconds too.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            ADD_FAILURE() << "joinback did not end";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::vector<std::string> JoinbackProcess::questions() const
{
    std::vector<std::string> lines;
    std::ifstream in(work_ + "/questions.log");
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> JoinbackProcess::heldUnder(pid_t pid, const std::string& folder)
{
    std::vector<std::string> held;
    // The slash ends the last component on both sides: for /mnt/a, a link to /mnt/a itself
    // matches, but /mnt/ab/x does not. The links in /proc show resolved paths, hence canonical,
    // which throws if the folder does not exist.
    const std::string under = fs::canonical(folder).string() + "/";
    const auto check = [&](const fs::path& link) {
        std::error_code ec;
        const std::string to = fs::read_symlink(link, ec).string() + "/";
        if (!ec && to.rfind(under, 0) == 0)
            held.push_back(link.string() + " -> " + to);
    };
    const fs::path proc = "/proc/" + std::to_string(pid);
    check(proc / "exe");
    check(proc / "cwd");
    std::error_code ec;
    // With ec, a process whose fd folder cannot be opened gives no entries instead of an
    // exception.
    for (const auto& e : fs::directory_iterator(proc / "fd", ec))
        check(e.path());
    return held;
}

}  // namespace testkit
