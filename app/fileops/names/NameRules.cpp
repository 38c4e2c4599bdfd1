/*
 * Checks typed names and carries out the disk changes they ask for. commitFolderName passes a name
 * through checkFolderName, builds the create or rename step and hands it to changeOnLane, whose
 * result it turns into the caller's answer. The two functions that work within one folder call the
 * file service directly instead, without that wait.
 */
#include "app/fileops/names/NameRules.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

namespace names {

FolderNameCheck checkFolderName(const QString& name)
{
    // Tested before isAcceptableName, so that an abandoned edit ends silently and is not reported
    // as a failed create or rename.
    if (name.isEmpty() || name == NewFolderPlaceholder)
        return FolderNameCheck::Silent;
    if (name == ReservedFolderName)
        return FolderNameCheck::Reserved;
    if (!core::isAcceptableName(name))
        return FolderNameCheck::Unusable;
    return FolderNameCheck::Usable;
}

DiskChange changeOnLane(const QString& path, std::function<bool()> change, const ui::DriveWaitRules& rules)
{
    ui::DriveWaitEnd end = ui::DriveWaitEnd::Answered;
    const std::optional<bool> done = ui::askPathsDriveAndWait<bool>(path, std::move(change), &end, rules);
    switch (end) {
    case ui::DriveWaitEnd::NotReady: return DiskChange::NotReady;
    case ui::DriveWaitEnd::Interrupted: return DiskChange::Interrupted;
    case ui::DriveWaitEnd::Answered: break;
    }
    // A change that threw is told as refused.
    return done.value_or(false) ? DiskChange::Done : DiskChange::Failed;
}

FolderCommit commitFolderName(const QString& name, bool creating, const QString& parentPrefix,
                              const QString& folderPath, const ui::DriveWaitRules& rules)
{
    switch (checkFolderName(name)) {
    case FolderNameCheck::Silent:
        return FolderCommit::Refused;
    case FolderNameCheck::Reserved:
        return FolderCommit::Reserved;
    case FolderNameCheck::Unusable:
        return creating ? FolderCommit::CreateFailed : FolderCommit::RenameFailed;
    case FolderNameCheck::Usable:
        break;
    }
    // The steps below capture their paths by value, since after NotReady a change may still be
    // carried out when this function has returned.
    const QString newPath = parentPrefix + name;
    // moveEntry never replaces, and a rename onto the folder's own name fails.
    std::function<bool()> step = [folderPath, newPath] { return core::moveEntry(folderPath, newPath); };
    if (creating)
        step = [newPath] { return core::createFolder(newPath); };
    switch (changeOnLane(newPath, std::move(step), rules)) {
    case DiskChange::Done: return creating ? FolderCommit::Created : FolderCommit::Renamed;
    case DiskChange::Failed: return creating ? FolderCommit::CreateFailed : FolderCommit::RenameFailed;
    case DiskChange::NotReady: return FolderCommit::NotReady;
    case DiskChange::Interrupted: return FolderCommit::Interrupted;
    }
    // Reached by none of the four results above; it gives the function a return value on every
    // path.
    return FolderCommit::Interrupted;
}

bool renameInFolder(const QString& folderPrefix, const QString& oldName, const QString& newName)
{
    // Both names are checked because both are appended to the prefix: a separator or ".." in
    // either could lead out of the folder.
    if (!core::isAcceptableName(newName) || !core::isAcceptableName(oldName))
        return false;
    return core::moveEntry(folderPrefix + oldName, folderPrefix + newName);
}

bool copyUnderNewName(const QString& folderPrefix, const QString& name, const QString& newName)
{
    if (!core::isAcceptableName(newName) || !core::isAcceptableName(name))
        return false;
    // Never over an existing file.
    return core::copyFile(folderPrefix + name, folderPrefix + newName, core::CopyOptions{});
}

WindowsDirGuard windowsDirGuard(const QString& folderPath, const QString& windowsDir)
{
    if (windowsDir.isEmpty())
        return WindowsDirGuard::Free;
    const QString path = folderPath.toUpper();
    const QString windows = windowsDir.toUpper();
    if (!path.contains(windows))
        return WindowsDirGuard::Free;
    // With "C:\WINDOWS" as windowsDir, "c:\windows\system" is refused, while "C:\WINDOWS\FONTS"
    // falls through to Ask.
    if (path == windows || path == windows + QStringLiteral("\\SYSTEM"))
        return WindowsDirGuard::Refused;
    return WindowsDirGuard::Ask;
}

}  // namespace names
