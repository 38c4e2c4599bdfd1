#pragma once
// Device and inode of a file, so that a target is never the file being
// read, however its path is spelt (another letter, "." parts, a hard link).
#include "platform/core/FileService.h"

#include <QString>
#include <optional>
#include <sys/types.h>

namespace fshelp {

struct DeviceInode {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const DeviceInode&) const = default;

    // Of an open file as core::File::identity() gave it.
    static std::optional<DeviceInode> of(const std::optional<core::FileIdentity>& identity);
    // Follows links, as opening the path would; nullopt when nothing is there.
    static std::optional<DeviceInode> ofProgramPath(const QString& path);
};

}  // namespace fshelp
