/*
 * Puts failures into the program's own kinds and into words. fromErrno sorts a system error number
 * into a kind, and Error::message builds one line of text from the kind, the number and the path.
 * The two are tied at EXDEV, which the mapping has no case for and so leaves as Io, and which the
 * message then words in its own way.
 */
#include "FsError.h"

#include <cerrno>
#include <cstring>

namespace core {

QString Error::message() const
{
    QString text;
    switch (code) {
    case FsError::None: text = QStringLiteral("no error"); break;
    case FsError::NotFound: text = QStringLiteral("not found"); break;
    case FsError::NotReady: text = QStringLiteral("drive not ready"); break;
    case FsError::BadPath: text = QStringLiteral("not a usable path"); break;
    case FsError::Exists: text = QStringLiteral("already exists"); break;
    case FsError::AccessDenied: text = QStringLiteral("access denied"); break;
    case FsError::InUse: text = QStringLiteral("in use"); break;
    case FsError::SameFile: text = QStringLiteral("source and target are the same file"); break;
    case FsError::CrossDrive: text = QStringLiteral("cannot move to another drive"); break;
    case FsError::NotEmpty: text = QStringLiteral("folder not empty"); break;
    case FsError::NoSpace: text = QStringLiteral("disk full"); break;
    case FsError::Cancelled: text = QStringLiteral("cancelled"); break;
    case FsError::Changed: text = QStringLiteral("changed since it was copied"); break;
    case FsError::TargetChanged: text = QStringLiteral("not the file agreed to replace"); break;
    case FsError::Io: text = QStringLiteral("input/output failure"); break;
    }
    // This wording replaces the text and leaves out the system's own. Otherwise NotFound with
    // ENOENT on C:\a reads "C:\a: not found (No such file or directory)".
    if (code == FsError::Io && sysErrno == EXDEV)
        text = QStringLiteral("a folder cannot be moved to another file system; copy it instead");
    else if (sysErrno != 0)
        text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(sysErrno)));
    if (!path.isEmpty())
        text = path + QStringLiteral(": ") + text;
    return text;
}

FsError fromErrno(int err)
{
    switch (err) {
    case 0: return FsError::None;
    case ENOENT:
    // A path that runs through a plain file gives ENOTDIR: nothing can exist below it, so it
    // counts as missing.
    case ENOTDIR: return FsError::NotFound;
    case EEXIST: return FsError::Exists;
    case EACCES:
    case EPERM:
    case EROFS:
    // Linux answers an unlink of a folder with EISDIR.
    case EISDIR: return FsError::AccessDenied;
    case EBUSY:
    case ETXTBSY: return FsError::InUse;
    case ENOTEMPTY: return FsError::NotEmpty;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return FsError::NoSpace;
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL: return FsError::BadPath;
    case ENOMEDIUM: return FsError::NotReady;
    case ECANCELED: return FsError::Cancelled;
    default: return FsError::Io;
    }
}

}  // namespace core
