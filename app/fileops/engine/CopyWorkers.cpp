#include "app/fileops/engine/CopyWorkers.h"

namespace fileops {

namespace {
constexpr uint32_t NoAttributes = 0xFFFFFFFF;
}  // namespace

core::Error copyOverTarget(const core::EntryAt& source, const core::EntryAt& target, bool targetMissing,
                           const std::function<bool(int64_t, int64_t)>& goOn, core::FileIdentity* copied)
{
    // A link standing at the target is replaced as it is: what it points at
    // keeps its attributes.
    const auto there = targetMissing ? std::nullopt : core::fileInfo(target);
    const uint32_t old = there && !there->isLink ? there->attributes : NoAttributes;
    const bool plainFile = old != NoAttributes && !(old & core::AttrDirectory);
    // Only the file looked at: another put in its place since (a hard link
    // to a read-only file elsewhere) keeps its flag, and the copy is refused.
    if (plainFile)
        core::setAttributes(target, 0, there->id);
    core::CopyOptions options;
    options.failIfExists = false;
    options.progress = goOn;
    options.copied = copied;
    core::Error err;
    if (!core::copyFile(source, target, options, &err) && plainFile)
        core::setAttributes(target, old, there->id);
    return err;
}

bool copyMatchesSource(const core::FileIdentity& copied, const core::EntryAt& source, const core::EntryAt& target)
{
    const auto made = core::fileInfo(target);
    const auto now = core::fileIdentity(source);
    if (!made || !now || *now != copied)
        return false;
    // A link's copy is a link; a file's holds every byte the source had.
    return made->isLink || made->size == copied.size;
}

}  // namespace fileops
