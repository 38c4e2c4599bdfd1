/*
 * Defines five C library calls itself, so that the program's calls arrive here first. Each one
 * asks the armed hook whether the name matches, which runs the action on the calling thread, then
 * makes the real call and passes its result through afterCall, which may give the run back. The
 * armed pointer is shared by the whole process, so there is one hook at a time, and it must
 * outlive the calls that are using it.
 */
#include "tests/testkit/JustBeforeNameGoes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testkit {

namespace {

std::atomic<JustBeforeNameGoes*> armed{nullptr};
// The action's own renames and unlinks pass straight through.
thread_local bool inAction = false;

JustBeforeNameGoes* beforeNameGoes(const char* path)
{
    JustBeforeNameGoes* hook = armed.load();
    return hook && !inAction && path && hook->nameGoes(path) ? hook : nullptr;
}

// A rename between two file systems takes nothing away (it fails with
// EXDEV): the action waits for a call that can.
bool acrossFileSystems(int olddirfd, const char* oldpath, int newdirfd, const char* newpath)
{
    const auto deviceOfFolder = [](int dirfd, const char* path, dev_t& device) {
        const char* slash = path ? std::strrchr(path, '/') : nullptr;
        // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".", which is looked up from dirfd. The
        // folder is asked because the new name need not exist yet.
        const std::string folder = !slash ? "." : slash == path ? "/" : std::string(path, slash);
        struct stat st;
        if (::fstatat(dirfd, folder.c_str(), &st, 0) != 0)
            return false;
        device = st.st_dev;
        return true;
    };
    dev_t from = 0, to = 0;
    // If either folder cannot be examined, the answer is false, and the hook may still fire.
    return deviceOfFolder(olddirfd, oldpath, from) && deviceOfFolder(newdirfd, newpath, to) && from != to;
}

JustBeforeNameGoes* beforeRename(int olddirfd, const char* oldpath, int newdirfd, const char* newpath)
{
    // Testing armed first spares renames the two folder lookups while no hook is set.
    return armed.load() && !acrossFileSystems(olddirfd, oldpath, newdirfd, newpath) ? beforeNameGoes(oldpath) : nullptr;
}

// The call after the action: a refusal as unsupported lets the action run
// again before the next one.
int afterCall(JustBeforeNameGoes* fired, int result)
{
    const int e = errno;
    // Other failures, such as ENOENT, leave the run used up.
    if (fired && result != 0 && (e == EINVAL || e == ENOSYS || e == EOPNOTSUPP))
        fired->refused();
    errno = e;
    return result;
}

template <typename F>
F realCall(const char* name)
{
    // RTLD_NEXT searches after this object; calling the function by its plain name would end up in
    // the replacement again.
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

JustBeforeNameGoes::JustBeforeNameGoes(std::string name, std::function<void()> action, int times)
    : name_(std::move(name)), action_(std::move(action)), left_(times)
{
    // A hook made while another is armed takes its place.
    armed = this;
}

JustBeforeNameGoes::~JustBeforeNameGoes() { armed = nullptr; }

bool JustBeforeNameGoes::nameGoes(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (name_ != (slash ? slash + 1 : path))
        return false;
    // fetch_sub returns the old value: with times = 1 the first match gets 1 and runs, the second
    // gets 0 and does not. Being atomic, it never lets two threads take the same run.
    if (left_.fetch_sub(1) <= 0)
        return false;
    // Set per thread, so the action may rename or unlink the same name without starting itself
    // again, while other threads' calls still reach the hook.
    inAction = true;
    action_();
    inAction = false;
    ++fired_;
    return true;
}

void JustBeforeNameGoes::refused() { ++left_; }

}  // namespace testkit

// The C library's calls, taken over: the hook, then the real call. Declared
// as the library declares them (noexcept).
extern "C" {

int unlinkat(int dirfd, const char* path, int flags) noexcept
{
    // Looked up once, at the first call.
    static const auto real = testkit::realCall<int (*)(int, const char*, int)>("unlinkat");
    auto* fired = testkit::beforeNameGoes(path);
    return testkit::afterCall(fired, real(dirfd, path, flags));
}

int unlink(const char* path) noexcept
{
    static const auto real = testkit::realCall<int (*)(const char*)>("unlink");
    auto* fired = testkit::beforeNameGoes(path);
    return testkit::afterCall(fired, real(path));
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) noexcept
{
    static const auto real = testkit::realCall<int (*)(int, const char*, int, const char*)>("renameat");
    // Only the old name is matched; a file that is replaced under the new name does not set off
    // the hook.
    auto* fired = testkit::beforeRename(olddirfd, oldpath, newdirfd, newpath);
    return testkit::afterCall(fired, real(olddirfd, oldpath, newdirfd, newpath));
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) noexcept
{
    static const auto real = testkit::realCall<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    auto* fired = testkit::beforeRename(olddirfd, oldpath, newdirfd, newpath);
    return testkit::afterCall(fired, real(olddirfd, oldpath, newdirfd, newpath, flags));
}

int rename(const char* oldpath, const char* newpath) noexcept
{
    static const auto real = testkit::realCall<int (*)(const char*, const char*)>("rename");
    // AT_FDCWD makes the folder check resolve relative paths as rename itself does, from the
    // working folder.
    auto* fired = testkit::beforeRename(AT_FDCWD, oldpath, AT_FDCWD, newpath);
    return testkit::afterCall(fired, real(oldpath, newpath));
}

}  // extern "C"
