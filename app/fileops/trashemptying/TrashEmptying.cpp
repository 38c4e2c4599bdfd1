#include "app/fileops/trashemptying/TrashEmptying.h"

#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QHash>
#include <QStringList>
#include <cerrno>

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

// Each drive's trash folder, opened once and never through a link:
// everything in it is removed in the open folder.
class TrashFolders {
public:
    // nullptr with err set when it is not there or no real folder; a
    // mount point is none (core::isMountPoint): what the mount holds is
    // not the trash's.
    std::shared_ptr<const core::Folder> of(const TrashRow& row, core::Error& err)
    {
        const QChar letter = row.driveText.at(0).toUpper();
        if (const auto it = open_.constFind(letter); it != open_.constEnd())
            return *it;
        const QString path = row.drive() + u'\\' + FolderName;
        auto opened = core::Folder::open(path, false, &err);
        if (opened && opened->isMountPoint()) {
            err = core::mountPointError(path);
            return nullptr;
        }
        if (opened)
            open_.insert(letter, opened);
        return opened;
    }

private:
    QHash<QChar, std::shared_ptr<const core::Folder>> open_;
};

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
    for (const TrashRow& row : items) {
        if (ctx.CancelRequested)
            return cancelled();
        if (!isTrashEntry(row))
            continue;
        core::Error err;
        const auto trash = trashFolders.of(row, err);
        if (!trash) {
            if (core::isNotAFolder(err) || core::isMountPoint(err))
                return stop(EmptyingOutcome::NoTrashFolder, folderOf(row.driveText.at(0)));
            if (err.code != core::FsError::NotFound)
                return stop(EmptyingOutcome::FileFailed, row.path());
            gone(row);  // no trash folder any more: nothing is left to delete
            continue;
        }
        // A file or a link goes with one unlinkat (a link as a link); a
        // folder refuses that and is emptied first. One that will not go is
        // tried once more; one gone already (another program emptied it)
        // has nothing left to delete.
        const std::string name = row.name.toStdString();
        const auto isFolder = [&] { return err.sysErrno == EISDIR; };
        const auto isGone = [&] { return err.code == core::FsError::NotFound; };
        if (trash->removeFile(name, &err) || isGone() || (!isFolder() && (trash->removeFile(name, &err) || isGone()))) {
            gone(row);
        } else if (isFolder()) {
            const QString path = row.path();
            const fileops::DeleteResult r =
                fileops::DeleteFolderTree(folders, fileops::DeleteForm::Delete, path, nullptr, trash);
            if (r.deleted) {
                gone(row);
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
        } else {
            return stop(EmptyingOutcome::FileFailed, row.path());
        }
        ctx.showItemWhenDue([&] { return row.path(); });
    }
    if (ctx.CancelRequested)
        return cancelled();
    return outcome;
}

}  // namespace trash
