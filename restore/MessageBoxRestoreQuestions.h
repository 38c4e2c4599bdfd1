#pragma once
// The restore run's questions as the program's message boxes and save
// dialog, through the dialog service (the restore program's own on screen,
// ScriptedDialogs in tests).
#include "RestoreQuestions.h"

namespace joinback {

class MessageBoxRestoreQuestions : public RestoreQuestions {
public:
    std::optional<QString> askTarget(const QString& proposedName, const QString& folder) override;
    void tell(RestoreNotice what) override;
    bool askGoOnUnchecked(int sysErrno) override;
    void tellFirstPiece(const QString& pieceName) override;
    bool askNextDisk(const QString& pieceName) override;
    bool askRightDisk(DiskCheck where) override;
    bool askReplace(const QString& target) override;
    void tellKeptAs(const QString& path) override;
};

}  // namespace joinback
