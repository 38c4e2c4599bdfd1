#pragma once
// The file rows of one folder for the file list: one read of the folder and
// one status read per entry, under the support library's own rules for
// which entries a file enumeration reports (its file filter with the
// attribute mask, names of at most 259 bytes) and for the date text it
// writes. The rows are those that the library's FileFind and FileFindN
// deliver for the folder prefix and list pattern, in their order, but with
// true 64-bit sizes: the library answers only the low 32 bits, so a file of
// 4 GiB + 10 bytes would read as 10.
//
// The library itself is not called: its one enumeration serves the whole
// process and may not be shared between threads, and the file list reads
// on a thread of its own while the trees go on enumerating folders through
// the library on the window's thread.
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

struct FileRow {
    QString name;
    QString sizeText;  // bytes, plain decimal digits
    QString dateText;  // the library's date text in its 20-character buffer, up to the first NUL
    QString typeText;  // after the name's first dot
    int icon = 16;     // IconIndexForExtension(typeText)
    int64_t size = 0;
};

struct FileRowList {
    std::vector<FileRow> rows;  // in the library's order
    int64_t totalBytes = 0;
    bool unreadable = false;  // the user may not read the folder itself
};

// Rows handed on while the reading goes on, in order: a slow drive's first
// rows show long before its last. The first part, empty, comes as soon as
// the folder is open (the drive has answered).
using FileRowPart = std::function<void(std::vector<FileRow>&&)>;

// folderPrefix ends in "\" ("C:\WINDOWS\"), pattern is the list pattern
// ("*.*"), mask the attribute mask (39 by default). A folder that cannot
// be read has no rows (and is unreadable when the user may not read it).
// Setting stop ends the reading early with the rows read so far. Given a
// part, the rows go there as they are read and the list returned holds
// only the totals; without one, the list holds every row.
FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask, const std::atomic<bool>& stop,
                         const FileRowPart& part = {});
FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask);

// The rows of the list returned come after every part handed on.
using FileRowReader = std::function<FileRowList(const QString& folderPrefix, const QString& pattern, int mask,
                                                const std::atomic<bool>& stop, const FileRowPart& part)>;
