#include "app/fileops/trashwindow/TrashEmptying.h"

#include "app/fileops/engine/FolderDeletion.h"
#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"

#include <QHash>
#include <QStringList>

namespace trash {

namespace {

// The questions of the folder deleter as the emptying answers them: the
// user has already agreed to the whole emptying, so no folder is asked
// about again; a folder that will not go is told as the deleter tells it.
class EmptyingQuestions : public fileops::OperationQuestions {
public:
    explicit EmptyingQuestions(fileops::OperationQuestions& outer) : outer(outer) {}
    OverwriteAnswerCode askOverwrite(const fileops::OverwriteQuestion&) override { return AnswerCancelAll; }
    bool askStopAfterFailure(const QString&, const QString&, bool) override { return true; }
    void tellTreeCopyFailed(const QString&, const QString&) override {}
    void tellFolderNotMade(const QString&) override {}
    void tellRefused(fileops::Refusal, const QString&, const QString&, bool) override {}
    void tellSourceKept(fileops::SourceKept, const QString&, const QString&) override {}
    bool confirmDelete(fileops::DeleteForm, const QString&) override { return true; }
    void tellDeleteFailed(const QString& folder) override { outer.tellDeleteFailed(folder); }
    bool askMergeFolder(const QString&) override { return false; }
    bool askMergeAllFolders() override { return false; }
    void tellDriveUnreadable(const QString&) override {}
    void tellShortage(const fileops::ShortageFigures&) override {}

private:
    fileops::OperationQuestions& outer;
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

// A file, or a link (removed as a link: what it points at is not touched).
bool deleteOneFile(const core::EntryAt& entry, bool isLink)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isLink)
            core::setAttributes(entry, 0);
        if (core::deleteFile(entry))
            return true;
    }
    return !core::fileInfo(entry);
}

// The trash folders the rows lie in, each opened once and never through a link.
class TrashFolders {
public:
    // nullptr with err set when it is not there or no real folder.
    std::shared_ptr<const core::Folder> of(const QString& entryPath, core::Error& err)
    {
        const QString folder = entryPath.left(entryPath.lastIndexOf(u'\\'));
        const auto it = open_.constFind(folder.toUpper());
        if (it != open_.constEnd())
            return *it;
        auto opened = core::Folder::open(folder, false, &err);
        if (opened)
            open_.insert(folder.toUpper(), opened);
        return opened;
    }

private:
    QHash<QString, std::shared_ptr<const core::Folder>> open_;
};

}  // namespace

QList<TrashRow> emptyingOrder(const QList<TrashRow>& rows, const QString& drive)
{
    if (drive.isEmpty())
        return rows;
    QList<TrashRow> order;
    for (qsizetype i = rows.size() - 1; i >= 0; --i)
        if (sameDrive(rows[i].driveText, drive))
            order.append(rows[i]);
    return order;
}

QString emptyQuestionText(const QString& choiceText)
{
    return choiceText + QStringLiteral("ごみ箱を空にします．") + u'\r' + QStringLiteral("この操作は取り消しが利きません．");
}

QString systemErrorText()
{
    return QStringList{QStringLiteral("システムエラーが発生しました。"), QStringLiteral("ごみ箱ウインドウを閉じてもう一度"),
                       QStringLiteral("ごみ箱アイコンを叩いて,ごみ箱ウインドウを"), QStringLiteral("開いて情報を確認して下さい。")}
        .join(u'\r');
}

EmptyingOutcome emptyTrash(fileops::OperationContext& ctx, const QList<TrashRow>& items,
                           const std::function<void(const TrashRow&)>& gone)
{
    EmptyingQuestions questions(ctx.ask);
    EmptyingProgress progress(ctx.progress);
    fileops::OperationContext folders(ctx.state, questions, progress);

    EmptyingOutcome outcome;
    auto stop = [&](EmptyingOutcome::Kind kind, const QString& path) {
        outcome.kind = kind;
        outcome.failedPath = path;
        return outcome;
    };
    auto cancelled = [&] {
        ctx.clearCancel();
        return stop(EmptyingOutcome::Cancelled, QString());
    };

    TrashFolders trashFolders;
    for (const TrashRow& row : items) {
        if (ctx.cancelRequested())
            return cancelled();
        if (!isTrashEntry(row))
            continue;
        const QString path = row.path();
        // Everything is removed in the trash folder itself, never through a link.
        core::Error trashErr;
        const auto trash = trashFolders.of(path, trashErr);
        if (!trash && trashErr.code != core::FsError::NotFound)
            return stop(EmptyingOutcome::FileFailed, path);
        const core::EntryAt at = trash ? core::EntryAt(trash, row.name.toStdString()) : core::EntryAt(path);
        const std::optional<core::FindData> entry = trash ? core::fileInfo(at) : std::nullopt;
        if (!entry) {
            // Gone already (another program emptied it): nothing to delete.
            gone(row);
            continue;
        }
        if ((entry->attributes & core::AttrDirectory) && !entry->isLink) {
            const fileops::DeleteResult r =
                fileops::DeleteFolderTree(folders, fileops::DeleteForm::Delete, path, nullptr, trash);
            if (r.deleted) {
                gone(row);
            } else if (r.cancelled) {
                return stop(EmptyingOutcome::Cancelled, QString());
            } else {
                return stop(EmptyingOutcome::FolderStopped, r.failedFolder.isEmpty() ? path : r.failedFolder);
            }
        } else {
            if (!deleteOneFile(at, entry->isLink))
                return stop(EmptyingOutcome::FileFailed, path);
            gone(row);
            ctx.showItem(path);
        }
        ctx.yield();
    }
    if (ctx.cancelRequested())
        return cancelled();
    return outcome;
}

}  // namespace trash
