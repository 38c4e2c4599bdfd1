#include "tests/testkit/JustBeforeNameGoes.h"

#include <dlfcn.h>

#include <cstring>

namespace testkit {

namespace {

std::atomic<JustBeforeNameGoes*> armed{nullptr};
// The action's own renames and unlinks pass straight through.
thread_local bool inAction = false;

void beforeNameGoes(const char* path)
{
    if (JustBeforeNameGoes* hook = armed.load(); hook && !inAction && path)
        hook->nameGoes(path);
}

template <typename F>
F realCall(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

JustBeforeNameGoes::JustBeforeNameGoes(std::string name, std::function<void()> action, int times)
    : name_(std::move(name)), action_(std::move(action)), left_(times)
{
    armed = this;
}

JustBeforeNameGoes::~JustBeforeNameGoes() { armed = nullptr; }

void JustBeforeNameGoes::nameGoes(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    if (name_ != (slash ? slash + 1 : path))
        return;
    if (left_.fetch_sub(1) <= 0)
        return;
    inAction = true;
    action_();
    inAction = false;
    ++fired_;
}

}  // namespace testkit

// The C library's calls, taken over: the hook, then the real call. Declared
// as the library declares them (noexcept).
extern "C" {

int unlinkat(int dirfd, const char* path, int flags) noexcept
{
    static const auto real = testkit::realCall<int (*)(int, const char*, int)>("unlinkat");
    testkit::beforeNameGoes(path);
    return real(dirfd, path, flags);
}

int unlink(const char* path) noexcept
{
    static const auto real = testkit::realCall<int (*)(const char*)>("unlink");
    testkit::beforeNameGoes(path);
    return real(path);
}

int renameat(int olddirfd, const char* oldpath, int newdirfd, const char* newpath) noexcept
{
    static const auto real = testkit::realCall<int (*)(int, const char*, int, const char*)>("renameat");
    testkit::beforeNameGoes(oldpath);
    return real(olddirfd, oldpath, newdirfd, newpath);
}

int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) noexcept
{
    static const auto real = testkit::realCall<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    testkit::beforeNameGoes(oldpath);
    return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

int rename(const char* oldpath, const char* newpath) noexcept
{
    static const auto real = testkit::realCall<int (*)(const char*, const char*)>("rename");
    testkit::beforeNameGoes(oldpath);
    return real(oldpath, newpath);
}

}  // extern "C"
