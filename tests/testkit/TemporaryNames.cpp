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
    if (child == 0)
        ::_exit(0);
    EXPECT_GT(child, 0) << "cannot start a process";
    ::waitpid(child, nullptr, 0);
    return static_cast<int>(child);
}

core::detail::TemporaryOwner ownTemporaryOwner(const char* tag)
{
    const auto owner = core::detail::temporaryOwner(core::detail::temporarySibling("name", tag));
    EXPECT_TRUE(owner) << "the program's own temporary name does not read back";
    return owner.value_or(core::detail::TemporaryOwner{});
}

void makeUntouchedFor(const std::string& native, int hours)
{
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= static_cast<time_t>(hours) * 3600;
    times[1] = times[0];
    EXPECT_EQ(::utimensat(AT_FDCWD, native.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << native;
}

std::string plantTemporary(const std::string& folderNative, const core::detail::TemporaryOwner& owner)
{
    const std::string name = core::detail::temporaryName(owner, 0x5eed);
    std::ofstream(folderNative + "/" + name) << "left by a killed run";
    return name;
}

PlantedTemporaries::PlantedTemporaries(const std::string& folderNative)
{
    core::detail::forgetSweptFolders();
    const int gone = goneProcessId();
    auto deadPart = ownTemporaryOwner("part");
    deadPart.pid = gone;
    auto otherBoot = ownTemporaryOwner("copy");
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
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace testkit
