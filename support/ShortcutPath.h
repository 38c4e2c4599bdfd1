#pragma once
// A recent document's full path from the path text that ends the first
// kilobyte of its shortcut file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fshelp {

inline constexpr size_t kShortcutBytesRead = 1024;
// The smallest buffer a caller hands in.
inline constexpr size_t kShortcutOutputBytes = 1024;

// The text after the last NUL of head, starting at the drive letter of its
// last colon when it has one; head's first byte only counts as such a
// drive letter.
std::string_view trailingPathText(std::string_view head);

// trailingPathText(head) + "\" + name, or nullopt when that and its NUL
// would not fit kShortcutOutputBytes.
std::optional<std::string> shortcutFullPath(std::string_view head, std::string_view name);

// Reads the shortcut file at a program path; nullopt when it cannot be
// opened or the result would not fit.
std::optional<std::string> linkFileFullPath(const char* linkPath, std::string_view name);

}  // namespace fshelp
