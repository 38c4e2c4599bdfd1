#include "ReplacingFile.h"

#include "AttributeStore.h"
#include "FileServiceDetail.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

using namespace detail;

ReplacingFile::~ReplacingFile() { discard(); }

ReplacingFile::ReplacingFile(ReplacingFile&& other) noexcept
    : file_(std::move(other.file_)), path_(std::move(other.path_)), native_(std::move(other.native_)),
      temporary_(std::move(other.temporary_)), keptMode_(other.keptMode_)
{
    other.temporary_.clear();
}

ReplacingFile& ReplacingFile::operator=(ReplacingFile&& other) noexcept
{
    if (this != &other) {
        discard();
        file_ = std::move(other.file_);
        path_ = std::move(other.path_);
        native_ = std::move(other.native_);
        temporary_ = std::move(other.temporary_);
        keptMode_ = other.keptMode_;
        other.temporary_.clear();
    }
    return *this;
}

ReplacingFile ReplacingFile::create(const QString& path, Error* err)
{
    ReplacingFile result;
    std::string native;
    if (!passFault(FsOp::OpenWrite, path, err) || !resolve(path, native, err))
        return result;
    struct stat lst;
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
    std::string temporary = temporarySibling(native, "write");
    File file = File::openResolved(temporary, path, File::CreateNew, err);
    if (!file.isOpen())
        return result;
    result.file_ = std::move(file);
    result.path_ = path;
    result.native_ = std::move(native);
    result.temporary_ = std::move(temporary);
    return result;
}

bool ReplacingFile::commit(Error* err)
{
    if (!file_.isOpen() || temporary_.empty())
        return fail(err, FsError::Io, path_);
    bool ok = true;
    if (keptMode_ >= 0 && ::fchmod(file_.fd(), static_cast<mode_t>(keptMode_)) != 0)
        ok = failErrno(err, path_, errno);
    // The data must be on disk before the name points at it.
    if (ok && ::fsync(file_.fd()) != 0)
        ok = failErrno(err, path_, errno);
    if (!file_.close() && ok)
        ok = failErrno(err, path_, errno);
    struct stat old;
    const bool hadEntry = ::lstat(native_.c_str(), &old) == 0;
    if (ok) {
        if (const int e = placeEntry(temporary_, native_, true, false))
            ok = failErrno(err, path_, e);
    }
    if (!ok) {
        discard();
        return false;
    }
    temporary_.clear();
    if (hadEntry)
        AttributeStore::instance().forget(old);
    if (err) *err = Error{};
    return true;
}

void ReplacingFile::discard()
{
    file_ = File();
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace core
