#include "app/fileops/engine/FolderDeletion.h"

#include "platform/core/FileService.h"

#include <QSet>

#include <functional>

namespace fileops {

namespace {

const QString Deleting = QStringLiteral("削除中");

constexpr int64_t FolderReadAheadMs = 40;

// What stays that the user knows of: a move's sources skipped on the
// user's answer or told as changed, mount points (told at the end), and
// folders that hold nothing else. A folder of a move that holds anything
// more (a file made in it meanwhile, a name the copy could not list)
// stays as well, and is told at the end.
struct Staying {
    QSet<QString> paths;
    QString toTell;  // the first that stays untold

    void keep(const QString& path) { paths.insert(path); }
    void keepAndTell(const QString& path)
    {
        keep(path);
        if (toTell.isEmpty())
            toTell = path;
    }
};

// What became of one file or link.
enum class Removal { Gone, Kept, Failed };

// What one form of the deletion does with what the walk meets. The walk
// (DeleteWalk) is the same for both forms: folders deepest first, the
// mount-point stop, the progress, the cancel and the failures.
class DeleteRules {
public:
    virtual ~DeleteRules() = default;
    // A file or link listed in the open folder.
    virtual Removal removeListed(const std::shared_ptr<const core::Folder>& folder, const core::FindData& entry,
                                 Staying& staying) = 0;
    // A folder listed once that is a link or a file now.
    virtual Removal removeEntry(const core::EntryAt& entry, bool isLink, Staying& staying) = 0;
    // Whether a folder that would not go, holding more than what stays,
    // stays too (told at the end) rather than ending the deletion.
    virtual bool keepsFolderHoldingOthers() const = 0;
};

// The delete form: everything goes.
class DeleteAll final : public DeleteRules {
public:
    // The step is one unlinkat in the open folder: a trash of small files
    // empties about as fast as rm -r.
    Removal removeListed(const std::shared_ptr<const core::Folder>& folder, const core::FindData& entry,
                         Staying&) override
    {
        return folder->removeFile(entry.name) || folder->removeFile(entry.name) ? Removal::Gone : Removal::Failed;
    }

    // A refused file is made normal and tried once more. A link's target is
    // never touched, not even its attributes.
    Removal removeEntry(const core::EntryAt& entry, bool isLink, Staying&) override
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!isLink)
                core::setAttributes(entry, 0);
            if (core::deleteFile(entry))
                return Removal::Gone;
        }
        return Removal::Failed;
    }

    bool keepsFolderHoldingOthers() const override { return false; }
};

// The move-source form: a source goes only when its copy was checked, and
// only while it is the file its copy was made of. A move keeps what it did
// not copy, and a source changed since its copy (told).
class DeleteCopiedSources final : public DeleteRules {
public:
    DeleteCopiedSources(OperationContext& ctx, const TreeCopyResult* moveCopy)
        : ctx(ctx), moveCopy(moveCopy), copied(moveCopy ? moveCopy->copiedSources : noneCopied)
    {}

    Removal removeListed(const std::shared_ptr<const core::Folder>& folder, const core::FindData& entry,
                         Staying& staying) override
    {
        return removeEntry(core::EntryAt(folder, entry.name), entry.isLink, staying);
    }

    Removal removeEntry(const core::EntryAt& entry, bool, Staying& staying) override
    {
        const auto it = copied.constFind(entry.path);
        if (it == copied.constEnd()) {
            if (moveCopy && moveCopy->keptSources.contains(entry.path))
                staying.keep(entry.path);
            return Removal::Kept;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            core::Error err;
            if (core::deleteCopiedSource(entry, it->identity, &err))
                return Removal::Gone;
            const QString keptAs = core::keptUnder(err, entry.path);
            if (err.code == core::FsError::Changed || !keptAs.isEmpty()) {
                staying.keep(entry.path);
                if (!keptAs.isEmpty())
                    staying.keep(keptAs);
                ctx.ask.tellSourceKept(SourceKept::NotVerified, entry.path, it->target, keptAs);
                return Removal::Kept;
            }
        }
        return Removal::Failed;
    }

    bool keepsFolderHoldingOthers() const override { return true; }

private:
    static inline const QHash<QString, CopiedSource> noneCopied;

    OperationContext& ctx;
    const TreeCopyResult* const moveCopy;
    const QHash<QString, CopiedSource>& copied;
};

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

bool removeFolderTwice(const core::EntryAt& folder) { return core::removeFolder(folder) || core::removeFolder(folder); }

// One deletion's walk over its folders, deepest first, under one form's
// rules. A step that ends the deletion returns false; the result is then
// final and the progress window closed.
class DeleteWalk {
public:
    DeleteWalk(OperationContext& ctx, core::FolderWalk& walk, DeleteRules& rules) : ctx(ctx), walk(walk), rules(rules)
    {}

    DeleteResult run(const QStringList& folders);

private:
    bool deleteFolder(const QString& folder);
    bool deleteFolderNowAnEntry(const QString& folder, const core::Error& openErr);
    bool deleteEntries(const QString& folder, const std::shared_ptr<const core::Folder>& here);
    bool removeFolder(const QString& folder, const core::Folder& here);
    bool showItemAndGoOn(const std::function<QString()>& text);
    bool finish(bool stoppedByCancel);
    bool failed(const QString& at, const QString& file = QString());

    OperationContext& ctx;
    core::FolderWalk& walk;
    DeleteRules& rules;
    DeleteResult result;
    Staying staying;
};

DeleteResult DeleteWalk::run(const QStringList& folders)
{
    for (qsizetype i = folders.size() - 1; i >= 0; --i)
        if (!deleteFolder(folders[i]))
            return result;
    if (!staying.toTell.isEmpty()) {
        failed(staying.toTell);
        return result;
    }
    result.deleted = staying.paths.isEmpty();
    finish(false);
    return result;
}

bool DeleteWalk::deleteFolder(const QString& folder)
{
    // Reading a large folder takes a while (about 30 ms for 100,000 names
    // on tmpfs): the window gets its turn first unless it has just had one.
    if (ctx.showItemWhenDue([&] { return folder + u'\\'; }, FolderReadAheadMs) && ctx.CancelRequested)
        return finish(true);
    core::Error openErr;
    const auto here = walk.open(folder, &openErr);
    if (!here) {
        // On another file system (or below such a folder): the folder is
        // left with everything it holds.
        if (core::isMountPoint(openErr)) {
            if (!staying.paths.contains(openErr.path))
                staying.keepAndTell(openErr.path);
            return true;
        }
        if (!core::isNotAFolder(openErr)) {
            result.unreadable = true;
            return failed(folder);
        }
        return deleteFolderNowAnEntry(folder, openErr);
    }
    return deleteEntries(folder, here) && showItemAndGoOn([&] { return folder + u'\\'; })
           && removeFolder(folder, *here);
}

// Listed as a folder, a link (or a file) now: one entry of its parent,
// never entered. Below a parent that changed so, nothing of the tree is
// left to delete.
bool DeleteWalk::deleteFolderNowAnEntry(const QString& folder, const core::Error& openErr)
{
    if (openErr.path != folder)
        return true;
    const auto entry = walk.entryOf(folder);
    const auto info = entry ? core::fileInfo(*entry) : std::nullopt;
    const Removal removal = entry && info ? rules.removeEntry(*entry, info->isLink, staying) : Removal::Failed;
    if (removal == Removal::Failed)
        return failed(folder);
    if (removal == Removal::Kept)
        return true;
    return showItemAndGoOn([&] { return folder; });
}

// The folder is read whole before anything in it goes, in no particular
// order; its entries are then taken one by one, with a look at the time
// after each.
bool DeleteWalk::deleteEntries(const QString& folder, const std::shared_ptr<const core::Folder>& here)
{
    core::Error listErr;
    const auto listing =
        core::FindEnumeration::open(*here, core::FindEnumeration::NameOnly | core::FindEnumeration::Unsorted, &listErr);
    if (!listing && listErr.code != core::FsError::NotFound) {
        result.unreadable = true;
        return failed(folder);
    }
    core::FindData entry;
    while (listing && listing->next(entry)) {
        if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
            continue;
        const Removal removal = rules.removeListed(here, entry, staying);
        if (removal == Removal::Failed)
            return failed(folder, here->pathOf(entry.name));
        if (removal == Removal::Kept)
            continue;
        if (!showItemAndGoOn([&] { return here->pathOf(entry.name); }))
            return false;
    }
    return true;
}

// The emptied folder itself; one that would not go may stay for what
// stays in it.
bool DeleteWalk::removeFolder(const QString& folder, const core::Folder& here)
{
    const core::EntryAt self = here.parent() ? core::EntryAt(here.parent(), here.name()) : core::EntryAt(folder);
    if (removeFolderTwice(self))
        return true;
    const Leftovers leftovers = leftoversOf(here, staying.paths);
    if (leftovers == Leftovers::KeptOnly)
        staying.keep(folder);
    else if (rules.keepsFolderHoldingOthers() && leftovers == Leftovers::Others)
        staying.keepAndTell(folder);
    else
        return failed(folder);
    return true;
}

bool DeleteWalk::showItemAndGoOn(const std::function<QString()>& text)
{
    ctx.showItemWhenDue(text);
    return !ctx.CancelRequested || finish(true);
}

bool DeleteWalk::finish(bool stoppedByCancel)
{
    ctx.progress.close();
    if (stoppedByCancel) {
        ctx.CancelRequested = false;
        result.cancelled = true;
    }
    return false;
}

bool DeleteWalk::failed(const QString& at, const QString& file)
{
    ctx.ask.tellDeleteFailed(at);
    result.failedFolder = at;
    result.failedFile = file;
    ctx.progress.close();
    return false;
}

}  // namespace

DeleteResult DeleteFolderTree(OperationContext& ctx, DeleteForm form, const QString& folder,
                              const TreeCopyResult* moveCopy, std::shared_ptr<const core::Folder> within)
{
    DeleteResult declined;
    if (!ctx.ask.confirmDelete(form, folder)) {
        declined.declined = true;
        return declined;
    }
    ctx.progress.open(Deleting, true);
    ctx.progress.showItem(folder);
    ctx.yield();

    const bool moveForm = form == DeleteForm::MoveSource;
    const QString name = folder.section(u'\\', -1);
    core::FolderWalk walk = within ? core::FolderWalk(within, name.toStdString()) : core::FolderWalk(folder);
    walk.stopAtMountPoints();
    QStringList folders;
    if (moveForm && moveCopy) {
        folders = moveCopy->sourceFolders;
    } else {
        ctx.GetSubDirPath(walk, name);
        folders = ctx.SubDirFull;
    }

    DeleteAll deleteAll;
    DeleteCopiedSources deleteCopied(ctx, moveCopy);
    DeleteRules& rules = moveForm ? static_cast<DeleteRules&>(deleteCopied) : deleteAll;
    return DeleteWalk(ctx, walk, rules).run(folders);
}

}  // namespace fileops
