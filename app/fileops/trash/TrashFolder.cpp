#include "app/fileops/trash/TrashFolder.h"

#include "platform/core/DriveLanes.h"
#include "platform/core/FileService.h"
#include "platform/core/FolderWalk.h"
#include "platform/core/ProgramPath.h"

#include <QStringList>
#include <cerrno>

namespace trash {

QString folderOf(QChar driveLetter) { return QString(driveLetter) + QStringLiteral(":\\") + FolderName; }

bool isFolderName(const QString& name) { return name == FolderName; }

bool isInside(const QString& programPath)
{
    const auto normal = core::normalizePath(programPath);
    if (!normal)
        return false;
    // "X:\TRASHQVL" or "X:\TRASHQVL\...": the first component below the root.
    const QStringList parts = normal->split(u'\\');
    return parts.size() >= 2 && parts[1] == FolderName;
}

bool showsTrashImage(const QString& name) { return name.left(8) == FolderName; }

QString folderFor(const QString& programPath)
{
    const QChar letter = core::driveLetterOf(programPath);
    if (letter.isNull())
        return QString();
    return folderOf(programPath.at(0));
}

QString clashName(const QString& name, int k) { return QStringLiteral("( ") + QString::number(k) + u')' + name; }

Refusal refusalOf(const core::Error& error)
{
    if (error.sysErrno == EXDEV)
        return Refusal::CrossFileSystem;
    switch (error.code) {
    case core::FsError::None: return Refusal::None;
    case core::FsError::AccessDenied: return Refusal::WriteProtected;
    case core::FsError::NoSpace: return Refusal::DiskFull;
    case core::FsError::NotReady: return Refusal::NotReady;
    case core::FsError::InUse: return Refusal::InUse;
    case core::FsError::NotFound: return Refusal::NotFound;
    default: return Refusal::Other;
    }
}

namespace {

// The drive's trash folder as it stands, held for the renames into it. A
// name held by anything but a real folder fails with Exists: sysErrno ELOOP
// for a link (also one to a folder), ENOTDIR for the rest. A folder that is
// a mount point (a disk, or another mount of the drive's own) is no trash
// folder either: it fails as one (core::isMountPoint).
std::shared_ptr<const core::Folder> holdFolder(const QString& folder, core::Error& err)
{
    auto held = core::Folder::openForRenames(folder, &err);
    if (held && held->isMountPoint()) {
        err = core::mountPointError(folder);
        return nullptr;
    }
    if (held || !core::isNotAFolder(err))
        return held;
    core::Error looked;
    const bool link = core::isLink(folder, &looked);
    err = looked ? looked : core::Error{core::FsError::Exists, folder, link ? ELOOP : ENOTDIR};
    return nullptr;
}

}  // namespace

FolderKind folderKind(QChar driveLetter)
{
    core::Error err;
    if (holdFolder(folderOf(driveLetter), err))
        return FolderKind::Real;
    return err.code == core::FsError::NotFound || err.code == core::FsError::NotReady
                   || err.code == core::FsError::BadPath
               ? FolderKind::Missing
               : FolderKind::NoTrash;
}

namespace {

// The refusal of a failure, never None.
Refusal failedWith(const core::Error& error)
{
    const Refusal why = refusalOf(error);
    return why == Refusal::None ? Refusal::Other : why;
}

// Makes the drive's trash folder when it is missing and opens it as it is
// then: a name held by anything but a real folder is no trash folder.
std::shared_ptr<const core::Folder> openFolder(QChar driveLetter, MoveResult& result)
{
    const QString folder = folderOf(driveLetter);
    core::Error err;
    std::shared_ptr<const core::Folder> held;
    if (core::createFolder(folder, &err) || err.code == core::FsError::Exists)
        held = holdFolder(folder, err);
    if (!held) {
        result.refusal = Refusal::FolderNotMade;
        result.error = err;
    }
    return held;
}

}  // namespace

MoveResult makeFolder(QChar driveLetter)
{
    MoveResult result;
    openFolder(driveLetter, result);
    return result;
}

namespace {

// As moveIn; asker, when given, hears of the drive's first answer (the trash
// folder looked up, made when missing) and is asked whether the move is
// still wanted before anything is renamed.
MoveResult moveInAsked(const QString& itemPath, core::LaneQuery* asker)
{
    MoveResult result;
    const auto normal = core::normalizePath(itemPath);
    if (normal && isInside(*normal)) {
        result.refusal = Refusal::InsideTrash;
        return result;
    }
    const QString folder = folderFor(itemPath);
    const QString name = normal ? core::fileNameOf(*normal) : QString();
    if (folder.isEmpty() || name.isEmpty() || normal->size() <= 3) {
        // No drive, or the drive's root itself: nothing that can be moved.
        result.refusal = Refusal::Other;
        result.error = core::Error{core::FsError::BadPath, itemPath};
        return result;
    }
    const auto trash = openFolder(folder.at(0), result);
    if (asker)
        asker->notePartAnswer();
    if (!trash)
        return result;
    if (asker && asker->abandoned())
        return notReadyResult(itemPath);

    const QString target = folder + u'\\' + name;
    for (int k = FirstClashNumber;; ++k) {
        core::Error err;
        if (trash->renameIn(*normal, name, &err)) {
            result.trashPath = target;
            return result;
        }
        if (err.code != core::FsError::Exists || !trash->holds(name)) {
            // Not a clash of names: the item stays, and why is told.
            result.refusal = failedWith(err);
            result.error = err;
            return result;
        }
        if (k > LastClashNumber) {
            result.refusal = Refusal::TooManyClashes;
            result.error = err;
            return result;
        }
        // The older entry makes way; a clash name already taken passes, and
        // the next number is tried after the next failed move.
        const QString clash = clashName(name, k);
        core::Error renameErr;
        if (trash->renameWithin(name, clash, &renameErr)) {
            result.renamedEntry = folder + u'\\' + clash;
        } else if (renameErr.code != core::FsError::Exists && renameErr.code != core::FsError::NotFound) {
            result.refusal = renameErr.sysErrno == ENAMETOOLONG ? Refusal::NameTooLong : failedWith(renameErr);
            result.error = renameErr;
            return result;
        }
    }
}

}  // namespace

MoveResult moveIn(const QString& itemPath) { return moveInAsked(itemPath, nullptr); }

MoveResult notReadyResult(const QString& itemPath)
{
    MoveResult result;
    result.refusal = Refusal::FolderNotMade;
    result.error = core::Error{core::FsError::NotReady, folderFor(itemPath)};
    return result;
}

std::optional<MoveResult> moveInWaiting(const QString& itemPath, const ui::DriveWaitRules& rules)
{
    const QChar letter = core::driveLetterOf(itemPath);
    if (letter.isNull())
        return moveIn(itemPath);
    const auto answer = core::askDrive<MoveResult>(
        letter, [itemPath](core::DriveAnswer<MoveResult>& self) { return moveInAsked(itemPath, &self); });
    switch (ui::waitForDrive(*answer, rules)) {
    case ui::DriveWaitEnd::Answered: break;
    case ui::DriveWaitEnd::NotReady: return notReadyResult(itemPath);
    case ui::DriveWaitEnd::Interrupted: return std::nullopt;
    }
    if (answer->value())
        return *answer->value();
    // The query failed: told as any failed move.
    MoveResult failed;
    failed.refusal = Refusal::Other;
    failed.error = core::Error{core::FsError::Io, itemPath};
    return failed;
}

namespace {

QString reasonText(Refusal why, const core::Error& error)
{
    switch (why) {
    case Refusal::CrossFileSystem:
        return QStringLiteral("ゴミ箱とは別のファイルシステム（別のディスク）にあります．") + u'\r'
               + QStringLiteral("ゴミ箱へは移動できませんので，完全削除を使ってください．");
    case Refusal::WriteProtected:
        return QStringLiteral("ディスクが書き込み禁止になっているか，書き込む権限がありません．");
    case Refusal::DiskFull: return QStringLiteral("ディスクの空き容量が足りません．");
    case Refusal::NotReady: return QStringLiteral("ドライブの準備が出来ていません．");
    case Refusal::InUse: return QStringLiteral("ウインドウズ又は他のシステムが使用している可能性があります．");
    case Refusal::NotFound: return QStringLiteral("見つかりません．情報の更新を行ってください．");
    case Refusal::NameTooLong: return QStringLiteral("名前が長すぎるため，ゴミ箱の同じ名前の項目と並べて置けません．");
    case Refusal::FolderNotMade:
        if (core::isMountPoint(error))
            return QStringLiteral(
                "別のディスクがマウントされています．マウントされたフォルダはゴミ箱フォルダに使えません．");
        if (error.code == core::FsError::Exists && error.sysErrno == ELOOP)
            return QStringLiteral("同じ名前のリンクがあります．リンクはゴミ箱フォルダに使えません．");
        if (error.code == core::FsError::Exists)
            return QStringLiteral("同じ名前のファイルがあります．");
        return reasonText(refusalOf(error), error);
    default: return QStringLiteral("ディスクの読み書きに失敗しました．");
    }
}

}  // namespace

QString refusalText(const MoveResult& result, const QString& itemPath)
{
    const QString stays = QStringLiteral("ファイル，フォルダは元の場所に残っています．");
    if (result.refusal == Refusal::FolderNotMade) {
        const QString folder = folderFor(itemPath.isEmpty() ? result.error.path : itemPath);
        return folder + QStringLiteral("　ゴミ箱フォルダが作れません．") + u'\r'
               + reasonText(result.refusal, result.error) + u'\r' + stays;
    }
    return itemPath + QStringLiteral("　ゴミ箱へ移動できません．") + u'\r' + reasonText(result.refusal, result.error)
           + u'\r' + stays;
}

QString insideTrashText()
{
    return QStringLiteral("ゴミ箱フォルダとその中のファイル，フォルダはゴミ箱へ移動できません．") + u'\r'
           + QStringLiteral("ゴミ箱を空にするか，完全削除を使ってください．");
}

}  // namespace trash
