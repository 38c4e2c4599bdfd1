#pragma once
// The restore information file that travels on disk 1 of a split set beside
// the restore program's copy: six lines, UTF-8, each ending in CR LF.
//   1 the split file's name          4 its attributes (" 32")
//   2 the piece count (" 4 ")        5 its last-write time, as text
//   3 its size in bytes (64-bit)     6 the pieces' base name ("BIGFILE")
// and a seventh that a reader of six lines never sees:
//   7 the checksum of the whole file (ContentChecksum), 16 hexadecimal
//     digits; a set written without it joins unchecked
// The split tool writes it; the restore program reads it and opens piece n
// as the base name, "." and n in the folder it started from.
#include "FsError.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

struct RestoreInfo {
    QString sourceName;
    int64_t pieceCount = 0;
    int64_t sourceSize = 0;
    int64_t attributes = 0;
    QString dateText;
    QString baseName;
    std::optional<uint64_t> checksum;
};

namespace restoreinfo {

// The set's file names from its base path T ("A:\BIGFILE").
QString programPath(const QString& basePath);   // T + "復元.exe"
QString infoPath(const QString& basePath);      // T + "復元.ini"
QString piecePath(const QString& basePath, int64_t number);

// The information file's name from the restore program's own file name:
// "BIGFILE復元.exe" gives "BIGFILE復元.ini" (the first ".exe", else the
// first ".EXE"; ".Exe" names none).
std::optional<QString> infoNameForProgram(const QString& programFileName);

// The date text of line 5 ("1998/05/03 12:34:56", local time).
QString dateText(int64_t lastWriteTime);

std::string format(const RestoreInfo& info);

enum class ParseError { None, TooLarge, BadBaseName, BadChecksum };
// Missing lines read as empty; numbers as the leading blanks, an optional
// sign and the digits that follow (none reads as 0). A base name that is
// empty or holds "\", "/", ":" or a control character would send the
// reader outside its own folder, so the whole file is refused. Line 7,
// when there and not empty, must be 16 hexadecimal digits: a damaged
// checksum would otherwise let a wrong join pass unchecked.
std::optional<RestoreInfo> parse(std::string_view bytes, ParseError* error = nullptr);

// Which step of a write failed: creating the temporary file beside the
// final name (the disk in the drive takes no new file), or writing it,
// flushing it and renaming it into place.
enum class WriteStep { None, Create, WriteAndRename };
// Written under a temporary name, flushed and renamed into place (a link at
// the name is replaced, never written through).
bool write(const QString& path, const RestoreInfo& info, Error* err = nullptr, WriteStep* failed = nullptr);
// nullopt when the file cannot be read or is refused by parse().
std::optional<RestoreInfo> read(const QString& path, Error* err = nullptr, ParseError* error = nullptr);

// Far beyond six lines of names and numbers.
inline constexpr int64_t kMaxFileBytes = 64 * 1024;

}  // namespace restoreinfo
}  // namespace core
