#pragma once
// The engines' questions as the program's message boxes, through the dialog
// service (so they need no window, and ScriptedDialogs answers them in
// tests). The overwrite question is a window of its own: subclasses answer
// askOverwrite (OperationAsker shows CpMvMsgForm).
#include "app/fileops/engine/OperationQuestions.h"

#include "platform/core/DateTimeText.h"

namespace fileops {

class MessageBoxQuestions : public OperationQuestions {
public:
    bool askStopAfterFailure(const QString& source, const QString& target, bool moving) override;
    void tellTreeCopyFailed(const QString& source, const QString& target) override;
    void tellFolderNotMade(const QString& folder) override;
    void tellRefused(Refusal why, const QString& source, const QString& target, bool moving) override;
    void tellSourceKept(SourceKept why, const QString& source, const QString& target, const QString& keptAs) override;
    void tellNamesPassedOver(const QString& folder) override;
    void tellSpecialsPassedOver(const QString& folder) override;
    bool confirmDelete(DeleteForm form, const QString& folderPath) override;
    void tellDeleteFailed(const QString& folder) override;
    bool askMergeFolder(const QString& folderName) override;
    bool askMergeAllFolders() override;
    void tellDriveUnreadable(const QString& root) override;
    void tellShortage(const ShortageFigures& figures) override;
};

// The texts, lines joined by a carriage return as the program's messages are.
QString stopAfterFailureText(const QString& source, const QString& target, bool moving);
QString treeCopyFailedText(const QString& source, const QString& target);
QString deleteQuestionText(DeleteForm form, const QString& folderPath);
QString deleteFailedText(const QString& folder);
QString namesPassedOverText(const QString& folder);
QString specialsPassedOverText(const QString& folder);
QString shortageText(const ShortageFigures& figures);
// The program's one date-time text of a file time ("1998/05/03 12:34:56", local time).
using core::dateTimeText;

}  // namespace fileops
