#include "app/fileops/engine/FolderDeletion.h"

#include "platform/core/FileService.h"

#include <QSet>

namespace fileops {

namespace {

const QString Deleting = QStringLiteral("削除中");

// Deletes one file or link; a refused file is made normal and tried once more.
bool deleteEntry(const QString& path, bool isLink)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!isLink)
            core::setAttributes(path, 0);
        if (core::deleteFile(path))
            return true;
    }
    return false;
}

bool holdsEntries(const QString& folder)
{
    for (const core::FindData& entry : core::listFolder(folder + QStringLiteral("\\*.*"), core::FindEnumeration::NameOnly))
        if (entry.name != "." && entry.name != "..")
            return true;
    return false;
}

bool removeFolderTwice(const QString& folder)
{
    return core::removeFolder(folder) || core::removeFolder(folder);
}

}  // namespace

DeleteResult DeleteFolderTree(OperationContext& ctx, DeleteForm form, const QString& folder,
                              const TreeCopyResult* moveCopy)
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

    QStringList folders;
    QSet<QString> copied;
    if (moveForm && moveCopy) {
        folders = moveCopy->sourceFolders;
        copied = QSet<QString>(moveCopy->copiedSources.begin(), moveCopy->copiedSources.end());
    } else {
        QStringList rel;
        ctx.listFolderTree(folder, folder.section(u'\\', -1), folders, rel);
    }

    auto finish = [&](bool stoppedByCancel) {
        ctx.progress.close();
        if (stoppedByCancel) {
            ctx.clearCancel();
            result.cancelled = true;
        }
        return result;
    };
    auto failed = [&](const QString& at) {
        ctx.ask.tellDeleteFailed(at);
        result.failedFolder = at;
        ctx.progress.close();
        return result;
    };

    bool keptAny = false;
    for (qsizetype i = folders.size() - 1; i >= 0; --i) {
        const QString f = folders[i];
        // The folder is read whole before anything in it goes.
        core::Error listErr;
        const auto entries = core::listFolder(f + QStringLiteral("\\*.*"), core::FindEnumeration::NameOnly, &listErr);
        if (entries.empty() && listErr && listErr.code != core::FsError::NotFound)
            return failed(f);
        for (const core::FindData& entry : entries) {
            if (entry.name == "." || entry.name == ".." || ((entry.attributes & core::AttrDirectory) && !entry.isLink))
                continue;
            const QString path = f + u'\\' + QString::fromStdString(entry.name);
            if (moveForm && !copied.contains(path)) {
                keptAny = true;   // skipped or failed in the copy: its source stays
                continue;
            }
            if (!deleteEntry(path, entry.isLink))
                return failed(f);
            ctx.progress.showItem(path);
            ctx.yield();
            if (ctx.cancelRequested())
                return finish(true);
        }
        ctx.progress.showItem(f + u'\\');
        ctx.yield();
        if (ctx.cancelRequested())
            return finish(true);
        if (!removeFolderTwice(f)) {
            // In a move, a folder that still holds what was not moved stays.
            if (moveForm && holdsEntries(f)) {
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
