/*
 * Prepares a new file and swaps it in for the old one with the old permission bits. create()
 * judges the entry at the name and remembers its mode, the caller fills file(), and commit() sets
 * the mode, renames, and then drops the old file's stored attributes.
 */
#include "ReplacingFile.h"

#include "AttributeStore.h"
#include "FileServiceDetail.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

using namespace detail;

ReplacingFile ReplacingFile::create(const QString& path, Error* err)
{
    ReplacingFile result;
    std::string native;
    if (!passFault(FsOp::OpenWrite, path, err) || !resolve(path, native, err))
        return result;
    struct stat lst;
    // For a free name or a symbolic link keptMode_ stays -1, and commit() then sets no mode.
    if (::lstat(native.c_str(), &lst) == 0 && !S_ISLNK(lst.st_mode)) {
        if (!S_ISREG(lst.st_mode)) {
            fail(err, FsError::AccessDenied, path, S_ISDIR(lst.st_mode) ? EISDIR : 0);
            return result;
        }
        if (!(lst.st_mode & S_IWUSR)) {
            fail(err, FsError::AccessDenied, path, EACCES);
            return result;
        }
        result.keptMode_ = static_cast<int>(lst.st_mode & 07777);
    }
    result.staged_ = StagedFile::create(path, err, StagedFile::CallerChecked);
    result.native_ = std::move(native);
    return result;
}

bool ReplacingFile::commit(Error* err)
{
    if (!staged_.isOpen())
        return fail(err, FsError::Io, staged_.finalPath());
    if (keptMode_ >= 0)
        if (const int e = giveNewFileMode(staged_.file().fd(), static_cast<mode_t>(keptMode_), staged_.finalPath())) {
            staged_.discard();
            return failErrno(err, staged_.finalPath(), e);
        }
    // Taken before the rename, because afterwards the name leads to the new file and the old one
    // can no longer be identified for forget().
    struct stat old;
    const bool hadEntry = ::lstat(native_.c_str(), &old) == 0;
    if (!staged_.commit(true, true, err))
        return false;
    // The replaced file's stored attributes go with it.
    if (hadEntry)
        AttributeStore::instance().forget(old);
    return true;
}

}  // namespace core
