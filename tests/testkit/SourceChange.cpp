/*
 * Changes a file in place, through one descriptor, in one of four ways, either at once or from a
 * fault injector's action when a copy writes to its target. In the staged case the source is read
 * back straight after the change, so a test can compare it with what the copy left behind.
 */
#include "tests/testkit/SourceChange.h"

#include "platform/core/FaultInjector.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testkit {

void PrintTo(SourceChange change, std::ostream* os) { *os << nameOf(change); }

const char* nameOf(SourceChange change)
{
    switch (change) {
    case SourceChange::Emptied: return "Emptied";
    case SourceChange::Shortened: return "Shortened";
    case SourceChange::Grown: return "Grown";
    case SourceChange::Rewritten: return "Rewritten";
    }
    return "?";
}

const std::vector<SourceChange>& allSourceChanges()
{
    static const std::vector<SourceChange> all{SourceChange::Emptied, SourceChange::Shortened, SourceChange::Grown,
                                               SourceChange::Rewritten};
    return all;
}

namespace {

// The whole file with every byte inverted, written over itself.
bool invert(int fd, off_t size)
{
    // An empty file passes: both calls then move 0 bytes, which equals size.
    std::string data(static_cast<size_t>(size), '\0');
    if (::pread(fd, data.data(), data.size(), 0) != size)
        return false;
    for (char& c : data)
        c = static_cast<char>(~c);
    return ::pwrite(fd, data.data(), data.size(), 0) == size;
}

}  // namespace

void changeFile(const std::string& native, SourceChange change)
{
    // O_NOFOLLOW makes the open fail on a symbolic link, so the file it points to is not changed
    // by mistake.
    const int fd = ::open(native.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    ASSERT_GE(fd, 0) << native;
    struct stat before {};
    // Each case below starts from done, so when fstat fails the file is left alone and the size in
    // before is not used.
    bool done = ::fstat(fd, &before) == 0;
    switch (change) {
    case SourceChange::Emptied: done = done && ::ftruncate(fd, 0) == 0; break;
    // The division rounds down: 5 bytes become 2.
    case SourceChange::Shortened: done = done && ::ftruncate(fd, before.st_size / 2) == 0; break;
    // Written at the old end: a 10-byte file becomes 14 bytes long, its first 10 unchanged.
    case SourceChange::Grown: done = done && ::pwrite(fd, "more", 4, before.st_size) == 4; break;
    case SourceChange::Rewritten: {
        // Set, not left to the clock: a write within the same tick of a
        // coarse clock could keep the old time.
        const struct timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec}};
        // The time is set after the bytes, because the write itself would update it again.
        // UTIME_OMIT leaves the access time as it is.
        done = done && invert(fd, before.st_size) && ::futimens(fd, times) == 0;
        break;
    }
    }
    ::close(fd);
    EXPECT_TRUE(done) << "could not change " << native;
}

std::shared_ptr<const std::optional<std::string>> changeAtWrite(const QString& target, const std::string& sourceNative,
                                                                 SourceChange change, int nth)
{
    // Shared between the caller and the action, since the action runs after this function has
    // returned and fills it in then. The lambda copies its other values for the same reason.
    auto left = std::make_shared<std::optional<std::string>>();
    core::faults().onCall(
        core::FsOp::Write, target,
        [=] {
            changeFile(sourceNative, change);
            std::ifstream in(sourceNative, std::ios::binary);
            *left = std::string(std::istreambuf_iterator<char>(in), {});
        },
        nth);
    return left;
}

}  // namespace testkit
