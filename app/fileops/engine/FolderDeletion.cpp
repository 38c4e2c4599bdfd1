#include "app/fileops/engine/FolderDeletion.h"

#include "platform/core/FileService.h"

namespace fileops {

namespace {

const QString Deleting = QStringLiteral("削除中");

// Deletes one file or link; a refused file is made normal and tried once
// more. A link's target is never touched, not even its attributes.
bool deleteEntry(const core::EntryAt& entry, bool isLink)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isLink)
            core::setAttributes(entry, 0);
        if (core::deleteFile(entry))
            return true;
    }
    return false;
}

// A move's source goes only while it is the file its copy was made of.
enum class SourceGone { Yes, Changed, Failed };
SourceGone deleteCopied(const core::EntryAt& entry, const CopiedSource& copied)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        core::Error err;
        if (core::deleteCopiedSource(entry, copied.identity, &err))
            return SourceGone::Yes;
        if (err.code == core::FsError::Changed)
            return SourceGone::Changed;
    }
    return SourceGone::Failed;
}

bool holdsEntries(const core::Folder& folder)
{
    for (const core::FindData& entry : folder.list(core::FindEnumeration::NameOnly))
        if (entry.name != "." && entry.name != "..")
            return true;
    return false;
}

bool removeFolderTwice(const core::EntryAt& folder)
{
    return core::removeFolder(folder) || core::removeFolder(folder);
}

}  // namespace

DeleteResult DeleteFolderTree(OperationContext& ctx, DeleteForm form, const QString& folder,
                              const TreeCopyResult* moveCopy, std::shared_ptr<const core::Folder> within)
{
    DeleteResult result;
    const bool moveForm = form == DeleteForm::MoveSource;
    if (!ctx.ask.confirmDelete(form, folder)) {
        result.declined = true;
        return result;
    }
    ctx.progress.open(Deleting, true);
    ctx.progress.showItem(folder);
    ctx.yield();

    const QString name = folder.section(u'\\', -1);
    core::FolderWalk walk = within ? core::FolderWalk(within, name.toStdString()) : core::FolderWalk(folder);
    QStringList folders;
    const QHash<QString, CopiedSource> noneCopied;
    const QHash<QString, CopiedSource>& copied = moveForm && moveCopy ? moveCopy->copiedSources : noneCopied;
    if (moveForm && moveCopy) {
        folders = moveCopy->sourceFolders;
    } else {
        ctx.GetSubDirPath(walk, name);
        folders = ctx.SubDirFull;
    }

    auto finish = [&](bool stoppedByCancel) {
        ctx.progress.close();
        if (stoppedByCancel) {
            ctx.CancelRequested = false;
            result.cancelled = true;
        }
        return result;
    };
    auto failed = [&](const QString& at, const QString& file = QString()) {
        ctx.ask.tellDeleteFailed(at);
        result.failedFolder = at;
        result.failedFile = file;
        ctx.progress.close();
        return result;
    };

    bool keptAny = false;
    // One file or link. A move keeps what it did not copy, and a source
    // changed since its copy (told).
    enum class Removal { Gone, Kept, Failed };
    const auto removeEntry = [&](const core::EntryAt& entry, bool isLink) {
        if (!moveForm)
            return deleteEntry(entry, isLink) ? Removal::Gone : Removal::Failed;
        const auto it = copied.constFind(entry.path);
        if (it == copied.constEnd()) {
            keptAny = true;   // skipped or failed in the copy: its source stays
            return Removal::Kept;
        }
        switch (deleteCopied(entry, *it)) {
        case SourceGone::Yes: return Removal::Gone;
        case SourceGone::Changed:
            keptAny = true;
            ctx.ask.tellSourceKept(SourceKept::NotVerified, entry.path, it->target);
            return Removal::Kept;
        case SourceGone::Failed: break;
        }
        return Removal::Failed;
    };

    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        const QString f = folders[i];
        core::Error openErr;
        const auto here = walk.open(f, &openErr);
        if (!here) {
            if (!core::isNotAFolder(openErr))
                return failed(f);
            // Listed as a folder, a link (or a file) now: one entry of its
            // parent, never entered. Below a parent that changed so, nothing
            // of the tree is left to delete.
            if (openErr.path != f)
                continue;
            const auto entry = walk.entryOf(f);
            const auto info = entry ? core::fileInfo(*entry) : std::nullopt;
            const Removal removal = entry && info ? removeEntry(*entry, info->isLink) : Removal::Failed;
            if (removal == Removal::Failed)
                return failed(f);
            if (removal == Removal::Kept)
                continue;
            ctx.showItemWhenDue([&] { return f; });
            if (ctx.CancelRequested)
                return finish(true);
            continue;
        }
        // The folder is read whole before anything in it goes.
        core::Error listErr;
        const auto entries = here->list(core::FindEnumeration::NameOnly, &listErr);
        if (entries.empty() && listErr && listErr.code != core::FsError::NotFound)
            return failed(f);
        for (const core::FindData& entry : entries) {
            if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
                continue;
            // The delete form's step is one unlinkat in the open folder: a
            // trash of small files empties about as fast as rm -r.
            const Removal removal = moveForm ? removeEntry(core::EntryAt(here, entry.name), entry.isLink)
                                   : here->removeFile(entry.name) || here->removeFile(entry.name) ? Removal::Gone
                                                                                                  : Removal::Failed;
            if (removal == Removal::Failed)
                return failed(f, here->pathOf(entry.name));
            if (removal == Removal::Kept)
                continue;
            ctx.showItemWhenDue([&] { return here->pathOf(entry.name); });
            if (ctx.CancelRequested)
                return finish(true);
        }
        ctx.showItemWhenDue([&] { return f + u'\\'; });
        if (ctx.CancelRequested)
            return finish(true);
        const core::EntryAt self = here->parent() ? core::EntryAt(here->parent(), here->name()) : core::EntryAt(f);
        if (!removeFolderTwice(self)) {
            // In a move, a folder that still holds what was not moved stays.
            if (moveForm && holdsEntries(*here)) {
                keptAny = true;
                continue;
            }
            return failed(f);
        }
    }
    if (keptAny)
        return finish(false);
    result.deleted = true;
    return finish(false);
}

}  // namespace fileops
