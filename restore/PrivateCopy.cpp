/*
 * Restarts the program from a copy of its own executable, in two passes through
 * continueFromPrivateCopy. The first finds no TAVO_JOINBACK_STARTED_FROM, copies the image to a
 * fresh folder, stores the original path in that variable and calls execv. The second, running in
 * the copy, clears the variable, deletes the image and returns the stored path.
 */
#include "PrivateCopy.h"

#include "platform/core/OwnedFd.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace joinback {

namespace {

constexpr const char* kStartedFrom = "TAVO_JOINBACK_STARTED_FROM";
constexpr const char* kFolderPrefix = "tavo-joinback-";

std::string ownImage()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n));
}

std::string privateRoot()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && ::access(runtime, W_OK | X_OK) == 0)
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

bool copyImage(const std::string& from, const std::string& to)
{
    const core::OwnedFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.isOpen())
        return false;
    // O_EXCL insists on a new file, and the owner's execute bit in 0700 is needed by execv. The
    // file must be closed before that call, as Linux refuses to run one still open for writing.
    core::OwnedFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0700));
    bool ok = out.isOpen();
    char buffer[1 << 16];
    while (ok) {
        const ssize_t got = ::read(in.fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        // write may take fewer bytes than asked: if it accepts 40000 of 65536, the next turn sends
        // the other 25536.
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t w = ::write(out.fd(), buffer + done, static_cast<size_t>(got - done));
            if (w < 0 && errno == EINTR)
                continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    // The copy is run next: a failed close may mean its data never arrived.
    return out.close() == 0 && ok;
}

// Only the image in a folder this program made for it is ever removed.
void removeOwnImage()
{
    const std::string image = ownImage();
    const size_t slash = image.rfind('/');
    if (slash == std::string::npos)
        return;
    const std::string folder = image.substr(0, slash);
    const std::string folderName = folder.substr(folder.rfind('/') + 1);
    // "/tmp/tavo-joinback-Ab12Cd/joinback" passes both tests; an image in a folder without the
    // prefix stays.
    if (folderName.rfind(kFolderPrefix, 0) != 0 || image.substr(slash + 1) != "joinback")
        return;
    ::unlink(image.c_str());
    ::rmdir(folder.c_str());
}

}  // namespace

std::string continueFromPrivateCopy(char** argv)
{
    if (const char* from = std::getenv(kStartedFrom); from && *from) {
        // Copied before unsetenv, which may invalidate the pointer from getenv.
        std::string startedFrom = from;
        ::unsetenv(kStartedFrom);
        removeOwnImage();
        return startedFrom;
    }
    const std::string image = ownImage();
    if (image.empty())
        return image;
    std::string folder = privateRoot() + "/" + kFolderPrefix + "XXXXXX";
    if (!::mkdtemp(folder.data()))
        return image;
    const std::string copy = folder + "/joinback";
    // The current folder survives execv and would keep the disk busy, so the process moves to "/"
    // first. execv returns only when it fails.
    if (copyImage(image, copy) && ::setenv(kStartedFrom, image.c_str(), 1) == 0 && ::chdir("/") == 0) {
        ::execv(copy.c_str(), argv);
        ::unsetenv(kStartedFrom);
    }
    // No copy could run: go on from the disk.
    ::unlink(copy.c_str());
    ::rmdir(folder.c_str());
    return image;
}

}  // namespace joinback
