#include "app/tools/backup/BackUpRun.h"

#include "app/fileops/engine/CopyWorkers.h"
#include "app/main/logic/SubDirListing.h"

#include "platform/core/FileService.h"
#include "platform/ui/DialogService.h"

namespace {

using Clock = std::chrono::steady_clock;
// Window events get a turn at least this often between files; a long copy
// yields between its chunks on the same clock.
constexpr auto YieldEvery = std::chrono::milliseconds(100);

// "C:\a\data" -> "data"; a path without "\" is its own name.
QString lastName(const QString& path) { return path.mid(path.lastIndexOf(u'\\') + 1); }
// "C:\a\data" -> "C:\a\".
QString parentPrefix(const QString& path) { return path.left(path.lastIndexOf(u'\\') + 1); }

bool isDriveRoot(const QString& path)
{
    return (path.size() == 2 || (path.size() == 3 && path[2] == u'\\')) && path[0].isLetter() && path[1] == u':';
}

// One path, whatever the case of its drive letter.
QString pathKey(const QString& path) { return path.left(1).toUpper() + path.mid(1); }

QString lines(std::initializer_list<QString> parts) { return QStringList(parts).join(u'\r'); }

fileops::FileFacts factsOf(const QString& path, const std::optional<core::FindData>& info)
{
    fileops::FileFacts facts;
    facts.path = path;
    if (info) {
        facts.size = info->size;
        facts.lastWriteTime = info->lastWriteTime;
    }
    return facts;
}

struct Entry {
    QString source, target;
};

// Where a row is copied from and to.
Entry entryOf(BackUpDirection direction, const BackUpSourceRow& row, const QString& destination)
{
    const QString backup = destination + u'\\' + lastName(row.path);
    if (direction == BackUpDirection::Backup)
        return {row.path, backup};
    return {backup, row.path};
}

bool overlaps(const QString& a, const QString& b) { return core::isSameOrInside(a, b) || core::isSameOrInside(b, a); }

}  // namespace

namespace backuptext {

QString fileNotCopyable(const QString& source) { return lines({source, QStringLiteral("  このファイルはコピーできません。")}); }

QString fileFailed(const QString& source, const QString& target)
{
    return lines({source + QStringLiteral(" -> ") + target, QStringLiteral("バックアップに失敗しました作業を中断しますか？")});
}

QString folderFileFailed(const QString& source, const QString& target)
{
    return lines({source + QStringLiteral(" -> ") + target, QStringLiteral("コピーに失敗しました．"),
                  QStringLiteral("このまま作業を続けますか？")});
}

}  // namespace backuptext

QString backUpRefusal(BackUpDirection direction, const QList<BackUpSourceRow>& rows, const QString& destination)
{
    for (const BackUpSourceRow& row : rows)
        if (isDriveRoot(row.path))
            return lines({row.path, backuptext::WholeDrive});
    // Rows of one last name would share one backup: a backup would merge
    // them and a restore would write the mixture back into both. Letter case
    // is not enough to keep them apart on every destination disk.
    for (qsizetype i = 0; i < rows.size(); ++i)
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            if (lastName(rows[i].path).compare(lastName(rows[j].path), Qt::CaseInsensitive) == 0
                && pathKey(rows[i].path) != pathKey(rows[j].path))
                return lines({rows[i].path, rows[j].path, backuptext::SameName});
    for (const BackUpSourceRow& row : rows) {
        const Entry e = entryOf(direction, row, destination);
        const bool clash = row.isFolder() ? overlaps(e.source, e.target) : core::isSameFile(e.source, e.target);
        if (clash)
            return lines({row.path, backuptext::InsideSource});
    }
    return {};
}

BackUpRun::BackUpRun(fileops::OperationContext& ctx, bool confirm)
    : ctx(ctx), BackUpConfirm(confirm), lastYield(Clock::now())
{
}

void BackUpRun::interrupt()
{
    ui::MsgBox(backuptext::Interrupted, ui::vbOKOnly);
    ctx.clearCancel();
    BackUpStop = true;
}

bool BackUpRun::keepResponsive()
{
    if (Clock::now() - lastYield >= YieldEvery) {
        ctx.yield();
        lastYield = Clock::now();
    }
    if (ctx.cancelRequested()) {
        interrupt();
        return false;
    }
    return true;
}

int BackUpRun::GGetSubDirPath(const QString& CurrentFolderPath, const QString& CurrentFolderName, QStringList& full,
                              QStringList& rel)
{
    const SubDirListing listing([this](const QString&) {
        if (Clock::now() - lastYield >= YieldEvery) {
            ctx.yield();
            lastYield = Clock::now();
        }
    });
    return listing.list(CurrentFolderPath, CurrentFolderName, full, rel);
}

BackUpRun::Step BackUpRun::overwriteStep(const QString& source, const QString& target, bool& targetMissing)
{
    AppState& state = ctx.state;
    targetMissing = false;
    if (!BackUpConfirm) {
        state.OverwriteAnswer = AnswerOverwrite;
        return Step::Copy;
    }
    // Existence on its own: a target whose size or date cannot be read is
    // still there, and is never replaced without the question.
    core::Error err;
    const auto targetInfo = core::fileInfo(target, &err);
    if (!targetInfo && err.code == core::FsError::NotFound) {
        targetMissing = true;
        // An answer for all files ends here: the next existing target asks again.
        state.OverwriteAnswer = AnswerOverwrite;
        return Step::Copy;
    }
    if (state.OverwriteAnswer == AnswerSkipAll)
        return Step::Skip;
    if (state.OverwriteAnswer == AnswerOverwriteAll)
        return Step::Copy;

    const OverwriteAnswerCode answer =
        ctx.ask.askOverwrite({factsOf(source, core::fileInfo(source)), factsOf(target, targetInfo)});
    state.OverwriteAnswer = answer;
    if (answer == AnswerSkipAll)
        state.SkipAllAnswered = true;
    ctx.yield();
    lastYield = Clock::now();
    switch (answer) {
    case AnswerOverwrite:
    case AnswerOverwriteAll: return Step::Copy;
    case AnswerSkip:
    case AnswerSkipAll: return Step::Skip;
    default:
        // Cancel all, or the close box: never act on an older answer.
        state.OverwriteAnswer = AnswerCancelAll;
        return Step::Stop;
    }
}

bool BackUpRun::copyStep(const QString& source, const QString& target, bool targetMissing, bool& cancelled)
{
    const core::Error err = fileops::copyOverTarget(source, target, targetMissing, [this](int64_t, int64_t) {
        if (Clock::now() - lastYield >= YieldEvery) {
            ctx.yield();
            lastYield = Clock::now();
        }
        return !ctx.cancelRequested();
    });
    cancelled = err.code == core::FsError::Cancelled;
    return !err;
}

void BackUpRun::BackUpFileCopy(const QString& Source, const QString& Target)
{
    bool targetMissing = false;
    switch (overwriteStep(Source, Target, targetMissing)) {
    case Step::Stop: interrupt(); return;
    case Step::Skip: return;
    case Step::Copy: break;
    }
    bool cancelled = false;
    if (copyStep(Source, Target, targetMissing, cancelled))
        return;
    if (cancelled) {
        interrupt();
        return;
    }
    // The copy step has put an old target's attributes back; without a
    // target there was nothing to put back.
    if (!core::exists(Target))
        ui::MsgBox(backuptext::fileNotCopyable(Source), ui::vbOKOnly);
    if (ui::MsgBox(backuptext::fileFailed(Source, Target), ui::vbOKCancel | ui::vbQuestion) == ui::vbOK)
        BackUpStop = true;
}

void BackUpRun::copyInFolder(const QString& source, const QString& target)
{
    bool targetMissing = false;
    switch (overwriteStep(source, target, targetMissing)) {
    case Step::Stop: interrupt(); return;
    case Step::Skip: return;
    case Step::Copy: break;
    }
    bool cancelled = false;
    if (copyStep(source, target, targetMissing, cancelled))
        return;
    if (cancelled) {
        interrupt();
        return;
    }
    if (ui::MsgBox(backuptext::folderFileFailed(source, target), ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel)
        BackUpStop = true;
}

void BackUpRun::BackUpFolderCopy(const QString& CurrentFolderPath, const QString& CurrentFolderName, const QString& Base)
{
    // A link stands for itself: it is copied as a link, never followed.
    if (const auto top = core::fileInfo(CurrentFolderPath); top && top->isLink) {
        copyInFolder(CurrentFolderPath, Base + CurrentFolderName);
        return;
    }
    QStringList full, rel;
    const int n = GGetSubDirPath(CurrentFolderPath, CurrentFolderName, full, rel);
    ctx.yield();
    lastYield = Clock::now();
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            ctx.progress.showItem(full[i]);
        if (!keepResponsive())
            return;
        const QString to = Base + rel[i];
        // Read before anything is made, so that a source that is gone
        // leaves no empty folder behind.
        core::Error err;
        const auto entries = core::listFolder(full[i] + QStringLiteral("\\*.*"), core::FindEnumeration::NameOnly, &err);
        // Nothing matching in an empty drive root is no failure.
        const bool unreadable =
            entries.empty() && err && (err.code != core::FsError::NotFound || !core::isFolder(full[i]));
        if (unreadable) {
            if (ui::MsgBox(backuptext::folderFileFailed(full[i], to), ui::vbOKCancel | ui::vbQuestion) == ui::vbCancel) {
                BackUpStop = true;
                return;
            }
            continue;
        }
        // A folder that is there already, or cannot be made: every copy into
        // it then fails and asks.
        core::createFolder(to);
        for (const core::FindData& entry : entries) {
            if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
                continue;
            if (!keepResponsive())
                return;
            const QString name = QString::fromStdString(entry.name);
            copyInFolder(full[i] + u'\\' + name, to + u'\\' + name);
            if (BackUpStop)
                return;
        }
    }
}

BackUpRunResult runBackUp(AppState& state, fileops::OperationQuestions& questions, fileops::ProgressSink& progress,
                          BackUpDirection direction, const QList<BackUpSourceRow>& rows, const QString& destination)
{
    BackUpRunResult result;
    // No "all" answer, skip-all or cancel of an earlier operation holds here.
    fileops::OperationContext ctx(state, questions, progress);
    state.OverwriteAnswer = AnswerOverwrite;
    const bool restoring = direction == BackUpDirection::Restore;
    if (restoring && rows.isEmpty()) {
        ui::MsgBox(backuptext::SelectRowsToRestore, ui::vbCritical);
        return result;
    }
    if (destination.isEmpty() || rows.isEmpty()) {
        ui::MsgBox(backuptext::NotEnoughSelected, ui::vbOKOnly);
        return result;
    }
    if (const QString why = backUpRefusal(direction, rows, destination); !why.isEmpty()) {
        ui::MsgBox(why, ui::vbExclamation);
        return result;
    }
    result.confirm = ui::MsgBox(backuptext::ConfirmQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
    if (!result.confirm)
        state.OverwriteAnswer = AnswerOverwriteAll;

    const QString caption =
        (restoring ? QStringLiteral("復元中 ( ->") : QStringLiteral("バックアップ中 ( ->")) + destination + u')';
    progress.open(caption, false);
    ctx.yield();
    result.kind = BackUpRunResult::Finished;
    BackUpRun run(ctx, result.confirm);
    for (const BackUpSourceRow& row : rows) {
        const QString name = lastName(row.path);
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
                run.BackUpFolderCopy(e.source, name, restoring ? parentPrefix(row.path) : destination + u'\\');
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
