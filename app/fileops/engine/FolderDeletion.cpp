#include "app/fileops/engine/FolderDeletion.h"

#include "app/fileops/engine/OperationThread.h"

#include "platform/core/FileService.h"

#include <QSet>

#include <functional>
#include <optional>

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

// What the move form takes of its tree copy, held by the deletion's own
// thread (copies: the copy's result may go before a deletion left behind).
struct MoveCopied {
    QStringList sourceFolders;
    QHash<QString, CopiedSource> copiedSources;
    QSet<QString> keptSources;
};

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
    DeleteCopiedSources(WindowLink& window, OperationContext& ctx, const MoveCopied& moveCopy)
        : window(window), ctx(ctx), moveCopy(moveCopy)
    {}

    Removal removeListed(const std::shared_ptr<const core::Folder>& folder, const core::FindData& entry,
                         Staying& staying) override
    {
        return removeEntry(core::EntryAt(folder, entry.name), entry.isLink, staying);
    }

    Removal removeEntry(const core::EntryAt& entry, bool, Staying& staying) override
    {
        const auto it = moveCopy.copiedSources.constFind(entry.path);
        if (it == moveCopy.copiedSources.constEnd()) {
            if (moveCopy.keptSources.contains(entry.path))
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
                window.onWindow(
                    [&] { ctx.ask.tellSourceKept(SourceKept::NotVerified, entry.path, it->target, keptAs); });
                return Removal::Kept;
            }
        }
        return Removal::Failed;
    }

    bool keepsFolderHoldingOthers() const override { return true; }

private:
    WindowLink& window;
    OperationContext& ctx;  // only in what the window runs
    const MoveCopied& moveCopy;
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
// rules, on the operation's own thread: the progress, the window's turns
// and the messages go through the window link. A step that ends the
// deletion returns false; the result is then final.
class DeleteWalk {
public:
    DeleteWalk(WindowLink& window, OperationContext& ctx, core::FolderWalk& walk, DeleteRules& rules)
        : window(window), ctx(ctx), walk(walk), rules(rules)
    {}

    DeleteResult run(const QStringList& folders);

private:
    bool deleteFolder(const QString& folder);
    bool deleteFolderNowAnEntry(const QString& folder, const core::Error& openErr);
    bool deleteEntries(const QString& folder, const std::shared_ptr<const core::Folder>& here);
    bool removeFolder(const QString& folder, const core::Folder& here);
    bool showItemWhenDue(const std::function<QString()>& text, int64_t aheadMs = 0);
    bool showItemAndGoOn(const std::function<QString()>& text);
    bool finish(bool stoppedByCancel);
    bool failed(const QString& at, const QString& file = QString());

    WindowLink& window;
    OperationContext& ctx;  // only in what the window runs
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
    showItemWhenDue([&] { return folder + u'\\'; }, FolderReadAheadMs);
    if (window.stopRequested())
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

// The item named and the window's turn, when it is due (the dialog
// service's pace); true when it had it.
bool DeleteWalk::showItemWhenDue(const std::function<QString()>& text, int64_t aheadMs)
{
    if (!window.turnDue(aheadMs))
        return false;
    const QString item = text();
    return window.onWindow([&] { ctx.showItem(item); });
}

bool DeleteWalk::showItemAndGoOn(const std::function<QString()>& text)
{
    showItemWhenDue(text);
    return !window.stopRequested() || finish(true);
}

// The progress window is closed, and the cancel cleared, by the waiting
// window once the walk has ended.
bool DeleteWalk::finish(bool stoppedByCancel)
{
    result.cancelled = stoppedByCancel;
    return false;
}

bool DeleteWalk::failed(const QString& at, const QString& file)
{
    window.onWindow([&] { ctx.ask.tellDeleteFailed(at); });
    result.failedFolder = at;
    result.failedFile = file;
    return false;
}

// The folders of the tree: the move form's copy listed them; otherwise
// they are listed here, each folder found named by the progress.
QStringList foldersToDelete(WindowLink& window, OperationContext& ctx, core::FolderWalk& walk, const QString& name,
                            const MoveCopied* moveCopy)
{
    if (moveCopy)
        return moveCopy->sourceFolders;
    QStringList full, rel;
    window.onWindow([&] { ctx.progress.beginListing(); });
    walk.list(name, full, rel, [&](const QString& scanned) {
        window.onWindow([&] {
            ctx.progress.showListing(scanned);
            ctx.yield();
        });
    });
    window.onWindow([&] {
        ctx.progress.endListing();
        ctx.SubDirFull = full;
        ctx.SubDirRel = rel;
    });
    return full;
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

    // The walk and every removal run on the operation's own thread: a
    // drive that stops answering holds that thread, never the window.
    std::optional<MoveCopied> copied;
    if (form == DeleteForm::MoveSource)
        copied = moveCopy ? MoveCopied{moveCopy->sourceFolders, moveCopy->copiedSources, moveCopy->keptSources}
                          : MoveCopied{};
    const bool listed = form == DeleteForm::MoveSource && moveCopy;
    auto outcome = std::make_shared<DeleteResult>();
    OperationContext* const operation = &ctx;
    const bool ended = runOffWindowThread(ctx, [=](WindowLink& link) {
        const QString name = folder.section(u'\\', -1);
        core::FolderWalk walk = within ? core::FolderWalk(within, name.toStdString()) : core::FolderWalk(folder);
        walk.stopAtMountPoints();
        const QStringList folders = foldersToDelete(link, *operation, walk, name, listed ? &*copied : nullptr);
        const MoveCopied moveCopied = copied.value_or(MoveCopied{});
        DeleteAll deleteAll;
        DeleteCopiedSources deleteCopied(link, *operation, moveCopied);
        DeleteRules& rules = copied ? static_cast<DeleteRules&>(deleteCopied) : deleteAll;
        *outcome = DeleteWalk(link, *operation, walk, rules).run(folders);
    });
    ctx.progress.close();
    DeleteResult result = ended ? *outcome : DeleteResult{};
    if (!ended)
        result.cancelled = true;
    if (result.cancelled)
        ctx.CancelRequested = false;
    return result;
}

}  // namespace fileops
