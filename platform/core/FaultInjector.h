#pragma once
// Makes a named file operation fail on a named path, so that tests run as
// root still reach "cannot create", "in use" and "not ready".
#include "FsError.h"

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace core {

enum class FsOp {
    Enumerate,
    Stat,
    GetAttributes,
    SetAttributes,
    CreateFolder,
    RemoveFolder,
    DeleteFile,
    Move,
    CopyFile,
    OpenRead,
    OpenWrite,
    Read,
    Write,
    DiskSpace,
    OpenFolder,
    OpenUnnamed,
    ChangeMode,
    StoreAttributes,
};

// Which path each operation is checked against:
//   Enumerate      the folder listed (and the whole pattern)
//   Move, CopyFile the source and the target; Move also the source of a
//                  move that goes back under its name after a failed delete
//   Read, Write    the path the File was opened with; copyFile checks Write
//                  on its target before every chunk, so a rule armed from
//                  the progress callback fails a copy half-way
//   DiskSpace      "X:" (the drive)
//   OpenFolder     the folder a walk opens (FolderWalk), each time it is
//                  opened; a folder taken from the walk's open parents is not
//   SetAttributes  the path handed to the call, once the entry has been
//                  looked at and before anything of it changes
//   StoreAttributes the path handed to an attribute change, once the entry
//                  held open is known to be the one looked at and before
//                  its flags are stored (a name swapped there is not the
//                  entry changed)
//   OpenUnnamed    the final path of a file written without a name until it
//                  is complete (O_TMPFILE): a fault makes it a named
//                  temporary, as on a file system without unnamed files
//   ChangeMode     the file whose mode a copy, a replacing writer or an
//                  attribute change sets, at each try: a fault with a
//                  sysErrno fails that try with it (ENOSYS, EPERM: a drive
//                  that refuses modes); one without lets it succeed
//                  without changing the mode, as a drive whose files all
//                  keep one mode does (exFAT, NTFS through FUSE)
//   DeleteFile     the path handed to the call; a move's source deletion
//                  checks it again once the source has been taken away
//                  and checked, just before it goes
//   the others     the path handed to the call
class FaultInjector {
public:
    // path: a program path, matched without case in its drive letter and
    // exactly in its names; "*" matches every path, "X:\\*" every path of
    // the drive X: (a rename fault there stands for a drive on a file
    // system of its own). times: how many calls
    // fail before the fault clears itself (-1: until cleared). sysErrno: the
    // errno the failure reports (EXDEV, EROFS), 0 for none.
    void failOn(FsOp op, const QString& path, FsError code, int times = -1, int sysErrno = 0);
    // Runs action, once, when op is checked on path for the nth time from
    // now (from 1), before the operation goes on; the check itself passes.
    // Tests stage a race there: a folder swapped for a link between a walk's
    // listing and its visit, a source changed while it is copied.
    void onCall(FsOp op, const QString& path, std::function<void()> action, int nth = 1);
    void clear();
    // Called by the file service; the error to report, if any.
    std::optional<FsError> check(FsOp op, const QString& path, int* sysErrno = nullptr);
    // Whether any rule is set: a caller that would have to make a path only
    // to have it checked need not make it otherwise.
    bool armed() const { return armed_.load(std::memory_order_relaxed); }

private:
    struct Rule {
        FsOp op;
        QString path;  // normalised, or "*"
        FsError code;
        int times;
        int sysErrno;
        std::function<void()> action;  // set: no failure, this runs when times reaches 0
    };
    std::mutex mutex_;
    std::vector<Rule> rules_;
    std::atomic<bool> armed_{false};  // keeps the unarmed check lock-free
};

FaultInjector& faults();

}  // namespace core
