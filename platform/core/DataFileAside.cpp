#include "DataFileAside.h"

#include "FileService.h"

namespace core {

QString brokenFileName(const QString& path) { return path + QStringLiteral(".broken"); }

bool moveAsideBroken(const QString& path, Error* err)
{
    const QString aside = brokenFileName(path);
    // A move never replaces, so the older copy goes first; should the move
    // then fail, the broken file itself is still where it was.
    if (exists(aside) && !isFolder(aside) && !deleteFile(aside, err))
        return false;
    return moveEntry(path, aside, err);
}

}  // namespace core
