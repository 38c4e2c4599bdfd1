#include "tests/testkit/LaggingDrive.h"

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testkit {

namespace {

// Generous: these are set-up, teardown and lagfs's answers to commands,
// not timed steps of a test.
constexpr std::chrono::seconds mountLimit{20};
constexpr std::chrono::seconds answerLimit{20};
constexpr std::chrono::seconds exitLimit{20};

constexpr const char* connectionsFolder = "/sys/fs/fuse/connections";

bool writeText(const std::string& path, const std::string& text)
{
    core::OwnedFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    return fd.isOpen() && ::write(fd.fd(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

}  // namespace

LaggingDrive::LaggingDrive(QChar letter, int driveType, const QString& label) : letter_(letter.toUpper())
{
    if (canUseFuse() && makeFolders() && startFileSystem() && waitForMount())
        mapping_.map({letter_, point_, driveType, label});
}

LaggingDrive::~LaggingDrive()
{
    mapping_.unmap();
    if (mounted_) {
        const bool answering = answers();
        if (answering)
            releaseQuietly();
        unmount(answering);
    }
    if (daemon_.pid >= 0)
        endProgram(answers());
    std::error_code ec;
    fs::remove_all(backing_, ec);
    for (const std::string& made : {log_, point_, folder_})
        if (!made.empty())
            fs::remove(made, ec);
}

bool LaggingDrive::fail(const std::string& reason, bool skippable)
{
    why_ = "lagging drive: " + reason;
    skippable_ = skippable;
    return false;
}

bool LaggingDrive::canUseFuse()
{
    const auto problem = fuseProblem();
    return !problem || fail(problem->why, problem->skippable);
}

bool LaggingDrive::makeFolders()
{
    std::string pattern = temporaryRoot() + "/tavo-lag-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return fail("cannot make a temporary folder in " + temporaryRoot() + ": " + errorText(errno));
    folder_ = pattern;
    for (std::string* made : {&backing_, &point_}) {
        const std::string path = folder_ + (made == &backing_ ? "/backing" : "/share");
        if (::mkdir(path.c_str(), 0755) != 0)
            return fail("cannot make " + path + ": " + errorText(errno));
        *made = path;
    }
    log_ = folder_ + "/lagfs.log";
    return true;
}

bool LaggingDrive::startFileSystem()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return fail("cannot make lagfs's control socket: " + errorText(errno));
    control_.reset(ends[0]);
    const core::OwnedFd theirs(ends[1]);
    const core::OwnedFd log(::open(log_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (!log.isOpen())
        return fail("cannot make " + log_ + ": " + errorText(errno));
    daemon_ = startChild({TAVO_LAGFS_PROGRAM, backing_, point_, "-f"}, theirs.fd(), theirs.fd(), log.fd());
    if (daemon_.pid < 0)
        return fail(std::string("cannot start ") + TAVO_LAGFS_PROGRAM + ": " + errorText(errno));
    if (!daemon_.exit.isOpen())
        return fail("cannot watch lagfs for its end: " + errorText(errno));
    return true;
}

bool LaggingDrive::waitForMount()
{
    const std::string failed = testkit::waitForMount(point_, daemon_, log_, mountLimit);
    if (!failed.empty())
        return fail(failed);
    // The kernel names the connection after the mount's anonymous device.
    struct stat st {};
    if (::stat(point_.c_str(), &st) != 0) {
        const int error = errno;
        ::umount2(point_.c_str(), MNT_DETACH);
        return fail("cannot look at the mount " + point_ + ": " + errorText(error));
    }
    connection_ = ::minor(st.st_dev);
    mounted_ = true;
    return true;
}

void LaggingDrive::command(const std::string& line)
{
    const std::string text = line + "\n";
    if (!mounted_
        || ::send(control_.fd(), text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size())) {
        ADD_FAILURE() << "lagfs cannot take \"" << line << "\": " << (mounted_ ? errorText(errno) : why_);
        return;
    }
    for (;;) {
        const auto answer = readLine();
        if (!answer) {
            ADD_FAILURE() << "lagfs did not answer \"" << line << "\"; its log:\n" << logTail(log_);
            return;
        }
        if (*answer == "ok")
            return;
    }
}

// The next line from lagfs; nothing when it has gone quiet or ended. Keeps
// count of the held requests it reports.
std::optional<std::string> LaggingDrive::readLine()
{
    for (;;) {
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            if (line.starts_with("held "))
                held_ = std::atoi(line.c_str() + 5);
            return line;
        }
        if (!waitReadable(control_.fd(), answerLimit))
            return std::nullopt;
        char buffer[256];
        const ssize_t n = ::read(control_.fd(), buffer, sizeof buffer);
        if (n <= 0)
            return std::nullopt;
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

void LaggingDrive::setDelay(std::chrono::milliseconds delay) { command("delay " + std::to_string(delay.count())); }

void LaggingDrive::hold() { command("hold"); }

void LaggingDrive::release()
{
    command("release");
    held_ = 0;
}

void LaggingDrive::waitUntilHeld(int n)
{
    while (held_ < n) {
        if (!mounted_ || !readLine()) {
            ADD_FAILURE() << "lagfs holds " << held_ << " requests, not " << n << "; its log:\n" << logTail(log_);
            return;
        }
    }
}

// Ended or stopped (as a test may do to it): it answers nothing.
bool LaggingDrive::answers() const
{
    if (daemon_.pid < 0 || waitReadable(daemon_.exit.fd(), std::chrono::milliseconds(0)))
        return false;
    siginfo_t info{};
    return ::waitid(P_PID, daemon_.pid, &info, WSTOPPED | WNOHANG | WNOWAIT) != 0 || info.si_pid != daemon_.pid;
}

// Held requests would keep the mount busy.
void LaggingDrive::releaseQuietly()
{
    const std::string text = "release\n";
    if (::send(control_.fd(), text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
        return;
    for (auto answer = readLine(); answer && *answer != "ok"; answer = readLine()) {}
}

// Busy: a request that lagfs will never answer, or a caller not yet back
// with its answer (or a file left open). The first is failed by aborting
// the connection; the others keep their answers: the mount only leaves the
// tree, and goes when its last user does.
void LaggingDrive::unmount(bool answering)
{
    if (::umount2(point_.c_str(), 0) == 0)
        return;
    if (!answering) {
        abortConnection();
        if (::umount2(point_.c_str(), 0) == 0)
            return;
    }
    ::umount2(point_.c_str(), MNT_DETACH);
}

// The control file system is mounted in this process's own mount namespace
// only, and only when needed. Where it cannot be (not root), ending lagfs
// ends the connection as well.
void LaggingDrive::abortConnection()
{
    const std::string abort = std::string(connectionsFolder) + "/" + std::to_string(connection_) + "/abort";
    if (::access(abort.c_str(), W_OK) != 0)
        ::mount("fusectl", connectionsFolder, "fusectl", 0, nullptr);
    writeText(abort, "1");
}

// With its stdin closed lagfs ends once the kernel has let go of the mount;
// one that answers nothing, or a mount something still holds, is cut off.
void LaggingDrive::endProgram(bool answering)
{
    ::shutdown(control_.fd(), SHUT_WR);
    if (!answering || !waitReadable(daemon_.exit.fd(), exitLimit)) {
        abortConnection();
        ::kill(daemon_.pid, SIGKILL);
    }
    ::waitpid(daemon_.pid, nullptr, 0);
    daemon_.pid = -1;
}

std::vector<std::string> namesBelow(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testkit
