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
    Enumerate, Stat, GetAttributes, SetAttributes, CreateFolder, RemoveFolder,
    DeleteFile, Move, CopyFile, OpenRead, OpenWrite, Read, Write, DiskSpace,
};

// Which path each operation is checked against:
//   Enumerate      the folder listed (and the whole pattern)
//   Move, CopyFile the source and the target
//   Read, Write    the path the File was opened with; copyFile checks Write
//                  on its target before every chunk, so a rule armed from
//                  the progress callback fails a copy half-way
//   DiskSpace      "X:" (the drive)
//   the others     the path handed to the call
class FaultInjector {
public:
    // path: a program path, matched without case in its drive letter and
    // exactly in its names; "*" matches every path. times: how many calls
    // fail before the fault clears itself (-1: until cleared). sysErrno: the
    // errno the failure reports (EXDEV, EROFS), 0 for none.
    void failOn(FsOp op, const QString& path, FsError code, int times = -1, int sysErrno = 0);
    // Runs action when op is checked on path, before the call goes on (the
    // action fails nothing): a test stages what another program does at
    // that very moment. times as for failOn; the action may use the file
    // service itself.
    void onCheck(FsOp op, const QString& path, std::function<void()> action, int times = 1);
    void clear();
    // Called by the file service; the error to report, if any.
    std::optional<FsError> check(FsOp op, const QString& path, int* sysErrno = nullptr);

private:
    struct Rule {
        FsOp op;
        QString path;   // normalised, or "*"
        FsError code;
        int times;
        int sysErrno;
    };
    struct Action {
        FsOp op;
        QString path;   // normalised, or "*"
        std::function<void()> run;
        int times;
    };
    // The first action due for op on a normalised path, taken off its count.
    std::function<void()> dueAction(FsOp op, const QString& key);
    std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<Action> actions_;
    std::atomic<bool> armed_{false};   // keeps the unarmed check lock-free
};

FaultInjector& faults();

}  // namespace core
