#pragma once
// The mount points of file systems that hold no files of their own (proc,
// sysfs, devtmpfs, cgroup…). Walks over a drive that maps "/" never enter
// them: their "files" never end, block on reading, or change as one reads.
#include <set>
#include <string>
#include <string_view>

namespace core {

class PseudoMounts {
public:
    PseudoMounts() = default;
    explicit PseudoMounts(std::set<std::string> mountPoints) : points_(std::move(mountPoints)) {}

    // The pseudo mounts of this process's mount table (/proc/self/mountinfo);
    // none when it cannot be read.
    static PseudoMounts current();
    // The same from the text of a mountinfo file.
    static PseudoMounts parse(std::string_view mountInfo);

    bool contains(const std::string& nativeFolder) const { return points_.count(nativeFolder) > 0; }
    // The folder is a pseudo mount or lies inside one.
    bool covers(const std::string& nativeFolder) const;
    const std::set<std::string>& mountPoints() const { return points_; }

private:
    std::set<std::string> points_;
};

}  // namespace core
