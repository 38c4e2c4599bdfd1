#include "app/main/logic/FileRowSource.h"

#include "app/shared/logic/FileTypeIcon.h"

#include "platform/core/FileService.h"
#include "support/EntryFilter.h"
#include "support/FileDateText.h"

#include <array>
#include <chrono>

namespace {

// The status and attribute reads of a large folder, spread over this many
// threads: each read mostly waits on the file system.
constexpr unsigned ReadingThreads = 4;
// A part's entries: few at first, so that the first rows of a slow drive
// come soon, at most as many as a thread of a large folder reads at once.
constexpr size_t FirstPart = 8;
constexpr size_t LargestPart = 4096;
constexpr std::chrono::milliseconds PartTime{500};

// With a mask that every file passes, the stored attributes need not be read.
unsigned fieldsForMask(int mask)
{
    return fshelp::maskPassesEveryFile(mask)
               ? core::FindEnumeration::SizeAndTime
               : core::FindEnumeration::SizeAndTime | core::FindEnumeration::FullAttributes;
}

bool listed(const core::FindData& entry, int mask)
{
    if (entry.name.size() > fshelp::kMaxNameBytes)
        return false;
    // Folders and dot names fail whatever else the entry holds.
    if (!fshelp::passesFileFilter(entry.attributes & core::AttrDirectory, entry.name, ~0))
        return false;
    return fshelp::maskPassesEveryFile(mask) || fshelp::passesFileFilter(entry.attributes, entry.name, mask);
}

std::vector<FileRow> rowsOf(const std::vector<core::FindData>& entries, int mask, const std::atomic<bool>& stop,
                            int64_t& totalBytes)
{
    fshelp::FileDateText dates;
    // The date buffer as the file list hands it over: 20 blanks, of which
    // the library writes 17 bytes, a NUL among them unless the time cannot
    // be shown.
    std::array<char, 21> date;
    std::vector<FileRow> rows;
    for (const core::FindData& entry : entries) {
        if (stop.load(std::memory_order_relaxed))
            break;
        if (!listed(entry, mask))
            continue;
        date.fill(' ');
        date[20] = '\0';
        dates.write(entry.lastWriteTime, date.data());
        FileRow row;
        row.name = QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
        row.size = entry.size;
        row.sizeText = QString::number(row.size);
        row.dateText = QString::fromLatin1(date.data());
        row.typeText = TypeTextOf(row.name);
        row.icon = IconIndexForExtension(row.typeText);
        totalBytes += row.size;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The next part is larger while each comes within PartTime, smaller when
// one takes far longer: a slow drive's rows come every second or so, in parts large
// enough to keep its reading threads busy, and a fast drive's large folder
// is read in few parts.
size_t nextPartSize(size_t size, std::chrono::steady_clock::duration took)
{
    if (took < PartTime)
        return std::min(size * 2, LargestPart);
    if (took > PartTime * 4)
        return std::max(size / 2, FirstPart);
    return size;
}

}  // namespace

FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask, const std::atomic<bool>& stop,
                         const FileRowPart& part)
{
    FileRowList list;
    core::Error why;
    const auto search = core::FindEnumeration::open(folderPrefix + pattern, fieldsForMask(mask), &why);
    if (!search) {
        list.unreadable = why.code == core::FsError::AccessDenied;
        return list;
    }
    if (!part) {
        list.rows = rowsOf(search->rest(ReadingThreads, &stop), mask, stop, list.totalBytes);
        return list;
    }
    part({});
    for (size_t size = FirstPart; !search->atEnd() && !stop.load(std::memory_order_relaxed);) {
        const auto started = std::chrono::steady_clock::now();
        std::vector<FileRow> rows = rowsOf(search->nextPart(size, ReadingThreads, &stop), mask, stop, list.totalBytes);
        size = nextPartSize(size, std::chrono::steady_clock::now() - started);
        part(std::move(rows));
    }
    return list;
}

FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask)
{
    const std::atomic<bool> never{false};
    return ReadFileRows(folderPrefix, pattern, mask, never);
}
