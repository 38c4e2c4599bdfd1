/*
 * Remembers which files a run has put at its targets, each paired with its source, and recognises
 * them when a later item meets one. Copies add to the list through note, and sourceOf searches it
 * by what stands on the drive at that moment. One mutex guards both the list and the folders
 * already told.
 */
#include "app/fileops/engine/PlacedFiles.h"

#include "platform/core/ProgramPath.h"

#include <algorithm>

namespace fileops {

namespace {

// Whether the target's folder lists an entry under exactly its name. A
// drive that folds letter case finds "README.TXT" when only "Readme.txt"
// is there: then it does not.
bool listedUnderItsOwnName(const core::EntryAt& target)
{
    constexpr unsigned fields = core::FindEnumeration::NameOnly | core::FindEnumeration::Unsorted;
    const std::vector<core::FindData> entries =
        target.folder ? target.folder->list(fields)
                      : core::listFolder(core::joinPath(core::parentOf(target.path), QStringLiteral("*.*")), fields);
    const std::string name = target.folder ? target.name : core::fileNameOf(target.path).toStdString();
    return std::any_of(entries.begin(), entries.end(), [&](const core::FindData& e) { return e.name == name; });
}

}  // namespace

void PlacedFiles::note(const core::FileIdentity& placed, const core::FileIdentity& source)
{
    const std::lock_guard lock(mutex_);
    placed_.push_back({placed, source});
}

std::optional<core::FileIdentity> PlacedFiles::sourceOf(const core::EntryAt& target) const
{
    {
        const std::lock_guard lock(mutex_);
        if (placed_.empty())
            return std::nullopt;
    }
    // The drive is asked with the mutex released, so a slow answer does not hold up threads that
    // call note.
    const auto there = core::fileIdentity(target);
    if (!there)
        return std::nullopt;
    std::optional<core::FileIdentity> alike;
    {
        const std::lock_guard lock(mutex_);
        for (const Placed& p : placed_) {
            if (p.file.device != there->device)
                continue;
            if (p.file.inode == there->inode)
                return p.source;
            // The first likeness is only kept in reserve: the loop goes on, since a later entry
            // may match by inode and settles it.
            if (!alike && p.file.size == there->size && p.file.modifiedNs == there->modifiedNs)
                alike = p.source;
        }
    }
    // Equal size and time may be chance, so the name decides: a target listed under its own name
    // is a file of its own.
    if (alike && !listedUnderItsOwnName(target))
        return alike;
    return std::nullopt;
}

bool PlacedFiles::firstTellOf(const QString& sourceFolder)
{
    const std::lock_guard lock(mutex_);
    if (told_.contains(sourceFolder))
        return false;
    told_.insert(sourceFolder);
    return true;
}

}  // namespace fileops
