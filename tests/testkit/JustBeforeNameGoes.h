#pragma once
// Runs an action of the test just before this process takes a name away:
// renames an entry from it, or unlinks it. Another program can act at that
// very moment (an editor saves a new version by renaming it over the old
// one), and the test stages it there, on any drive, real FUSE ones too.
//
//   testkit::JustBeforeNameGoes hook("doc", [&] { drives.saveOver("E:\\doc", "new"); });
//
// The calls are the C library's (unlinkat, unlink, renameat, renameat2,
// rename), taken over for the whole test program while this file is linked
// in; without an armed hook they pass straight through. The name is matched
// against the last component of the path the call is given. The action runs
// `times` times, on the thread that makes the call, never from within itself;
// a call that the drive refuses as unsupported (a rename with
// RENAME_NOREPLACE on FAT, exFAT or NTFS: EINVAL) took nothing away, so it
// does not count, and the action runs again before the next one. A rename
// between two file systems (a move's first try between two drives) can
// take nothing away either: the action waits for the next call.
#include <atomic>
#include <functional>
#include <string>

namespace testkit {

class JustBeforeNameGoes {
public:
    JustBeforeNameGoes(std::string name, std::function<void()> action, int times = 1);
    ~JustBeforeNameGoes();
    JustBeforeNameGoes(const JustBeforeNameGoes&) = delete;
    JustBeforeNameGoes& operator=(const JustBeforeNameGoes&) = delete;

    // How often the action has run.
    int fired() const { return fired_.load(); }

    // Called by the taken-over calls: whether the action ran.
    bool nameGoes(const char* path);
    // The call it ran before was refused as unsupported: it runs again.
    void refused();

private:
    const std::string name_;
    const std::function<void()> action_;
    std::atomic<int> left_;
    std::atomic<int> fired_{0};
};

}  // namespace testkit
