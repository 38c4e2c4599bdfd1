#pragma once
// Runs the shipped restore program as the user would meet it: a subprocess
// started from its disk's folder, with its questions answered from a script
// through its environment (see restore/ScriptedEnvironmentDialogs.h). At
// each answer the script marks "wait", the test acts (swaps disks, looks at
// the process) while the program holds that answer.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testkit {

class JoinbackProcess {
public:
    // work: a scratch folder for the script, the log and the private copy.
    explicit JoinbackProcess(std::string work);

    // Runs program (a Linux path) from its own folder with TAVO_DRIVES set to
    // drives. onWait gets the number of the wait (from 1) and the process.
    // The exit status, or -1 when it did not exit normally within a minute.
    int run(const std::string& program, const std::string& drives, const std::vector<std::string>& script,
            const std::function<void(int, pid_t)>& onWait = {});
    // The questions asked, one line each, as the program logged them.
    std::vector<std::string> questions() const;
    // What the process runs from, works in or holds open under folder.
    static std::vector<std::string> heldUnder(pid_t pid, const std::string& folder);
    // Where the program puts its private copy (empty again after a run).
    std::string runtimeFolder() const { return work_ + "/runtime"; }

private:
    std::string work_;
};

}  // namespace testkit
