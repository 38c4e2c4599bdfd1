#include "tests/testkit/RemovableDisk.h"

#include "tests/testkit/FuseMounting.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <linux/loop.h>
#include <mutex>
#include <regex>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testkit {

namespace {

// The label in the drive map (and on the exFAT and NTFS images).
constexpr const char* diskLabel = "TAVODISK";
// Generous: this is set-up and teardown, not a timed step of a test.
constexpr std::chrono::seconds mountLimit{20};
constexpr std::chrono::seconds exitLimit{20};

// The images' names say whose they are, so that a later run can tell a
// killed run's loop device from anyone else's.
std::string imageName()
{
    static std::atomic<int> next{0};
    return "tavo-test-disk-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".img";
}

const std::regex& imageNamePattern()
{
    static const std::regex pattern(R"(tavo-test-disk-([0-9]{1,9})-[0-9]+\.img)");
    return pattern;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Root of the machine, not only of a user namespace of this process.
bool machineRoot()
{
    if (::geteuid() != 0)
        return false;
    std::istringstream map(readFile("/proc/self/uid_map"));
    long inside = -1, outside = -1;
    map >> inside >> outside;
    return inside == 0 && outside == 0;
}

std::string findProgram(const char* name)
{
    QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // An ordinary user's PATH may lack the system folders.
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QString::fromLatin1(name),
                                              {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path.toStdString();
}

// Starts a program with nothing on its input and its output to log.
Child startLogged(const std::vector<std::string>& argv, const std::string& log)
{
    core::OwnedFd output(::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    core::OwnedFd input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (!output.isOpen() || !input.isOpen())
        return {};
    return startChild(argv, input.fd(), output.fd(), output.fd());
}

// Runs a program to its end; "" when it succeeded, else how it ended.
std::string runToEnd(const std::vector<std::string>& argv, const std::string& log)
{
    const Child child = startLogged(argv, log);
    if (child.pid < 0)
        return "cannot start " + argv[0] + ": " + errorText(errno);
    int status = 0;
    if (::waitpid(child.pid, &status, 0) != child.pid)
        return "cannot wait for " + argv[0] + ": " + errorText(errno);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::string() : argv[0] + " ended with " + exitText(status);
}

// The backing file of a loop device ("loopN"), when it has one.
std::optional<std::string> backingFile(const std::string& device)
{
    std::string text = readFile("/sys/block/" + device + "/loop/backing_file");
    if (text.empty())
        return std::nullopt;
    if (text.back() == '\n')
        text.pop_back();
    return text;
}

bool processGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// One of our images whose owner is gone or whose file is deleted.
bool staleTestImage(std::string backing)
{
    static const std::string deletedMark = " (deleted)";
    bool deleted = false;
    if (backing.size() > deletedMark.size() && backing.ends_with(deletedMark)) {
        backing.resize(backing.size() - deletedMark.size());
        deleted = true;
    }
    const std::string name = fs::path(backing).filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, imageNamePattern()))
        return false;
    struct stat st;
    deleted = deleted || (::stat(backing.c_str(), &st) != 0 && errno == ENOENT);
    return deleted || processGone(static_cast<pid_t>(std::stol(match[1].str())));
}

}  // namespace

std::string diskKindName(DiskKind kind)
{
    switch (kind) {
    case DiskKind::Fat: return "Fat";
    case DiskKind::ExFat: return "ExFat";
    case DiskKind::Ntfs: return "Ntfs";
    }
    return "Unknown";
}

std::ostream& operator<<(std::ostream& out, DiskKind kind) { return out << diskKindName(kind); }

const std::vector<DiskKind>& allDiskKinds()
{
    static const std::vector<DiskKind> kinds{DiskKind::Fat, DiskKind::ExFat, DiskKind::Ntfs};
    return kinds;
}

void detachStaleTestLoops()
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/block", ec)) {
        const std::string device = entry.path().filename().string();
        if (!device.starts_with("loop"))
            continue;
        const auto backing = backingFile(device);
        if (!backing || !staleTestImage(*backing))
            continue;
        core::OwnedFd loop(::open(("/dev/" + device).c_str(), O_RDWR | O_CLOEXEC));
        if (loop.isOpen())
            ::ioctl(loop.fd(), LOOP_CLR_FD, 0);
    }
}

RemovableDisk::RemovableDisk(QChar letter, DiskKind kind, int64_t bytes) : letter_(letter.toUpper()), kind_(kind)
{
    static std::once_flag swept;
    std::call_once(swept, detachStaleTestLoops);
    if (canUseFuse() && makeImage(bytes) && format() && attachLoop() && startFileSystem() && waitForMount())
        mapping_.map({letter_, point_, core::DriveRemovable, QString::fromLatin1(diskLabel)});
}

RemovableDisk::~RemovableDisk()
{
    mapping_.unmap();
    unmount();
    // Cleared at once: nothing else holds the device now.
    if (loop_.isOpen())
        ::ioctl(loop_.fd(), LOOP_CLR_FD, 0);
    loop_.reset();
    std::error_code ec;
    for (const std::string& made : {image_, log_, point_, folder_})
        if (!made.empty())
            fs::remove(made, ec);
}

bool RemovableDisk::fail(const std::string& reason, bool skippable)
{
    why_ = diskKindName(kind_) + " disk: " + reason;
    skippable_ = skippable;
    return false;
}

bool RemovableDisk::canUseFuse()
{
    const auto problem = fuseProblem();
    return !problem || fail(problem->why, problem->skippable);
}

bool RemovableDisk::makeImage(int64_t bytes)
{
    std::string pattern = temporaryRoot() + "/tavo-disk-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return fail("cannot make a temporary folder in " + temporaryRoot() + ": " + errorText(errno));
    folder_ = pattern;
    const std::string image = folder_ + "/" + imageName();
    core::OwnedFd file(::open(image.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!file.isOpen())
        return fail("cannot make the image " + image + ": " + errorText(errno));
    image_ = image;
    if (::ftruncate(file.fd(), bytes) != 0)
        return fail("cannot size the image: " + errorText(errno));
    const std::string point = folder_ + "/disk";
    if (::mkdir(point.c_str(), 0755) != 0)
        return fail("cannot make the mount point: " + errorText(errno));
    point_ = point;
    log_ = folder_ + "/file-system.log";
    return true;
}

bool RemovableDisk::format()
{
    const char* program = kind_ == DiskKind::Fat ? "mkfs.vfat" : kind_ == DiskKind::ExFat ? "mkfs.exfat" : "mkntfs";
    const std::string path = findProgram(program);
    if (path.empty())
        return fail(std::string(program) + " is not installed (scripts/deps.sh installs it)");
    std::vector<std::string> argv;
    switch (kind_) {
    // No volume label: fusefat would list it as a file in the root folder.
    case DiskKind::Fat: argv = {path, image_}; break;
    case DiskKind::ExFat: argv = {path, "-L", diskLabel, image_}; break;
    // -F: an image file, not a device; -Q: no zeroing of the whole image.
    case DiskKind::Ntfs: argv = {path, "-F", "-Q", "-L", diskLabel, image_}; break;
    }
    const std::string failed = runToEnd(argv, log_);
    return failed.empty() || fail(failed + "\n" + logTail(log_));
}

// exfat-fuse takes only a block device: the image goes onto a loop device,
// which clears itself when its last holder closes it (this fixture, the
// mount, the file-system program), so a killed test leaves none behind.
bool RemovableDisk::attachLoop()
{
    if (kind_ != DiskKind::ExFat)
        return true;
    const auto refused = [this](const std::string& what) {
        return fail(what + ": " + errorText(errno), !machineRoot());
    };
    core::OwnedFd control(::open("/dev/loop-control", O_RDWR | O_CLOEXEC));
    if (!control.isOpen())
        return refused("cannot open /dev/loop-control");
    core::OwnedFd image(::open(image_.c_str(), O_RDWR | O_CLOEXEC));
    if (!image.isOpen())
        return fail("cannot open the image: " + errorText(errno));
    // Another process may take the free device first; then ask again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int n = ::ioctl(control.fd(), LOOP_CTL_GET_FREE);
        if (n < 0)
            return refused("no free loop device");
        const std::string device = "/dev/loop" + std::to_string(n);
        core::OwnedFd loop(::open(device.c_str(), O_RDWR | O_CLOEXEC));
        if (!loop.isOpen())
            return refused("cannot open " + device);
        if (::ioctl(loop.fd(), LOOP_SET_FD, image.fd()) != 0) {
            if (errno == EBUSY)
                continue;
            return refused("cannot attach the image to " + device);
        }
        loop_ = std::move(loop);
        loop_info64 status{};
        status.lo_flags = LO_FLAGS_AUTOCLEAR;
        std::strncpy(reinterpret_cast<char*>(status.lo_file_name), image_.c_str(), LO_NAME_SIZE - 1);
        if (::ioctl(loop_.fd(), LOOP_SET_STATUS64, &status) != 0)
            return fail("cannot set up " + device + ": " + errorText(errno));
        device_ = device;
        return true;
    }
    return fail("every free loop device was taken by another process first");
}

bool RemovableDisk::startFileSystem()
{
    const char* program = kind_ == DiskKind::Fat     ? "fusefat"
                          : kind_ == DiskKind::ExFat ? "mount.exfat-fuse"
                                                     : "ntfs-3g";
    const std::string path = findProgram(program);
    if (path.empty())
        return fail(std::string(program) + " is not installed (scripts/deps.sh installs it)");
    // Each runs in the foreground, a child of this process.
    std::vector<std::string> argv;
    switch (kind_) {
    // Without rw+ it mounts read-only.
    case DiskKind::Fat: argv = {path, "-f", "-o", "rw+", image_, point_}; break;
    // -d keeps it in the foreground (and logs every request).
    case DiskKind::ExFat: argv = {path, "-d", device_, point_}; break;
    case DiskKind::Ntfs: argv = {path, image_, point_, "-o", "no_detach"}; break;
    }
    daemon_ = startLogged(argv, log_);
    if (daemon_.pid < 0)
        return fail("cannot start " + path + ": " + errorText(errno));
    if (!daemon_.exit.isOpen())
        return fail("cannot watch " + path + " for its end: " + errorText(errno));
    return true;
}

bool RemovableDisk::waitForMount()
{
    const std::string failed = testkit::waitForMount(point_, daemon_, log_, mountLimit);
    mounted_ = failed.empty();
    return mounted_ || fail(failed);
}

void RemovableDisk::unmount()
{
    if (daemon_.pid < 0)
        return;
    // After a plain unmount the program ends of itself. A file left open
    // keeps the mount busy: it is then detached from the tree, and the
    // program, which would serve that file until it is closed, is killed.
    const bool endsItself = mounted_ && ::umount2(point_.c_str(), 0) == 0;
    if (mounted_ && !endsItself)
        ::umount2(point_.c_str(), MNT_DETACH);
    if (!endsItself || !waitReadable(daemon_.exit.fd(), exitLimit))
        ::kill(daemon_.pid, SIGKILL);
    ::waitpid(daemon_.pid, nullptr, 0);
    daemon_.pid = -1;
    mounted_ = false;
}

}  // namespace testkit
