#pragma once
// What the file-operation engines ask and tell the user, as typed calls.
// The engines never show a window: the running program answers through the
// windows (OperationAsker: the overwrite window and message boxes), tests
// through scripted answers. MessageBoxQuestions words every question but
// the overwrite window as the program's message boxes.
#include "app/fileops/engine/OverwriteAnswerCode.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace fileops {

// One side of the overwrite question. Size and time are empty when they
// could not be read (the question is asked all the same).
struct FileFacts {
    QString path;
    std::optional<int64_t> size;
    std::optional<int64_t> lastWriteTime;  // seconds since 1970-01-01 UTC
};

struct OverwriteQuestion {
    FileFacts source;
    FileFacts target;
};

// Why an item was refused before anything was touched.
enum class Refusal {
    FolderIntoItself,  // a folder copied or moved into itself or its own sub-folder
    FileOntoItself,    // a file onto itself (also a hard link of it, or a link to it)
};

// A source kept after its copy, and why.
enum class SourceKept {
    NotDeleted,   // the copy is complete, the source could not be deleted
    NotVerified,  // the copy does not match the source (size), so the source stays
};

// The figures of a drop that does not fit: sectors are the target drive's.
struct ShortageFigures {
    int64_t totalBytes = 0;  // what the selection holds
    int64_t freeBytes = 0;   // free sectors times bytes per sector
    int64_t freeSectors = 0;
    int64_t neededSectors = 0;  // needed clusters times sectors per cluster
};

// The two forms of a folder-tree deletion: the source of a folder move, or
// a folder the user deletes.
enum class DeleteForm { MoveSource, Delete };

class OperationQuestions {
public:
    virtual ~OperationQuestions() = default;

    // The overwrite window. Closing it with its close box is AnswerCancelAll.
    virtual OverwriteAnswerCode askOverwrite(const OverwriteQuestion& question) = 0;
    // One file of a file drop could not be copied (moving: moved): true stops
    // the whole operation, false goes on with the next item.
    virtual bool askStopAfterFailure(const QString& source, const QString& target, bool moving) = 0;
    // A file of a folder-tree copy could not be copied; the copy stops.
    virtual void tellTreeCopyFailed(const QString& source, const QString& target) = 0;
    // A folder of a tree copy could not be made; the copy stops.
    virtual void tellFolderNotMade(const QString& folder) = 0;
    // Refused before anything was touched; moving tells a move from a copy.
    virtual void tellRefused(Refusal why, const QString& source, const QString& target, bool moving) = 0;
    // A move copied its source but kept it (target holds the copy). keptAs:
    // the name it stays under when another file took its own name meanwhile,
    // else empty.
    virtual void tellSourceKept(SourceKept why, const QString& source, const QString& target,
                                const QString& keptAs) = 0;
    // A folder of a tree copy holds names that no program path can hold:
    // they were not copied; the copy goes on.
    virtual void tellNamesPassedOver(const QString& folder) = 0;
    // A folder of a tree copy holds FIFOs, sockets or devices: they were
    // not copied; the copy goes on.
    virtual void tellSpecialsPassedOver(const QString& folder) = 0;

    // Asked before a folder tree is deleted; true goes ahead.
    virtual bool confirmDelete(DeleteForm form, const QString& folderPath) = 0;
    // The deletion stopped at a folder it could not empty or remove.
    virtual void tellDeleteFailed(const QString& folder) = 0;

    // A same-named folder exists in the drop target: true merges into it.
    virtual bool askMergeFolder(const QString& folderName) = 0;
    // After a first merge: true merges every later same-named folder of the drag.
    virtual bool askMergeAllFolders() = 0;

    // The free space or cluster size of a drive (root "X:\") cannot be read.
    virtual void tellDriveUnreadable(const QString& root) = 0;
    // The drop does not fit.
    virtual void tellShortage(const ShortageFigures& figures) = 0;
};

// What a tree copy left out of a folder it copied, told by the folder's
// name: names no program path can hold, and FIFOs, sockets or devices.
inline void tellPassedOver(OperationQuestions& ask, const QString& folder, size_t names, size_t specials)
{
    if (names > 0)
        ask.tellNamesPassedOver(folder);
    if (specials > 0)
        ask.tellSpecialsPassedOver(folder);
}

}  // namespace fileops
