#pragma once
// The texts of the system-information window, from values the caller has
// queried (so tests give their own).
#include "platform/core/FileService.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace sysinfo {

QString osVersionLabel(const QString& version);
QString platformLabel(const QString& platform);
QString processorLabel(int32_t processorType);
QString windowsDirLabel(const QString& windowsDir);
QString memoryLabel(uint64_t totalBytes);
QString memoryLoadLabel(int32_t percent);

// Kilobytes with a comma between every three digits: the byte count divided
// by 1024, rounded to the nearest (halves up), followed by "KB"
// (33,554,432 -> "32,768KB"; 0 -> "0KB").
QString KilobyteWithCommas(uint64_t bytes);

// One row of the drive table: the drive list's entry and its total, used
// and free megabytes; a drive that cannot be asked gives "ﾃﾞｨｽｸ無し" and
// "***" three times.
struct DriveRow {
    QString name, total, used, free;
};
DriveRow driveRow(const QString& driveEntry, const std::optional<core::DiskSpace>& space);

}  // namespace sysinfo
