#pragma once
// The desktop's applications folders looked up by program: which desktop
// entry starts a given program file, and so which icon the desktop shows
// for it. Linux paths throughout: these folders lie outside the drives.
#include "DesktopEntry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace core {

// The program an Exec line starts: its first word by the desktop-entry
// quoting rules, past a leading "env NAME=value ...". Empty when the line
// names none.
std::string execProgram(const QString& exec);

// The XDG data folders in order of precedence: $XDG_DATA_HOME (default
// ~/.local/share), then each of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share); relative entries are passed over.
std::vector<std::string> dataFolders();
// The applications folder of each data folder, in the same order.
std::vector<std::string> applicationFolders();

// Every application entry of the applications folders, read once. An
// entry's id is its path below its folder ("a/b.desktop" is "a-b.desktop");
// the first folder holding an id wins, and a Hidden entry takes its id out
// of the later folders too. A file that is no entry hides nothing.
class DesktopEntryIndex {
public:
    explicit DesktopEntryIndex(const std::vector<std::string>& folders = applicationFolders());

    // The entry whose Exec program or TryExec is nativeProgram (the same
    // file, also through links or a bare name found on PATH). A shown entry
    // wins over a NoDisplay one, then the earlier folder. nullptr: none.
    const DesktopEntry* entryForProgram(const std::string& nativeProgram) const;
    size_t size() const { return entries_.size(); }

private:
    void add(DesktopEntry entry);

    std::vector<DesktopEntry> entries_;
    std::unordered_map<std::string, std::vector<size_t>> byPath_;   // absolute paths, as written and resolved
    std::unordered_map<std::string, std::vector<size_t>> byName_;   // bare names, resolved on PATH when asked
};

// The icon a program shows on the desktop: the Icon of its own entry when
// the program is a `.desktop` file, else of the index's entry for it.
// Empty when there is none.
QString desktopIconOf(const std::string& nativeProgram, const DesktopEntryIndex& index);

}  // namespace core
