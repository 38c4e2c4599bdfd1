// The program's temporary names: made, read back, and the ones a killed
// run left behind cleared away. Plain C strings and the C library's own
// scanning: the restore program carries this code onto a floppy beside a
// piece, where a few hundred bytes decide whether both fit.
#include "FileServiceDetail.h"
#include "OwnedFd.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <forward_list>
#include <mutex>
#include <random>
#include <signal.h>
#include <sys/random.h>
#include <utility>

namespace core::detail {

namespace {

constexpr char Head[] = ".tavo-";
constexpr char Tail[] = ".tmp";

// The machine and the boot are named by the first 12 hex digits of their
// ids: 48 bits tell apart any machines and boots that share a drive, and
// the whole name stays near 65 bytes, short enough for every file system a
// drive may carry (eCryptfs takes 143; FAT spends a directory entry on
// every 13 characters of a long name).
constexpr size_t IdDigits = 12;
// Written for an id that cannot be read: no process takes it for its own
// machine or boot, so such a name falls only under the day rule.
constexpr char UnknownId[] = "000000000000";
constexpr size_t BitsDigits = 16;
constexpr int64_t DaySeconds = 24 * 60 * 60;

std::function<uint64_t()>& nameBitsSource()
{
    static std::function<uint64_t()> source;
    return source;
}

// Unpredictable, so that no one can put a file under a name we are about to make.
uint64_t nameBits()
{
    if (const auto& source = nameBitsSource())
        return source();
    uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, 0) != static_cast<ssize_t>(sizeof bits)) {
        static std::random_device device;
        bits = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    return bits;
}

// What a temporary name holds, as its text holds it.
struct NameParts {
    char tag[8] = {};
    char machine[IdDigits + 1] = {};  // empty in an older version's name
    char boot[IdDigits + 1] = {};
    int pid = 0;
};

// The one writer of the form (an older version's where machine is empty).
std::string writeName(const char* tag, const char* machine, const char* boot, int pid, uint64_t bits)
{
    char name[96];
    const auto b = static_cast<unsigned long long>(bits);
    if (*machine)
        std::snprintf(name, sizeof name, "%s%s-%s-%s-%d-%016llx%s", Head, tag, machine, boot, pid, b, Tail);
    else
        std::snprintf(name, sizeof name, "%s%s-%d-%016llx%s", Head, tag, pid, b, Tail);
    return name;
}

bool hasLength(const char* text, size_t length) { return std::strlen(text) == length; }

// The one reader of the form: false for any other name.
bool readName(const char* name, NameParts& parts)
{
    const size_t length = std::strlen(name), head = sizeof Head - 1, tail = sizeof Tail - 1;
    char fields[96];
    if (length <= head + tail || length - head - tail >= sizeof fields || std::strncmp(name, Head, head) != 0
        || std::strcmp(name + length - tail, Tail) != 0)
        return false;
    std::memcpy(fields, name + head, length - head - tail);
    fields[length - head - tail] = 0;
    char pid[10] = {}, bits[BitsDigits + 1] = {};
    int used = 0;
    // "TAG-MACHINE-BOOT-PID-BITS"
    if (std::sscanf(fields, "%7[a-z]-%12[0-9a-f]-%12[0-9a-f]-%9[0-9]-%16[0-9a-f]%n", parts.tag, parts.machine,
                    parts.boot, pid, bits, &used)
            == 5
        && fields[used] == 0 && hasLength(parts.machine, IdDigits) && hasLength(parts.boot, IdDigits)
        && hasLength(bits, BitsDigits)) {
        parts.pid = std::atoi(pid);
        return parts.pid > 0;
    }
    // An older version's "TAG-PID-BITS", and before it "TAG-PID-SEED-COUNT".
    parts = NameParts{};
    used = 0;
    if (std::sscanf(fields, "%7[a-z]-%9[0-9]-%n", parts.tag, pid, &used) != 2 || used == 0 || fields[used] == 0
        || std::strspn(fields + used, "0123456789abcdef-") != std::strlen(fields + used))
        return false;
    parts.pid = std::atoi(pid);
    return parts.pid > 0;
}

struct RunIds {
    char machine[IdDigits + 1];
    char boot[IdDigits + 1];
};

// The first digits of an id in the name's form, from a file's first line
// (a machine-id's 32 hex digits, or the boot id's UUID); false, with the
// unknown id written, when it cannot be read.
bool readIdDigits(const char* file, char (&id)[IdDigits + 1])
{
    char text[64] = {};
    const OwnedFd in(::open(file, O_RDONLY | O_CLOEXEC));
    size_t digits = 0;
    if (in.isOpen() && ::read(in.fd(), text, sizeof text - 1) > 0) {
        for (const char* p = text; *p && *p != '\n' && digits < IdDigits; ++p)
            if (*p != '-')
                id[digits++] = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    }
    id[digits] = 0;
    if (digits == IdDigits && std::strspn(id, "0123456789abcdef") == IdDigits)
        return true;
    std::strcpy(id, UnknownId);
    return false;
}

// Read once: neither changes while the process runs.
const RunIds& runIds()
{
    static const RunIds ids = [] {
        RunIds read;
        if (!readIdDigits("/etc/machine-id", read.machine))
            readIdDigits("/var/lib/dbus/machine-id", read.machine);
        readIdDigits("/proc/sys/kernel/random/boot_id", read.boot);
        return read;
    }();
    return ids;
}

bool isKnownId(const char* id) { return hasLength(id, IdDigits) && std::strcmp(id, UnknownId) != 0; }

bool processIsGone(int pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Whether the temporary whose name holds parts, a regular file (st), is a
// leftover that no run writes any more.
bool isStale(const NameParts& parts, const struct stat& st, int64_t now)
{
    const RunIds& here = runIds();
    if (isKnownId(parts.machine) && std::strcmp(parts.machine, here.machine) == 0 && isKnownId(parts.boot)
        && isKnownId(here.boot)) {
        // Every process of another boot has ended; one of this boot may still write.
        return std::strcmp(parts.boot, here.boot) != 0 || processIsGone(parts.pid);
    }
    // Another machine's (it may be writing to a drive both share), or one
    // whose maker cannot be told: only once nothing has written to it for a day.
    return now - static_cast<int64_t>(st.st_mtim.tv_sec) >= DaySeconds;
}

// The folders swept in this run, by device and inode.
std::mutex sweptMutex;
std::forward_list<std::pair<dev_t, ino_t>> sweptFolders;

// Notes the folder as swept; false when it was already.
bool isFirstSweep(dev_t device, ino_t inode)
{
    const std::lock_guard lock(sweptMutex);
    for (const auto& [d, i] : sweptFolders)
        if (d == device && i == inode)
            return false;
    sweptFolders.emplace_front(device, inode);
    return true;
}

}  // namespace

void setTemporaryNameBits(std::function<uint64_t()> source) { nameBitsSource() = std::move(source); }

std::string temporaryName(const TemporaryOwner& owner, uint64_t bits)
{
    return writeName(owner.tag.c_str(), owner.machine.c_str(), owner.boot.c_str(), owner.pid, bits);
}

std::string temporarySibling(const std::string& native, const char* tag)
{
    const size_t slash = native.rfind('/');
    // A bare name (an entry of an open folder) gets a bare name beside it.
    const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    // The writer's own number, asked each time: a forked child that saves
    // must not pass for its parent, or its leftovers would never be cleared.
    const RunIds& ids = runIds();
    return folder + writeName(tag, ids.machine, ids.boot, static_cast<int>(::getpid()), nameBits());
}

std::optional<TemporaryOwner> temporaryOwner(const std::string& name)
{
    NameParts parts;
    if (!readName(name.c_str(), parts))
        return std::nullopt;
    return TemporaryOwner{parts.tag, parts.machine, parts.boot, parts.pid};
}

bool isStagedKind(const char* tag)
{
    return std::strcmp(tag, "copy") == 0 || std::strcmp(tag, "part") == 0 || std::strcmp(tag, "save") == 0;
}

int removeStaleTemporaries(int folderFd, bool (*ofKind)(const char* tag))
{
    const OwnedDir dir = openDir(OwnedFd(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!dir)
        return 0;
    const int64_t now = static_cast<int64_t>(::time(nullptr));
    int removed = 0;
    while (const dirent* d = ::readdir(dir.get())) {
        NameParts parts;
        if (!readName(d->d_name, parts) || !ofKind(parts.tag))
            continue;
        // Only a file: a link or a folder of the form is someone's own.
        // Removed relative to the open folder, never through a link.
        struct stat st;
        if (::fstatat(folderFd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && isStale(parts, st, now) && ::unlinkat(folderFd, d->d_name, 0) == 0)
            ++removed;
    }
    return removed;
}

void sweepStaleTemporaries(const Place& beside)
{
    const OwnedFd folder(::openat(beside.dirfd, folderOf(beside.name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (folder.isOpen() && ::fstat(folder.fd(), &st) == 0 && isFirstSweep(st.st_dev, st.st_ino))
        removeStaleTemporaries(folder.fd(), isStagedKind);
}

void forgetSweptFolders()
{
    const std::lock_guard lock(sweptMutex);
    sweptFolders.clear();
}

std::string makeTemporary(const Place& beside, const char* tag, const std::function<int(const std::string&)>& make,
                          int* e)
{
    // A killed run's leftovers on a drive without unnamed files would
    // otherwise stay until the drive is full.
    if (isStagedKind(tag))
        sweepStaleTemporaries(beside);
    int result = EEXIST;
    for (int attempt = 0; attempt < 8 && result == EEXIST; ++attempt) {
        std::string name = temporarySibling(beside.name, tag);
        result = make(name);
        if (result == 0)
            return name;
    }
    if (e)
        *e = result;
    return {};
}

}  // namespace core::detail
