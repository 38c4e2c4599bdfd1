#pragma once
// The program folder, where the data files, sound cues, help file and the
// restore program's template live.
#include "FsError.h"

#include <QString>
#include <optional>
#include <string>

namespace core {

// TAVO_HOME, else $XDG_DATA_HOME/tavo5, else ~/.local/share/tavo5.
std::string programFolderNative();

// The program path of a Linux folder. When no mapped drive holds it (a
// TAVO_DRIVES without "/"), the folder itself is mapped as a fixed drive
// under the highest free letter, with the given label, so that every path
// the program builds on it still resolves. nullopt when no letter is free
// or a component of the path cannot be shown.
std::optional<QString> programPathForFolder(const std::string& native, const QString& label);

// Creates the program folder (with its parents) and returns its program path.
std::optional<QString> setUpProgramFolder(Error* err = nullptr);
// Its program path ("C:\.local\share\tavo5"); empty when it cannot be had.
QString programFolder();

// Copies every regular file of sourceFolder (a Linux folder, e.g. the
// installed share folder) that the program folder lacks, keeping its mode;
// files already there are left as they are. The number copied, or -1.
int installShippedFiles(const std::string& sourceFolder, Error* err = nullptr);

// Removes the temporary files that a save of a data file left in the
// program folder when its process was killed before the rename: only the
// program's own save names, and only stale ones (see
// detail::removeStaleTemporaries: another running copy of the program, here
// or on another machine that shares the folder, may be saving right now).
// The number removed.
int removeStaleSaveFiles();
int removeStaleSaveFiles(const std::string& nativeFolder);

// Creates a folder and its parents (mkdir -p); true when it exists afterwards.
bool createFolderTree(const std::string& native, int* sysErrno = nullptr);

}  // namespace core
