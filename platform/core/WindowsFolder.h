#pragma once
// The stand-in for the Windows directory: the place of "Recent" (the
// recently used documents as .lnk files), "SYSTEM" and "command".
#include "FsError.h"

#include <QString>
#include <optional>
#include <string>

namespace core {

// TAVO_WINDIR, else the folder WINDOWS in the program folder.
std::string windowsFolderNative();
// Creates it with Recent, SYSTEM and command; returns its program path
// (mapped like the program folder when no drive holds it).
std::optional<QString> setUpWindowsFolder(Error* err = nullptr);
// Its program path; empty when it cannot be had.
QString windowsFolder();

}  // namespace core
