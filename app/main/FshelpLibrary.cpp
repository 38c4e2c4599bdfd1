/*
 * Forwards searches, link look-ups, splitting, protecting and word checks to libfshelp.so, which
 * is loaded at the first call that needs it. Each wrapper binds its export through a slot of its
 * own and hands arguments and result through unchanged. Loading and look-up happen in symbol,
 * which throws FshelpUnavailable when either fails. Splitting also registers a callback, through
 * which the library's questions reach the prompt set here.
 */
#include "FshelpLibrary.h"

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

namespace {
using PromptFn = int32_t (*)(const char*, const char*, void*);
}

FshelpLibrary& FshelpLibrary::instance()
{
    static FshelpLibrary library;
    return library;
}

std::string FshelpLibrary::libraryPath()
{
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("TAVO_FSHELP"); path && *path)
        return path;
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator and does not report a cut path, so a result that fills the
    // buffer counts as a failure. The bare name leaves the search to dlopen.
    if (n <= 0 || static_cast<size_t>(n) >= exe.size())
        return "libfshelp.so";
    exe.resize(static_cast<size_t>(n));
    // The slash is kept: "/opt/app/tavo" gives "/opt/app/libfshelp.so".
    return exe.substr(0, exe.rfind('/') + 1) + "libfshelp.so";
}

void* FshelpLibrary::symbol(void*& slot, const char* name)
{
    if (slot)
        return slot;
    // A failed load leaves the handle null, so the next call tries again.
    if (!handle_) {
        const std::string path = libraryPath();
        // RTLD_NOW makes unresolved functions fail here instead of in the middle of a later call.
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            throw FshelpUnavailable("cannot load " + path + ": " + (why ? why : "unknown error"));
        }
    }
    ::dlerror();
    slot = ::dlsym(handle_, name);
    if (!slot)
        throw FshelpUnavailable(std::string("libfshelp.so has no export ") + name);
    return slot;
}

int32_t FshelpLibrary::DirFind(const char* pattern, char* name)
{
    return bind<int32_t (*)(const char*, char*)>(slots_.dirFind, "DirFind")(pattern, name);
}

int32_t FshelpLibrary::DirFindN(char* name)
{
    return bind<int32_t (*)(char*)>(slots_.dirFindN, "DirFindN")(name);
}

int32_t FshelpLibrary::DirFindKill()
{
    return bind<int32_t (*)()>(slots_.dirFindKill, "DirFindKill")();
}

int32_t FshelpLibrary::FileFind(const char* pattern, char* name, char* date, int32_t mask)
{
    return bind<int32_t (*)(const char*, char*, char*, int32_t)>(slots_.fileFind, "FileFind")(pattern, name, date,
                                                                                              mask);
}

int32_t FshelpLibrary::FileFindN(char* name, char* date, int32_t mask)
{
    return bind<int32_t (*)(char*, char*, int32_t)>(slots_.fileFindN, "FileFindN")(name, date, mask);
}

int32_t FshelpLibrary::GetLinkFileFullPath(const char* linkPath, const char* name, char* out)
{
    return bind<int32_t (*)(const char*, const char*, char*)>(slots_.getLinkFileFullPath,
                                                              "GetLinkFileFullPath")(linkPath, name, out);
}

int32_t FshelpLibrary::FileSeparateGo(const char* source, const char* prefix, int32_t pieceSize)
{
    auto go = bind<int32_t (*)(const char*, const char*, int32_t)>(slots_.fileSeparateGo, "FileSeparateGo");
    // The flag is set only after registering, so a throw from bind leaves it to the next split.
    if (!promptRegistered_) {
        bind<void (*)(PromptFn, void*)>(slots_.setDiskPrompt, "FshelpSetDiskPrompt")(&promptTrampoline, this);
        promptRegistered_ = true;
    }
    return go(source, prefix, pieceSize);
}

int32_t FshelpLibrary::AngoGo(const char* plain, const char* protectedPath, const char* ext, const char* attr,
                              const char* size, const char* password)
{
    return bind<int32_t (*)(const char*, const char*, const char*, const char*, const char*, const char*)>(
        slots_.angoGo, "AngoGo")(plain, protectedPath, ext, attr, size, password);
}

int32_t FshelpLibrary::UnAngoGo(const char* protectedPath, const char* password)
{
    return bind<int32_t (*)(const char*, const char*)>(slots_.unAngoGo, "UnAngoGo")(protectedPath, password);
}

int32_t FshelpLibrary::IncludeWordCheck(const char* path, const char* word, int32_t ignoreCase)
{
    return bind<int32_t (*)(const char*, const char*, int32_t)>(slots_.includeWordCheck,
                                                                "IncludeWordCheck")(path, word, ignoreCase);
}

void FshelpLibrary::setDiskPrompt(DiskPrompt prompt)
{
    // Takes effect without registering again, because the trampoline reads prompt_ at each
    // question.
    prompt_ = std::move(prompt);
}

int32_t FshelpLibrary::promptTrampoline(const char* text, const char* caption, void* context)
{
    // The context is the this pointer that FileSeparateGo registered.
    auto* self = static_cast<FshelpLibrary*>(context);
    // With no prompt set, the library gets the same answer as when the prompt throws.
    if (!self->prompt_)
        return 2;
    try {
        return self->prompt_(QString::fromUtf8(text), QString::fromUtf8(caption));
    } catch (...) {
        // Nothing may unwind through the library's frames.
        return 2;
    }
}
