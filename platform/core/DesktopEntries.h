#pragma once
// Reading freedesktop desktop entries (the `.desktop` files of the desktop's
// applications folders) as far as the program uses them: which program an
// entry starts and which icon it names. Linux paths throughout: these files
// lie outside the program's drives.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {

struct DesktopEntry {
    std::string file;      // the entry's own file
    std::string program;   // the program of its Exec line, unquoted; empty when none
    std::string tryExec;
    std::string icon;      // a theme icon name or an absolute file, as written
    bool hidden = false;   // "deleted": it also hides entries of its name in later folders
    bool noDisplay = false;
};

// The [Desktop Entry] group of a file; nullopt when the file cannot be read
// as a key file, lacks the group, or is far larger than any entry.
std::optional<DesktopEntry> readDesktopEntry(const std::string& nativePath);

// The program an Exec line starts: its first word by the desktop-entry
// quoting rules, past a leading "env NAME=value ...". Empty when the line
// cannot be split.
std::string execProgram(const std::string& execLine);

// The XDG data folders in order of precedence: $XDG_DATA_HOME (default
// ~/.local/share), then each of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share); relative entries are passed over.
std::vector<std::string> dataFolders();
// The applications folder of each data folder, in the same order.
std::vector<std::string> applicationFolders();

// Every application entry of the applications folders, read once, looked up
// by program. An entry's id is its path below its folder ("a/b.desktop" is
// "a-b.desktop"); the first folder holding an id wins, and a Hidden entry
// takes its id out of the later folders too.
class DesktopEntryIndex {
public:
    explicit DesktopEntryIndex(const std::vector<std::string>& folders = applicationFolders());

    // The entry whose Exec program or TryExec is nativeProgram (the same file,
    // also through links or a bare name found on PATH). A shown entry wins
    // over a NoDisplay one, then the earlier folder. nullptr: none.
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
std::string desktopIconOf(const std::string& nativeProgram, const DesktopEntryIndex& index);

}  // namespace core
