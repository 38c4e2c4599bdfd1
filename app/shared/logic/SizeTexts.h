#pragma once
// Size texts of the file list's labels; the megabyte text also serves the
// system-information window.
#include <QString>
#include <cstdint>

// Megabytes of a byte count: the count divided by 1,000,000 in single
// precision, written with at most seven significant digits and no
// exponent, cut right after the second digit behind the point
// (123,456,789 -> "123.45", 500,000,000 -> "500", 0 -> "0").
// Below one megabyte the text has a zero before the point (500,000 ->
// "0.5", 999 -> "0.00"). From 10,000,000 megabytes on, where seven digits
// would need an exponent, the text is the whole number of megabytes
// (truncated), every digit written.
QString MegabyteText(uint64_t bytes);

// The free-space label: MegabyteText followed by "MB".
QString DriveVolumeText(uint64_t freeBytes);

// The folder-total label: the total divided by 1000 (exact, up to fifteen
// significant digits, no trailing zeros), "KB", "  (ﾌｧｲﾙ: ", the number of
// files and " )". 1,500 bytes in 2 files give "1.5KB  (ﾌｧｲﾙ: 2 )".
QString FolderTotalText(int64_t totalBytes, int64_t fileCount);
