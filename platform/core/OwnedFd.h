// A descriptor that closes itself: every raw descriptor the file service
// opens is held by one, so that no early return leaks it and nothing
// closes it twice. A folder read through the C library's DIR stream is
// held by an OwnedDir for the same reason.
#pragma once

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace core {

class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) noexcept : fd_(fd) {}
    ~OwnedFd() { reset(); }
    OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

    // Hands the descriptor over; this one then holds none.
    int release() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

    // Closes what is held, without a word about a failure (for paths that
    // have failed already or only read), and takes fd instead.
    void reset(int fd = -1) noexcept
    {
        if (fd_ >= 0 && fd_ != fd) {
            const int saved = errno;  // keeps the error an early return reports
            ::close(fd_);
            errno = saved;
        }
        fd_ = fd;
    }

    // The close of written data, whose failure may mean the data never
    // reached the disk: 0, or the errno of the failed close. The descriptor
    // is gone either way (Linux frees it also when close fails), so it is
    // never closed again.
    int close() noexcept
    {
        if (fd_ < 0)
            return 0;
        const int r = ::close(release());
        return r == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

struct DirCloser {
    void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};
using OwnedDir = std::unique_ptr<DIR, DirCloser>;

// The entry stream over an open folder, which then holds its descriptor;
// none when it cannot be made (the descriptor closed, errno kept).
inline OwnedDir openDir(OwnedFd folder)
{
    OwnedDir dir(folder.isOpen() ? ::fdopendir(folder.fd()) : nullptr);
    if (dir)
        folder.release();
    return dir;
}

}  // namespace core
