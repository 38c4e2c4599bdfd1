#pragma once
// The mount points of file systems that hold no files of their own (proc,
// sysfs, devtmpfs, cgroup…). Walks over a drive that maps "/" never enter
// them: their "files" never end, block on reading, or change as one reads.
// A real file system mounted inside one of them (tmpfs on /dev/shm inside
// devtmpfs on /dev) holds files like any other and is walked.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace core {

class PseudoMounts {
public:
    PseudoMounts() = default;
    // Mount points, each with whether its file system is a pseudo one.
    explicit PseudoMounts(std::map<std::string, bool> mounts) : mounts_(std::move(mounts)) {}

    // The mounts of this process's mount table (/proc/self/mountinfo); none
    // when it cannot be read.
    static PseudoMounts current();
    // The same from the text of a mountinfo file.
    static PseudoMounts parse(std::string_view mountInfo);

    // The folder is the mount point of a pseudo file system.
    bool contains(const std::string& nativeFolder) const;
    // The folder lies in a pseudo file system: the nearest mount point at or
    // above it is a pseudo one.
    bool covers(const std::string& nativeFolder) const;
    // The pseudo mount points.
    std::set<std::string> mountPoints() const;

private:
    std::map<std::string, bool> mounts_;
};

}  // namespace core
