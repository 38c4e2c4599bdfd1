/*
 * Puts the backup runs' messages and questions up through ui::MsgBox and, where an answer is
 * wanted, turns the button pressed into a bool. Texts that name paths are put together by the
 * functions in backuptext first; the others are constants or come from the caller. The class keeps
 * no state between calls.
 */
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "platform/ui/DialogService.h"

#include <QStringList>

namespace backuptext {

QString fileNotCopyable(const QString& source)
{
    return QStringList{source, QStringLiteral("  このファイルはコピーできません。")}.join(u'\r');
}

QString fileFailed(const QString& source, const QString& target)
{
    return QStringList{source + QStringLiteral(" -> ") + target,
                       QStringLiteral("バックアップに失敗しました作業を中断しますか？")}
        .join(u'\r');
}

QString folderFileFailed(const QString& source, const QString& target)
{
    return QStringList{source + QStringLiteral(" -> ") + target, QStringLiteral("コピーに失敗しました．"),
                       QStringLiteral("このまま作業を続けますか？")}
        .join(u'\r');
}

}  // namespace backuptext

void MessageBoxBackUpQuestions::tellNothingToRestore() { ui::MsgBox(backuptext::SelectRowsToRestore, ui::vbCritical); }

void MessageBoxBackUpQuestions::tellNotEnoughSelected() { ui::MsgBox(backuptext::NotEnoughSelected, ui::vbOKOnly); }

void MessageBoxBackUpQuestions::tellRowsRefused(const QString& why) { ui::MsgBox(why, ui::vbExclamation); }

bool MessageBoxBackUpQuestions::askConfirmOverwrites()
{
    return ui::MsgBox(backuptext::ConfirmQuestion, ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
}

void MessageBoxBackUpQuestions::tellInterrupted() { ui::MsgBox(backuptext::Interrupted, ui::vbOKOnly); }

void MessageBoxBackUpQuestions::tellFileNotCopyable(const QString& source)
{
    ui::MsgBox(backuptext::fileNotCopyable(source), ui::vbOKOnly);
}

// True ends the work: the text asks whether to stop, so OK means stop. The sense is the reverse of
// askGoOnAfterFolderFailure, and text and comparison must change together.
bool MessageBoxBackUpQuestions::askStopAfterFileFailure(const QString& source, const QString& target)
{
    return ui::MsgBox(backuptext::fileFailed(source, target), ui::vbOKCancel | ui::vbQuestion) == ui::vbOK;
}

// Here OK means carry on, and vbCancel is the one answer that gives false.
bool MessageBoxBackUpQuestions::askGoOnAfterFolderFailure(const QString& source, const QString& target)
{
    return ui::MsgBox(backuptext::folderFileFailed(source, target), ui::vbOKCancel | ui::vbQuestion) != ui::vbCancel;
}
