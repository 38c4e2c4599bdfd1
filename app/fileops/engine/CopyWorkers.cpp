#include "app/fileops/engine/CopyWorkers.h"

namespace fileops {

namespace {
constexpr uint32_t NoAttributes = 0xFFFFFFFF;
}  // namespace

core::Error copyOverTarget(const QString& source, const QString& target, bool targetMissing,
                           const std::function<bool(int64_t, int64_t)>& goOn)
{
    const uint32_t old = targetMissing ? NoAttributes : core::getAttributes(target);
    const bool plainFile = old != NoAttributes && !(old & core::AttrDirectory);
    if (plainFile)
        core::setAttributes(target, 0);
    core::CopyOptions options;
    options.failIfExists = false;
    options.progress = goOn;
    core::Error err;
    if (!core::copyFile(source, target, options, &err) && plainFile)
        core::setAttributes(target, old);
    return err;
}

bool copyMatchesSource(const std::optional<core::FindData>& before, const QString& source, const QString& target)
{
    if (!before)
        return false;
    const auto copied = core::fileInfo(target);
    const auto after = core::fileInfo(source);
    if (!copied || !after || copied->isLink != before->isLink)
        return false;
    if (before->isLink)
        return true;
    return copied->size == before->size && after->size == before->size
           && after->lastWriteTime == before->lastWriteTime;
}

}  // namespace fileops
