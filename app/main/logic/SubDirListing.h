#pragma once
// Lists a folder and every folder below it, breadth-first, as full paths
// (no trailing "\") and as paths relative to the top's parent (the top's
// name, then the names below it, joined by "\"). Element 0 is the top;
// then its sub-folders in enumeration order, then theirs, and so on.
// Hidden and system folders are included.
//
// A link to a folder is not a folder of the listing: it is never descended
// into (so a link loop ends nothing and costs nothing), and it stays one
// entry of its parent, which the callers' per-folder loops meet
// (FindData::isLink) and copy or delete as a link. A top that is itself a
// link is listed alone; callers check core::fileInfo(top)->isLink before
// they treat it as a folder.
//
// A top that does not exist, or a drive that is not ready, lists the top
// alone (count 1); a folder below it that cannot be read lists no
// sub-folders, and the walk goes on. The count is an int: there is no limit of 32,767
// folders, and the lists hold exactly count elements.
#include <QString>
#include <QStringList>
#include <functional>

class SubDirListing {
public:
    // Called for every folder found, before it is added, with the folder in
    // whose listing it was found; the progress window shows that path and
    // lets pending events run. The lists are not to be touched meanwhile.
    using FolderFound = std::function<void(const QString& scannedFolder)>;

    explicit SubDirListing(FolderFound found = {}) : found_(std::move(found)) {}

    // Replaces full and rel; returns the number of folders listed (>= 1).
    int list(const QString& topPath, const QString& topName, QStringList& full, QStringList& rel) const;

private:
    FolderFound found_;
};
