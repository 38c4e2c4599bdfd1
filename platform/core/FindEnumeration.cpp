#include "FileService.h"

#include "AttributeStore.h"
#include "FileServiceDetail.h"
#include "FolderWalk.h"
#include "ProgramPath.h"
#include "Utf8.h"
#include "WildcardPattern.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {
enum class EntryKind : uint8_t { File, Folder, Dot, DotDot };

struct Entry {
    uint32_t offset;  // into the name arena
    uint32_t length;
    EntryKind kind;
    bool isLink;
};
}  // namespace

// Names are read in one pass with getdents64 and sorted in place; the
// per-entry fstatat and extended-attribute reads happen only when an entry
// is delivered and only for the fields asked, so that a name-only listing
// of a large folder costs no more than reading it.
struct FindEnumeration::State {
    OwnedFd dirfd;
    std::string folderNative;
    std::string arena;
    std::vector<Entry> entries;
    size_t position = 0;
    size_t namesPassedOver = 0;
    size_t specialsPassedOver = 0;
    unsigned fields = 0;
    struct stat folderStat {};

    std::string_view nameOf(const Entry& e) const { return std::string_view(arena).substr(e.offset, e.length); }
    void add(std::string_view name, EntryKind kind, bool isLink)
    {
        entries.push_back({static_cast<uint32_t>(arena.size()), static_cast<uint32_t>(name.size()), kind, isLink});
        arena.append(name);
    }
    bool deliver(const Entry& e, FindData& out) const;
};

namespace {

// The kind of an entry from its directory record, stat-ing only when the
// record does not tell (links, and file systems that leave d_type unknown).
// False for an entry that is not listed: one gone meanwhile, or a FIFO, a
// socket or a device, or a link to one (*special set).
bool classify(int dirfd, const char* name, unsigned char dtype, EntryKind& kind, bool& isLink, bool* special = nullptr)
{
    isLink = false;
    switch (dtype) {
    case DT_REG: kind = EntryKind::File; return true;
    case DT_DIR: kind = EntryKind::Folder; return true;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default:
        if (special)
            *special = true;
        return false;
    }
    struct stat st;
    if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;  // vanished meanwhile
    if (S_ISLNK(st.st_mode)) {
        isLink = true;
        if (::fstatat(dirfd, name, &st, 0) != 0) {
            kind = EntryKind::File;  // a dangling link still shows, so that it can be deleted
            return true;
        }
    }
    switch (detail::kindOfMode(st.st_mode)) {
    case detail::Kind::File: kind = EntryKind::File; return true;
    case detail::Kind::Folder: kind = EntryKind::Folder; return true;
    case detail::Kind::Special:
        if (special)
            *special = true;
        return false;
    }
    return false;
}

}  // namespace

bool FindEnumeration::State::deliver(const Entry& e, FindData& out) const
{
    const std::string_view name = nameOf(e);
    out.name.assign(name);
    out.isLink = e.isLink;
    const bool folder = e.kind != EntryKind::File;
    out.size = 0;
    out.lastWriteTime = 0;

    if (e.kind == EntryKind::Dot || e.kind == EntryKind::DotDot) {
        out.attributes = AttrDirectory;
        out.lastWriteTime = detail::seconds(folderStat.st_mtim);
        return true;
    }
    if (fields == NameOnly) {
        out.attributes = folder ? AttrDirectory : AttrArchive;
        return true;
    }

    struct stat lst;
    if (::fstatat(dirfd.fd(), out.name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
        return false;  // removed since the names were read
    const struct stat* shown = &lst;
    struct stat target;
    if (S_ISLNK(lst.st_mode) && ::fstatat(dirfd.fd(), out.name.c_str(), &target, 0) == 0)
        shown = &target;
    if (!folder)
        out.size = shown->st_size;
    out.lastWriteTime = detail::seconds(shown->st_mtim);

    std::optional<uint32_t> stored;
    if (fields & FullAttributes) {
        std::string path = folderNative;
        if (path.empty() || path.back() != '/')
            path.push_back('/');
        path += out.name;
        stored = AttributeStore::instance().load(path, lst);
    }
    out.attributes = detail::attributeWord(folder, shown->st_mode, stored);
    return true;
}

namespace {

// Opens a folder for reading its entries: the descriptor, or none with
// *err set. The caller has consulted the fault injector.
OwnedFd openFolder(const QString& folderPath, std::string& native, Error* err)
{
    if (!detail::resolve(folderPath, native, err))
        return OwnedFd();
    OwnedFd fd(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        detail::failErrno(err, folderPath, errno);
    return fd;
}

// openFolder for a caller that names the folder itself: the fault
// injector is consulted first.
OwnedFd openNamedFolder(const QString& folderPath, Error* err)
{
    std::string native;
    return detail::passFault(FsOp::Enumerate, folderPath, err) ? openFolder(folderPath, native, err) : OwnedFd();
}

// Hands each entry of the open folder but "." and ".." to visit, in the
// order the file system gives them, until visit returns false. False on a
// read error.
template <class Visit>
bool readEntries(int dirfd, const QString& folderPath, Error* err, Visit&& visit)
{
    alignas(dirent64) char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::getdents64(dirfd, buffer, sizeof buffer);
        if (n < 0)
            return detail::failErrno(err, folderPath, errno);
        if (n == 0)
            return true;
        for (ssize_t pos = 0; pos < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer + pos);
            pos += d->d_reclen;
            const std::string_view name(d->d_name);
            if (name == "." || name == "..")
                continue;
            if (!visit(*d))
                return true;
        }
    }
}

// Of the files that a folder-only listing passes over, the one that comes
// first in name order: the full listing's first entry may be that file. A
// file costs one look at its directory record and, while it could still
// come first, one comparison.
class FirstFile {
public:
    void consider(std::string_view name, bool isLink)
    {
        if (found_ && name >= name_)
            return;
        name_.assign(name);
        isLink_ = isLink;
        found_ = true;
    }
    template <class Add>
    void addTo(Add&& add) const
    {
        if (found_)
            add(std::string_view(name_), EntryKind::File, isLink_);
    }

private:
    std::string name_;
    bool isLink_ = false;
    bool found_ = false;
};

}  // namespace

FindEnumeration::~FindEnumeration() = default;

std::unique_ptr<FindEnumeration> FindEnumeration::open(const QString& pattern, unsigned fields, Error* err)
{
    const qsizetype slash = pattern.lastIndexOf(u'\\');
    QString folderPath, mask;
    if (slash >= 0) {
        folderPath = pattern.left(slash);
        mask = pattern.mid(slash + 1);
    } else if (!driveLetterOf(pattern).isNull()) {
        folderPath = pattern.left(2);
        mask = pattern.mid(2);
    } else {
        detail::fail(err, FsError::BadPath, pattern);
        return nullptr;
    }
    if (folderPath.size() == 2)
        folderPath += u'\\';

    if (!detail::passFault(FsOp::Enumerate, folderPath, err) || !detail::passFault(FsOp::Enumerate, pattern, err))
        return nullptr;
    if (mask.isEmpty()) {
        detail::fail(err, FsError::NotFound, pattern);
        return nullptr;
    }
    for (QChar c : mask) {
        if (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            detail::fail(err, FsError::BadPath, pattern);
            return nullptr;
        }
    }
    std::string native;
    OwnedFd dirfd = openFolder(folderPath, native, err);
    if (!dirfd.isOpen())
        return nullptr;
    return read(std::move(dirfd), folderPath, pattern, mask, fields, native, err);
}

std::unique_ptr<FindEnumeration> FindEnumeration::open(const Folder& folder, unsigned fields, Error* err)
{
    const QString folderPath = folder.path().size() == 2 ? folder.path() + u'\\' : folder.path();
    const QString pattern = folder.path() + QStringLiteral("\\*.*");
    if (!detail::passFault(FsOp::Enumerate, folderPath, err) || !detail::passFault(FsOp::Enumerate, pattern, err))
        return nullptr;
    // A description of its own: the folder's offset is not shared.
    OwnedFd dirfd(::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirfd.isOpen()) {
        detail::failErrno(err, folderPath, errno);
        return nullptr;
    }
    std::string xattrFolder = detail::placeIn(dirfd.fd(), folder.native(), std::string()).wholePath();
    return read(std::move(dirfd), folderPath, pattern, QStringLiteral("*.*"), fields, std::move(xattrFolder), err);
}

std::unique_ptr<FindEnumeration> FindEnumeration::read(OwnedFd dirfd, const QString& folderPath, const QString& pattern,
                                                       const QString& mask, unsigned fields, std::string xattrFolder,
                                                       Error* err)
{
    auto state = std::make_unique<State>();
    state->fields = fields & ~(FoldersOnly | Unsorted);
    state->folderNative = std::move(xattrFolder);
    state->dirfd = std::move(dirfd);
    const int fd = state->dirfd.fd();
    ::fstat(fd, &state->folderStat);

    const WildcardPattern wildcard(mask);
    const bool foldersOnly = fields & FoldersOnly;
    FirstFile firstFile;
    auto add = [&state](std::string_view name, EntryKind kind, bool isLink) { state->add(name, kind, isLink); };
    const bool read = readEntries(fd, folderPath, err, [&](const dirent64& d) {
        const std::string_view name(d.d_name);
        // A name a program path cannot hold is left alone entirely.
        if (!utf8::isShowableName(name)) {
            ++state->namesPassedOver;
            return true;
        }
        if (!wildcard.matches(name))
            return true;
        // A regular file needs no status read to be passed over.
        if (foldersOnly && d.d_type == DT_REG) {
            firstFile.consider(name, false);
            return true;
        }
        EntryKind kind;
        bool isLink;
        bool special = false;
        if (!classify(fd, d.d_name, d.d_type, kind, isLink, &special)) {
            state->specialsPassedOver += special;
            return true;
        }
        if (foldersOnly && kind == EntryKind::File)
            firstFile.consider(name, isLink);
        else
            add(name, kind, isLink);
        return true;
    });
    if (!read)
        return nullptr;
    firstFile.addTo(add);

    const State& s = *state;
    if (!(fields & Unsorted))
        std::sort(state->entries.begin(), state->entries.end(),
                  [&s](const Entry& a, const Entry& b) { return s.nameOf(a) < s.nameOf(b); });

    // A drive root has no "." and ".."; every other folder lists them first.
    const bool isRoot = normalizePath(folderPath).value_or(QString()).size() == 2;
    if (!isRoot) {
        std::vector<Entry> dots;
        const auto offset = static_cast<uint32_t>(state->arena.size());
        state->arena.append("..");
        if (wildcard.matches(std::string_view(".")))
            dots.push_back({offset, 1, EntryKind::Dot, false});
        if (wildcard.matches(std::string_view("..")))
            dots.push_back({offset, 2, EntryKind::DotDot, false});
        state->entries.insert(state->entries.begin(), dots.begin(), dots.end());
    }

    if (state->entries.empty()) {
        detail::fail(err, FsError::NotFound, pattern);
        return nullptr;
    }
    if (err)
        *err = Error{};
    std::unique_ptr<FindEnumeration> e(new FindEnumeration);
    e->state_ = std::move(state);
    return e;
}

bool FindEnumeration::skipPast(std::string_view name)
{
    if (!state_)
        return false;
    while (state_->position < state_->entries.size())
        if (state_->nameOf(state_->entries[state_->position++]) == name)
            return true;
    return false;
}

bool canListFolder(const QString& folderPath, Error* err)
{
    if (!openNamedFolder(folderPath, err).isOpen())
        return false;
    if (err)
        *err = Error{};
    return true;
}

bool folderHasEntries(const QString& folderPath, Error* err)
{
    const OwnedFd folder = openNamedFolder(folderPath, err);
    if (!folder.isOpen())
        return false;
    bool found = false;
    const bool read = readEntries(folder.fd(), folderPath, err, [&](const dirent64& d) {
        EntryKind kind;
        bool isLink;
        found = utf8::isShowableName(d.d_name) && classify(folder.fd(), d.d_name, d.d_type, kind, isLink);
        return !found;
    });
    if (read && err)
        *err = Error{};
    return found;
}

size_t FindEnumeration::namesPassedOver() const { return state_ ? state_->namesPassedOver : 0; }

size_t FindEnumeration::specialsPassedOver() const { return state_ ? state_->specialsPassedOver : 0; }

bool FindEnumeration::next(FindData& out)
{
    if (!state_)
        return false;
    while (state_->position < state_->entries.size()) {
        if (state_->deliver(state_->entries[state_->position++], out))
            return true;
    }
    return false;
}

std::vector<FindData> FindEnumeration::readRuns(size_t count, size_t runs, const std::atomic<bool>* stop)
{
    std::vector<FindData> out;
    if (!state_)
        return out;
    const State& s = *state_;
    const size_t from = s.position;
    count = std::min(count, s.entries.size() - from);
    std::vector<FindData> read(count);
    std::vector<char> delivered(count, 0);
    auto work = [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            if (stop && stop->load(std::memory_order_relaxed))
                return;
            delivered[i] = s.deliver(s.entries[from + i], read[i]);
        }
    };
    runs = std::clamp<size_t>(runs, 1, std::max<size_t>(count, 1));
    std::vector<std::thread> helpers;
    const size_t runLength = (count + runs - 1) / runs;
    for (size_t r = 1; r < runs; ++r)
        helpers.emplace_back(work, r * runLength, std::min(count, (r + 1) * runLength));
    work(0, std::min(count, runLength));
    for (std::thread& t : helpers)
        t.join();
    state_->position = from + count;

    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (delivered[i])
            out.push_back(std::move(read[i]));
    return out;
}

std::vector<FindData> FindEnumeration::rest(unsigned threads, const std::atomic<bool>* stop)
{
    if (!state_)
        return {};
    // Small folders are not worth a thread; large ones are cut into one
    // run of entries per thread.
    constexpr size_t EntriesPerThread = 4096;
    const size_t count = state_->entries.size() - state_->position;
    return readRuns(count, std::clamp<size_t>(count / EntriesPerThread, 1, std::max(1u, threads)), stop);
}

std::vector<FindData> FindEnumeration::nextPart(size_t count, unsigned threads, const std::atomic<bool>* stop)
{
    return readRuns(count, threads, stop);
}

bool FindEnumeration::atEnd() const { return !state_ || state_->position >= state_->entries.size(); }

std::vector<FindData> listFolder(const QString& pattern, unsigned fields, Error* err)
{
    auto e = FindEnumeration::open(pattern, fields, err);
    return e ? e->rest(1) : std::vector<FindData>{};
}

}  // namespace core
