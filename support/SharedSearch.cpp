/*
 * Runs a single directory enumeration that stays open between calls, so a start call is followed
 * by continuation calls that take up where the last one stopped. A start resets the state, opens
 * the pattern and judges one entry; continuations loop until an entry passes the filters or the
 * listing ends, which closes the search. Folder and file calls share that enumeration, and the
 * record of which fields it reads decides what must be fetched separately for an entry.
 */
#include "SharedSearch.h"

#include "EntryFilter.h"
#include "ProgramPathArg.h"

#include "platform/core/ProgramPath.h"

#include <cstring>

namespace fshelp {

using core::FindEnumeration;

static unsigned fieldsForMask(int32_t mask)
{
    return maskPassesEveryFile(mask) ? FindEnumeration::SizeAndTime
                                     : FindEnumeration::SizeAndTime | FindEnumeration::FullAttributes;
}

// Copies without a bound, so callers check the name against kMaxNameBytes first.
static void writeName(const std::string& entryName, char* name)
{
    std::memcpy(name, entryName.data(), entryName.size());
    name[entryName.size()] = '\0';
}

void SharedSearch::close()
{
    search_.reset();
    fields_ = 0;
    pattern_.clear();
    folder_.clear();
    lastName_.clear();
}

bool SharedSearch::next(core::FindData& entry)
{
    if (!search_->next(entry))
        return false;
    // Noted before any filter sees the entry, so a reopened listing also skips past entries that
    // were rejected.
    lastName_ = entry.name;
    return true;
}

bool SharedSearch::listFilesToo(int32_t mask)
{
    if (!(fields_ & FindEnumeration::FoldersOnly))
        return true;
    auto full = FindEnumeration::open(pattern_, fieldsForMask(mask));
    // The open search is replaced only once the new listing stands past the last name; on failure
    // it is left untouched.
    if (!full || !full->skipPast(lastName_))
        return false;
    search_ = std::move(full);
    fields_ = fieldsForMask(mask);
    return true;
}

bool SharedSearch::start(const char* pattern, unsigned fields)
{
    // Closing first means a failed start leaves no search open, and a later continuation cannot
    // resume the previous one.
    close();
    const auto path = programPathArg(pattern);
    if (!path)
        return false;
    search_ = FindEnumeration::open(*path, fields);
    if (!search_)
        return false;
    fields_ = fields;
    pattern_ = *path;
    folder_ = core::parentOf(*path);
    return true;
}

bool SharedSearch::complete(core::FindData& entry, unsigned fields)
{
    // A mask can change between calls: a search started with one that passes every file reads only
    // SizeAndTime, so a narrower mask later leaves FullAttributes missing here.
    const unsigned missing = fields & ~fields_;
    if (missing & FindEnumeration::SizeAndTime) {
        const auto info = core::fileInfo(core::joinPath(folder_, QString::fromStdString(entry.name)));
        if (!info)
            return false;
        entry.size = info->size;
        entry.lastWriteTime = info->lastWriteTime;
    }
    if (missing & FindEnumeration::FullAttributes) {
        const uint32_t attributes = core::getAttributes(core::joinPath(folder_, QString::fromStdString(entry.name)));
        if (attributes == 0xFFFFFFFFu)
            return false;
        entry.attributes = attributes;
    }
    return true;
}

bool SharedSearch::fileEntryPasses(core::FindData& entry, int32_t mask)
{
    if (entry.name.size() > kMaxNameBytes)
        return false;
    // Folders and dot names fail whatever else the entry holds.
    if (!passesFileFilter(entry.attributes & core::AttrDirectory, entry.name, ~0))
        return false;
    // May cost a status read by path, so it comes after the name and folder tests; the mask is
    // judged only on the completed attributes.
    if (!complete(entry, fieldsForMask(mask)))
        return false;
    return maskPassesEveryFile(mask) || passesFileFilter(entry.attributes, entry.name, mask);
}

int32_t SharedSearch::reportFile(const core::FindData& entry, char* name, char* date)
{
    writeName(entry.name, name);
    dates_.write(entry.lastWriteTime, date);
    return sizeResult(entry.size);
}

int32_t SharedSearch::dirFind(const char* pattern, char* name)
{
    // Folders are told by their directory records: the files of a large
    // folder cost no status read.
    if (!start(pattern, FindEnumeration::NameOnly | FindEnumeration::FoldersOnly))
        return -1;
    core::FindData entry;
    if (!next(entry)) {
        close();
        return -1;
    }
    // A rejected first entry gives 0 but keeps the search open for dirFindNext; -1 means that
    // nothing was opened or found.
    if (!name || entry.name.size() > kMaxNameBytes || !passesFolderFilter(entry.attributes, entry.name))
        return 0;
    writeName(entry.name, name);
    return 1;
}

int32_t SharedSearch::dirFindNext(char* name)
{
    if (!search_)
        return 0;
    core::FindData entry;
    while (next(entry)) {
        if (name && entry.name.size() <= kMaxNameBytes && passesFolderFilter(entry.attributes, entry.name)) {
            writeName(entry.name, name);
            return 1;
        }
    }
    close();
    return 0;
}

int32_t SharedSearch::fileFind(const char* pattern, char* name, char* date, int32_t mask)
{
    if (!start(pattern, fieldsForMask(mask)))
        return -1;
    core::FindData entry;
    if (!next(entry)) {
        close();
        return -1;
    }
    // Returns -1 as for an empty listing, yet the search stays open, so fileFindNext can still
    // deliver later files.
    if (!name || !date || !fileEntryPasses(entry, mask))
        return -1;
    return reportFile(entry, name, date);
}

int32_t SharedSearch::fileFindNext(char* name, char* date, int32_t mask)
{
    if (!search_)
        return -1;
    core::FindData entry;
    // Once the listing has been switched, FoldersOnly is gone from fields_ and the check returns
    // at once; a failed switch ends the search.
    while (listFilesToo(mask) && next(entry)) {
        if (name && date && fileEntryPasses(entry, mask))
            return reportFile(entry, name, date);
    }
    close();
    return -1;
}

int32_t SharedSearch::kill()
{
    // Also -1 after a continuation has run to the end, since that already closed the search.
    if (!search_)
        return -1;
    close();
    return 0;
}

}  // namespace fshelp
