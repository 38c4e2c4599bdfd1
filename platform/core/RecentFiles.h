#pragma once
// Fills the Recent folder of the Windows-directory stand-in from the
// desktop's recently-used list, in the form the support library reads:
// one "<document name>.lnk" per recent local document under a mapped
// drive, whose first kilobyte ends with a NUL and the document's folder as
// a program path ("C:\docs").
#include "FsError.h"

#include <QString>
#include <string>

namespace core {

// $XDG_DATA_HOME/recently-used.xbel (default ~/.local/share/recently-used.xbel).
std::string recentlyUsedListNative();

// The content of a link file for a document in folderPath; empty when the
// folder cannot be written so that the reader gets it back (too long for
// the first kilobyte, or a colon beyond the drive's).
std::string recentLinkBytes(const QString& folderPath);
// True for link files this code wrote (the only ones it replaces or removes).
bool isOwnRecentLink(const std::string& bytes);

struct RecentSync {
    int written = 0;   // link files created or rewritten
    int kept = 0;      // already up to date
    int removed = 0;   // stale link files of ours removed
};

// Reads the recently-used list (treated as hostile: size-limited, every
// entry checked) and brings recentFolder (a Linux folder) in line: writes a
// link per recent document that exists, is a regular file, lies under a
// mapped drive and has a name a program path can hold; removes the links
// it wrote earlier for documents no longer listed; leaves other files alone.
// A missing list counts as empty. When two documents share a name, the one
// used last wins. Link files get the document's time of last use.
RecentSync syncRecentLinks(const std::string& xbelNative, const std::string& recentFolder, Error* err = nullptr);
// The same with the desktop's list and the Windows directory's Recent.
RecentSync syncRecentLinks(Error* err = nullptr);

}  // namespace core
