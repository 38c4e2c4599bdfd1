/*
 * Holds one current drive and a folder for each drive letter, and resolves paths against them.
 * changeFolder makes its path full through absolute and stores it only once it has proved to be a
 * folder, so a failed change leaves the state as it was.
 */
#include "CurrentFolder.h"

#include "DriveMap.h"
#include "FileService.h"
#include "ProgramPath.h"

namespace core {

bool CurrentFolder::changeDrive(QChar letter, Error* err)
{
    const QChar up = letter.toUpper();
    const QString root = QString(up) + u':';
    if (!driveMap().find(up)) {
        if (err) *err = Error{FsError::BadPath, root, 0};
        return false;
    }
    if (!driveMap().isReady(up)) {
        if (err) *err = Error{FsError::NotReady, root, 0};
        return false;
    }
    drive_ = up;
    if (err) *err = Error{};
    return true;
}

std::optional<QString> CurrentFolder::absolute(const QString& path) const
{
    QChar letter = driveLetterOf(path);
    QString rest = path;
    if (!letter.isNull()) {
        rest = path.mid(2);
    } else {
        letter = drive_;
    }
    QString full;
    // A leading backslash starts at the drive's root. Anything else is joined to that drive's own
    // folder: with D:\a stored, "D:b" gives D:\a\b, whichever drive is current.
    if (rest.startsWith(u'\\'))
        full = QString(letter) + u':' + rest;
    else
        full = joinPath(folder(letter), rest);
    return normalizePath(full);
}

bool CurrentFolder::changeFolder(const QString& path, Error* err)
{
    const auto full = absolute(path);
    if (!full) {
        if (err) *err = Error{FsError::BadPath, path, 0};
        return false;
    }
    Error e;
    const auto info = fileInfo(*full, &e);
    if (!info || !(info->attributes & AttrDirectory)) {
        // An entry that is there but is no folder gives NotFound.
        if (err) *err = info ? Error{FsError::NotFound, *full, 0} : e;
        return false;
    }
    folders_[full->at(0).unicode()] = *full;
    if (err) *err = Error{};
    return true;
}

QString CurrentFolder::folder(QChar letter) const
{
    const QChar up = letter.isNull() ? drive_ : letter.toUpper();
    const auto it = folders_.find(up.unicode());
    // A drive without a row stands at its root.
    return it != folders_.end() ? it->second : QString(up) + u':';
}

void CurrentFolder::reset()
{
    drive_ = QChar(u'C');
    folders_.clear();
}

CurrentFolder& currentFolder()
{
    static CurrentFolder state;
    return state;
}

}  // namespace core
