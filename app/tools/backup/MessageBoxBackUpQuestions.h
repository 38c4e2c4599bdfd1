#pragma once
// The backup runs' questions as the program's message boxes, through the
// dialog service (so they need no window, and ScriptedDialogs answers them
// in tests).
#include "app/tools/backup/BackUpQuestions.h"

class MessageBoxBackUpQuestions : public BackUpQuestions {
public:
    void tellNothingToRestore() override;
    void tellNotEnoughSelected() override;
    void tellRowsRefused(const QString& why) override;
    bool askConfirmOverwrites() override;
    void tellInterrupted() override;
    void tellFileNotCopyable(const QString& source) override;
    bool askStopAfterFileFailure(const QString& source, const QString& target) override;
    bool askGoOnAfterFolderFailure(const QString& source, const QString& target) override;
};

// The texts, lines joined by a carriage return.
namespace backuptext {
inline const QString NotEnoughSelected = QStringLiteral("選択が不十分です。");
inline const QString SelectRowsToRestore = QStringLiteral("復元するファイルを選択してください！！");
inline const QString ConfirmQuestion = QStringLiteral("ﾌｧｲﾙ、ﾌｫﾙﾀﾞの上書き確認をしますか？");
inline const QString Interrupted = QStringLiteral("コピーを中断します");
QString fileNotCopyable(const QString& source);
QString fileFailed(const QString& source, const QString& target);
QString folderFileFailed(const QString& source, const QString& target);
}  // namespace backuptext
