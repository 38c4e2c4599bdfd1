/*
 * Forwards calls to the exports of a shared library loaded on demand. A method hands its slot and
 * the export's name to bind(), which goes through symbol(): that loads the library if there is no
 * handle yet, looks the name up and keeps the address for later calls. FileSeparateGo() also
 * registers the callback that carries the library's questions to the prompt given to
 * setDiskPrompt(). splitChecksum() and splitBytes() report on the last split, so they are called
 * after it.
 */
#include "app/fshelpbind/FshelpLibrary.h"
#include "app/state/Logging.h"

#include "support/fshelp.h"

#include <cstdlib>
#include <dlfcn.h>
#include <unistd.h>

FshelpLibrary& FshelpLibrary::instance()
{
    // Never destroyed: the library stays loaded until the process ends.
    static auto* library = new FshelpLibrary(libraryPath());
    return *library;
}

FshelpLibrary::~FshelpLibrary()
{
    if (handle_)
        ::dlclose(handle_);
}

std::string FshelpLibrary::libraryPath()
{
    // A variable that is set but empty counts as unset.
    if (const char* path = std::getenv("TAVO_FSHELP"); path && *path)
        return path;
    std::string exe(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink neither terminates the text nor reports truncation, so a result that fills the
    // whole buffer is treated as a failure. The bare name then leaves the search to the dynamic
    // loader.
    if (n <= 0 || static_cast<size_t>(n) >= exe.size())
        return "libfshelp.so";
    exe.resize(static_cast<size_t>(n));
    // The slash is kept: /opt/app/prog gives /opt/app/libfshelp.so.
    return exe.substr(0, exe.rfind('/') + 1) + "libfshelp.so";
}

void* FshelpLibrary::symbol(void*& slot, const char* name)
{
    // Held for loading and lookup only; the export itself runs after the lock is released. A
    // failure leaves the handle or slot null, so the next call tries again.
    const std::lock_guard lock(bindMutex_);
    if (slot)
        return slot;
    if (!handle_) {
        // RTLD_NOW makes an unresolved function fail here, not in the middle of a later call.
        handle_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* why = ::dlerror();
            throw FshelpUnavailable("cannot load " + path_ + ": " + (why ? why : "unknown error"));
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
    return bind<decltype(&::DirFind)>(slots_.dirFind, "DirFind")(pattern, name);
}

int32_t FshelpLibrary::DirFindN(char* name) { return bind<decltype(&::DirFindN)>(slots_.dirFindN, "DirFindN")(name); }

int32_t FshelpLibrary::DirFindKill() { return bind<decltype(&::DirFindKill)>(slots_.dirFindKill, "DirFindKill")(); }

int32_t FshelpLibrary::FileFind(const char* pattern, char* name, char* date, int32_t mask)
{
    return bind<decltype(&::FileFind)>(slots_.fileFind, "FileFind")(pattern, name, date, mask);
}

int32_t FshelpLibrary::FileFindN(char* name, char* date, int32_t mask)
{
    return bind<decltype(&::FileFindN)>(slots_.fileFindN, "FileFindN")(name, date, mask);
}

int32_t FshelpLibrary::GetLinkFileFullPath(const char* linkPath, const char* name, char* out)
{
    return bind<decltype(&::GetLinkFileFullPath)>(slots_.getLinkFileFullPath, "GetLinkFileFullPath")(linkPath, name,
                                                                                                     out);
}

int32_t FshelpLibrary::FileSeparateGo(const char* source, const char* prefix, int32_t pieceSize)
{
    auto go = bind<decltype(&::FileSeparateGo)>(slots_.fileSeparateGo, "FileSeparateGo");
    // The library gets the trampoline once, with this object as its context. The flag is set only
    // after registration, so if binding FshelpSetDiskPrompt throws, the next split tries again.
    if (!promptRegistered_) {
        bind<decltype(&::FshelpSetDiskPrompt)>(slots_.setDiskPrompt, "FshelpSetDiskPrompt")(&promptTrampoline, this);
        promptRegistered_ = true;
    }
    return go(source, prefix, pieceSize);
}

int32_t FshelpLibrary::AngoGo(const char* plain, const char* protectedPath, const char* ext, const char* attr,
                              const char* size, const char* password)
{
    return bind<decltype(&::AngoGo)>(slots_.angoGo, "AngoGo")(plain, protectedPath, ext, attr, size, password);
}

int32_t FshelpLibrary::UnAngoGo(const char* protectedPath, const char* password)
{
    return bind<decltype(&::UnAngoGo)>(slots_.unAngoGo, "UnAngoGo")(protectedPath, password);
}

int32_t FshelpLibrary::IncludeWordCheck(const char* path, const char* word, int32_t ignoreCase)
{
    return bind<decltype(&::IncludeWordCheck)>(slots_.includeWordCheck, "IncludeWordCheck")(path, word, ignoreCase);
}

std::optional<uint64_t> FshelpLibrary::splitChecksum()
{
    uint64_t checksum = 0;
    if (bind<decltype(&::FshelpSplitChecksum)>(slots_.splitChecksum, "FshelpSplitChecksum")(&checksum) != 1)
        return std::nullopt;
    return checksum;
}

std::optional<int64_t> FshelpLibrary::splitBytes()
{
    int64_t bytes = 0;
    if (bind<decltype(&::FshelpSplitBytes)>(slots_.splitBytes, "FshelpSplitBytes")(&bytes) != 1)
        return std::nullopt;
    return bytes;
}

int32_t FshelpLibrary::IncludeWordCheckWhile(const char* path, const char* word, int32_t ignoreCase,
                                             int32_t (*goOn)(void* context), void* context)
{
    return bind<decltype(&::IncludeWordCheckWhile)>(slots_.includeWordCheckWhile,
                                                    "IncludeWordCheckWhile")(path, word, ignoreCase, goOn, context);
}

// Needs no new registration, because the trampoline looks at prompt_ each time it is asked.
void FshelpLibrary::setDiskPrompt(DiskPrompt prompt) { prompt_ = std::move(prompt); }

int32_t FshelpLibrary::promptTrampoline(const char* text, const char* caption, void* context)
{
    auto* self = static_cast<FshelpLibrary*>(context);
    if (!self->prompt_)
        return 2;
    try {
        return self->prompt_(QString::fromUtf8(text), QString::fromUtf8(caption));
    } catch (...) {
        // Nothing may unwind through the library's frames.
        core::logPassedOver(mainLog(), "the next-disk prompt");
        return 2;
    }
}
