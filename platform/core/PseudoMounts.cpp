/*
 * Reads the kernel's mount table into a map from mount point to whether its file system type is on
 * a fixed list, and answers questions about folders from that map. current() loads the text and
 * parse() takes it apart; the queries see only this snapshot, so later mounts need a new object.
 * Folders are compared as text, without resolving links or "..".
 */
#include "PseudoMounts.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace core {

namespace {

// Types not listed, tmpfs among them, count as real file systems.
bool isPseudoType(std::string_view type)
{
    static const char* const types[] = {
        "proc",      "sysfs",    "devtmpfs",  "devpts",    "cgroup",  "cgroup2",     "securityfs",
        "debugfs",   "tracefs",  "pstore",    "bpf",       "configfs", "fusectl",    "mqueue",
        "hugetlbfs", "binfmt_misc", "autofs", "efivarfs",  "nsfs",    "rpc_pipefs",  "selinuxfs",
    };
    for (const char* t : types)
        if (type == t)
            return true;
    return false;
}

// mountinfo writes blanks, tabs, newlines and backslashes in paths as \ooo.
std::string unescape(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // Three characters must follow the backslash: "\040" is octal for 32, a blank. Any other
        // sequence is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string_view::npos) {
                out += static_cast<char>(std::stoi(std::string(digits), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

}  // namespace

PseudoMounts PseudoMounts::parse(std::string_view mountInfo)
{
    std::map<std::string, bool> mounts;
    std::istringstream lines{std::string(mountInfo)};
    std::string line;
    while (std::getline(lines, line)) {
        // "36 35 98:0 /root /mount/point options... - fstype source superoptions"
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string w; fields >> w;)
            words.push_back(w);
        // The number of optional fields varies, so the type is found as the word after "-" and not
        // by a fixed index.
        size_t dash = 0;
        while (dash < words.size() && words[dash] != "-")
            ++dash;
        if (words.size() < 5 || dash + 1 >= words.size())
            continue;
        // A later line mounts over an earlier one at the same place: the
        // later one is what the folder shows.
        mounts[unescape(words[4])] = isPseudoType(words[dash + 1]);
    }
    return PseudoMounts(std::move(mounts));
}

bool PseudoMounts::contains(const std::string& nativeFolder) const
{
    const auto it = mounts_.find(nativeFolder);
    return it != mounts_.end() && it->second;
}

bool PseudoMounts::covers(const std::string& nativeFolder) const
{
    // "/dev/shm/x" is tried as it is, then as "/dev/shm", "/dev" and "/"; the first mount point
    // met decides, whichever way it answers.
    for (std::string folder = nativeFolder; !folder.empty();) {
        if (const auto it = mounts_.find(folder); it != mounts_.end())
            return it->second;
        const size_t slash = folder.find_last_of('/');
        // The root is its own parent here, so without this test the loop would not end.
        if (slash == std::string::npos || folder == "/")
            break;
        folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
    }
    return false;
}

std::set<std::string> PseudoMounts::mountPoints() const
{
    std::set<std::string> points;
    for (const auto& [point, pseudo] : mounts_)
        if (pseudo)
            points.insert(point);
    return points;
}

PseudoMounts PseudoMounts::current()
{
    std::ifstream in("/proc/self/mountinfo");
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace core
