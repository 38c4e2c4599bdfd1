#pragma once
// What the fixtures that mount through FUSE share (RemovableDisk,
// LaggingDrive): the check that this process may mount, the file-system
// program run as a child that dies with the test, the wait for its mount,
// and a drive letter mapped to the mount and given back.
#include <QChar>
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/core/DriveMap.h"
#include "platform/core/OwnedFd.h"

namespace testkit {

std::string errorText(int error);
// TMPDIR, else /tmp.
std::string temporaryRoot();
// The end of a log: a program's own words about a failure.
std::string logTail(const std::string& log);
// "exit status 1", "signal Killed": how a waited-for child ended.
std::string exitText(int status);
bool waitReadable(int fd, std::chrono::milliseconds limit);

// Why this process cannot mount through FUSE, or nothing. skippable: only
// /dev/fuse is closed to this user (anything else fails the test).
struct FuseProblem {
    std::string why;
    bool skippable = false;
};
std::optional<FuseProblem> fuseProblem();

struct Child {
    pid_t pid = -1;
    core::OwnedFd exit;  // a pidfd: readable once the child has ended
};

// Starts argv[0] (a full path) with the given descriptors as its stdin,
// stdout and stderr. It is killed when the thread that started it ends, so
// that a killed test leaves no program behind.
Child startChild(const std::vector<std::string>& argv, int input, int output, int errors);

// Waits until the mount shows at point: "" then; else why not (the program
// ended first, its status reaped and child.pid cleared, or the limit passed),
// with the end of its log.
std::string waitForMount(const std::string& point, Child& child, const std::string& log, std::chrono::seconds limit);

// A drive letter mapped for a fixture's life; unmap() puts back what the
// letter mapped before, or leaves it unmapped.
class MappedLetter {
public:
    void map(const core::Drive& drive);
    void unmap();

private:
    std::optional<QChar> letter_;
    std::optional<core::Drive> mappedOver_;
};

}  // namespace testkit
