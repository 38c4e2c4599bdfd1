/*
 * Reads the sub-folders of a folder and tells which of them have sub-folders themselves.
 * ReadSubFoldersProbed takes the names first, reports them, then probes each name in turn; the
 * enumerations are local to each call, so no state is shared between threads.
 */
#include "app/main/logic/SubFolderNames.h"

#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FileService.h"
#include "support/EntryFilter.h"

namespace {

// Case counts and only the first eight characters are compared, so "RECYCLED.BIN" is left out too.
bool isRecycledName(const QString& name) { return name.left(8) == QLatin1String("RECYCLED"); }

// Folders are told by their directory records: the files of a large
// folder cost no status read.
std::unique_ptr<core::FindEnumeration> openFolders(const QString& folderPrefix, core::Error* why = nullptr)
{
    return core::FindEnumeration::open(folderPrefix + QStringLiteral("*.*"),
                                       core::FindEnumeration::NameOnly | core::FindEnumeration::FoldersOnly, why);
}

// The sub-folder filter of the library's enumeration.
bool isSubFolder(const core::FindData& entry)
{
    // The limit counts bytes, not characters: at three UTF-8 bytes each, 86 kana (258) fit and 87
    // (261) do not.
    return entry.name.size() <= fshelp::kMaxNameBytes && fshelp::passesFolderFilter(entry.attributes, entry.name);
}

}  // namespace

std::optional<QStringList> ReadSubFolderNames(const QString& folderPrefix)
{
    const auto search = openFolders(folderPrefix);
    if (!search)
        return std::nullopt;
    QStringList names;
    core::FindData entry;
    while (search->next(entry)) {
        if (!isSubFolder(entry))
            continue;
        const QString name = QString::fromStdString(entry.name);
        if (!isRecycledName(name))
            names.append(name);
    }
    return names;
}

SubFolderProbe ProbeSubFolder(const QString& folderPrefix)
{
    core::Error why;
    const auto search = openFolders(folderPrefix, &why);
    // Refused access is kept apart because ReadSubFoldersProbed goes on past Unreadable but gives
    // up at CannotStart.
    if (!search)
        return why.code == core::FsError::AccessDenied ? SubFolderProbe::Unreadable : SubFolderProbe::CannotStart;
    core::FindData entry;
    while (search->next(entry))
        if (isSubFolder(entry))
            return SubFolderProbe::Found;
    return SubFolderProbe::None;
}

std::optional<SubFolderReading> ReadSubFoldersProbed(const QString& folderPrefix,
                                                     const std::function<void()>& namesRead,
                                                     const std::function<bool()>& stopped)
{
    auto names = ReadSubFolderNames(folderPrefix);
    if (!names)
        return std::nullopt;
    if (namesRead)
        namesRead();
    SubFolderReading reading;
    reading.names = std::move(*names);
    for (const QString& name : std::as_const(reading.names)) {
        if (stopped && stopped())
            break;
        const SubFolderProbe probe = ProbeSubFolder(folderPrefix + name + u'\\');
        reading.probes.push_back(probe);
        // The failed probe is already stored: if the third of five names cannot start, probes
        // holds three entries, the last of them CannotStart.
        if (probe == SubFolderProbe::CannotStart)
            break;
    }
    return reading;
}

int FolderNodeImage(const QString& name) { return trash::showsTrashImage(name) ? 22 : 1; }
