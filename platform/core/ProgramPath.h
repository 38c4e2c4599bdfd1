#pragma once
// Program paths ("C:\dir\name") and their translation to Linux paths.
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace core {

// Resolve a program path to the Linux path behind it through driveMap().
// Accepts "X:", "X:\", "X:\a\b", "x:/a/b" is NOT accepted ("/" is refused
// inside a name). "." components are dropped and ".." never climbs above
// the drive root. Returns nullopt for an unmapped drive, a relative path,
// or a name holding "/" or a control character.
std::optional<std::string> toNative(const QString& programPath);

// The reverse: a Linux path under one of the mapped folders (the longest
// match wins) as a program path, or nullopt when it lies under none or a
// component cannot be shown as a program path (see isShowableName).
std::optional<QString> toProgramPath(const std::string& nativePath);

// A name that a program path can hold: valid UTF-8, no backslash, no
// control character. Other names are neither listed nor touched.
bool isShowableName(const std::string& nativeName);

// Small helpers on program paths.
QChar driveLetterOf(const QString& programPath);               // upper case, or QChar() when none
QString parentOf(const QString& programPath);                  // "C:\a\b" -> "C:\a"; "C:\a" -> "C:"
QString fileNameOf(const QString& programPath);                // last component
QString joinPath(const QString& folder, const QString& name);  // one "\" between
// A folder without its trailing "\": "C:\dir\" -> "C:\dir". A drive root
// becomes "X:", the form parentOf gives; nothing shorter is cut.
QString withoutTrailingBackslash(const QString& path);

// The canonical spelling of a program path: upper-case letter, "." and ".."
// resolved (never above the root), no empty or trailing components; a drive
// root is "X:". nullopt for what toNative would refuse (the drive need not
// be mapped).
std::optional<QString> normalizePath(const QString& programPath);

// A name the user may give a new entry: not empty, not "." or "..", and
// without "\", "/" or a control character.
bool isAcceptableName(const QString& name);

// A path shortened to what fits (fits measures a text): the folders between
// the drive ("C:\\") and the last name give way to "…" from their middle,
// so that the drive and the whole name stay ("C:\\aa…zz\\name.txt",
// "C:\\…\\name.txt"). A name too long even for that loses its own middle
// too, so that its end (the extension) still shows. A trailing "\\" (a
// folder) stays with its name. The whole path when it fits.
QString elidePathKeepingName(const QString& path, const std::function<bool(const QString&)>& fits);

}  // namespace core
