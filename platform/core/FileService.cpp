#include "FileService.h"

#include "AttributeStore.h"
#include "DriveMap.h"
#include "FileServiceDetail.h"
#include "ProgramPath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/statvfs.h>
#include <unistd.h>

namespace core {

namespace detail {

bool fail(Error* err, FsError code, const QString& path, int sysErrno)
{
    if (err)
        *err = Error{code, path, sysErrno};
    return false;
}

bool failErrno(Error* err, const QString& path, int e)
{
    FsError code = fromErrno(e);
    if (code == FsError::NotFound && !driveMap().isReady(driveLetterOf(path)))
        code = FsError::NotReady;
    return fail(err, code, path, e);
}

bool passFault(FsOp op, const QString& path, Error* err)
{
    int sysErrno = 0;
    if (const auto code = faults().check(op, path, &sysErrno))
        return fail(err, *code, path, sysErrno);
    return true;
}

bool resolve(const QString& path, std::string& native, Error* err)
{
    auto n = toNative(path);
    if (!n)
        return fail(err, FsError::BadPath, path);
    native = std::move(*n);
    return true;
}

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    return Kind::Special;
}

namespace {
// Open folders are reached again through /proc/self/fd, which names the
// folder itself rather than the path it was opened by.
bool procFdUsable()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}
}  // namespace

std::string Place::wholePath() const
{
    if (dirfd == AT_FDCWD)
        return name;
    if (procFdUsable())
        return "/proc/self/fd/" + std::to_string(dirfd) + "/" + name;
    return folder + (folder.size() > 1 ? "/" : "") + name;
}

Place placeOf(const std::string& native) { return Place{AT_FDCWD, native, {}}; }

Place placeIn(int dirfd, const std::string& folderNative, const std::string& name)
{
    return Place{dirfd, name, folderNative};
}

Kind kindOf(const Place& at, const struct stat& lst, struct stat* target, bool* targetOk)
{
    if (targetOk)
        *targetOk = false;
    if (!S_ISLNK(lst.st_mode))
        return kindOfMode(lst.st_mode);
    struct stat st;
    if (::fstatat(at.dirfd, at.c_str(), &st, 0) != 0)
        return Kind::File;  // dangling: shown, deletable, never followed
    if (target)
        *target = st;
    if (targetOk)
        *targetOk = true;
    return kindOfMode(st.st_mode);
}

uint32_t attributeWord(bool isFolder, mode_t mode, std::optional<uint32_t> stored)
{
    if (isFolder)
        return AttrDirectory | stored.value_or(0);
    uint32_t word = stored.value_or(AttrArchive);
    if (!(mode & S_IWUSR))
        word |= AttrReadOnly;
    return word == 0 ? static_cast<uint32_t>(AttrNormal) : word;
}

std::string folderOf(const std::string& native)
{
    const size_t slash = native.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : native.substr(0, slash);
}

OwnedFd openUnnamed(int dirfd, const std::string& folder, const QString& path, mode_t mode)
{
    // The name is given through /proc/self/fd, which needs no privilege.
    if (!procFdUsable() || faults().check(FsOp::OpenUnnamed, path))
        return OwnedFd();
    return OwnedFd(dirfd == AT_FDCWD ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                                     : ::openat(dirfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
}

int linkUnnamed(int fd, const Place& at)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), at.dirfd, at.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return errno;
    // A /proc without this process's entries: the descriptor itself
    // (which needs the privilege to read any folder).
    return ::linkat(fd, "", at.dirfd, at.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

namespace {

bool lacksNoReplace(int e) { return e == EINVAL || e == ENOSYS || e == EOPNOTSUPP; }

// Where a drive has neither RENAME_NOREPLACE nor hard links (FAT, exFAT),
// a name is taken by a look and a rename. Within this process the pair is
// made whole by one lock, so that two of its own files that such a drive
// takes for one name never both pass the look; other programs keep the
// short window.
std::mutex& lookThenRenameLock()
{
    static std::mutex lock;
    return lock;
}

int lookThenRename(const Place& from, const Place& to)
{
    const std::lock_guard lock(lookThenRenameLock());
    struct stat st;
    if (::fstatat(to.dirfd, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return ::renameat(from.dirfd, from.c_str(), to.dirfd, to.c_str()) == 0 ? 0 : errno;
}

// The name to claimed first by an empty file made exclusively, then the
// entry renamed over its own claim: its old name goes and its new one comes
// in one step, and nothing but the claim is ever replaced.
int renameOverClaim(const Place& from, const Place& to)
{
    struct stat claimed;
    {
        OwnedFd claim(::openat(to.dirfd, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!claim.isOpen())
            return errno;
        if (::fstat(claim.fd(), &claimed) != 0)
            claimed.st_ino = 0;
    }
    if (::renameat(from.dirfd, from.c_str(), to.dirfd, to.c_str()) == 0)
        return 0;
    const int e = errno;
    struct stat now;
    if (claimed.st_ino != 0 && ::fstatat(to.dirfd, to.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0
        && sameInode(now, claimed))
        ::unlinkat(to.dirfd, to.c_str(), 0);
    return e;
}

}  // namespace

int placeEntry(const Place& from, const Place& to, bool replace, bool isFolder)
{
    if (replace)
        return ::renameat(from.dirfd, from.c_str(), to.dirfd, to.c_str()) == 0 ? 0 : errno;
    if (::renameat2(from.dirfd, from.c_str(), to.dirfd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!lacksNoReplace(errno))
        return errno == ENOTEMPTY ? EEXIST : errno;
    if (!isFolder) {
        if (::linkat(from.dirfd, from.c_str(), to.dirfd, to.c_str(), 0) == 0) {
            // The entry has its new name; another file put under the old one
            // since is not ours to unlink.
            struct stat a, b;
            if (::fstatat(from.dirfd, from.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0
                && ::fstatat(to.dirfd, to.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(a, b))
                ::unlinkat(from.dirfd, from.c_str(), 0);
            return 0;
        }
        if (errno == EEXIST)
            return EEXIST;
    }
    return lookThenRename(from, to);
}

int renameNoReplace(const Place& from, const Place& to, bool isFolder)
{
    if (::renameat2(from.dirfd, from.c_str(), to.dirfd, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (!lacksNoReplace(errno))
        return errno == ENOTEMPTY ? EEXIST : errno;
    return isFolder ? lookThenRename(from, to) : renameOverClaim(from, to);
}

std::string takeAway(const Place& at, int* e)
{
    return makeTemporary(
        at, "move",
        [&](const std::string& name) {
            return renameNoReplace(at, {at.dirfd, name, at.folder}, false);
        },
        e);
}

bool refusesMode(int e) { return e == ENOSYS || e == EPERM || e == EOPNOTSUPP; }

std::optional<int> modeChangeFault(const QString& path)
{
    int e = 0;
    if (!faults().check(FsOp::ChangeMode, path, &e))
        return std::nullopt;
    return e;
}

namespace {
int changeModeOf(int fd, mode_t mode, const QString& path)
{
    if (const auto e = modeChangeFault(path))
        return *e;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}
}  // namespace

int giveNewFileMode(int fd, mode_t current, mode_t wanted, const QString& path)
{
    current &= 07777;
    wanted &= 07777;
    if (current == wanted)
        return 0;
    const int e = changeModeOf(fd, wanted, path);
    if (e == 0 || !refusesMode(e))
        return e;
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    if (!(wanted & S_IWUSR) && (current & writeBits)) {
        const int w = changeModeOf(fd, current & ~writeBits, path);
        if (w != 0 && !refusesMode(w))
            return w;
    }
    return 0;
}

int giveNewFileMode(int fd, mode_t wanted, const QString& path)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? giveNewFileMode(fd, st.st_mode, wanted, path) : errno;
}

bool writeNativeAtomically(const std::string& nativePath, const QString& path, const std::string& bytes, bool replace,
                           int mode, Error* err)
{
    // A data file that is a link (a managed dot-file) stays a link: the
    // file behind it is the one replaced.
    std::string native = nativePath;
    struct stat lst;
    if (::lstat(native.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        char* real = ::realpath(native.c_str(), nullptr);
        if (!real)
            return fail(err, FsError::AccessDenied, path);
        native = real;
        std::free(real);
    }
    struct stat old;
    const bool replacing = ::stat(native.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return fail(err, FsError::AccessDenied, path);
    if (replacing && !replace)
        return fail(err, FsError::Exists, path, EEXIST);

    StagedFile staged = StagedFile::createNative(native, path, "save", err);
    if (!staged.isOpen())
        return false;
    File& file = staged.file();
    if (file.write(bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size()))
        return fail(err, file.lastError().code, path, file.lastError().sysErrno);
    const int wantedMode = mode >= 0 ? mode : replacing ? static_cast<int>(old.st_mode & 07777) : -1;
    if (wantedMode >= 0)
        if (const int e = giveNewFileMode(file.fd(), static_cast<mode_t>(wantedMode), path))
            return failErrno(err, path, e);
    // The data is on disk before the name points at it.
    return staged.commit(replace, true, err);
}

int64_t seconds(const struct timespec& ts) { return static_cast<int64_t>(ts.tv_sec); }

DiskSpace spaceOf(const struct statvfs& vfs)
{
    DiskSpace space;
    space.freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    space.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
    space.clusterBytes = static_cast<uint32_t>(vfs.f_bsize);
    return space;
}

}  // namespace detail

using namespace detail;

namespace {

bool isDriveRoot(const QString& path)
{
    const auto n = normalizePath(path);
    return n && n->size() == 2;
}

// The entry at a place, held open without following a link at its name
// (O_PATH), so that what is changed is the entry that was looked at, not
// whatever stands under its name by then. Changes go through the
// descriptor's /proc/self/fd link, as glibc's no-follow fchmodat does.
class HeldEntry {
public:
    explicit HeldEntry(const Place& at) : fd_(::openat(at.dirfd, at.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)) {}

    bool isOpen() const { return fd_.isOpen(); }
    bool stat(struct stat& st) const { return ::fstat(fd_.fd(), &st) == 0; }
    // Without /proc the mode is left as it is (EOPNOTSUPP), as glibc's
    // fchmodat leaves it, rather than changed by name. path: the entry's,
    // for the fault injector.
    bool changeMode(mode_t mode, const QString& path) const
    {
        if (const auto e = modeChangeFault(path)) {
            errno = *e;
            return *e == 0;
        }
        if (!procFdUsable()) {
            errno = EOPNOTSUPP;
            return false;
        }
        return ::chmod(procPath().c_str(), mode) == 0;
    }
    // The owner's write bit is the read-only flag; only files carry it.
    bool keepsWriteBitOf(mode_t wanted) const
    {
        struct stat st;
        return stat(st) && (st.st_mode & S_IWUSR) == (wanted & S_IWUSR);
    }
    std::string procPath() const { return "/proc/self/fd/" + std::to_string(fd_.fd()); }

private:
    OwnedFd fd_;
};

EntryId entryIdOf(const struct stat& st)
{
    return EntryId{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// lstat with the errors of the file service.
bool lstatAt(const Place& at, const QString& path, struct stat& st, Error* err)
{
    if (::fstatat(at.dirfd, at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failErrno(err, path, errno);
    return true;
}

}  // namespace

namespace detail {

std::optional<FindData> fileInfoAt(const Place& at, const QString& path, Error* err)
{
    struct stat lst;
    if (!passFault(FsOp::Stat, path, err) || !lstatAt(at, path, lst, err))
        return std::nullopt;
    struct stat target;
    bool targetOk;
    const Kind kind = kindOf(at, lst, &target, &targetOk);
    if (kind == Kind::Special) {
        fail(err, FsError::AccessDenied, path);
        return std::nullopt;
    }
    const struct stat& shown = targetOk ? target : lst;
    FindData d;
    d.name = fileNameOf(normalizePath(path).value_or(path)).toStdString();
    d.isLink = S_ISLNK(lst.st_mode);
    d.id = entryIdOf(lst);
    d.size = kind == Kind::File ? shown.st_size : 0;
    d.lastWriteTime = seconds(shown.st_mtim);
    d.attributes =
        attributeWord(kind == Kind::Folder, shown.st_mode, AttributeStore::instance().load(at.wholePath(), lst));
    if (err)
        *err = Error{};
    return d;
}

uint32_t getAttributesAt(const Place& at, const QString& path, Error* err)
{
    struct stat lst;
    if (!passFault(FsOp::GetAttributes, path, err) || !lstatAt(at, path, lst, err))
        return 0xFFFFFFFF;
    struct stat target;
    bool targetOk;
    const Kind kind = kindOf(at, lst, &target, &targetOk);
    if (kind == Kind::Special) {
        fail(err, FsError::AccessDenied, path);
        return 0xFFFFFFFF;
    }
    if (err)
        *err = Error{};
    return attributeWord(kind == Kind::Folder, (targetOk ? target : lst).st_mode,
                         AttributeStore::instance().load(at.wholePath(), lst));
}

bool setAttributesAt(const Place& at, const QString& path, uint32_t attributes, const std::optional<EntryId>& checked,
                     Error* err, AttributeChange how)
{
    struct stat lst;
    // Faults are checked once the entry has been looked at, so that a test
    // can change it between the look and the change.
    if (!lstatAt(at, path, lst, err) || !passFault(FsOp::SetAttributes, path, err))
        return false;
    // A link has no attributes of its own, and what it points at is another file.
    if (S_ISLNK(lst.st_mode))
        return fail(err, FsError::AccessDenied, path, EOPNOTSUPP);
    const Kind kind = kindOfMode(lst.st_mode);
    if (kind == Kind::Special)
        return fail(err, FsError::AccessDenied, path);
    // Another file put under the name since the caller's look or this one
    // (a hard link to a file elsewhere among them) is not changed.
    if (checked && entryIdOf(lst) != *checked)
        return fail(err, FsError::Changed, path);
    const HeldEntry entry(at);
    struct stat held;
    if (!entry.isOpen() || !entry.stat(held))
        return failErrno(err, path, errno);
    if (entryIdOf(held) != entryIdOf(lst))
        return fail(err, FsError::Changed, path);
    // Faults are checked again once the held entry is known to be the one
    // looked at, so that a test can put another file under the name there.
    if (!passFault(FsOp::StoreAttributes, path, err))
        return false;

    // The owner's write bit is the read-only flag; only files carry it.
    const bool hasMode = kind == Kind::File;
    const mode_t mode = lst.st_mode & 07777;
    const bool readOnly = attributes & AttrReadOnly;
    const mode_t wanted = hasMode ? (readOnly ? (mode & ~S_IWUSR) : (mode | S_IWUSR)) : mode;
    // The attribute write needs write access for anyone but root: a file is
    // writable while it is made, read-only (if wanted) only after it.
    const mode_t during = hasMode ? (mode | S_IWUSR) : mode;
    if (during != mode && !entry.changeMode(during, path))
        return failErrno(err, path, errno);

    const uint32_t bits = attributes & StorableAttributes;
    const uint32_t standard = kind == Kind::Folder ? 0 : static_cast<uint32_t>(AttrArchive);
    const std::optional<uint32_t> kept = bits == standard ? std::nullopt : std::optional(bits);
    // Without /proc the attribute goes by name, never following a link there.
    const bool throughFd = procFdUsable();
    const std::string reach = throughFd ? entry.procPath() : at.wholePath();
    const auto reachBy = throughFd ? AttributeStore::Reach::DescriptorLink : AttributeStore::Reach::Name;
    const bool readBack = how == AttributeChange::Kept;
    // A change that must be kept never goes to the table: a flag held only
    // in this process would be gone at the next start.
    const auto fallback = readBack ? AttributeStore::Fallback::None : AttributeStore::Fallback::Table;
    auto& store = AttributeStore::instance();
    const std::optional<uint32_t> before = readBack ? store.loadFromDrive(reach, reachBy) : std::nullopt;
    int e = 0;
    if (!store.store(reach, lst, kept, &e, reachBy, fallback)) {
        if (during != mode)
            entry.changeMode(mode, path);
        return failErrno(err, path, e);
    }

    const bool modeSet = wanted == during || entry.changeMode(wanted, path);
    e = modeSet ? 0 : errno;
    if (readBack && modeSet && !(entry.keepsWriteBitOf(wanted) && store.loadFromDrive(reach, reachBy) == kept))
        e = EOPNOTSUPP;  // the drive took the change and kept something else
    if (readBack && e == ENOSYS)
        e = EOPNOTSUPP;  // a drive that holds no modes (FAT) did not keep it either
    if (e != 0) {
        if (readBack) {
            // Left as it was, as far as the drive lets it: the flags first,
            // while the file is still writable.
            store.store(reach, lst, before, nullptr, reachBy, AttributeStore::Fallback::None);
            if (wanted != mode || during != mode)
                entry.changeMode(mode, path);
        }
        return failErrno(err, path, e);
    }
    // The drive holds all of it: a row the table held before no longer speaks for the entry.
    if (readBack)
        store.forget(lst);
    if (err)
        *err = Error{};
    return true;
}

bool createFolderAt(const Place& at, const QString& path, Error* err)
{
    if (!passFault(FsOp::CreateFolder, path, err))
        return false;
    if (::mkdirat(at.dirfd, at.c_str(), 0777) != 0)
        return failErrno(err, path, errno);
    if (err)
        *err = Error{};
    return true;
}

bool removeFolderAt(const Place& at, const QString& path, Error* err)
{
    struct stat lst;
    if (!passFault(FsOp::RemoveFolder, path, err) || !lstatAt(at, path, lst, err))
        return false;
    if (S_ISLNK(lst.st_mode)) {
        if (kindOf(at, lst, nullptr, nullptr) != Kind::Folder)
            return fail(err, FsError::BadPath, path, ENOTDIR);
        if (::unlinkat(at.dirfd, at.c_str(), 0) != 0)
            return failErrno(err, path, errno);
    } else {
        if (!S_ISDIR(lst.st_mode))
            return fail(err, FsError::BadPath, path, ENOTDIR);
        if (::unlinkat(at.dirfd, at.c_str(), AT_REMOVEDIR) != 0)
            return failErrno(err, path, errno == EEXIST ? ENOTEMPTY : errno);
    }
    AttributeStore::instance().forget(lst);
    if (err)
        *err = Error{};
    return true;
}

bool deleteFileAt(const Place& at, const QString& path, Error* err)
{
    struct stat lst;
    if (!passFault(FsOp::DeleteFile, path, err) || !lstatAt(at, path, lst, err))
        return false;
    if (!S_ISLNK(lst.st_mode)) {
        if (!S_ISREG(lst.st_mode))
            return fail(err, FsError::AccessDenied, path, S_ISDIR(lst.st_mode) ? EISDIR : 0);
        if (!(lst.st_mode & S_IWUSR))
            return fail(err, FsError::AccessDenied, path);
    }
    return unlinkEntry(at, path, lst, err);
}

bool unlinkEntry(const Place& at, const QString& path, const struct stat& lst, Error* err)
{
    if (::unlinkat(at.dirfd, at.c_str(), 0) != 0)
        return failErrno(err, path, errno);
    if (S_ISLNK(lst.st_mode) || lst.st_nlink <= 1)
        AttributeStore::instance().forget(lst);
    if (err)
        *err = Error{};
    return true;
}

}  // namespace detail

std::optional<FindData> fileInfo(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return std::nullopt;
    return fileInfoAt(placeOf(native), path, err);
}

bool exists(const QString& path)
{
    std::string native;
    struct stat st;
    return passFault(FsOp::Stat, path, nullptr) && resolve(path, native, nullptr) && ::lstat(native.c_str(), &st) == 0;
}

bool isLink(const QString& path, Error* err)
{
    std::string native;
    struct stat lst;
    if (!passFault(FsOp::Stat, path, err) || !resolve(path, native, err) || !lstatAt(placeOf(native), path, lst, err))
        return false;
    if (err)
        *err = Error{};
    return S_ISLNK(lst.st_mode);
}

bool isSameFile(const QString& a, const QString& b)
{
    std::string na, nb;
    struct stat la, lb;
    if (!resolve(a, na, nullptr) || !resolve(b, nb, nullptr) || ::lstat(na.c_str(), &la) != 0
        || ::lstat(nb.c_str(), &lb) != 0)
        return false;
    auto same = [](const struct stat& x, const struct stat& y) { return x.st_dev == y.st_dev && x.st_ino == y.st_ino; };
    if (same(la, lb))
        return true;
    struct stat ta, tb;
    return (S_ISLNK(la.st_mode) && ::stat(na.c_str(), &ta) == 0 && same(ta, lb))
           || (S_ISLNK(lb.st_mode) && ::stat(nb.c_str(), &tb) == 0 && same(la, tb));
}

bool isSameOrInside(const QString& folder, const QString& path)
{
    std::string nf, np;
    struct stat top;
    if (!resolve(folder, nf, nullptr) || !resolve(path, np, nullptr) || ::stat(nf.c_str(), &top) != 0)
        return false;
    // The deepest part of path that exists, followed through links, then up to "/".
    std::string probe = np;
    char* real = nullptr;
    while (!(real = ::realpath(probe.c_str(), nullptr))) {
        const size_t slash = probe.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        probe.resize(slash);
    }
    std::string walk = real;
    std::free(real);
    for (;;) {
        struct stat st;
        if (::stat(walk.c_str(), &st) == 0 && st.st_dev == top.st_dev && st.st_ino == top.st_ino)
            return true;
        if (walk == "/")
            return false;
        const size_t slash = walk.rfind('/');
        walk.resize(slash == 0 ? 1 : slash);
    }
}

bool isFolder(const QString& path)
{
    const auto info = fileInfo(path);
    return info && (info->attributes & AttrDirectory);
}

uint32_t getAttributes(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return 0xFFFFFFFF;
    return getAttributesAt(placeOf(native), path, err);
}

bool setAttributes(const QString& path, uint32_t attributes, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    return setAttributesAt(placeOf(native), path, attributes, std::nullopt, err);
}

bool setAttributes(const QString& path, uint32_t attributes, const EntryId& checked, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    return setAttributesAt(placeOf(native), path, attributes, checked, err);
}

bool setAttributesKept(const QString& path, uint32_t attributes, const EntryId& checked, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    return setAttributesAt(placeOf(native), path, attributes, checked, err, AttributeChange::Kept);
}

bool makeRunnable(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    const OwnedFd fd(::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.isOpen() || ::fstat(fd.fd(), &st) != 0)
        return failErrno(err, path, errno);
    if (!S_ISREG(st.st_mode))
        return fail(err, FsError::AccessDenied, path);
    if (const int e = giveNewFileMode(fd.fd(), st.st_mode, st.st_mode | S_IXUSR | S_IXGRP | S_IXOTH, path))
        return failErrno(err, path, e);
    if (err)
        *err = Error{};
    return true;
}

bool createFolder(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    return createFolderAt(placeOf(native), path, err);
}

bool removeFolder(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    if (isDriveRoot(path))
        return fail(err, FsError::AccessDenied, path);
    return removeFolderAt(placeOf(native), path, err);
}

bool deleteFile(const QString& path, Error* err)
{
    std::string native;
    if (!resolve(path, native, err))
        return false;
    return deleteFileAt(placeOf(native), path, err);
}

std::optional<DiskSpace> diskSpace(QChar driveLetter, Error* err)
{
    const QString drive = QString(driveLetter.toUpper()) + u':';
    if (!passFault(FsOp::DiskSpace, drive, err))
        return std::nullopt;
    const auto folder = driveMap().folder(driveLetter);
    if (!folder) {
        fail(err, FsError::BadPath, drive);
        return std::nullopt;
    }
    struct statvfs vfs;
    if (::statvfs(folder->c_str(), &vfs) != 0) {
        failErrno(err, drive, errno);
        return std::nullopt;
    }
    if (err)
        *err = Error{};
    return spaceOf(vfs);
}

bool writeFileAtomically(const QString& path, const std::string& bytes, Error* err)
{
    std::string native;
    if (!passFault(FsOp::OpenWrite, path, err) || !resolve(path, native, err))
        return false;
    return writeNativeAtomically(native, path, bytes, true, -1, err);
}

bool createFileNative(const std::string& nativePath, const std::string& bytes, int mode, Error* err)
{
    const QString path = QString::fromStdString(nativePath);
    // A link at the name, even a dangling one, is an entry that stays.
    struct stat lst;
    if (::lstat(nativePath.c_str(), &lst) == 0)
        return fail(err, FsError::Exists, path, EEXIST);
    return writeNativeAtomically(nativePath, path, bytes, false, mode, err);
}

std::optional<std::string> readWholeFile(const QString& path, Error* err)
{
    File file = File::open(path, File::Read, err);
    if (!file.isOpen())
        return std::nullopt;
    std::string bytes;
    const int64_t size = file.size();
    if (size > 0)
        bytes.reserve(static_cast<size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const int64_t n = file.read(buffer, sizeof buffer);
        if (n < 0) {
            if (err)
                *err = file.lastError();
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    if (err)
        *err = Error{};
    return bytes;
}

std::optional<QString> shortPathName(const QString& path, Error* err)
{
    std::string native;
    struct stat st;
    if (!passFault(FsOp::Stat, path, err) || !resolve(path, native, err) || !lstatAt(placeOf(native), path, st, err))
        return std::nullopt;
    if (err)
        *err = Error{};
    return path;
}

}  // namespace core

namespace core {

using namespace detail;

namespace {

// ENAMETOOLONG for a name that no entry of its folder can carry (longer
// than that file system allows, or a path longer than the system takes),
// else 0.
int nameTooLong(const std::string& native)
{
    if (native.size() >= PATH_MAX)
        return ENAMETOOLONG;
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    const size_t nameBytes = slash == std::string::npos ? native.size() : native.size() - slash - 1;
    struct statvfs vfs;
    if (::statvfs(folder.c_str(), &vfs) == 0 && nameBytes > vfs.f_namemax)
        return ENAMETOOLONG;
    return 0;
}

}  // namespace

StagedFile::~StagedFile() { discard(); }

StagedFile::StagedFile(StagedFile&& other) noexcept
    : file_(std::move(other.file_)),
      native_(std::move(other.native_)),
      temporary_(std::move(other.temporary_)),
      path_(std::move(other.path_)),
      tag_(other.tag_)
{
    other.temporary_.clear();
}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept
{
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        native_ = std::move(other.native_);
        temporary_ = std::move(other.temporary_);
        path_ = std::move(other.path_);
        tag_ = other.tag_;
        other.temporary_.clear();
    }
    return *this;
}

StagedFile StagedFile::create(const QString& finalPath, Error* err, Checks checks)
{
    StagedFile staged;
    if (checks == CheckHere && !passFault(FsOp::OpenWrite, finalPath, err))
        return staged;
    std::string native;
    if (!resolve(finalPath, native, err))
        return staged;
    // The short temporary name would be made; a final name its folder cannot
    // carry would fail only at the rename, after all the writing (for a join,
    // after every disk). Refused before anything is made.
    if (const int e = nameTooLong(native)) {
        failErrno(err, finalPath, e);
        return staged;
    }
    struct stat st;
    if (checks == CheckHere && ::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        fail(err, FsError::AccessDenied, finalPath, S_ISDIR(st.st_mode) ? EISDIR : 0);
        return staged;
    }
    return createNative(std::move(native), finalPath, "part", err);
}

StagedFile StagedFile::createNative(std::string native, const QString& path, const char* tag, Error* err)
{
    StagedFile staged;
    staged.tag_ = tag;
    if (OwnedFd fd = openUnnamed(AT_FDCWD, folderOf(native), path, 0666); fd.isOpen()) {
        staged.file_ = File(std::move(fd), path);
    } else {
        Error openErr;
        staged.temporary_ = makeTemporary(
            placeOf(native), tag,
            [&](const std::string& name) {
                staged.file_ = File::openResolved(name, path, File::CreateNew, &openErr);
                return staged.file_.isOpen() ? 0 : openErr.code == FsError::Exists ? EEXIST : EIO;
            },
            nullptr);
        if (!staged.file_.isOpen()) {
            if (err)
                *err = openErr;
            return staged;
        }
    }
    staged.native_ = std::move(native);
    staged.path_ = path;
    if (err)
        *err = Error{};
    return staged;
}

bool StagedFile::removeFinalForRoom(int64_t wholeBytes, Error* err)
{
    struct stat there, staged;
    if (::lstat(native_.c_str(), &there) != 0)
        return failErrno(err, path_, errno);
    const auto free = freeBytes();
    if (::fstat(file_.fd(), &staged) != 0 || !free)
        return failErrno(err, path_, errno);
    const uint64_t room = S_ISREG(there.st_mode) && there.st_nlink == 1 ? static_cast<uint64_t>(there.st_size) : 0;
    if (room == 0 || room + static_cast<uint64_t>(staged.st_size) + *free < static_cast<uint64_t>(wholeBytes))
        return fail(err, FsError::NoSpace, path_, ENOSPC);
    if (!passFault(FsOp::DeleteFile, path_, err))
        return false;
    if (::unlink(native_.c_str()) != 0)
        return failErrno(err, path_, errno);
    return true;
}

std::optional<uint64_t> StagedFile::freeBytes() const
{
    struct statvfs vfs;
    if (::fstatvfs(file_.fd(), &vfs) != 0)
        return std::nullopt;
    return spaceOf(vfs).freeBytes;
}

bool StagedFile::commit(bool replace, bool durable, Error* err)
{
    if (!sealed()) {
        if (!file_.isOpen())
            return fail(err, FsError::Io, path_);
        bool ok = true;
        if (durable && ::fsync(file_.fd()) != 0)
            ok = failErrno(err, path_, errno);
        // An unnamed file takes a name before it is closed: its final name at
        // once where nothing may be replaced, else a temporary name to be
        // renamed over the old file.
        bool placed = false;
        if (ok && temporary_.empty()) {
            const int fd = file_.fd();
            int e = 0;
            if (replace)
                temporary_ = makeTemporary(
                    placeOf(native_), tag_, [fd](const std::string& name) { return linkUnnamed(fd, placeOf(name)); },
                    &e);
            else if ((e = linkUnnamed(fd, placeOf(native_))) == 0)
                placed = true;
            if (e == EEXIST && !replace) {
                // Someone else's file holds the name: the file stays open,
                // so the caller may choose another name or replace it.
                return failErrno(err, path_, e);
            }
            if (e)
                ok = failErrno(err, path_, e);
        }
        if (!file_.close() && ok) {
            ok = fail(err, file_.lastError().code, path_, file_.lastError().sysErrno);
            if (placed)
                ::unlink(native_.c_str());  // nothing stood there before
        }
        if (!ok) {
            discard();
            return false;
        }
        if (placed) {
            if (err)
                *err = Error{};
            return true;
        }
    }
    if (const int e = placeEntry(temporary_, native_, replace, false)) {
        failErrno(err, path_, e);
        // Someone else's file holds the name: the caller may choose another.
        if (e != EEXIST || replace)
            discard();
        return false;
    }
    temporary_.clear();
    if (err)
        *err = Error{};
    return true;
}

bool StagedFile::retarget(const QString& finalPath, Error* err)
{
    std::string native;
    if (!resolve(finalPath, native, err))
        return false;
    const bool staged = file_.isOpen() || !temporary_.empty();
    if (!staged || folderOf(native) != folderOf(native_))
        return fail(err, FsError::AccessDenied, finalPath);
    if (const int e = nameTooLong(native))
        return failErrno(err, finalPath, e);
    native_ = std::move(native);
    path_ = finalPath;
    return true;
}

void StagedFile::discard()
{
    file_.close();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace core
