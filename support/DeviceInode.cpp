#include "DeviceInode.h"

#include "platform/core/ProgramPath.h"

#include <sys/stat.h>

namespace fshelp {

std::optional<DeviceInode> DeviceInode::ofDescriptor(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return DeviceInode{st.st_dev, st.st_ino};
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
