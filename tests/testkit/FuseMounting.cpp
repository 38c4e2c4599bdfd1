/*
 * Starts a file-system program as a child process, waits until its mount shows in the mount table,
 * and maps a drive letter for as long as a test needs it. fuseProblem tells beforehand why
 * mounting cannot work here. startChild returns the process id together with a pidfd, and
 * waitForMount watches that pidfd beside the mount table, so a program that dies early is reported
 * at once with the end of its log. MappedLetter changes the process's drive map and undoes the
 * change in unmap.
 */
#include "tests/testkit/FuseMounting.h"

#include "tests/testkit/PrivateMounts.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// As mountinfo writes a path: blanks, tabs, newlines and backslashes as \ooo.
std::string mountInfoPath(const std::string& path)
{
    std::string out;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char escaped[5];
            // A blank, 32 in decimal, becomes "\040": four characters and the terminator fill the
            // five bytes.
            std::snprintf(escaped, sizeof escaped, "\\%03o", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

bool listsMountPoint(const std::string& mountInfo, const std::string& point)
{
    const std::string wanted = mountInfoPath(point);
    std::istringstream lines(mountInfo);
    for (std::string line; std::getline(lines, line);) {
        // "36 35 98:0 /root /mount/point options... - fstype source superoptions"
        std::istringstream fields(line);
        std::string field;
        // The mount point is the fifth field, so field holds it after five reads. Whole fields are
        // compared, so that "/mnt/a" does not match "/mnt/ab".
        for (int i = 0; i < 5 && fields >> field; ++i) {}
        if (field == wanted)
            return true;
    }
    return false;
}

std::string readAll(int fd)
{
    std::string text;
    // The same descriptor is read again on every round of waitForMount, so each reading must go
    // back to the start.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return text;
    char buffer[8192];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

}  // namespace

std::string errorText(int error) { return std::strerror(error); }

std::string temporaryRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string logTail(const std::string& log)
{
    constexpr size_t shown = 2000;
    const std::string text = readFile(log);
    return text.size() > shown ? "..." + text.substr(text.size() - shown) : text;
}

std::string exitText(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("signal ") + ::strsignal(WTERMSIG(status));
    return "status " + std::to_string(status);
}

bool waitReadable(int fd, std::chrono::milliseconds limit)
{
    pollfd ready{fd, POLLIN, 0};
    // A closed writing end also wakes poll and gives true, so the read that follows may find the
    // end of the data. A timeout and an interrupted or failed poll both give false.
    return ::poll(&ready, 1, static_cast<int>(limit.count())) > 0;
}

std::optional<FuseProblem> fuseProblem()
{
    // Opening the device is itself the check: it covers a missing device as well as missing
    // permissions, and errno tells which.
    core::OwnedFd fuse(::open("/dev/fuse", O_RDWR | O_CLOEXEC));
    if (!fuse.isOpen())
        return FuseProblem{"this user cannot open /dev/fuse: " + errorText(errno), true};
    if (!privateMountsProblem().empty())
        return FuseProblem{"mounts are not private to the test program: " + privateMountsProblem()};
    return std::nullopt;
}

Child startChild(const std::vector<std::string>& argv, int input, int output, int errors)
{
    // The argument list is built before the fork, because allocating memory in the child could
    // hang on a lock that another thread held. execv does not search PATH, so argv must not be
    // empty and its first entry must be a path.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before the fork so the child can compare it with getppid: if the parent died before
    // prctl took effect, no death signal would come, and the child must leave by itself. The
    // signal follows the thread that forked, so that thread must live as long as the child is
    // needed.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here: the parent may have threads.
        if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
            ::_exit(127);
        // The copies at 0, 1 and 2 do not inherit close-on-exec, so they stay open across execv
        // even when the originals close there.
        if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0)
            ::_exit(127);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    if (pid < 0)
        return {};
    // Through syscall: this C library's header declares pidfd_open without C linkage.
    return {pid, core::OwnedFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)))};
}

std::string waitForMount(const std::string& point, Child& child, const std::string& log, std::chrono::seconds limit)
{
    // Opened before the first look at the table and kept open, so that a mount made between a
    // reading and the poll still wakes the poll.
    core::OwnedFd table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    if (!table.isOpen())
        return "cannot read the mount table: " + errorText(errno);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (listsMountPoint(readAll(table.fd()), point))
            return {};
        // Worked out anew on each round, so that wakes from unrelated mounts do not lengthen the
        // limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return "no mount at " + point + " after " + std::to_string(limit.count()) + " s; its log:\n" + logTail(log);
        // The table signals every change of this namespace's mounts; the
        // pidfd the program's end.
        pollfd watched[] = {{table.fd(), POLLPRI, 0}, {child.exit.fd(), POLLIN, 0}};
        // An interrupted poll leaves both revents at zero, and the loop simply looks at the table
        // again.
        if (::poll(watched, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return "cannot wait for the mount: " + errorText(errno);
        if (watched[1].revents & POLLIN) {
            int status = 0;
            ::waitpid(child.pid, &status, 0);
            // Once waitpid has collected the child, its number may go to another process; -1 keeps
            // the caller from signalling or waiting for that one.
            child.pid = -1;
            return "the file-system program ended with " + exitText(status) + " before its mount showed; its log:\n"
                   + logTail(log);
        }
    }
}

void MappedLetter::map(const core::Drive& drive)
{
    // Looked up before addDrive changes the map, so that unmap can bring back the letter's earlier
    // drive. Only one letter is remembered, so call unmap before mapping another.
    mappedOver_ = core::driveMap().find(drive.letter);
    core::driveMap().addDrive(drive);
    letter_ = drive.letter;
}

void MappedLetter::unmap()
{
    if (!letter_)
        return;
    if (mappedOver_) {
        core::driveMap().addDrive(*mappedOver_);
    } else {
        // The letter had no drive before, so a new map is set from the current drives without it;
        // changes made to other letters in the meantime are kept.
        std::vector<core::Drive> drives = core::driveMap().drives();
        std::erase_if(drives, [this](const core::Drive& d) { return d.letter == *letter_; });
        core::setDriveMap(core::DriveMap(std::move(drives)));
    }
    // An empty letter_ makes a second unmap do nothing.
    letter_.reset();
}

}  // namespace testkit
