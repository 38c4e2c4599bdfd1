#pragma once
// Binds libfshelp.so by name at the first call: loaded from the running
// program's own folder (or TAVO_FSHELP when set), each export looked up at
// its first use. A missing library or export throws FshelpUnavailable.
// Calls may come from several threads at once.
#include "app/fshelpbind/FshelpUnavailable.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class FshelpLibrary {
public:
    // The next-disk prompt: 1 OK, 2 Cancel.
    using DiskPrompt = std::function<int(const QString& text, const QString& caption)>;

    // The process keeps one binding, as it keeps the library loaded.
    static FshelpLibrary& instance();

    // A binding of the library at a given path (tests); nothing is loaded
    // before the first call.
    explicit FshelpLibrary(std::string path) : path_(std::move(path)) {}
    ~FshelpLibrary();
    FshelpLibrary(const FshelpLibrary&) = delete;
    FshelpLibrary& operator=(const FshelpLibrary&) = delete;

    int32_t DirFind(const char* pattern, char* name);
    int32_t DirFindN(char* name);
    int32_t DirFindKill();
    int32_t FileFind(const char* pattern, char* name, char* date, int32_t mask);
    int32_t FileFindN(char* name, char* date, int32_t mask);
    int32_t GetLinkFileFullPath(const char* linkPath, const char* name, char* out);
    int32_t FileSeparateGo(const char* source, const char* prefix, int32_t pieceSize);
    int32_t AngoGo(const char* plain, const char* protectedPath, const char* ext, const char* attr, const char* size,
                   const char* password);
    int32_t UnAngoGo(const char* protectedPath, const char* password);
    int32_t IncludeWordCheck(const char* path, const char* word, int32_t ignoreCase);
    // goOn(context) is asked before every read; 0 abandons the check (-3).
    int32_t IncludeWordCheckWhile(const char* path, const char* word, int32_t ignoreCase,
                                  int32_t (*goOn)(void* context), void* context);

    // Without a prompt every next-disk question answers Cancel.
    void setDiskPrompt(DiskPrompt prompt);
    // The checksum of the last FileSeparateGo's source; nullopt when that
    // call failed.
    std::optional<uint64_t> splitChecksum();
    // How many bytes the last FileSeparateGo read; nullopt when that call failed.
    std::optional<int64_t> splitBytes();

    // Where the library is looked for: TAVO_FSHELP, else libfshelp.so in
    // the running program's folder.
    static std::string libraryPath();

private:
    void* symbol(void*& slot, const char* name);
    template <class F>
    F bind(void*& slot, const char* name)
    {
        return reinterpret_cast<F>(symbol(slot, name));
    }
    static int32_t promptTrampoline(const char* text, const char* caption, void* context);

    std::string path_;
    // Guards the loading and the slots: the search checks files on threads of its own.
    std::mutex bindMutex_;
    void* handle_ = nullptr;
    struct Slots {
        void* dirFind = nullptr;
        void* dirFindN = nullptr;
        void* dirFindKill = nullptr;
        void* fileFind = nullptr;
        void* fileFindN = nullptr;
        void* getLinkFileFullPath = nullptr;
        void* fileSeparateGo = nullptr;
        void* angoGo = nullptr;
        void* unAngoGo = nullptr;
        void* includeWordCheck = nullptr;
        void* includeWordCheckWhile = nullptr;
        void* setDiskPrompt = nullptr;
        void* splitChecksum = nullptr;
        void* splitBytes = nullptr;
    } slots_;
    DiskPrompt prompt_;
    bool promptRegistered_ = false;
};
