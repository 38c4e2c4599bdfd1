// The exported C functions: each only adapts its arguments to the classes
// that do the work.
#include "fshelp.h"

#include "ProgramPathArg.h"
#include "ProtectedFileReader.h"
#include "ProtectedFileWriter.h"
#include "SharedSearch.h"
#include "ShortcutPath.h"
#include "SplitWriter.h"
#include "WordSearch.h"

#include <cstring>
#include <mutex>
#include <optional>

namespace {

// The C interface has no handle, so what outlives one call is process-wide:
// the open folder enumeration, the host's disk prompt and the last split's
// checksum. Each is reached under this lock, so calls from several threads
// never see it half changed; what overlapping calls mean is said beside each.
std::mutex& stateLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

// One enumeration at a time: a DirFind or FileFind replaces whatever search
// was open, whoever opened it, so a host runs each enumeration to its end
// (or DirFindKill) before it starts the next. Never destroyed: a caller may
// still enumerate while the process exits.
fshelp::SharedSearch& sharedSearch()
{
    static auto* search = new fshelp::SharedSearch;
    return *search;
}

template <class Work>
auto withSharedSearch(Work&& work)
{
    std::lock_guard lock(stateLock());
    return work(sharedSearch());
}

struct DiskPromptHook {
    FshelpDiskPrompt prompt = nullptr;
    void* context = nullptr;
};

// A split takes the hook registered when it starts and keeps it to its end.
DiskPromptHook& diskPrompt()
{
    static DiskPromptHook hook;
    return hook;
}

// What the last split that wrote all of its source read: of two
// overlapping splits, the one that ended last.
struct SplitRead {
    uint64_t checksum = 0;
    int64_t bytes = 0;
};
std::optional<SplitRead>& lastSplit()
{
    static std::optional<SplitRead> read;
    return read;
}

std::string_view textArg(const char* text) { return text ? std::string_view(text) : std::string_view(); }

// Nothing may unwind into a C caller: an exception (in practice only
// running out of memory) becomes the function's failure code.
template <class Work>
int32_t guarded(int32_t failure, Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return failure;
    }
}

}  // namespace

extern "C" {

int32_t DirFind(const char* pattern, char* name)
{
    return guarded(-1, [&] { return withSharedSearch([&](auto& search) { return search.dirFind(pattern, name); }); });
}

int32_t DirFindN(char* name)
{
    return guarded(0, [&] { return withSharedSearch([&](auto& search) { return search.dirFindNext(name); }); });
}

int32_t DirFindKill(void)
{
    return guarded(-1, [&] { return withSharedSearch([](auto& search) { return search.kill(); }); });
}

int32_t FileFind(const char* pattern, char* name, char* date, int32_t mask)
{
    return guarded(
        -1, [&] { return withSharedSearch([&](auto& search) { return search.fileFind(pattern, name, date, mask); }); });
}

int32_t FileFindN(char* name, char* date, int32_t mask)
{
    return guarded(
        -1, [&] { return withSharedSearch([&](auto& search) { return search.fileFindNext(name, date, mask); }); });
}

int32_t GetLinkFileFullPath(const char* linkPath, const char* name, char* out)
{
    if (!out)
        return -1;
    const int32_t result = guarded(-1, [&] {
        const auto path = name ? fshelp::linkFileFullPath(linkPath, name) : std::nullopt;
        if (!path)
            return -1;
        std::memcpy(out, path->c_str(), path->size() + 1);
        return 0;
    });
    if (result != 0)
        out[0] = '?';
    return result;
}

int32_t FileSeparateGo(const char* source, const char* prefix, int32_t pieceSize)
{
    {
        std::lock_guard lock(stateLock());
        lastSplit().reset();
    }
    return guarded(-1, [&] {
        const auto sourcePath = fshelp::programPathArg(source);
        const auto prefixPath = fshelp::programPathArg(prefix);
        if (!sourcePath)
            return -2;
        if (!prefixPath)
            return -3;
        const DiskPromptHook hook = [] {
            std::lock_guard lock(stateLock());
            return diskPrompt();
        }();
        fshelp::SplitWriter writer([hook](const std::string& text, const std::string& caption) {
            return hook.prompt ? hook.prompt(text.c_str(), caption.c_str(), hook.context) : 2;
        });
        const int32_t pieces = writer.run(*sourcePath, *prefixPath, pieceSize);
        std::lock_guard lock(stateLock());
        if (writer.checksum() && writer.bytesRead())
            lastSplit() = SplitRead{*writer.checksum(), *writer.bytesRead()};
        return pieces;
    });
}

void FshelpSetDiskPrompt(FshelpDiskPrompt prompt, void* context)
{
    std::lock_guard lock(stateLock());
    diskPrompt() = DiskPromptHook{prompt, context};
}

int32_t FshelpSplitChecksum(uint64_t* checksum)
{
    std::lock_guard lock(stateLock());
    const auto& last = lastSplit();
    if (!checksum || !last)
        return 0;
    *checksum = last->checksum;
    return 1;
}

int32_t FshelpSplitBytes(int64_t* bytes)
{
    std::lock_guard lock(stateLock());
    const auto& last = lastSplit();
    if (!bytes || !last)
        return 0;
    *bytes = last->bytes;
    return 1;
}

int32_t AngoGo(const char* plain, const char* protectedPath, const char* ext, const char* attr, const char* size,
               const char* password)
{
    return guarded(2, [&] {
        const auto plainPath = fshelp::programPathArg(plain);
        const auto targetPath = fshelp::programPathArg(protectedPath);
        if (!plainPath)
            return 1;
        if (!targetPath)
            return 2;
        // The size text is the caller's count; the writer stores the length it reads.
        (void)size;
        return fshelp::ProtectedFileWriter().write(*plainPath, *targetPath, textArg(ext), textArg(attr),
                                                   textArg(password));
    });
}

int32_t UnAngoGo(const char* protectedPath, const char* password)
{
    return guarded(2, [&] {
        const auto path = fshelp::programPathArg(protectedPath);
        if (!path)
            return 1;
        return fshelp::ProtectedFileReader().restore(*path, textArg(password));
    });
}

int32_t IncludeWordCheck(const char* path, const char* word, int32_t ignoreCase)
{
    return IncludeWordCheckWhile(path, word, ignoreCase, nullptr, nullptr);
}

int32_t IncludeWordCheckWhile(const char* path, const char* word, int32_t ignoreCase, FshelpGoOn goOn, void* context)
{
    return guarded(-2, [&] {
        const auto filePath = fshelp::programPathArg(path);
        if (!filePath)
            return -1;
        fshelp::WordSearch search;
        if (goOn)
            search.setGoOn([goOn, context] { return goOn(context) != 0; });
        return search.run(*filePath, textArg(word), ignoreCase != 0);
    });
}

}  // extern "C"
