#pragma once
// Shortcuts as freedesktop desktop entries, in the desktop's own folders:
// the desktop (the XDG desktop folder), the start-up folder
// (~/.config/autostart) and the program menu (~/.local/share/applications,
// a program group being a sub-folder there). These folders lie outside the
// program's drives, so they are Linux paths.
//
// Nothing here ever replaces, moves or deletes a file it did not make: a
// shortcut goes only where no entry of its name stands.
#include <QString>
#include <string>

namespace names {

// The shell's special folders by their Windows numbers.
enum SpecialFolder : int {
    DesktopFolder = 0,
    ProgramsFolder = 2,
    StartupFolder = 7,
};

// The Linux folder of a special folder (made when missing); empty when it
// has none or it cannot be made.
std::string specialFolderPath(int folder);

// "MEMO.TXT" -> "MEMO.TXTへのｼｮｰﾄｶｯﾄ".
QString shortcutName(const QString& fileName);
// The file of a shortcut in a folder: the name and ".desktop".
std::string shortcutFilePath(const std::string& folder, const QString& linkName);

// One argument of an Exec line by the desktop-entry rules: quoted when it
// holds a blank or another reserved character, "%" doubled.
QString quoteExecArgument(const QString& argument);
// The whole entry: a program (a runnable file) starts itself, a document
// opens with the desktop's application for it. targetNative is the file's
// Linux path.
QString desktopEntryText(const QString& linkName, const std::string& targetNative, bool isProgram);

// Makes the shortcut linkName to the file targetPath (a program path) in
// folder. False when the target has no Linux path, the folder is missing,
// a shortcut of that name exists already (it stays as it was), or the file
// cannot be written. onDesktop gives the file the execute bit that a
// desktop wants of a launcher it shows.
bool createShortcut(const std::string& folder, const QString& linkName, const QString& targetPath,
                    bool onDesktop = false);

// The program menu's commands. A group name must be one usable name.
// createProgramGroup makes the group's folder (one already there is fine);
// createShellLink makes the shortcut in the group (empty: the program menu
// itself).
bool createProgramGroup(const QString& group);
bool createShellLink(const QString& group, const QString& linkName, const QString& targetPath);

}  // namespace names
