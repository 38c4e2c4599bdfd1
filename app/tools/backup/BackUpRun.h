#pragma once
// The backup and restore runs beneath the backup window's two buttons: no
// widgets. The overwrite question goes through the operation context's
// questions, every other question and message through BackUpQuestions,
// progress through its progress sink.
//
// A backup copies each source row into the destination D: the file P to
// D\N, the folder P (with everything below it) to the folder D\N, N being
// P's last name. A restore copies the backups of the given rows back: D\N
// to P. Before anything is copied the rows are checked: an empty
// destination, a drive root as a source, two sources of one last name
// (they would share one backup), and a source and target that are one
// another or lie one inside the other are refused with a message.
//
// Within a run an "all" answer to the overwrite question holds until a
// file whose target is missing; skip and overwrite apply to the file in
// hand. "Cancel all", the question's close box and a confirmed cancel on
// the progress window end the whole run; what was copied stays.
#include "app/fileops/engine/OperationContext.h"
#include "app/fileops/engine/OverwriteDecision.h"
#include "app/tools/backup/BackUpConditionFile.h"
#include "app/tools/backup/BackUpQuestions.h"

#include "platform/core/FolderWalk.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

enum class BackUpDirection { Backup, Restore };

struct BackUpRunResult {
    enum Kind {
        Refused,   // told before anything was copied
        Finished,  // every row was taken
        Stopped,   // a failure answer, "cancel all" or the cancel button ended it
    };
    Kind kind = Refused;
    bool confirm = true;  // the answer to the start question (BackUpConfirm)
};

// Runs a backup (all rows) or a restore (the selected rows) to or from
// destination, as one operation of its own: it starts with no "all" answer
// and no cancel in force. The window that starts it holds the busy guard.
BackUpRunResult runBackUp(fileops::OperationQuestions& questions, BackUpQuestions& backUpQuestions,
                          fileops::ProgressSink& progress, BackUpDirection direction,
                          const QList<BackUpSourceRow>& rows, const QString& destination);

// The run's copying, once the rows have passed their checks.
class BackUpRun {
public:
    BackUpRun(fileops::OperationContext& ctx, BackUpQuestions& questions, bool confirm);

    // Lists the walk's top (named CurrentFolderName) and every folder
    // below it, breadth-first, into the run's SubDirFull and SubDirRel;
    // links are not descended. Returns the count (the top included). The
    // walk runs on a thread of the operation's own, so that a drive that
    // stops answering holds that thread, never the window: empty when the
    // cancel left it behind (the lists are then as they were).
    std::optional<int> GGetSubDirPath(std::shared_ptr<core::FolderWalk> walk, const QString& CurrentFolderName);
    // Copies the tree CurrentFolderPath to Base + CurrentFolderName (Base
    // with a trailing "\"). Neither side is walked through a link: a target
    // folder that is a link, or cannot be made, is told with the folder
    // failure question and takes nothing.
    void BackUpFolderCopy(const QString& CurrentFolderPath, const QString& CurrentFolderName, const QString& Base);
    void BackUpFileCopy(const QString& Source, const QString& Target);

    // Set when the run is to end after the row in hand.
    bool BackUpStop = false;

    // Lets window events run when a while has passed since the last time;
    // false when the cancel button was confirmed meanwhile: the user is
    // told and BackUpStop is set.
    bool keepResponsive();

private:
    class FolderCopy;
    // Stop: "cancel all" (or the close box); Ended: the run already ended
    // while the copies under way were settled before the question.
    using Step = fileops::OverwriteDecision;
    // An "all" answer holds until a missing target; beforeAsking runs
    // before the question is put, false ends the run. Decided on look,
    // what was seen at the target off the window's thread.
    Step overwriteStep(const core::EntryAt& source, const core::EntryAt& target, const fileops::TargetLook& look,
                       fileops::TargetSeen& seen, const std::function<bool()>& beforeAsking = {});
    // As above, looking at the target first on a thread of the operation's
    // own; Stop when the cancel left the look behind.
    Step overwriteStep(const core::EntryAt& source, const core::EntryAt& target, fileops::TargetSeen& seen,
                       const std::function<bool()>& beforeAsking = {});
    // One entry decided and copied, and decided again while its copy finds
    // the target other than decided; err receives the copy's failure.
    Step decideAndCopy(const core::EntryAt& source, const core::EntryAt& target, core::Error& err);
    void yieldWhenDue();
    // One entry of a folder entry (a file or a link); a failure asks whether to go on.
    void copyInFolder(const core::EntryAt& source, const core::EntryAt& target);
    // The copy step: its failure (Cancelled for a cancel pressed during a
    // long copy), none when the target holds the copy.
    core::Error copyStep(const core::EntryAt& source, const core::EntryAt& target, const fileops::TargetSeen& seen);
    // An entry not copied because its target is a file the run placed.
    void passOver(const core::EntryAt& source);
    // Ends the run after "コピーを中断します".
    void interrupt();

    fileops::OperationContext& ctx;
    BackUpQuestions& questions;
    bool BackUpConfirm;
    std::chrono::steady_clock::time_point lastYield;
};

// Why rows are refused before anything is copied; empty when they pass.
// Paths are named in the message as the user sees them. Whether a row and
// its backup are one another or lie one inside the other is looked at on
// both drives: a call that may wait on a drive.
QString backUpRefusal(BackUpDirection direction, const QList<BackUpSourceRow>& rows, const QString& destination);

// The refusals' texts, lines joined by a carriage return.
namespace backuptext {
inline const QString DestinationInsideSource = QStringLiteral("保存先がコピー元のフォルダの中にあります．");
inline const QString SourceInsideDestination = QStringLiteral("コピー元が保存先のフォルダの中にあります．");
inline const QString WholeDrive = QStringLiteral("ドライブ全体は指定できません．");
inline const QString SameName = QStringLiteral("同じ名前のコピー元があります．");
inline const QString NotAFullPath = QStringLiteral("コピー元のパスが正しくありません．");
}  // namespace backuptext
