#include "app/fileops/engine/FolderDeletion.h"

#include "app/fileops/engine/FolderWorkers.h"
#include "app/fileops/engine/OperationThread.h"

#include "platform/core/FileService.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace fileops {

namespace {

const QString Deleting = QStringLiteral("削除中");

constexpr int64_t FolderReadAheadMs = 40;
constexpr size_t MaxPendingFolders = 64;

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

// One copied source of a move, taken away, checked and removed as
// core::deleteCopiedSource does; tried once more unless it changed.
struct SourceRemoval {
    core::EntryAt entry;
    CopiedSource copied;
    size_t folder = 0;  // its folder's place in the walk
    size_t order = 0;   // its place in its folder's listing
};
struct SourceRemoved {
    SourceRemoval job;
    core::Error err;
    bool gone = false;
};

SourceRemoved removeCopiedSource(SourceRemoval& job)
{
    SourceRemoved removed;
    for (int attempt = 0; attempt < 2 && !removed.gone; ++attempt) {
        removed.gone = core::deleteCopiedSource(job.entry, job.copied.identity, &removed.err);
        if (removed.err.code == core::FsError::Changed || !core::keptUnder(removed.err, job.entry.path).isEmpty())
            break;
    }
    removed.job = std::move(job);
    return removed;
}

// A move's copied sources go on a few threads, folders side by side: their
// take-away, check and unlink wait on the file system far more than on a
// processor (on a disk four threads removed 10,000 small files in half the
// time one took). Whatever they leave to tell, and the folders themselves,
// stay with the caller's thread, in the walk's order.
class SourceRemovers : public FolderWorkers<SourceRemoval, SourceRemoved> {
public:
    explicit SourceRemovers(std::shared_ptr<CancelFlag> operation)
        : FolderWorkers(RemovalThreads, std::move(operation), steps())
    {}

    // A large folder's sources go in parts, so that it spreads over the threads too.
    static constexpr size_t BatchSize = 128;

private:
    static constexpr int RemovalThreads = 4;
    static Steps steps()
    {
        Steps steps;
        steps.work = [](SourceRemoval& job, const Control&) { return removeCopiedSource(job); };
        // A source that will not go ends the deletion once its folder's turn comes.
        steps.endsAll = [](const SourceRemoved&) { return false; };
        steps.shown = [](const SourceRemoval& job) { return job.entry.path; };
        return steps;
    }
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
        const CopiedSource* source = copiedSource(entry.path);
        if (!source)
            return keepUncopied(entry.path, staying);
        SourceRemoval job{entry, *source};
        return settle(removeCopiedSource(job), staying);
    }

    bool keepsFolderHoldingOthers() const override { return true; }

    // The source whose copy was checked, when the entry is one.
    const CopiedSource* copiedSource(const QString& path) const
    {
        const auto it = moveCopy.copiedSources.constFind(path);
        return it == moveCopy.copiedSources.constEnd() ? nullptr : &*it;
    }

    // What stays of a source that was not copied: known when the user
    // skipped it or it changed while it was copied.
    Removal keepUncopied(const QString& path, Staying& staying) const
    {
        if (moveCopy.keptSources.contains(path))
            staying.keep(path);
        return Removal::Kept;
    }

    // What became of a copied source: one that changed stays, and is told
    // with the name it stays under.
    Removal settle(const SourceRemoved& removed, Staying& staying)
    {
        if (removed.gone)
            return Removal::Gone;
        const QString& path = removed.job.entry.path;
        const QString keptAs = core::keptUnder(removed.err, path);
        if (removed.err.code != core::FsError::Changed && keptAs.isEmpty())
            return Removal::Failed;
        staying.keep(path);
        if (!keptAs.isEmpty())
            staying.keep(keptAs);
        window.onWindow(
            [&] { ctx.ask.tellSourceKept(SourceKept::NotVerified, path, removed.job.copied.target, keptAs); });
        return Removal::Kept;
    }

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

// A folder the walk opened, as an entry of its open parent.
core::EntryAt selfOf(const QString& folder, const core::Folder& here)
{
    return here.parent() ? core::EntryAt(here.parent(), here.name()) : core::EntryAt(folder);
}

// One deletion's walk over its folders, deepest first, under one form's
// rules, on the operation's own thread: the progress, the window's turns
// and the messages go through the window link. A step that ends the
// deletion returns false; the result is then final. A move's sources, when
// it has removal threads, go on them; the folders that hold them wait in
// the walk's order until all theirs are settled.
class DeleteWalk {
public:
    DeleteWalk(WindowLink& window, OperationContext& ctx, core::FolderWalk& walk, DeleteRules& rules,
               DeleteCopiedSources* sources = nullptr, SourceRemovers* removers = nullptr)
        : window(window), ctx(ctx), walk(walk), rules(rules), sources(sources), removers(removers)
    {}

    DeleteResult run(const QStringList& folders);

private:
    // A listed folder whose sources are with the removal threads.
    struct Pending {
        QString folder;
        std::shared_ptr<const core::Folder> here;
        size_t outstanding = 0;  // its sources not yet back from the threads
        size_t notBegun = 0;     // its sources a stop kept from beginning
        std::vector<SourceRemoved> removed;
        size_t settled = 0;  // of removed, in listing order once all are back
    };

    bool deleteFolder(const QString& folder);
    bool deleteFolderNowAnEntry(const QString& folder, const core::Error& openErr);
    bool openEntries(const QString& folder, const core::Folder& here, std::unique_ptr<core::FindEnumeration>& listing);
    bool deleteEntries(const QString& folder, const std::shared_ptr<const core::Folder>& here);
    bool queueSources(const QString& folder, const std::shared_ptr<const core::Folder>& here);
    void takeRemovals();
    bool retireSettled();
    bool retire(Pending& pending);
    bool retireAll();
    bool makeRoom();
    bool retireWhile(const std::function<bool()>& moreToGo);
    void stopRemovals();
    void idle();
    bool removeFolder(const QString& folder, const core::Folder& here);
    bool showItemWhenDue(const std::function<QString()>& text, int64_t aheadMs = 0);
    bool showItemAndGoOn(const std::function<QString()>& text);
    bool finish(bool stoppedByCancel);
    // at and file are copies: stopping the removals may drop the folder they name.
    bool failed(QString at, QString file = QString());

    WindowLink& window;
    OperationContext& ctx;  // only in what the window runs
    core::FolderWalk& walk;
    DeleteRules& rules;
    DeleteCopiedSources* const sources;
    SourceRemovers* const removers;
    std::deque<Pending> pending;
    size_t firstPending = 0;  // the number of pending.front(), counted from 0 in the walk
    DeleteResult result;
    Staying staying;
};

DeleteResult DeleteWalk::run(const QStringList& folders)
{
    for (qsizetype i = folders.size() - 1; i >= 0; --i)
        if (!deleteFolder(folders[i]))
            return result;
    if (!retireAll())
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
    if (removers && !makeRoom())
        return false;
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
    if (removers)
        return queueSources(folder, here) && retireSettled();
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

// The folder's entries, in no particular order; none when the folder has
// gone meanwhile. False when it cannot be read (told as a failure).
bool DeleteWalk::openEntries(const QString& folder, const core::Folder& here,
                             std::unique_ptr<core::FindEnumeration>& listing)
{
    core::Error listErr;
    listing =
        core::FindEnumeration::open(here, core::FindEnumeration::NameOnly | core::FindEnumeration::Unsorted, &listErr);
    if (!listing && listErr.code != core::FsError::NotFound) {
        result.unreadable = true;
        return failed(folder);
    }
    return true;
}

// The folder is read whole before anything in it goes, in no particular
// order; its entries are then taken one by one, with a look at the time
// after each.
bool DeleteWalk::deleteEntries(const QString& folder, const std::shared_ptr<const core::Folder>& here)
{
    std::unique_ptr<core::FindEnumeration> listing;
    if (!openEntries(folder, *here, listing))
        return false;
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

// The move form's entries: the copied sources are handed to the removal
// threads in parts; what was not copied stays. The folder waits in the
// walk's order until they are all back.
bool DeleteWalk::queueSources(const QString& folder, const std::shared_ptr<const core::Folder>& here)
{
    std::unique_ptr<core::FindEnumeration> listing;
    if (!openEntries(folder, *here, listing))
        return false;
    const size_t number = firstPending + pending.size();
    pending.push_back(Pending{folder, here, 0, 0, {}, 0});
    std::vector<SourceRemoval> batch;
    core::FindData entry;
    while (listing && listing->next(entry)) {
        if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
            continue;
        const QString path = here->pathOf(entry.name);
        const CopiedSource* source = sources->copiedSource(path);
        if (!source) {
            sources->keepUncopied(path, staying);
            continue;
        }
        batch.push_back({core::EntryAt(here, entry.name), *source, number, pending.back().outstanding++});
        if (batch.size() == SourceRemovers::BatchSize)
            removers->submit(std::exchange(batch, {}), [this] { idle(); });
    }
    if (!batch.empty())
        removers->submit(std::move(batch), [this] { idle(); });
    return !window.stopRequested() || finish(true);
}

// What the threads have finished, into the folders that wait for it. A
// source that a cancel kept from beginning stays where it is.
void DeleteWalk::takeRemovals()
{
    for (SourceRemoved& removed : removers->takeFinished()) {
        Pending& in = pending[removed.job.folder - firstPending];
        --in.outstanding;
        in.removed.push_back(std::move(removed));
    }
    for (const SourceRemoval& notBegun : removers->takeNotBegun()) {
        Pending& in = pending[notBegun.folder - firstPending];
        --in.outstanding;
        ++in.notBegun;
    }
}

// The folders at the front whose sources are all back, in the walk's order
// (deepest first): what they left is told, then the folder goes.
bool DeleteWalk::retireSettled()
{
    takeRemovals();
    while (!pending.empty() && pending.front().outstanding == 0) {
        if (!retire(pending.front()))
            return false;
        pending.pop_front();
        ++firstPending;
    }
    return true;
}

bool DeleteWalk::retire(Pending& folder)
{
    std::sort(folder.removed.begin(), folder.removed.end(),
              [](const SourceRemoved& a, const SourceRemoved& b) { return a.job.order < b.job.order; });
    while (folder.settled < folder.removed.size()) {
        const SourceRemoved& removed = folder.removed[folder.settled++];
        if (sources->settle(removed, staying) == Removal::Failed)
            return failed(folder.folder, removed.job.entry.path);
    }
    return showItemAndGoOn([&] { return folder.folder + u'\\'; }) && removeFolder(folder.folder, *folder.here);
}

// Once every folder has been listed: the rest as it comes back.
bool DeleteWalk::retireAll()
{
    return retireWhile([this] { return removers && !pending.empty(); });
}

// Waiting folders hold their handles open: a tree of many folders whose
// sources are still under way waits before it opens more.
bool DeleteWalk::makeRoom()
{
    return retireWhile([this] { return pending.size() >= MaxPendingFolders; });
}

// Retires what the threads finish, while more must go, until a stop.
bool DeleteWalk::retireWhile(const std::function<bool()>& moreToGo)
{
    while (moreToGo()) {
        removers->awaitFinished([this] { idle(); });
        if (window.stopRequested())
            return finish(true);
        if (!retireSettled())
            return false;
    }
    return true;
}

// The deletion stops: nothing new begins, what is under way ends, and
// what the threads did meanwhile is told as it would have been. A folder
// all of whose sources the threads took goes too, as it would have before
// the next one (only when empty, and deepest first). A source that its
// drive holds past the cancel's grace is left behind with its folder; so
// is everything once the operation has left the walk behind.
void DeleteWalk::stopRemovals()
{
    if (!removers)
        return;
    removers->cancel = true;
    removers->drain([this] { window.onWindow([this] { ctx.yield(); }); });
    takeRemovals();
    for (Pending& folder : pending) {
        while (folder.settled < folder.removed.size())
            sources->settle(folder.removed[folder.settled++], staying);
        if (folder.outstanding == 0 && folder.notBegun == 0 && !window.leftBehind())
            removeFolderTwice(selfOf(folder.folder, *folder.here));
    }
    pending.clear();
}

// While the walk waits for the threads: the file in hand, the window's
// turn, and the cancel passed on.
void DeleteWalk::idle()
{
    const std::optional<QString> file = removers->fileInHand();
    window.onWindow([&] {
        if (file)
            ctx.progress.showItem(*file);
        ctx.yield();
    });
    if (window.stopRequested())
        removers->cancel = true;
}

// The emptied folder itself; one that would not go may stay for what
// stays in it.
bool DeleteWalk::removeFolder(const QString& folder, const core::Folder& here)
{
    if (removeFolderTwice(selfOf(folder, here)))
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
    stopRemovals();
    result.cancelled = stoppedByCancel;
    return false;
}

bool DeleteWalk::failed(QString at, QString file)
{
    stopRemovals();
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
    ctx.listFromStep(window, walk, name, full, rel);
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
    const bool ended = runOffWindowThread(ctx, [=, cancel = ctx.sharedCancel()](WindowLink& link) {
        const QString name = folder.section(u'\\', -1);
        core::FolderWalk walk = within ? core::FolderWalk(within, name.toStdString()) : core::FolderWalk(folder);
        walk.stopAtMountPoints();
        const QStringList folders = foldersToDelete(link, *operation, walk, name, listed ? &*copied : nullptr);
        if (copied) {
            DeleteCopiedSources deleteCopied(link, *operation, *copied);
            SourceRemovers removers(cancel);
            *outcome = DeleteWalk(link, *operation, walk, deleteCopied, &deleteCopied, &removers).run(folders);
            return;
        }
        DeleteAll deleteAll;
        *outcome = DeleteWalk(link, *operation, walk, deleteAll).run(folders);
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
