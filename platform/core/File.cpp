/*
 * Opens regular files and moves bytes through one descriptor. Both ways of opening meet in
 * openResolved, which returns a File that is not open when it refuses; open first checks for an
 * injected fault and resolves the program path, while openNative does neither. Reads and writes
 * check for a fault, then loop until the count is done. A failed transfer, seek or close leaves
 * its error in the File and in errno.
 */
#include "FileService.h"

#include "FileServiceDetail.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

using namespace detail;

namespace {

// Reads until n bytes, the end of the file or an error, from the current
// position or, given an offset, from there on. The count read, or -1 with errno.
int64_t readFully(int fd, char* p, int64_t n, std::optional<int64_t> offset)
{
    // The kernel may return less than asked: with n 10 and a first read of 6, the next round asks
    // for 4 at p + 6.
    int64_t done = 0;
    while (done < n) {
        const auto want = static_cast<size_t>(n - done);
        const ssize_t r = offset ? ::pread(fd, p + done, want, *offset + done) : ::read(fd, p + done, want);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // The end of the file is no error: the short count, 0 at the very end, is what tells the
        // caller.
        if (r == 0)
            break;
        done += r;
    }
    return done;
}

}  // namespace

File::~File() = default;
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;

// Returns false so that seek and close can return it directly; the transfers ignore that and
// return -1.
bool File::failed(FsError code, int sysErrno)
{
    error_ = Error{code, path_, sysErrno};
    errno = sysErrno;
    return false;
}

File File::open(const QString& path, Mode mode, Error* err)
{
    if (!passFault(mode == Read || mode == ReadNoLink ? FsOp::OpenRead : FsOp::OpenWrite, path, err))
        return File();
    std::string native;
    if (!resolve(path, native, err))
        return File();
    return openResolved(native, path, mode, err);
}

File File::openNative(const std::string& nativePath, Mode mode, Error* err)
{
    // The native path also serves as the path in errors and in later Read and Write fault checks.
    return openResolved(nativePath, QString::fromStdString(nativePath), mode, err);
}

File File::openResolved(const std::string& native, const QString& path, Mode mode, Error* err)
{
    // Never open (and so never block on) a FIFO or a device, nor truncate
    // one; never create a file at the far end of a dangling link.
    struct stat st;
    // Plain Read skips this: its open cannot create anything and reports the missing target
    // itself.
    if (mode != Read && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(native.c_str(), &st) != 0) {
        fail(err, FsError::AccessDenied, path);
        return File();
    }
    if (mode == ReadNoLink && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        fail(err, FsError::AccessDenied, path, ELOOP);
        return File();
    }
    // A failed stat is not reported here: the writing modes may create the file, and otherwise the
    // open gives the error.
    if (::stat(native.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            fail(err, FsError::AccessDenied, path, S_ISDIR(st.st_mode) ? EISDIR : 0);
            return File();
        }
        if (mode == CreateNew) {
            fail(err, FsError::Exists, path, EEXIST);
            return File();
        }
    }
    // Should a FIFO take the name after the stat, O_NONBLOCK keeps the open from waiting for its
    // other end; it is cleared again below.
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (mode) {
    case Read: flags |= O_RDONLY; break;
    // Also refuses a link put at the name after the look above.
    case ReadNoLink: flags |= O_RDONLY | O_NOFOLLOW; break;
    case CreateReplace: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    // O_EXCL also refuses a file or link made since the stat.
    case CreateNew: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
    // No O_TRUNC: existing contents stay.
    case ReadWrite: flags |= O_RDWR | O_CREAT; break;
    }
    OwnedFd fd(::open(native.c_str(), flags, 0666));
    if (!fd.isOpen()) {
        failErrno(err, path, errno);
        return File();
    }
    // Checks the descriptor, as the name may have changed hands since the stat.
    if (::fstat(fd.fd(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(err, FsError::AccessDenied, path);
        return File();
    }
    ::fcntl(fd.fd(), F_SETFL, ::fcntl(fd.fd(), F_GETFL) & ~O_NONBLOCK);
    if (err)
        *err = Error{};
    return File(std::move(fd), path);
}

int64_t File::read(void* buf, int64_t n)
{
    // A rule's own sysErrno is not fetched here; an injected fault reports EIO.
    if (const auto code = faults().check(FsOp::Read, path_)) {
        failed(*code, EIO);
        return -1;
    }
    const int64_t done = readFully(fd_.fd(), static_cast<char*>(buf), n, std::nullopt);
    if (done < 0)
        failed(fromErrno(errno), errno);
    return done;
}

int64_t File::write(const void* buf, int64_t n)
{
    if (const auto code = faults().check(FsOp::Write, path_)) {
        failed(*code, EIO);
        return -1;
    }
    const auto* p = static_cast<const char*>(buf);
    int64_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(fd_.fd(), p + done, static_cast<size_t>(n - done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // Bytes written before the error stay in the file, though -1 does not tell how many.
            failed(fromErrno(errno), errno);
            return -1;
        }
        done += w;
    }
    return done;
}

int64_t File::pread(void* buf, int64_t n, int64_t offset)
{
    if (const auto code = faults().check(FsOp::Read, path_)) {
        failed(*code, EIO);
        return -1;
    }
    // Leaves the position used by read and write where it was.
    const int64_t done = readFully(fd_.fd(), static_cast<char*>(buf), n, offset);
    if (done < 0)
        failed(fromErrno(errno), errno);
    return done;
}

bool File::seek(int64_t offset)
{
    if (::lseek(fd_.fd(), offset, SEEK_SET) < 0)
        return failed(fromErrno(errno), errno);
    return true;
}

int64_t File::size() const
{
    struct stat st;
    // Only -1 tells of the failure; the stored error is untouched.
    if (!fd_.isOpen() || ::fstat(fd_.fd(), &st) != 0)
        return -1;
    return st.st_size;
}

std::optional<FileIdentity> File::identity() const
{
    struct stat st;
    if (!fd_.isOpen() || ::fstat(fd_.fd(), &st) != 0)
        return std::nullopt;
    // Holds size and modification time too, so writing to the file changes its identity.
    return identityOf(st);
}

bool File::close()
{
    const int e = fd_.close();
    // On Linux the descriptor is already gone after EINTR, so that counts as closed. Other errors
    // may be the first news of lost data, which commit relies on.
    if (e != 0 && e != EINTR)
        return failed(fromErrno(e), e);
    return true;
}

}  // namespace core
