#include "WindowsFolder.h"

#include "ProgramFolder.h"

#include <cstdlib>

namespace core {

std::string windowsFolderNative()
{
    const char* configured = std::getenv("TAVO_WINDIR");
    // An unset, empty or relative value falls through to the default folder.
    if (configured && configured[0] == '/') return configured;
    return programFolderNative() + "/WINDOWS";
}

std::optional<QString> setUpWindowsFolder(Error* err)
{
    const std::string native = windowsFolderNative();
    for (const char* sub : {"/Recent", "/SYSTEM", "/command"}) {
        int e = 0;
        if (!createFolderTree(native + sub, &e)) {
            // The first failure ends the set-up; subfolders made before it stay.
            if (err) *err = Error{fromErrno(e), QString::fromStdString(native + sub), e};
            return std::nullopt;
        }
    }
    auto path = programPathForFolder(native, QStringLiteral("WINDOWS"));
    if (!path && err) *err = Error{FsError::BadPath, QString::fromStdString(native), 0};
    else if (err) *err = Error{};
    return path;
}

QString windowsFolder()
{
    return programPathForFolder(windowsFolderNative(), QStringLiteral("WINDOWS")).value_or(QString());
}

}  // namespace core
