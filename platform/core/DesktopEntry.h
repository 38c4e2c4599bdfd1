#pragma once
// Freedesktop desktop entries as programs: what the launcher registers as
// a Linux shortcut and starts from its Exec line. The Exec line is split by
// the desktop-entry quoting rules and its field codes take the files.
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace core {

struct DesktopEntry {
    QString name;            // Name
    QString exec;            // Exec, with the key file's escapes undone
    QString tryExec;         // TryExec
    QString icon;            // Icon: a theme name or a file
    QString type;            // Type: "Application" for a program
    bool hidden = false;     // Hidden: deleted, it hides entries of its name in later folders
    bool noDisplay = false;  // NoDisplay: kept out of menus, a program all the same
    bool terminal = false;   // Terminal: the program runs in a terminal window
};

// The [Desktop Entry] group of a file (Linux path); nullopt when the file
// cannot be read or is no desktop entry (also anything but a regular file,
// or one far larger than any entry).
std::optional<DesktopEntry> readDesktopEntry(const std::string& native);

// The program and its arguments from an Exec line: files (Linux paths) go
// where %f, %F, %u and %U stand (%u and %U as file URIs), %i gives
// "--icon" and the icon, %c the name, %k the entry's location, %% a
// percent sign; the deprecated codes vanish. A code alone (bare, in quotes
// of its own, or in a word such as --opt=%f) gives its value as it is,
// whatever it holds. A shell may read a dropped file's name twice over, so
// no quoting makes it safe where a shell reads it: in a line that runs a
// shell (as its program, or through env, exec, nice, sudo or a terminal's
// -e), everywhere but a whole word among the shell's parameters (after its
// command text or its script); elsewhere, in the command text of a shell
// named anywhere, after env -S, and in a word holding a code beside a
// blank. There a name goes in as it stands when it holds only letters,
// digits, non-ASCII characters that no shell takes as a blank or
// separator, and ._-+,@%=:/, and any other name refuses the whole line.
// The entry's own texts (name, location, icon) are never checked. A shell
// is known by its program's name: any ending in "sh" (ssh, whose every
// word after the host is command text), rc, es and fish, also with a
// version or "-static" after it.
// nullopt when the line cannot be split, names no program, or is refused.
std::optional<QStringList> execArguments(const QString& exec, const QStringList& files, const DesktopEntry& entry,
                                         const QString& location);

}  // namespace core
