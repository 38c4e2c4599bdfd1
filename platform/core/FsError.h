#pragma once
// The one error type of the platform layer.
#include <QString>

namespace core {

enum class FsError {
    None = 0,
    NotFound,      // no such file or folder
    NotReady,      // the drive's folder is missing (no disk)
    BadPath,       // unmapped drive, "/" or control character in a name, not a program path
    Exists,        // the target exists
    AccessDenied,
    InUse,
    SameFile,      // source and target are one file
    CrossDrive,    // a move between different drive letters
    NotEmpty,      // a folder to remove still holds entries
    NoSpace,
    Cancelled,
    Changed,       // a source changed while or after it was copied: a move keeps it
    TargetChanged, // a copy's target is not the file the caller agreed to replace
    Io,            // any other failure
};

struct Error {
    FsError code = FsError::None;
    QString path;      // program path the failure is about
    int sysErrno = 0;  // errno when the system reported one

    explicit operator bool() const { return code != FsError::None; }
    QString message() const;   // short English text for logs and tests
};

// errno -> FsError
FsError fromErrno(int err);

}  // namespace core
