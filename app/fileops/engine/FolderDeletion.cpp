#include "app/fileops/engine/FolderDeletion.h"

#include "platform/core/FileService.h"

#include <QSet>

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
// keptAs receives the other name a changed source stays under, if any.
enum class SourceGone { Yes, Changed, Failed };
SourceGone deleteCopied(const core::EntryAt& entry, const CopiedSource& copied, QString& keptAs)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        core::Error err;
        if (core::deleteCopiedSource(entry, copied.identity, &err))
            return SourceGone::Yes;
        keptAs = core::keptUnder(err, entry.path);
        if (err.code == core::FsError::Changed || !keptAs.isEmpty())
            return SourceGone::Changed;
    }
    return SourceGone::Failed;
}

// What a folder that would not go still holds.
enum class Leftovers { None, KeptOnly, Others };
Leftovers leftoversOf(const core::Folder& folder, const QSet<QString>& kept)
{
    size_t passedOver = 0;
    Leftovers found = Leftovers::None;
    for (const core::FindData& entry : folder.list(core::FindEnumeration::NameOnly, nullptr, &passedOver)) {
        if (entry.name == "." || entry.name == "..")
            continue;
        if (!kept.contains(folder.pathOf(entry.name)))
            return Leftovers::Others;
        found = Leftovers::KeptOnly;
    }
    return passedOver > 0 ? Leftovers::Others : found;
}

bool removeFolderTwice(const core::EntryAt& folder)
{
    return core::removeFolder(folder) || core::removeFolder(folder);
}

constexpr int64_t FolderReadAheadMs = 40;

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
    walk.stopAtMountPoints();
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

    // What stays that the user knows of: a move's sources skipped on the
    // user's answer or told as changed, mount points (told at the end), and
    // folders that hold nothing else. A folder of a move that holds anything
    // more (a file made in it meanwhile, a name the copy could not list)
    // stays as well, and is told at the end.
    QSet<QString> kept;
    QString toTell;
    const auto keepAndTell = [&](const QString& path) {
        kept.insert(path);
        if (toTell.isEmpty())
            toTell = path;
    };
    // One file or link. A move keeps what it did not copy, and a source
    // changed since its copy (told).
    enum class Removal { Gone, Kept, Failed };
    const auto removeEntry = [&](const core::EntryAt& entry, bool isLink) {
        if (!moveForm)
            return deleteEntry(entry, isLink) ? Removal::Gone : Removal::Failed;
        const auto it = copied.constFind(entry.path);
        if (it == copied.constEnd()) {
            if (moveCopy && moveCopy->keptSources.contains(entry.path))
                kept.insert(entry.path);
            return Removal::Kept;
        }
        QString keptAs;
        switch (deleteCopied(entry, *it, keptAs)) {
        case SourceGone::Yes: return Removal::Gone;
        case SourceGone::Changed:
            kept.insert(entry.path);
            if (!keptAs.isEmpty())
                kept.insert(keptAs);
            ctx.ask.tellSourceKept(SourceKept::NotVerified, entry.path, it->target, keptAs);
            return Removal::Kept;
        case SourceGone::Failed: break;
        }
        return Removal::Failed;
    };

    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        const QString f = folders[i];
        // Reading a large folder takes a while (about 30 ms for 100,000
        // names on tmpfs): the window gets its turn first unless it has
        // just had one.
        if (ctx.showItemWhenDue([&] { return f + u'\\'; }, FolderReadAheadMs) && ctx.CancelRequested)
            return finish(true);
        core::Error openErr;
        const auto here = walk.open(f, &openErr);
        if (!here) {
            // On another file system (or below such a folder): the folder
            // is left with everything it holds.
            if (core::isMountPoint(openErr)) {
                if (!kept.contains(openErr.path))
                    keepAndTell(openErr.path);
                continue;
            }
            if (!core::isNotAFolder(openErr)) {
                result.unreadable = true;
                return failed(f);
            }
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
        // The folder is read whole before anything in it goes, in no
        // particular order; its entries are then taken one by one, with a
        // look at the time after each.
        core::Error listErr;
        const auto listing =
            core::FindEnumeration::open(*here, core::FindEnumeration::NameOnly | core::FindEnumeration::Unsorted, &listErr);
        if (!listing && listErr.code != core::FsError::NotFound) {
            result.unreadable = true;
            return failed(f);
        }
        core::FindData entry;
        while (listing && listing->next(entry)) {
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
            const Leftovers leftovers = leftoversOf(*here, kept);
            if (leftovers == Leftovers::KeptOnly)
                kept.insert(f);
            else if (moveForm && leftovers == Leftovers::Others)
                keepAndTell(f);
            else
                return failed(f);
        }
    }
    if (!toTell.isEmpty())
        return failed(toTell);
    if (!kept.isEmpty())
        return finish(false);
    result.deleted = true;
    return finish(false);
}

}  // namespace fileops
