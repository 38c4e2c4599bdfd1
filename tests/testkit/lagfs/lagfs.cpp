// lagfs: a FUSE file system for tests that passes every request through to a
// backing folder, late or not at all, as a slow link or a dead share answers.
//
//   lagfs BACKING MOUNTPOINT [-f] [-o fuse options]
//
// It runs in the foreground and takes one command a line on stdin:
//   delay <ms>   every request from now on waits that long before it is answered
//   hold         every request read from now on waits for "release"
//   release      the held requests go on
// Each command answers "ok" on stdout once it is in force. "held <n>" says
// that one more request is held, n in all since the last hold. When stdin
// closes or on SIGTERM (which it gets when its parent ends, unless its
// starter chose another signal), it lets every request go, unmounts lazily
// and ends once the last user of the mount has gone.
#define FUSE_USE_VERSION 312
#include <fuse.h>

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

// Enough threads to hold many requests at once and still read more.
constexpr unsigned maxThreads = 64;

int backingRoot = -1;
const char* mountPoint = nullptr;

// ---- the gate every request passes before it is answered ----

struct Gate {
    std::mutex lock;  // also keeps the lines on stdout whole and in order
    std::condition_variable released;
    std::chrono::milliseconds delay{0};
    bool holding = false;
    int held = 0;
    unsigned long releases = 0;  // a held request waits until this moves on
};

Gate gate;

// Under gate.lock.
void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

void passGate()
{
    // The loop cancels its threads when it ends; one waiting here must not
    // be torn out of the wait.
    int cancelState = 0;
    ::pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &cancelState);
    std::unique_lock<std::mutex> locked(gate.lock);
    if (gate.holding) {
        say("held " + std::to_string(++gate.held));
        const unsigned long heldAt = gate.releases;
        gate.released.wait(locked, [heldAt] { return gate.releases != heldAt; });
    }
    const std::chrono::milliseconds delay = gate.delay;
    locked.unlock();
    std::this_thread::sleep_for(delay);
    ::pthread_setcancelstate(cancelState, nullptr);
}

void releaseHeld()
{
    gate.holding = false;
    gate.held = 0;
    ++gate.releases;
    gate.released.notify_all();
}

// ---- passthrough onto the backing folder ----

// FUSE paths start with "/"; relative to the backing folder they do not.
const char* relative(const char* path) { return path[1] ? path + 1 : "."; }

int result(int r) { return r < 0 ? -errno : 0; }

int lagGetattr(const char* path, struct stat* st, fuse_file_info* fi)
{
    passGate();
    if (fi)
        return result(::fstat(static_cast<int>(fi->fh), st));
    return result(::fstatat(backingRoot, relative(path), st, AT_SYMLINK_NOFOLLOW));
}

int lagAccess(const char* path, int mask)
{
    passGate();
    return result(::faccessat(backingRoot, relative(path), mask, 0));
}

int lagReadlink(const char* path, char* buffer, size_t size)
{
    passGate();
    const ssize_t n = ::readlinkat(backingRoot, relative(path), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = '\0';
    return 0;
}

int lagOpendir(const char* path, fuse_file_info* fi)
{
    passGate();
    const int fd = ::openat(backingRoot, relative(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const int error = errno;
        ::close(fd);
        return -error;
    }
    fi->fh = reinterpret_cast<uint64_t>(dir);
    return 0;
}

int lagReaddir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* fi, fuse_readdir_flags)
{
    passGate();
    DIR* dir = reinterpret_cast<DIR*>(fi->fh);
    ::rewinddir(dir);
    // Offset 0 throughout: the library keeps the whole listing and hands it
    // out in pieces.
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, fuse_fill_dir_flags(0)) != 0)
            break;
    }
    return 0;
}

int lagReleasedir(const char*, fuse_file_info* fi)
{
    passGate();
    ::closedir(reinterpret_cast<DIR*>(fi->fh));
    return 0;
}

int lagMkdir(const char* path, mode_t mode)
{
    passGate();
    return result(::mkdirat(backingRoot, relative(path), mode));
}

int lagUnlink(const char* path)
{
    passGate();
    return result(::unlinkat(backingRoot, relative(path), 0));
}

int lagRmdir(const char* path)
{
    passGate();
    return result(::unlinkat(backingRoot, relative(path), AT_REMOVEDIR));
}

int lagSymlink(const char* target, const char* path)
{
    passGate();
    return result(::symlinkat(target, backingRoot, relative(path)));
}

int lagRename(const char* from, const char* to, unsigned int flags)
{
    passGate();
    return result(::renameat2(backingRoot, relative(from), backingRoot, relative(to), flags));
}

int lagLink(const char* from, const char* to)
{
    passGate();
    return result(::linkat(backingRoot, relative(from), backingRoot, relative(to), 0));
}

int lagChmod(const char* path, mode_t mode, fuse_file_info* fi)
{
    passGate();
    if (fi)
        return result(::fchmod(static_cast<int>(fi->fh), mode));
    return result(::fchmodat(backingRoot, relative(path), mode, 0));
}

int lagChown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi)
{
    passGate();
    if (fi)
        return result(::fchown(static_cast<int>(fi->fh), uid, gid));
    return result(::fchownat(backingRoot, relative(path), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int lagTruncate(const char* path, off_t size, fuse_file_info* fi)
{
    passGate();
    if (fi)
        return result(::ftruncate(static_cast<int>(fi->fh), size));
    const int fd = ::openat(backingRoot, relative(path), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    const int r = result(::ftruncate(fd, size));
    ::close(fd);
    return r;
}

int lagUtimens(const char* path, const timespec times[2], fuse_file_info* fi)
{
    passGate();
    if (fi)
        return result(::futimens(static_cast<int>(fi->fh), times));
    return result(::utimensat(backingRoot, relative(path), times, AT_SYMLINK_NOFOLLOW));
}

int lagCreate(const char* path, mode_t mode, fuse_file_info* fi)
{
    passGate();
    const int fd = ::openat(backingRoot, relative(path), fi->flags | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int lagOpen(const char* path, fuse_file_info* fi)
{
    passGate();
    const int fd = ::openat(backingRoot, relative(path), fi->flags | O_CLOEXEC);
    if (fd < 0)
        return -errno;
    fi->fh = static_cast<uint64_t>(fd);
    return 0;
}

int lagRead(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    passGate();
    const ssize_t n = ::pread(static_cast<int>(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int lagWrite(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi)
{
    passGate();
    const ssize_t n = ::pwrite(static_cast<int>(fi->fh), buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int lagStatfs(const char*, struct statvfs* st)
{
    passGate();
    return result(::fstatvfs(backingRoot, st));
}

int lagRelease(const char*, fuse_file_info* fi)
{
    passGate();
    ::close(static_cast<int>(fi->fh));
    return 0;
}

int lagFsync(const char*, int dataOnly, fuse_file_info* fi)
{
    passGate();
    const int fd = static_cast<int>(fi->fh);
    return result(dataOnly ? ::fdatasync(fd) : ::fsync(fd));
}

void* lagInit(fuse_conn_info*, fuse_config* config)
{
    config->use_ino = 1;
    // No caching in the kernel: every look at the drive is a request, late
    // when the drive is late.
    config->entry_timeout = 0;
    config->attr_timeout = 0;
    config->negative_timeout = 0;
    // Open files are descriptors of the backing files: an unlinked one needs
    // no hidden stand-in.
    config->hard_remove = 1;
    return nullptr;
}

fuse_operations operations()
{
    fuse_operations ops{};
    ops.init = lagInit;
    ops.getattr = lagGetattr;
    ops.access = lagAccess;
    ops.readlink = lagReadlink;
    ops.opendir = lagOpendir;
    ops.readdir = lagReaddir;
    ops.releasedir = lagReleasedir;
    ops.mkdir = lagMkdir;
    ops.unlink = lagUnlink;
    ops.rmdir = lagRmdir;
    ops.symlink = lagSymlink;
    ops.rename = lagRename;
    ops.link = lagLink;
    ops.chmod = lagChmod;
    ops.chown = lagChown;
    ops.truncate = lagTruncate;
    ops.utimens = lagUtimens;
    ops.create = lagCreate;
    ops.open = lagOpen;
    ops.read = lagRead;
    ops.write = lagWrite;
    ops.statfs = lagStatfs;
    ops.release = lagRelease;
    ops.fsync = lagFsync;
    return ops;
}

// ---- control ----

// "" when the line was a command, now in force; else what is wrong with it.
std::string obey(const std::string& line)
{
    std::lock_guard<std::mutex> locked(gate.lock);
    if (line == "hold") {
        gate.holding = true;
    } else if (line == "release") {
        releaseHeld();
    } else if (line.starts_with("delay ") && line.size() > 6) {
        char* end = nullptr;
        const long ms = std::strtol(line.c_str() + 6, &end, 10);
        if (*end != '\0' || ms < 0)
            return "bad delay: " + line;
        gate.delay = std::chrono::milliseconds(ms);
    } else {
        return "unknown command: " + line;
    }
    say("ok");
    return {};
}

// Reads commands until stdin closes or a signal comes. Then lets every held
// request go and takes the mount out of the tree; the loop ends once the
// kernel has let go of the mount, so that no request loses its answer.
void control(int signals)
{
    std::string pending;
    for (;;) {
        pollfd watched[] = {{STDIN_FILENO, POLLIN, 0}, {signals, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (watched[1].revents & POLLIN)
            break;
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string problem = obey(pending.substr(0, end));
            if (!problem.empty())
                std::fprintf(stderr, "lagfs: %s\n", problem.c_str());
        }
    }
    {
        std::lock_guard<std::mutex> locked(gate.lock);
        releaseHeld();
        gate.delay = std::chrono::milliseconds(0);
    }
    // Not fuse_unmount, which closes the device under the threads still
    // answering: the loop ends when the kernel ends the connection.
    ::umount2(mountPoint, MNT_DETACH);
}

}  // namespace

int main(int argc, char** argv)
{
    // Started by hand, it still goes (and unmounts) with whoever started it.
    int deathSignal = 0;
    if (::prctl(PR_GET_PDEATHSIG, &deathSignal) != 0 || (deathSignal == 0 && ::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0))
        return 1;
    if (argc < 3) {
        std::fprintf(stderr, "usage: lagfs BACKING MOUNTPOINT [-f] [-o fuse options]\n");
        return 2;
    }
    backingRoot = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (backingRoot < 0) {
        std::fprintf(stderr, "lagfs: cannot open %s: %s\n", argv[1], std::strerror(errno));
        return 1;
    }
    // The control thread takes the signals that end the program; every
    // other thread inherits this mask.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&ending, s);
    ::pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    const int signals = ::signalfd(-1, &ending, SFD_CLOEXEC);

    // The options after the two folders; it always runs in the foreground.
    fuse_args args = FUSE_ARGS_INIT(0, nullptr);
    fuse_opt_add_arg(&args, argv[0]);
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], "-f") != 0)
            fuse_opt_add_arg(&args, argv[i]);
    // Root may let every user in without /etc/fuse.conf saying so.
    fuse_opt_add_arg(&args, ::geteuid() == 0 ? "-odefault_permissions,allow_other" : "-odefault_permissions");
    fuse_opt_add_arg(&args, "-ofsname=lagfs,subtype=lagfs");
    const fuse_operations ops = operations();
    fuse* fs = fuse_new(&args, &ops, sizeof ops, nullptr);
    mountPoint = argv[2];
    if (!fs || signals < 0 || fuse_mount(fs, mountPoint) != 0)
        return 1;
    std::thread(control, signals).detach();
    fuse_loop_config* loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_max_threads(loop, maxThreads);
    const int ended = fuse_loop_mt(fs, loop);
    fuse_unmount(fs);
    // Not fuse_destroy: the control thread may still be reading.
    std::_Exit(ended == 0 ? 0 : 1);
}
