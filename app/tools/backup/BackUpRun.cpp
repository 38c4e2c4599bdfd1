#include "app/tools/backup/BackUpRun.h"

#include "app/fileops/engine/CopyWorkers.h"
#include "app/fileops/engine/OperationThread.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"
#include "platform/core/ProgramPath.h"

#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
// Window events get a turn at least this often between files; a long copy
// yields between its chunks on the same clock.
constexpr auto YieldEvery = std::chrono::milliseconds(100);

bool isDriveRoot(const QString& path)
{
    return (path.size() == 2 || (path.size() == 3 && path[2] == u'\\')) && path[0].isLetter() && path[1] == u':';
}

// A row names one entry by a full path whose last name is a real name. A
// hand-edited slot file can hold others ("C:\a\..", "C:a", "a"), whose
// backup would be the destination itself or lie above it.
bool isFullEntryPath(const QString& path)
{
    return core::normalizePath(path) && core::isAcceptableName(core::fileNameOf(path));
}

// One path, whatever the case of its drive letter.
QString pathKey(const QString& path) { return path.left(1).toUpper() + path.mid(1); }

QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join(u'\r'); }

struct Entry {
    QString source, target;
};

// Where a row is copied from and to.
Entry entryOf(BackUpDirection direction, const BackUpSourceRow& row, const QString& destination)
{
    const QString backup = core::joinPath(destination, core::fileNameOf(row.path));
    if (direction == BackUpDirection::Backup)
        return {row.path, backup};
    return {backup, row.path};
}

bool overlaps(const QString& a, const QString& b) { return core::isSameOrInside(a, b) || core::isSameOrInside(b, a); }

}  // namespace

QString backUpRefusal(BackUpDirection direction, const QList<BackUpSourceRow>& rows, const QString& destination)
{
    for (const BackUpSourceRow& row : rows)
        if (isDriveRoot(row.path))
            return lines({row.path, backuptext::WholeDrive});
    for (const BackUpSourceRow& row : rows)
        if (!isFullEntryPath(row.path))
            return lines({row.path, backuptext::NotAFullPath});
    // Rows of one last name would share one backup: a backup would merge
    // them and a restore would write the mixture back into both. Letter case
    // is not enough to keep them apart on every destination disk.
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (core::fileNameOf(rows[i].path).compare(core::fileNameOf(rows[j].path), Qt::CaseInsensitive) == 0
                && pathKey(rows[i].path) != pathKey(rows[j].path))
                return lines({rows[i].path, rows[j].path, backuptext::SameName});
    for (const BackUpSourceRow& row : rows) {
        const Entry e = entryOf(direction, row, destination);
        const bool clash = row.isFolder() ? overlaps(e.source, e.target) : core::isSameFile(e.source, e.target);
        if (!clash)
            continue;
        // Say which lies in which: a source row inside the destination (the
        // very folder or file a backup would write is one), or the
        // destination inside the source (or the source folder itself).
        const bool sourceInside =
            core::isSameOrInside(destination, row.path) && !core::isSameOrInside(row.path, destination);
        return lines(
            {row.path, sourceInside ? backuptext::SourceInsideDestination : backuptext::DestinationInsideSource});
    }
    return {};
}

BackUpRun::BackUpRun(fileops::OperationContext& ctx, BackUpQuestions& questions, bool confirm)
    : ctx(ctx), questions(questions), BackUpConfirm(confirm), lastYield(Clock::now())
{}

void BackUpRun::interrupt()
{
    questions.tellInterrupted();
    ctx.CancelRequested = false;
    BackUpStop = true;
}

void BackUpRun::yieldWhenDue()
{
    if (Clock::now() - lastYield >= YieldEvery) {
        ctx.yield();
        lastYield = Clock::now();
    }
}

bool BackUpRun::keepResponsive()
{
    yieldWhenDue();
    if (ctx.CancelRequested) {
        interrupt();
        return false;
    }
    return true;
}

std::optional<int> BackUpRun::GGetSubDirPath(std::shared_ptr<core::FolderWalk> walk, const QString& CurrentFolderName)
{
    auto lists = std::make_shared<std::pair<QStringList, QStringList>>();
    auto count = std::make_shared<int>(0);
    BackUpRun* const self = this;
    // A step left behind holds the walk and its lists; the run only through
    // the window, which it no longer reaches.
    if (!fileops::runOffWindowThread(ctx, [=](fileops::WindowLink& window) {
            *count = walk->list(CurrentFolderName, lists->first, lists->second,
                                [&](const QString&) { window.onWindow([self] { self->yieldWhenDue(); }); });
        }))
        return std::nullopt;
    ctx.SubDirFull = lists->first;
    ctx.SubDirRel = lists->second;
    return *count;
}

BackUpRun::Step BackUpRun::overwriteStep(const core::EntryAt& source, const core::EntryAt& target,
                                         const fileops::TargetLook& look, fileops::TargetSeen& seen,
                                         const std::function<bool()>& beforeAsking)
{
    const fileops::OverwriteRules rules{
        .confirm = BackUpConfirm, .allEndsAtMissingTarget = true, .notAsked = Step::Ended};
    // The question yields: the window's next turn is reckoned from there.
    bool asked = false;
    const Step step = fileops::decideOverwrite(ctx, rules, source, target, look, seen, [&] {
        asked = !beforeAsking || beforeAsking();
        return asked;
    });
    if (asked)
        lastYield = Clock::now();
    return step;
}

BackUpRun::Step BackUpRun::overwriteStep(const core::EntryAt& source, const core::EntryAt& target,
                                         fileops::TargetSeen& seen, const std::function<bool()>& beforeAsking)
{
    const std::optional<fileops::TargetLook> look = fileops::offWindowThread<fileops::TargetLook>(
        ctx, [source, target] { return fileops::lookAtTarget(source, target); });
    if (!look) {
        seen = {};
        return Step::Stop;
    }
    return overwriteStep(source, target, *look, seen, beforeAsking);
}

BackUpRun::Step BackUpRun::decideAndCopy(const core::EntryAt& source, const core::EntryAt& target, core::Error& err)
{
    for (int decided = 1;; ++decided) {
        fileops::TargetSeen seen;
        const Step step = overwriteStep(source, target, seen);
        if (step != Step::Copy)
            return step;
        err = copyStep(source, target, seen);
        if (!fileops::targetNotAsDecided(err, target) || decided >= fileops::DecisionsPerItem)
            return step;
    }
}

core::Error BackUpRun::copyStep(const core::EntryAt& source, const core::EntryAt& target,
                                const fileops::TargetSeen& seen)
{
    // On a thread of the operation's own: a drive that stops answering
    // mid-copy holds that thread, and the cancel stays live. The window
    // yields between chunks on the run's clock.
    return fileops::copyOffWindowThread(ctx, source, target, seen, [this] { yieldWhenDue(); });
}

void BackUpRun::passOver(const core::EntryAt& source) { fileops::tellTwinPassedOver(ctx, source.path); }

void BackUpRun::BackUpFileCopy(const QString& Source, const QString& Target)
{
    core::Error err;
    switch (decideAndCopy(Source, Target, err)) {
    case Step::Ended: return;
    case Step::Stop: interrupt(); return;
    case Step::Skip: return;
    case Step::PassOver: passOver(Source); return;
    case Step::Copy: break;
    }
    if (!err)
        return;
    if (err.code == core::FsError::Cancelled) {
        interrupt();
        return;
    }
    // The copy step has put an old target's attributes back; without a
    // target there was nothing to put back.
    const std::optional<bool> targetThere =
        fileops::offWindowThread<bool>(ctx, [Target] { return core::exists(Target); });
    if (!targetThere) {
        interrupt();
        return;
    }
    if (!*targetThere)
        questions.tellFileNotCopyable(Source);
    if (questions.askStopAfterFileFailure(Source, Target))
        BackUpStop = true;
}

void BackUpRun::copyInFolder(const core::EntryAt& source, const core::EntryAt& target)
{
    core::Error err;
    switch (decideAndCopy(source, target, err)) {
    case Step::Ended: return;
    case Step::Stop: interrupt(); return;
    case Step::Skip: return;
    case Step::PassOver: passOver(source); return;
    case Step::Copy: break;
    }
    if (!err)
        return;
    if (err.code == core::FsError::Cancelled) {
        interrupt();
        return;
    }
    if (!questions.askGoOnAfterFolderFailure(source.path, target.path))
        BackUpStop = true;
}

// One folder tree of the run: both walks and the copy threads. The
// decisions, questions and messages stay on the run's thread, in list
// order; the copies run on the engines' copy threads, folders side by side.
// A step that ends the run returns false (told, and BackUpStop set where
// the answer ends the run).
class BackUpRun::FolderCopy {
public:
    FolderCopy(BackUpRun& run, fileops::CopyWorkers& workers, std::shared_ptr<core::FolderWalk> from,
               std::shared_ptr<core::FolderWalk> into, const QString& base)
        : run(run), ctx(run.ctx), workers(workers), from(std::move(from)), into(std::move(into)), base(base)
    {}

    // The n folders listed in the run's SubDirFull and SubDirRel.
    void copyFolders(int n);

private:
    using Job = fileops::CopyWorkers::Job;
    using Done = fileops::CopyWorkers::Done;
    struct FolderRead;

    std::optional<FolderRead> readFolder(const QString& folder, const QString& to);
    static void readBothSides(fileops::WindowLink& window, core::FolderWalk& from, core::FolderWalk& into,
                              const QString& folder, const QString& to, FolderRead& read);
    bool copyFolder(const QString& folder, const QString& to);
    bool copyFolderNowALink(const QString& folder, const QString& to, const FolderRead& read);
    bool queueEntries(const FolderRead& read);
    bool queue(const core::EntryAt& source, const core::EntryAt& target, const fileops::TargetLook& look);
    bool goOnAfter(const QString& source, const QString& target);
    bool isBelowUnmade(const QString& to) const;
    bool cancelled();
    bool endAtCancel();
    bool finish();
    bool settle();
    bool askAboutFailures(std::vector<Done>& finished, std::vector<Job>& again);
    bool decideAgain(const Job& job, std::vector<Job>& again);
    void requeue(std::vector<Job> again);
    void submitBatch();
    void idle();

    BackUpRun& run;
    fileops::OperationContext& ctx;
    fileops::CopyWorkers& workers;
    // Held shared: a step left behind at the cancel may still be in them.
    const std::shared_ptr<core::FolderWalk> from;
    const std::shared_ptr<core::FolderWalk> into;
    const QString base;
    std::vector<Job> batch;
    bool requeued = false;
    // Target folders that could not be made, each told once.
    QStringList unmade;
    // By target: how often a copy was decided again.
    QHash<QString, int> decisions;
    uint64_t queued = 0;  // copies queued so far, in list order
};

// What one folder's step found on both drives, for the run's thread to
// decide on.
struct BackUpRun::FolderCopy::FolderRead {
    core::Error err;  // the source's opening, then its listing
    std::shared_ptr<const core::Folder> source, target;
    // Listed as a folder, a link (or a file) now: the folder as an entry of
    // its parent and its target, when the folder itself changed so.
    bool nowALink = false;
    std::optional<core::EntryAt> sourceEntry, targetEntry;
    bool unreadable = false;
    size_t namesPassedOver = 0, specials = 0;
    // The entries to copy (no sub-folders), in list order, each with what
    // stands at its target.
    std::vector<std::string> names;
    std::vector<fileops::TargetLook> looks;
    // The cancel came before every entry was looked at.
    bool stopped = false;
};

namespace {

bool copiedWithItsFolder(const core::FindData& entry)
{
    return entry.name != "." && entry.name != ".." && (!(entry.attributes & core::AttrDirectory) || entry.isLink);
}

}  // namespace

void BackUpRun::FolderCopy::copyFolders(int n)
{
    const QStringList& full = ctx.SubDirFull;
    const QStringList& rel = ctx.SubDirRel;
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            ctx.progress.showItem(full[i]);
        run.yieldWhenDue();
        if (cancelled() || !copyFolder(full[i], base + rel[i]))
            return;
    }
    finish();
}

// All that a folder asks of its drives, in one step on a thread of the
// operation's own: the source opened and listed, the target folder made,
// and each entry's target looked at. Empty when the cancel left it behind.
std::optional<BackUpRun::FolderCopy::FolderRead> BackUpRun::FolderCopy::readFolder(const QString& folder,
                                                                                   const QString& to)
{
    auto read = std::make_shared<FolderRead>();
    const std::shared_ptr<core::FolderWalk> source = from, target = into;
    if (!fileops::runOffWindowThread(ctx, [read, source, target, folder, to](fileops::WindowLink& window) {
            readBothSides(window, *source, *target, folder, to, *read);
        }))
        return std::nullopt;
    return std::move(*read);
}

void BackUpRun::FolderCopy::readBothSides(fileops::WindowLink& window, core::FolderWalk& from, core::FolderWalk& into,
                                          const QString& folder, const QString& to, FolderRead& read)
{
    read.source = from.open(folder, &read.err);
    if (!read.source && core::isNotAFolder(read.err)) {
        read.nowALink = true;
        if (read.err.path != folder)
            return;
        read.sourceEntry = from.entryOf(folder);
        read.targetEntry = into.entryOf(to);
        if (read.sourceEntry && read.targetEntry)
            read.looks.push_back(fileops::lookAtTarget(*read.sourceEntry, *read.targetEntry));
        return;
    }
    // Read before anything is made, so that a source that is gone
    // leaves no empty folder behind.
    const auto entries = read.source ? read.source->list(core::FindEnumeration::NameOnly, &read.err,
                                                         &read.namesPassedOver, &read.specials)
                                     : std::vector<core::FindData>{};
    // Nothing matching in an empty drive root is no failure.
    read.unreadable = entries.empty() && read.err && (read.err.code != core::FsError::NotFound || !read.source);
    // Nothing is made, nor looked at, once the run has gone on without the step.
    if (read.unreadable || (read.stopped = window.stopRequested()))
        return;
    bool made = false;
    read.target = into.make(to, &made);
    if (!read.target)
        return;
    for (const core::FindData& entry : entries) {
        if (!copiedWithItsFolder(entry))
            continue;
        if ((read.stopped = window.stopRequested()))
            return;
        read.names.push_back(entry.name);
        read.looks.push_back(made ? fileops::lookInFolderJustMade()
                                  : fileops::lookAtTarget(core::EntryAt(read.source, entry.name),
                                                          core::EntryAt(read.target, entry.name)));
    }
}

bool BackUpRun::FolderCopy::copyFolder(const QString& folder, const QString& to)
{
    const std::optional<FolderRead> read = readFolder(folder, to);
    if (!read || read->stopped)
        return endAtCancel();
    if (read->nowALink)
        return copyFolderNowALink(folder, to, *read);
    if (read->unreadable)
        return goOnAfter(folder, to);
    // A target folder that is a link, or that cannot be made (its parents
    // missing too), takes nothing: it is told by name. Below one told,
    // nothing is asked again.
    if (!read->target) {
        if (isBelowUnmade(to))
            return true;
        unmade << to;
        return goOnAfter(folder, to);
    }
    // Told in list order, after what the copies under way have to tell.
    if ((read->namesPassedOver > 0 || read->specials > 0) && !finish())
        return false;
    fileops::tellPassedOver(ctx.ask, folder, read->namesPassedOver, read->specials);
    if (!queueEntries(*read))
        return false;
    submitBatch();
    return settle();
}

// Listed as a folder, a link now: copied as the link it is, never entered.
// Below a parent that changed so, nothing is left to copy.
bool BackUpRun::FolderCopy::copyFolderNowALink(const QString& folder, const QString& to, const FolderRead& read)
{
    if (read.err.path != folder)
        return true;
    if (!read.sourceEntry || !read.targetEntry)
        return goOnAfter(folder, to);
    return queue(*read.sourceEntry, *read.targetEntry, read.looks.front());
}

bool BackUpRun::FolderCopy::queueEntries(const FolderRead& read)
{
    for (size_t i = 0; i < read.names.size(); ++i) {
        run.yieldWhenDue();
        if (cancelled()
            || !queue(core::EntryAt(read.source, read.names[i]), core::EntryAt(read.target, read.names[i]),
                      read.looks[i]))
            return false;
    }
    return true;
}

// One entry: the overwrite step on what its look saw, then queued.
bool BackUpRun::FolderCopy::queue(const core::EntryAt& source, const core::EntryAt& target,
                                  const fileops::TargetLook& look)
{
    fileops::TargetSeen seen;
    switch (run.overwriteStep(source, target, look, seen, [this] { return finish(); })) {
    case Step::Ended: return false;
    case Step::Stop: run.interrupt(); return false;
    case Step::Skip: return true;
    case Step::PassOver: run.passOver(source); return true;
    case Step::Copy: break;
    }
    batch.push_back({source, target, seen, false, ++queued});
    return true;
}

// Told with the copy failure question; false when the user ends the run.
bool BackUpRun::FolderCopy::goOnAfter(const QString& source, const QString& target)
{
    if (!finish())
        return false;
    if (!run.questions.askGoOnAfterFolderFailure(source, target)) {
        run.BackUpStop = true;
        return false;
    }
    return true;
}

// By the paths' text: a folder that could not be made has no identity to compare.
bool BackUpRun::FolderCopy::isBelowUnmade(const QString& to) const
{
    for (const QString& folder : unmade)
        if (to.startsWith(folder + u'\\', Qt::CaseInsensitive))
            return true;
    return false;
}

// The cancel button: what is under way is cut, nothing further begins.
bool BackUpRun::FolderCopy::cancelled()
{
    if (!ctx.CancelRequested)
        return false;
    workers.cancel = true;
    workers.drain([this] { ctx.yield(); });
    run.interrupt();
    return true;
}

// A step that the cancel left behind, or that stopped at it, ends the run
// as the cancel does.
bool BackUpRun::FolderCopy::endAtCancel()
{
    if (!cancelled())
        run.interrupt();
    return false;
}

// Everything queued has ended and been told.
bool BackUpRun::FolderCopy::finish()
{
    submitBatch();
    do {
        requeued = false;
        workers.drain([this] { idle(); });
        if (!settle())
            return false;
    } while (requeued);
    return true;
}

// A failure (or the cancel button) keeps the threads from beginning
// anything new: the copies under way end first, then each failure is
// asked about in turn, and going on queues again what was cut or never
// begun.
bool BackUpRun::FolderCopy::settle()
{
    std::vector<Done> finished = workers.takeFinished();
    bool trouble = workers.cancel.load();
    for (const auto& done : finished)
        trouble = trouble || bool(done.err);
    if (!trouble)
        return true;
    workers.drain([this] { idle(); });
    for (auto& done : workers.takeFinished())
        finished.push_back(std::move(done));
    if (ctx.CancelRequested) {
        run.interrupt();
        return false;
    }
    std::vector<Job> again;
    fileops::CopyWorkers::inListOrder(finished);
    if (!askAboutFailures(finished, again))
        return false;
    requeue(std::move(again));
    return true;
}

// Copies a cancel cut go into again; false when a failure's answer ends the run.
bool BackUpRun::FolderCopy::askAboutFailures(std::vector<Done>& finished, std::vector<Job>& again)
{
    for (auto& done : finished) {
        if (done.err.code == core::FsError::Cancelled) {
            again.push_back(std::move(done.job));
        } else if (fileops::targetNotAsDecided(done.err, done.job.target)) {
            if (!decideAgain(done.job, again))
                return false;
        } else if (done.err && !run.questions.askGoOnAfterFolderFailure(done.job.source.path, done.job.target.path)) {
            run.BackUpStop = true;
            return false;
        }
    }
    return true;
}

// A copy whose commit found its target other than decided: a file the run
// placed there (a twin of another case) is passed over; anything else is
// asked about as any existing target is, and queued again; one that keeps
// changing under its copies is a failed copy in the end.
bool BackUpRun::FolderCopy::decideAgain(const Job& job, std::vector<Job>& again)
{
    if (++decisions[job.target.path] >= fileops::DecisionsPerItem) {
        if (run.questions.askGoOnAfterFolderFailure(job.source.path, job.target.path))
            return true;
        run.BackUpStop = true;
        return false;
    }
    fileops::TargetSeen seen;
    switch (run.overwriteStep(job.source, job.target, seen)) {
    case Step::Ended: return false;
    case Step::Stop: run.interrupt(); return false;
    case Step::Skip: return true;
    case Step::PassOver: run.passOver(job.source); return true;
    case Step::Copy: break;
    }
    again.push_back({job.source, job.target, seen, false, job.order});
    return true;
}

// What was cut or never begun is queued again.
void BackUpRun::FolderCopy::requeue(std::vector<Job> again)
{
    for (auto& job : workers.takeNotBegun())
        again.push_back(std::move(job));
    workers.cancel = false;
    if (!again.empty()) {
        workers.submit(std::move(again), [this] { idle(); });
        requeued = true;
    }
}

void BackUpRun::FolderCopy::submitBatch()
{
    if (!batch.empty())
        workers.submit(std::exchange(batch, {}), [this] { idle(); });
}

void BackUpRun::FolderCopy::idle()
{
    ctx.yield();
    run.lastYield = Clock::now();
    if (ctx.CancelRequested)
        workers.cancel = true;
}

void BackUpRun::BackUpFolderCopy(const QString& CurrentFolderPath, const QString& CurrentFolderName,
                                 const QString& Base)
{
    // A link stands for itself: it is copied as a link, never followed.
    const std::optional<bool> topIsLink = fileops::offWindowThread<bool>(ctx, [CurrentFolderPath] {
        const auto top = core::fileInfo(CurrentFolderPath);
        return top && top->isLink;
    });
    if (!topIsLink) {
        interrupt();
        return;
    }
    if (*topIsLink) {
        copyInFolder(CurrentFolderPath, Base + CurrentFolderName);
        return;
    }
    // Both sides are walked in their open folders: nothing is read or
    // written through a link that stands where a folder was, or where a
    // target folder would be.
    auto from = std::make_shared<core::FolderWalk>(CurrentFolderPath);
    auto into = std::make_shared<core::FolderWalk>(core::withoutTrailingBackslash(Base), core::FolderWalk::TopFollowed);
    const std::optional<int> n = GGetSubDirPath(from, CurrentFolderName);
    if (!n) {
        // Left behind, held by the source's drive, at the cancel.
        interrupt();
        return;
    }
    ctx.yield();
    lastYield = Clock::now();

    // The decisions, questions and messages stay here, in list order; the
    // copies run on the engines' copy threads, folders side by side.
    fileops::CopyWorkers workers(fileops::CopyThreads, ctx);
    FolderCopy(*this, workers, from, into, Base).copyFolders(*n);
}

BackUpRunResult runBackUp(fileops::OperationQuestions& questions, BackUpQuestions& backUpQuestions,
                          fileops::ProgressSink& progress, BackUpDirection direction,
                          const QList<BackUpSourceRow>& rows, const QString& destination)
{
    BackUpRunResult result;
    // No "all" answer, skip-all or cancel of an earlier operation holds here.
    fileops::OperationContext ctx(questions, progress);
    ctx.OverwriteAnswer = AnswerOverwrite;
    const bool restoring = direction == BackUpDirection::Restore;
    if (restoring && rows.isEmpty()) {
        backUpQuestions.tellNothingToRestore();
        return result;
    }
    if (destination.isEmpty() || rows.isEmpty()) {
        backUpQuestions.tellNotEnoughSelected();
        return result;
    }
    // Whether a row and its backup are one another or lie one inside the
    // other is looked at on both drives: on a thread of the run's own, the
    // window's events running while a drive is slow to answer.
    const std::optional<QString> why = fileops::offWindowThread<QString>(
        ctx, [direction, rows, destination] { return backUpRefusal(direction, rows, destination); });
    if (!why)
        return result;  // only a cancel leaves it behind, and none can come before the progress window
    if (!why->isEmpty()) {
        backUpQuestions.tellRowsRefused(*why);
        return result;
    }
    result.confirm = backUpQuestions.askConfirmOverwrites();
    if (!result.confirm)
        ctx.OverwriteAnswer = AnswerOverwriteAll;

    const QString caption =
        (restoring ? QStringLiteral("復元中 ( ->") : QStringLiteral("バックアップ中 ( ->")) + destination + u')';
    progress.open(caption, false);
    ctx.yield();
    result.kind = BackUpRunResult::Finished;
    BackUpRun run(ctx, backUpQuestions, result.confirm);
    for (const BackUpSourceRow& row : rows) {
        const QString name = core::fileNameOf(row.path);
        const Entry e = entryOf(direction, row, destination);
        if (restoring && row.isFolder()) {
            progress.showItem(name);
            progress.setCaption(QStringLiteral("復元中 ( -> ") + row.path + QStringLiteral(" )"));
        } else {
            progress.showItem(row.path);
            progress.setCaption(caption);
        }
        ctx.yield();
        run.BackUpStop = false;
        // A cancel confirmed while the row was shown is told there and ends the run.
        if (run.keepResponsive()) {
            if (row.isFolder())
                run.BackUpFolderCopy(e.source, name, (restoring ? core::parentOf(row.path) : destination) + u'\\');
            else
                run.BackUpFileCopy(e.source, e.target);
        }
        if (run.BackUpStop) {
            result.kind = BackUpRunResult::Stopped;
            break;
        }
    }
    progress.close();
    return result;
}
