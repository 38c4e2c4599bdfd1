#pragma once
// The one date-time text of the program ("1998/05/03 12:34:56", local time):
// every list, file and window that shows a file's date uses it.
#include <QString>
#include <cstdint>

namespace core {

// secondsSince1970 is UTC, as FindData::lastWriteTime holds it.
QString dateTimeText(int64_t secondsSince1970);

}  // namespace core
