#include "tests/testkit/PrivateMounts.h"

#include "platform/core/OwnedFd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testkit {

namespace {

std::string& problem()
{
    static std::string text = "the test program does not enter a private mount namespace (tavo_test's PRIVATE_MOUNTS)";
    return text;
}

bool tried = false;

std::string failure(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

bool writeProcFile(const char* path, const std::string& text)
{
    core::OwnedFd fd(::open(path, O_WRONLY | O_CLOEXEC));
    return fd.isOpen() && ::write(fd.fd(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// Inside a fresh user namespace: this user becomes root there, so that the
// file-system programs it starts may mount. setgroups must be refused
// before an ordinary user may write the group map.
bool mapUserAsRoot(uid_t uid, gid_t gid)
{
    return writeProcFile("/proc/self/setgroups", "deny")
           && writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
           && writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace

void enterPrivateMounts()
{
    tried = true;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        const std::string alone = failure("cannot unshare the mount namespace", errno);
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            problem() = alone + "; " + failure("nor with a user namespace", errno);
            return;
        }
        if (!mapUserAsRoot(uid, gid)) {
            problem() = failure("cannot map the user as root in its user namespace", errno);
            return;
        }
    }
    // Otherwise mounts would still propagate to the machine's namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        problem() = failure("cannot make the mounts private", errno);
        return;
    }
    problem().clear();
}

const std::string& privateMountsProblem() { return problem(); }

bool privateMountsTried() { return tried; }

}  // namespace testkit
