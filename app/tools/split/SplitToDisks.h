#pragma once
// What the split window does once a place is chosen: checks the first
// disk's room, puts the restore program on it, has the support library
// write the pieces disk after disk, reports the result and writes the
// restore information file onto disk 1. Asks through SplitQuestions.
#include "app/tools/split/SplitQuestions.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class FshelpLibrary;

namespace split {

struct SplitJob {
    QString folderPrefix;   // "C:\dir\", with the "\"
    QString name;           // the file's name in that folder
    int32_t pieceSize = 0;
};

// What a result of the support library's split (below 1) says.
SplitFailure splitFailureOf(int32_t result);

class SplitToDisks {
public:
    enum class End { CloseWindow, KeepWindow };

    // programFolder holds the restore program's template "joinback.OBJ".
    SplitToDisks(FshelpLibrary& library, SplitQuestions& questions, QString programFolder);

    // basePath is T ("A:\BIGFILE"): pieces T.1, T.2...; T復元.exe, T復元.ini.
    End run(const SplitJob& job, const QString& basePath);

private:
    static uint64_t freeBytesOf(const QString& basePath);
    bool roomOnFirstDisk(const QString& basePath, int32_t pieceSize);
    // Runs a step until it works; "drive not ready" asks whether to retry.
    template <class Step>
    std::optional<std::invoke_result_t<Step>> retrying(Step step);
    bool reportResult(int32_t result);
    End writeRestoreInfo(const SplitJob& job, const QString& basePath, int32_t pieces);
    bool isFirstDisk(const QString& basePath) const;

    FshelpLibrary& library_;
    SplitQuestions& questions_;
    QString programFolder_;
    // Piece 1 as it stood once complete: a disk 1 of an older set must not
    // take this set's information file.
    struct PieceStamp {
        int64_t size = -1;
        int64_t lastWriteTime = 0;
    };
    std::optional<PieceStamp> firstPiece_;
    int64_t sourceSize_ = 0;
    // Of the bytes the pieces hold, as the library read them.
    std::optional<uint64_t> checksum_;
};

}  // namespace split
