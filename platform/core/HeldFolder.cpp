/*
 * Opens a folder once and from then on looks up and renames its entries relative to that
 * descriptor. Each call turns a program name into a bare Linux name first, then hands the
 * descriptor and that name to the system or to placeEntry. The stored path serves to build names
 * and to report failures, not to find the folder again.
 */
#include "HeldFolder.h"

#include "FileServiceDetail.h"
#include "ProgramPath.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace core {

using namespace detail;

HeldFolder::~HeldFolder()
{
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing.
HeldFolder::HeldFolder(HeldFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

HeldFolder& HeldFolder::operator=(HeldFolder&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

HeldFolder HeldFolder::open(const QString& path, Error* err)
{
    std::string native;
    if (!passFault(FsOp::Stat, path, err) || !resolve(path, native, err))
        return {};
    // O_PATH: a folder that may be written but not listed still opens.
    const int fd = ::open(native.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, because the lstat below may overwrite errno.
        const int e = errno;
        struct stat lst;
        // The open's errno alone does not tell a link from a file, so lstat decides. When a parent
        // is at fault, lstat fails as well and the first error is reported unchanged.
        if ((e == ENOTDIR || e == ELOOP) && ::lstat(native.c_str(), &lst) == 0)
            fail(err, FsError::Exists, path, S_ISLNK(lst.st_mode) ? ELOOP : ENOTDIR);
        else
            failErrno(err, path, e);
        return {};
    }
    if (err) *err = Error{};
    return HeldFolder(fd, *normalizePath(path));
}

bool HeldFolder::nativeName(const QString& name, std::string& out, Error* err) const
{
    if (!isAcceptableName(name))
        return fail(err, FsError::BadPath, joinPath(path_, name));
    // The one conversion to bytes: through the path of the entry.
    const auto native = toNative(joinPath(path_, name));
    if (!native)
        return fail(err, FsError::BadPath, joinPath(path_, name));
    // Only the part after the last slash is kept, so "/x/a" gives "a".
    out = native->substr(native->rfind('/') + 1);
    return true;
}

bool HeldFolder::holds(const QString& name) const
{
    std::string entry;
    struct stat st;
    // False also covers a closed holder, an injected fault and an unusable name, not just a
    // missing entry.
    return isOpen() && passFault(FsOp::Stat, joinPath(path_, name), nullptr) && nativeName(name, entry, nullptr)
           && ::fstatat(fd_, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool HeldFolder::renameIn(const QString& from, const QString& name, Error* err) const
{
    const QString to = joinPath(path_, name);
    std::string entry, source, target;
    struct stat lst;
    if (!isOpen())
        return fail(err, FsError::NotFound, path_);
    // checkRename also fills lst, which tells below whether a folder is being moved; its target
    // path is not used for the rename.
    if (!nativeName(name, entry, err) || !checkRename(from, to, source, target, lst, err))
        return false;
    if (const int e = placeEntry(placeOf(source), Place{fd_, entry, {}}, false, S_ISDIR(lst.st_mode)))
        return failRename(from, to, e, err);
    if (err) *err = Error{};
    return true;
}

bool HeldFolder::renameWithin(const QString& name, const QString& newName, Error* err) const
{
    const QString from = joinPath(path_, name), to = joinPath(path_, newName);
    std::string oldEntry, newEntry;
    if (!isOpen())
        return fail(err, FsError::NotFound, path_);
    if (!nativeName(name, oldEntry, err) || !nativeName(newName, newEntry, err))
        return false;
    // Both names are put to the injector before anything is touched.
    if (!passFault(FsOp::Move, from, err) || !passFault(FsOp::Move, to, err))
        return false;
    struct stat lst;
    // Reports a missing old name before the rename and supplies the folder flag for it.
    if (::fstatat(fd_, oldEntry.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0)
        return failErrno(err, from, errno);
    if (const int e = placeEntry(Place{fd_, oldEntry, {}}, Place{fd_, newEntry, {}}, false, S_ISDIR(lst.st_mode)))
        return failRename(from, to, e, err);
    if (err) *err = Error{};
    return true;
}

}  // namespace core
