#include "app/fileops/names/NameRules.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"

namespace names {

FolderNameCheck checkFolderName(const QString& name)
{
    if (name.isEmpty() || name == NewFolderPlaceholder)
        return FolderNameCheck::Silent;
    if (name == ReservedFolderName)
        return FolderNameCheck::Reserved;
    if (!core::isAcceptableName(name))
        return FolderNameCheck::Unusable;
    return FolderNameCheck::Usable;
}

FolderCommit commitFolderName(const QString& name, bool creating, const QString& parentPrefix,
                              const QString& folderPath)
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
    if (creating)
        return core::createFolder(parentPrefix + name) ? FolderCommit::Created : FolderCommit::CreateFailed;
    // moveEntry never replaces, and a rename onto the folder's own name fails.
    return core::moveEntry(folderPath, parentPrefix + name) ? FolderCommit::Renamed : FolderCommit::RenameFailed;
}

bool renameInFolder(const QString& folderPrefix, const QString& oldName, const QString& newName)
{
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
    if (path == windows || path == windows + QStringLiteral("\\SYSTEM"))
        return WindowsDirGuard::Refused;
    return WindowsDirGuard::Ask;
}

}  // namespace names
