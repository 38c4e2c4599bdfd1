/*
 * Makes the program's temporary names predictable for a test and plants leftovers like those of
 * killed runs. Names are made and read back by the program's own naming functions, so the helpers
 * hold no copy of the format. PlantedTemporaries takes this process's owner record, changes the
 * field that should decide a file's fate, and writes a file under the resulting name.
 */
#include "tests/testkit/TemporaryNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testkit {

FixedTemporaryNames::FixedTemporaryNames(uint64_t bits)
{
    // The source of the bits is set for the whole process, so it outlives this call and reaches
    // every name made until the destructor sets an empty function.
    core::detail::setTemporaryNameBits([bits] { return bits; });
}

FixedTemporaryNames::~FixedTemporaryNames() { core::detail::setTemporaryNameBits({}); }

QString FixedTemporaryNames::beside(const QString& path, const char* tag) const
{
    return path.left(path.lastIndexOf(u'\\') + 1) + QString::fromStdString(core::detail::temporarySibling("name", tag));
}

int goneProcessId()
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // program.
    if (child == 0)
        ::_exit(0);
    EXPECT_GT(child, 0) << "cannot start a process";
    ::waitpid(child, nullptr, 0);
    // The wait above is what frees the id: an ended child keeps it until its parent has collected
    // it.
    return static_cast<int>(child);
}

core::detail::TemporaryOwner ownTemporaryOwner(const char* tag)
{
    const auto owner = core::detail::temporaryOwner(core::detail::temporarySibling("name", tag));
    EXPECT_TRUE(owner) << "the program's own temporary name does not read back";
    // When the name did not read back, an empty owner lets the test go on to report the failure.
    return owner.value_or(core::detail::TemporaryOwner{});
}

void makeUntouchedFor(const std::string& native, int hours)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    // The first entry is the access time, the second the write time; both go back, 25 hours being
    // 90000 seconds.
    times[0].tv_sec -= static_cast<time_t>(hours) * 3600;
    times[1] = times[0];
    EXPECT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << native;
}

std::string plantTemporary(const std::string& folderNative, const core::detail::TemporaryOwner& owner)
{
    // The number is the same for each file, so only the owner tells the names apart.
    const std::string name = core::detail::temporaryName(owner, 0x5eed);
    std::ofstream(folderNative + "/" + name) << "left by a killed run";
    return name;
}

std::string leftByAKilledWriter(const std::string& besideNative, const char* tag, int64_t bytes)
{
    // The child makes the name in its own process, so the parent can learn it only through this
    // pipe.
    int names[2];
    if (::pipe(names) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const std::string name = core::detail::temporarySibling(besideNative, tag);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const std::string block(1 << 16, 'k');
        // Whole blocks of 65536 bytes, then the rest: 100000 bytes go as 65536 and 34464. With 0
        // bytes the file stays empty.
        for (int64_t left = bytes; fd >= 0 && left > 0;) {
            const ssize_t n = ::write(fd, block.data(), static_cast<size_t>(std::min<int64_t>(left, block.size())));
            if (n <= 0)
                ::_exit(1);
            left -= n;
        }
        const bool made = fd >= 0 && ::close(fd) == 0;
        if (made)
            (void)!::write(names[1], name.data(), name.size());
        ::_exit(made ? 0 : 1);
    }
    ::close(names[1]);
    std::string name;
    char buffer[256];
    // The read ends when no write end is left open, which is why the parent closed its own first.
    for (ssize_t n; (n = ::read(names[0], buffer, sizeof buffer)) > 0;)
        name.append(buffer, static_cast<size_t>(n));
    ::close(names[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 && !name.empty())
        << "the writer could not leave its temporary beside " << besideNative;
    return name;
}

PlantedTemporaries::PlantedTemporaries(const std::string& folderNative)
{
    core::detail::forgetSweptFolders();
    const int gone = goneProcessId();
    auto deadPart = ownTemporaryOwner("part");
    deadPart.pid = gone;
    auto otherBoot = ownTemporaryOwner("copy");
    // Two candidates, so that the value differs from the real one whatever that is.
    otherBoot.boot = otherBoot.boot == "123456789abc" ? "cba987654321" : "123456789abc";
    const std::string olderSave = plantTemporary(folderNative, {"save", {}, {}, gone});
    makeUntouchedFor(folderNative + "/" + olderSave, 25);
    stale_ = {plantTemporary(folderNative, deadPart), plantTemporary(folderNative, otherBoot), olderSave};

    auto deadMove = ownTemporaryOwner("move");
    deadMove.pid = gone;
    auto otherMachine = ownTemporaryOwner("copy");
    otherMachine.machine = otherMachine.machine == "123456789abc" ? "cba987654321" : "123456789abc";
    kept_ = {plantTemporary(folderNative, deadMove), plantTemporary(folderNative, ownTemporaryOwner("part")),
             plantTemporary(folderNative, otherMachine)};
}

std::vector<std::string> PlantedTemporaries::keptWith(const std::vector<std::string>& others) const
{
    std::vector<std::string> all = kept_;
    all.insert(all.end(), others.begin(), others.end());
    // Sorted after joining, since the planted names and the others come in no common order.
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace testkit
