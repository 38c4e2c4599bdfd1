#pragma once
// One run of the restore program: read the set's information file, ask
// where the joined file goes, check the room there, copy the pieces disk by
// disk into a temporary file beside the target, and check the joined file
// (its checksum, where the set has one, before it takes the target's name;
// its size after).
// Every question goes through RestoreQuestions.
#include "RestoreQuestions.h"

#include "platform/core/FileService.h"
#include "platform/core/RestoreInfoFile.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace joinback {

// The process's exit status: what a shell or a script reads afterwards.
enum ExitStatus : int {
    Restored = 0,          // joined, and the size check agreed
    SizeNotConfirmed = 1,  // joined, but the check of the joined file failed or could not be made
    Cancelled = 2,         // the user stopped it
    Failed = 3,            // anything else
};

struct RestoreSetup {
    // The folder the program was started from (the inserted disk), as a
    // program path with its trailing "\"; pieces are looked for only here.
    QString folder;
    // The program's own file name ("BIGFILE復元.exe").
    QString programFileName;
    // Free space of a drive (a test seam; the file service by default).
    std::function<std::optional<core::DiskSpace>(QChar, core::Error*)> diskSpace;
    // Refuses copy-buffer sizes as if memory had run out (a test seam).
    std::function<bool(int64_t)> allocationGate;
};

class RestoreRun {
public:
    RestoreRun(RestoreSetup setup, RestoreQuestions& questions);

    ExitStatus WinMain();

    // The steps, each showing its own messages.
    bool ReadRestoreInfo();
    // 1 go on, 0 not enough room, -1 the user stopped.
    int CheckFreeSpace(const QString& target);
    // Restored, SizeNotConfirmed, or how the join stopped.
    ExitStatus JoinSeparatedFile(const QString& target);

    const core::RestoreInfo& info() const { return info_; }

    // A set has at least one piece, and every piece before the last holds
    // bytes (the last may be empty). A file that says otherwise is broken:
    // nothing of it is joined, and no target is touched.
    static bool describesASet(const core::RestoreInfo& info);

    // The copy buffer: 1,300,000 bytes, then 100,000 fewer each time, down to 200,000.
    static constexpr int64_t kLargestBlock = 1300000;
    static constexpr int64_t kBlockStep = 100000;
    static constexpr int kBlockTries = 12;

private:
    enum class PieceCheck { Good, Missing, WrongLength };
    QString piecePath(int64_t number) const;
    // Whether a piece of this length can belong to the set: pieces before
    // the last are as long as piece 1, the last holds the rest (shorter than
    // piece 1, possibly empty). A piece of another split is the wrong disk.
    bool pieceLengthFits(int64_t number, int64_t length) const;
    PieceCheck openPiece(int64_t number, core::File& piece);
    bool isFileOfTheSet(const QString& target) const;
    enum class Placing { Placed, Refused, Failed };
    // Puts the joined file at the target, replacing only a file that, when
    // looked at just before the rename, is the one the user agreed to
    // replace (see placeJoined); placedAt receives where it went.
    Placing placeJoined(core::StagedFile& joined, const QString& target, bool durable, QString& placedAt);
    Placing placeBeside(core::StagedFile& joined, const QString& target, bool durable, QString& placedAt);

    RestoreSetup setup_;
    RestoreQuestions& questions_;
    core::RestoreInfo info_;
    int64_t firstPieceLength_ = -1;
    // What stood at the target when the save dialog returned (the file the
    // user agreed to replace there); none when nothing stood.
    std::optional<core::FileIdentity> agreedTarget_;
};

}  // namespace joinback
