/*
 * Builds a lookup from program files to desktop entries and answers which entry, and so which
 * icon, belongs to a program. The constructor walks the folders in order of precedence, settles
 * which file holds each id, and passes the surviving entries to add, which files their positions
 * under absolute paths or bare names. entryForProgram gathers positions from both maps and picks
 * the best one. All reading happens in the constructor, but bare names are searched on PATH at
 * each query, so those answers follow the environment of the moment.
 */
#include <glib.h>

#include "DesktopEntryIndex.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>
#include <sys/stat.h>

namespace core {

namespace {

// Empty when the path cannot be resolved, for example because the file does not exist, so callers
// test for that before comparing.
std::string canonical(const std::string& path)
{
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string baseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string execProgram(const QString& exec)
{
    const std::optional<QStringList> words = execArguments(exec, {}, DesktopEntry{}, QString());
    if (!words)
        return {};
    qsizetype i = 0;
    // "env A=1 foo" gives foo, and "env A=1" gives an empty string. A lone "env" is itself the
    // program.
    if (words->size() > 1 && baseName(words->front().toStdString()) == "env") {
        i = 1;
        while (i < words->size() && words->at(i).contains(u'='))
            ++i;
    }
    return i < words->size() ? words->at(i).toStdString() : std::string();
}

std::vector<std::string> dataFolders()
{
    std::vector<std::string> folders;
    folders.push_back(envOr("XDG_DATA_HOME", envOr("HOME", "") + "/.local/share"));
    const std::string dirs = envOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    size_t from = 0;
    // The last piece has no colon after it, so the end of the text stands in: for "/a:/b" from
    // goes 0, 3, 6, and 6 is past the size of 5.
    while (from <= dirs.size()) {
        const size_t colon = std::min(dirs.find(':', from), dirs.size());
        std::string dir = dirs.substr(from, colon - from);
        // "/usr/share/" must equal "/usr/share" for the duplicate check below; a lone "/" stays.
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        if (!dir.empty() && dir.front() == '/' && std::find(folders.begin(), folders.end(), dir) == folders.end())
            folders.push_back(dir);
        from = colon + 1;
    }
    return folders;
}

std::vector<std::string> applicationFolders()
{
    std::vector<std::string> folders = dataFolders();
    for (std::string& f : folders)
        f += "/applications";
    return folders;
}

DesktopEntryIndex::DesktopEntryIndex(const std::vector<std::string>& folders)
{
    namespace fs = std::filesystem;
    std::unordered_set<std::string> seenIds;
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
        if (ec)
            continue;
        std::vector<std::pair<std::string, std::string>> found;   // id, file
        for (const fs::recursive_directory_iterator end{}; it != end; it.increment(ec)) {
            if (ec)
                break;
            const std::string path = it->path().string();
            if (!endsWith(path, ".desktop") || !it->is_regular_file(ec))
                continue;
            std::string id = it->path().lexically_relative(folder).string();
            std::replace(id.begin(), id.end(), '/', '-');
            found.emplace_back(std::move(id), path);
        }
        // Directory order is unspecified. Sorting keeps positions stable and settles a clash
        // within one folder: "a-b.desktop" and "a/b.desktop" share an id, and the former is tried
        // first because '-' sorts before '/'.
        std::sort(found.begin(), found.end());
        for (auto& [id, file] : found) {
            if (seenIds.count(id))
                continue;
            // A file that is no entry hides nothing.
            std::optional<DesktopEntry> e = readDesktopEntry(file);
            if (!e)
                continue;
            // The id is taken before the checks on hidden and type, so an entry that is not added
            // still blocks its id in later folders.
            seenIds.insert(id);
            if (!e->hidden && e->type == QLatin1String("Application"))
                add(std::move(*e));
        }
    }
}

void DesktopEntryIndex::add(DesktopEntry entry)
{
    // The position the entry gets from the push_back at the end, so nothing may be appended in
    // between. The maps hold positions because pointers would dangle when the vector grows.
    const size_t at = entries_.size();
    auto note = [&](const std::string& program) {
        if (program.empty())
            return;
        // A relative path with a slash in it is filed nowhere, as it names no fixed file.
        if (program.front() != '/') {
            if (program.find('/') == std::string::npos)
                byName_[program].push_back(at);
            return;
        }
        byPath_[program].push_back(at);
        const std::string real = canonical(program);
        if (!real.empty() && real != program)
            byPath_[real].push_back(at);
    };
    const std::string program = execProgram(entry.exec);
    const std::string tryExec = entry.tryExec.toStdString();
    note(program);
    if (tryExec != program)
        note(tryExec);
    entries_.push_back(std::move(entry));
}

const DesktopEntry* DesktopEntryIndex::entryForProgram(const std::string& nativeProgram) const
{
    std::vector<size_t> hits;
    auto take = [&](const std::unordered_map<std::string, std::vector<size_t>>& map, const std::string& key) {
        const auto it = map.find(key);
        if (it != map.end())
            hits.insert(hits.end(), it->second.begin(), it->second.end());
    };
    const std::string real = canonical(nativeProgram);
    take(byPath_, nativeProgram);
    if (!real.empty() && real != nativeProgram)
        take(byPath_, real);
    const std::string name = baseName(nativeProgram);
    // A bare name counts only if PATH leads to the very file asked about: /opt/x/tool does not
    // match an entry for "tool" when PATH finds /usr/bin/tool.
    if (byName_.count(name) && !real.empty()) {
        gchar* found = g_find_program_in_path(name.c_str());
        if (found && canonical(found) == real)
            take(byName_, name);
        g_free(found);
    }
    if (hits.empty())
        return nullptr;
    // Entries were added in order of precedence.
    const auto best = std::min_element(hits.begin(), hits.end(), [&](size_t a, size_t b) {
        // A shown entry at 5 beats a NoDisplay one at 2; of two shown at 3 and 7, 3 wins. A
        // position listed twice in hits changes nothing.
        const bool shownA = !entries_[a].noDisplay, shownB = !entries_[b].noDisplay;
        return shownA != shownB ? shownA : a < b;
    });
    // Points into the index's own vector, so it must not outlive the index.
    return &entries_[*best];
}

QString desktopIconOf(const std::string& nativeProgram, const DesktopEntryIndex& index)
{
    if (endsWith(nativeProgram, ".desktop")) {
        // The user registered this entry itself: its icon counts whatever it
        // says about menus.
        const std::optional<DesktopEntry> own = readDesktopEntry(nativeProgram);
        return own ? own->icon : QString();
    }
    const DesktopEntry* e = index.entryForProgram(nativeProgram);
    return e ? e->icon : QString();
}

}  // namespace core
