/*
 * Finds the device and inode that tell whether two files are the same one, from an open file's
 * identity or from a stat of the native path.
 */
#include "DeviceInode.h"

#include "platform/core/ProgramPath.h"

#include <sys/stat.h>

namespace fshelp {

std::optional<DeviceInode> DeviceInode::of(const std::optional<core::FileIdentity>& identity)
{
    if (!identity)
        return std::nullopt;
    return DeviceInode{static_cast<dev_t>(identity->device), static_cast<ino_t>(identity->inode)};
}

std::optional<DeviceInode> DeviceInode::ofProgramPath(const QString& path)
{
    const auto native = core::toNative(path);
    struct stat st;
    if (!native || ::stat(native->c_str(), &st) != 0)
        return std::nullopt;
    return DeviceInode{st.st_dev, st.st_ino};
}

}  // namespace fshelp
