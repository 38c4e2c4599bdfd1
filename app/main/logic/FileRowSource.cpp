#include "app/main/logic/FileRowSource.h"

#include "app/shared/logic/FileTypeIcon.h"

#include "platform/core/FileService.h"
#include "support/EntryFilter.h"
#include "support/FileDateText.h"

#include <array>

namespace {

// The status and attribute reads of a large folder, spread over this many
// threads: each read mostly waits on the file system.
constexpr unsigned ReadingThreads = 4;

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

}  // namespace

FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask, const std::atomic<bool>& stop)
{
    FileRowList list;
    core::Error why;
    const auto search = core::FindEnumeration::open(folderPrefix + pattern, fieldsForMask(mask), &why);
    if (!search) {
        list.unreadable = why.code == core::FsError::AccessDenied;
        return list;
    }
    fshelp::FileDateText dates;
    // The date buffer as the file list hands it over: 20 blanks, of which
    // the library writes 17 bytes, a NUL among them unless the time cannot
    // be shown.
    std::array<char, 21> date;
    for (const core::FindData& entry : search->rest(ReadingThreads, &stop)) {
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
        list.totalBytes += row.size;
        list.rows.push_back(std::move(row));
    }
    return list;
}

FileRowList ReadFileRows(const QString& folderPrefix, const QString& pattern, int mask)
{
    const std::atomic<bool> never{false};
    return ReadFileRows(folderPrefix, pattern, mask, never);
}
