#pragma once
// The files one run (a drop of any number of rows, a backup, a restore) has
// put at their targets. A run never replaces a file it placed itself: on a
// drive that folds letter case (FAT, exFAT), two sources whose names differ
// only in case meet one target, and the second would take the first's
// place, a move would then delete both sources. The copy threads note each
// file as it is committed; the run's own thread asks.
#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QSet>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

namespace fileops {

class PlacedFiles {
public:
    // The file a copy has just put under its final name, and the source it
    // copied (as the copy read it).
    void note(const core::FileIdentity& placed, const core::FileIdentity& source);
    // When what stands at target now is a file this run placed: the source
    // it is a copy of. Told by what stands there, not by a rule of letter
    // case of our own (drives fold differently): the same entry (device and
    // inode), or, where the drive numbers its entries by the name they are
    // looked up by (FUSE), an entry that the drive found under another name
    // than target's own and that has the size and modification time of a
    // file this run placed.
    std::optional<core::FileIdentity> sourceOf(const core::EntryAt& target) const;

    // The first time a source folder's passed-over twin is told in this
    // run: true; afterwards false, so that the folder is told once.
    bool firstTellOf(const QString& sourceFolder);

private:
    struct Placed {
        core::FileIdentity file, source;
    };
    mutable std::mutex mutex_;
    std::vector<Placed> placed_;
    QSet<QString> told_;
};

}  // namespace fileops
