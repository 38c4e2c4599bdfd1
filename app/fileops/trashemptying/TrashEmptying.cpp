#include "app/fileops/trashemptying/TrashEmptying.h"

#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/engine/OperationDriveWait.h"
#include "app/fileops/engine/OperationThread.h"
#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"
#include "platform/ui/DriveWait.h"

#include <QHash>
#include <QStringList>
#include <cerrno>
#include <mutex>
#include <utility>

namespace trash {

namespace {

// The questions of the folder deleter as the emptying answers them: the
// user has already agreed to the whole emptying, so no folder is asked
// about again; what would not go is told by the emptying, which knows
// whether it was a file or the folder.
class EmptyingQuestions : public fileops::OperationQuestions {
public:
    OverwriteAnswerCode askOverwrite(const fileops::OverwriteQuestion&) override { return AnswerCancelAll; }
    bool askStopAfterFailure(const QString&, const QString&, bool) override { return true; }
    void tellTreeCopyFailed(const QString&, const QString&) override {}
    void tellFolderNotMade(const QString&) override {}
    void tellRefused(fileops::Refusal, const QString&, const QString&, bool) override {}
    void tellSourceKept(fileops::SourceKept, const QString&, const QString&, const QString&) override {}
    void tellNamesPassedOver(const QString&) override {}
    void tellSpecialsPassedOver(const QString&) override {}
    bool confirmDelete(fileops::DeleteForm, const QString&) override { return true; }
    void tellDeleteFailed(const QString&) override {}
    bool askMergeFolder(const QString&) override { return false; }
    bool askMergeAllFolders() override { return false; }
    void tellDriveUnreadable(const QString&) override {}
    void tellShortage(const fileops::ShortageFigures&) override {}
};

// The progress window stays open from the first row to the last: the
// folder deleter's own open and close are not passed on.
class EmptyingProgress : public fileops::ProgressSink {
public:
    explicit EmptyingProgress(fileops::ProgressSink& outer) : outer(outer) {}
    void showItem(const QString& text) override { outer.showItem(text); }
    void beginListing() override { outer.beginListing(); }
    void showListing(const QString& folder) override { outer.showListing(folder); }
    void endListing() override { outer.endListing(); }

private:
    fileops::ProgressSink& outer;
};

// Only a name directly inside a trash folder is ever deleted here.
bool isTrashEntry(const TrashRow& row)
{
    const QString& n = row.name;
    return !n.isEmpty() && n != u"." && n != u".." && !n.contains(u'\\') && !n.contains(u'/')
           && row.driveText.size() >= 2 && row.driveText.at(1) == u':';
}

// Each drive's trash folder, looked up once on the drive's lane and never
// through a link: everything in it is removed in the open folder. A drive
// that gives no answer in time is passed over, all its rows with it.
class TrashFolders {
public:
    struct Found {
        ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
        std::shared_ptr<const core::Folder> folder;  // nullptr with err when answered without one
        core::Error err;
    };

    // On the window's thread: the wait runs its events as a long
    // operation's do (only the cancel is live, and it ends the wait).
    const Found& of(QChar driveLetter, fileops::OperationContext& ctx)
    {
        const QChar key = driveLetter.toUpper();
        if (const auto it = found_.constFind(key); it != found_.constEnd())
            return *it;
        Found found;
        const auto answer = ui::askDriveAndWait<Found>(
            driveLetter, [path = folderOf(driveLetter)] { return openTrash(path); }, &found.end,
            fileops::OperationDriveWaitRules(ctx));
        if (answer)
            found = *answer;
        else if (found.end == ui::DriveWaitEnd::Answered)
            found.err = core::Error{core::FsError::Io, folderOf(driveLetter)};  // the query itself failed
        return *found_.insert(key, found);
    }

private:
    // nullptr with err set when it is not there or no real folder; a
    // mount point is none (core::isMountPoint): what the mount holds is
    // not the trash's.
    static Found openTrash(const QString& path)
    {
        Found found;
        auto opened = core::Folder::open(path, false, &found.err);
        if (opened && opened->isMountPoint()) {
            found.err = core::mountPointError(path);
            return found;
        }
        found.folder = std::move(opened);
        return found;
    }

    QHash<QChar, Found> found_;
};

// Where a run of one drive's entries, deleted on the operation's own
// thread, stopped.
struct RunEnd {
    enum Stop {
        DriveDone,  // every entry of the drive from the first on is gone; next is another drive's or the end
        Folder,     // next is a folder, for the folder deleter
        Failed,     // next would not go
        Stopped,    // the operation's cancel
    };
    Stop stop = Stopped;
    qsizetype next = 0;
};

// What the run and the window share: a run that its drive holds past the
// cancel is left behind with it.
struct EntryRun {
    RunEnd end;
    // Rows whose entries went and that the window has not been told of yet:
    // the run hands them over at the window's turns, the rest at its end.
    std::mutex mutex;
    QList<qsizetype> gone;

    void noteGone(qsizetype row)
    {
        const std::lock_guard lock(mutex);
        gone.append(row);
    }
    QList<qsizetype> takeGone()
    {
        const std::lock_guard lock(mutex);
        return std::exchange(gone, {});
    }
};

// Deletes one entry in the open trash folder: a file or a link with one
// unlinkat (a link as a link); a folder refuses that and is left for the
// folder deleter. One that will not go is tried once more; one gone
// already (another program emptied it) has nothing left to delete.
enum class EntryDeletion { Gone, Folder, Failed };
EntryDeletion deleteEntry(const core::Folder& trash, const QString& entryName)
{
    const std::string name = entryName.toStdString();
    core::Error err;
    const auto isFolder = [&] { return err.sysErrno == EISDIR; };
    const auto isGone = [&] { return err.code == core::FsError::NotFound; };
    if (trash.removeFile(name, &err) || isGone() || (!isFolder() && (trash.removeFile(name, &err) || isGone())))
        return EntryDeletion::Gone;
    return isFolder() ? EntryDeletion::Folder : EntryDeletion::Failed;
}

// The entries of one drive from rows[first] on, up to the first of another
// drive, a folder, a failure or the cancel, deleted on a thread of the
// operation's own: a drive that stops answering holds that thread, never
// the window, and the cancel leaves it behind. The window names the entry
// in hand and hears of the rows gone at its turns.
RunEnd deleteEntriesOffWindow(fileops::OperationContext& ctx, const QList<TrashRow>& rows, qsizetype first,
                              std::shared_ptr<const core::Folder> trash,
                              const std::function<void(const TrashRow&)>& gone)
{
    auto run = std::make_shared<EntryRun>();
    const auto tellGone = [run, rows, &gone] {
        for (const qsizetype row : run->takeGone())
            gone(rows[row]);
    };
    fileops::OperationContext* const operation = &ctx;
    const QChar letter = rows[first].driveText.at(0);
    const bool ended = fileops::runOffWindowThread(ctx, [=](fileops::WindowLink& link) {
        for (qsizetype i = first; i < rows.size(); ++i) {
            const TrashRow& row = rows[i];
            if (!isTrashEntry(row))
                continue;
            run->end.next = i;
            if (!sameDrive(row.driveText, QString(letter) + u':')) {
                run->end.stop = RunEnd::DriveDone;
                return;
            }
            if (link.stopRequested())
                return;
            const EntryDeletion deletion = deleteEntry(*trash, row.name);
            if (deletion != EntryDeletion::Gone) {
                run->end.stop = deletion == EntryDeletion::Folder ? RunEnd::Folder : RunEnd::Failed;
                return;
            }
            run->noteGone(i);
            if (link.turnDue())
                link.onWindow([&] {
                    operation->showItem(row.path());
                    tellGone();
                });
        }
        run->end = {RunEnd::DriveDone, rows.size()};
    });
    tellGone();
    // A run left behind may still write its end.
    return ended ? run->end : RunEnd{};
}

}  // namespace

QList<TrashRow> emptyingOrder(const QList<TrashRow>& rows, const QString& drive)
{
    if (drive.isEmpty())
        return rows;
    QList<TrashRow> order;
    order.reserve(rows.size());
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (sameDrive(rows[i].driveText, drive))
            order.append(rows[i]);
    return order;
}

QString systemErrorText()
{
    return QStringList{
        QStringLiteral("システムエラーが発生しました。"), QStringLiteral("ごみ箱ウインドウを閉じてもう一度"),
        QStringLiteral("ごみ箱アイコンを叩いて,ごみ箱ウインドウを"), QStringLiteral("開いて情報を確認して下さい。")}
        .join(u'\r');
}

EmptyingOutcome emptyTrash(fileops::OperationContext& ctx, const QList<TrashRow>& items,
                           const std::function<void(const TrashRow&)>& gone)
{
    EmptyingQuestions questions;
    EmptyingProgress progress(ctx.progress);
    fileops::OperationContext folders(ctx, questions, progress);

    EmptyingOutcome outcome;
    auto stop = [&](EmptyingOutcome::Kind kind, const QString& path) {
        outcome.kind = kind;
        outcome.failedPath = path;
        return outcome;
    };
    auto cancelled = [&] {
        ctx.CancelRequested = false;
        return stop(EmptyingOutcome::Cancelled, QString());
    };

    TrashFolders trashFolders;
    for (qsizetype i = 0; i < items.size();) {
        if (ctx.CancelRequested)
            return cancelled();
        const TrashRow& row = items[i];
        if (!isTrashEntry(row)) {
            ++i;
            continue;
        }
        const QChar letter = row.driveText.at(0);
        const TrashFolders::Found& trash = trashFolders.of(letter, ctx);
        if (trash.end == ui::DriveWaitEnd::Interrupted)
            return cancelled();
        if (trash.end == ui::DriveWaitEnd::NotReady) {
            // Passed over as a drive without a disk: its rows stay.
            if (!outcome.notReady.contains(letter.toUpper()))
                outcome.notReady.append(letter.toUpper());
            ++i;
            continue;
        }
        if (!trash.folder) {
            const core::Error& err = trash.err;
            if (core::isNotAFolder(err) || core::isMountPoint(err))
                return stop(EmptyingOutcome::NoTrashFolder, folderOf(letter));
            if (err.code != core::FsError::NotFound)
                return stop(EmptyingOutcome::FileFailed, row.path());
            gone(row);  // no trash folder any more: nothing is left to delete
            ++i;
            continue;
        }
        const RunEnd run = deleteEntriesOffWindow(ctx, items, i, trash.folder, gone);
        if (run.stop == RunEnd::Stopped)
            return cancelled();
        i = run.next;
        if (run.stop == RunEnd::Failed)
            return stop(EmptyingOutcome::FileFailed, items[i].path());
        if (run.stop == RunEnd::DriveDone)
            continue;
        const TrashRow& folderRow = items[i];
        const QString path = folderRow.path();
        const fileops::DeleteResult r =
            fileops::DeleteFolderTree(folders, fileops::DeleteForm::Delete, path, nullptr, trash.folder);
        if (r.deleted) {
            gone(folderRow);
        } else if (r.cancelled) {
            return stop(EmptyingOutcome::Cancelled, QString());
        } else if (!r.failedFile.isEmpty()) {
            return stop(EmptyingOutcome::FileFailed, r.failedFile);
        } else if (r.unreadable) {
            // A folder that cannot be opened or listed is told as a file is.
            return stop(EmptyingOutcome::FileFailed, r.failedFolder);
        } else {
            const QString stayed = r.failedFolder.isEmpty() ? path : r.failedFolder;
            ctx.ask.tellDeleteFailed(stayed);
            return stop(EmptyingOutcome::FolderStopped, stayed);
        }
        ctx.showItemWhenDue([&] { return path; });
        ++i;
    }
    if (ctx.CancelRequested)
        return cancelled();
    return outcome;
}

}  // namespace trash
