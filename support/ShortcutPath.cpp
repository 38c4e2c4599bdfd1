#include "ShortcutPath.h"

#include "ProgramPathArg.h"

#include "platform/core/FileService.h"

namespace fshelp {

std::string_view trailingPathText(std::string_view head)
{
    // Bytes 1..n-1 are looked at backwards; a colon also takes the byte
    // before it and ends the walk.
    size_t begin = head.size() > 1 ? 1 : head.size();
    for (size_t i = head.size(); i-- > 1;) {
        if (head[i] == ':') {
            begin = i - 1;
            break;
        }
    }
    std::string_view taken = head.substr(begin);
    const size_t nul = taken.rfind('\0');
    if (nul != std::string_view::npos)
        taken.remove_prefix(nul + 1);
    return taken;
}

std::optional<std::string> shortcutFullPath(std::string_view head, std::string_view name)
{
    const std::string_view folder = trailingPathText(head);
    if (folder.size() + 1 + name.size() + 1 > kShortcutOutputBytes)
        return std::nullopt;
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(1, '\\').append(name);
    return path;
}

std::optional<std::string> linkFileFullPath(const char* linkPath, std::string_view name)
{
    const auto path = programPathArg(linkPath);
    if (!path)
        return std::nullopt;
    core::File file = core::File::open(*path, core::File::Read);
    if (!file.isOpen())
        return std::nullopt;
    char head[kShortcutBytesRead];
    const int64_t got = file.read(head, sizeof head);
    file.close();
    // A failed read leaves an empty head: the answer is "\" and the name.
    return shortcutFullPath(std::string_view(head, got > 0 ? static_cast<size_t>(got) : 0), name);
}

}  // namespace fshelp
