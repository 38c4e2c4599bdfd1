#pragma once
// The file rows of one folder for the file list, enumerated through the
// support library's file enumeration: FileFind with the folder prefix and
// the list pattern, then FileFindN until -1, each call with a fresh 512-byte
// name buffer and 20-byte date buffer and the attribute mask. A first
// result of -1 adds no row; the enumeration goes on all the same.
//
// Sizes are 64-bit. The library answers the low 32 bits of a size, so a
// file of 4 GiB + 10 bytes reads as 10: no value it returns can be trusted
// on its own. Beside the library's enumeration, one core enumeration of the
// same pattern with sizes runs in step; both deliver the names in byte
// order, so every row finds its true size by a merge, at one fstatat per
// entry and no path resolution per row. A row the merge cannot place (an
// entry that appeared between the two reads) is looked up by path; a row
// that then cannot be sized keeps the library's value when that is not
// negative and is left out otherwise (the file went away).
#include <QString>
#include <cstdint>
#include <vector>

struct FileRow {
    QString name;
    QString sizeText;    // bytes, plain decimal digits
    QString dateText;    // the library's date text, up to its first NUL
    QString typeText;    // after the name's first dot
    int icon = 16;       // IconIndexForExtension(typeText)
    int64_t size = 0;
};

struct FileRowList {
    std::vector<FileRow> rows;   // in the library's order
    int64_t totalBytes = 0;
};

// folderPrefix ends in "\" ("C:\WINDOWS\"), pattern is the list pattern
// ("*.*"), mask the attribute mask (39 by default). Throws
// FshelpUnavailable when the library cannot be bound.
FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask);
