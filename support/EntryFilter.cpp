/*
 * Decides from the attribute word, the name and the caller's mask whether an entry is reported;
 * dot names and empty names never are.
 */
#include "EntryFilter.h"

#include "platform/core/FileService.h"

namespace fshelp {

uint32_t attributeWord(uint32_t attributes)
{
    return attributes == core::AttrNormal ? 0 : attributes;
}

static bool hiddenByDot(std::string_view name)
{
    return name.empty() || name.front() == '.';
}

bool passesFolderFilter(uint32_t attributes, std::string_view name)
{
    return (attributeWord(attributes) & core::AttrDirectory) != 0 && !hiddenByDot(name);
}

bool passesFileFilter(uint32_t attributes, std::string_view name, int32_t mask)
{
    const uint32_t word = attributeWord(attributes);
    if (word & core::AttrDirectory)
        return false;
    // A word of 0 passes any mask; otherwise one shared bit is enough, so 33 passes a mask of 32.
    if (word != 0 && (word & static_cast<uint32_t>(mask)) == 0)
        return false;
    return !hiddenByDot(name);
}

bool maskPassesEveryFile(int32_t mask)
{
    constexpr uint32_t all =
        core::AttrReadOnly | core::AttrHidden | core::AttrSystem | core::AttrArchive | core::AttrTemporary;
    return (static_cast<uint32_t>(mask) & all) == all;
}

int32_t sizeResult(int64_t size)
{
    // A size of 4294967295 reads as -1 and becomes -2, while 4294967296 reads as 0.
    const auto low = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(size)));
    return low == -1 ? -2 : low;
}

}  // namespace fshelp
