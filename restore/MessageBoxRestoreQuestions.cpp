/*
 * Turns each question or notice of a restore run into one message box or save dialog, and the
 * answer into a bool or an optional path. Notices take their text, title and icon from messageOf,
 * while the questions carry their own wording. No call keeps state for the next one. In the
 * yes-or-no questions only OK or Yes gives true; any other result counts as a refusal.
 */
#include "MessageBoxRestoreQuestions.h"

#include "platform/ui/DialogService.h"

namespace joinback {

namespace {

struct Message {
    QString text, title;
    // Zero sets no bits when tell() ORs it into the style, so a notice without a third value shows
    // no icon.
    int icon = 0;
};

Message messageOf(RestoreNotice what)
{
    switch (what) {
    case RestoreNotice::InfoUnreadable:
        return {QStringLiteral("初期化情報ファイル開けません"), QStringLiteral("初期化情報エラー")};
    case RestoreNotice::Stopped:
        return {QStringLiteral("作業を中断します．"), QStringLiteral("＊＊＊自動復元処理＊＊＊")};
    case RestoreNotice::NoRoom:
        return {QStringLiteral("指定されたドライブにはファイルを復元するのに\n十分は空き容量がありません"),
                QStringLiteral("＊＊＊ドライブ容量エラー＊＊＊")};
    case RestoreNotice::JoinStopped:
        return {QStringLiteral("復元作業が中断されました"), QStringLiteral("＊＊＊復元処理エラー＊＊＊")};
    case RestoreNotice::TargetNotOpened:
        return {QStringLiteral("復元用ファイルが開けません．"), QStringLiteral("ファイルオープンエラー")};
    case RestoreNotice::NoMemory:
        return {QStringLiteral("ファイル復活用作業メモリーが不足しています．"), QStringLiteral("メモリー不足")};
    case RestoreNotice::WriteFailed:
        return {QStringLiteral("書き込みエラーが発生しました．"), QStringLiteral("書き込みエラー")};
    case RestoreNotice::NotTheSplitFile:
        return {QStringLiteral("復元したファイルが分割元のファイルと一致しません．"), QStringLiteral("復元エラー"),
                ui::vbCritical};
    case RestoreNotice::SizeNotChecked:
        return {QStringLiteral("ファイル情報の確認が出来ませんでした．\n正常に終了しているか確認して下さい"),
                QStringLiteral("復元情報")};
    case RestoreNotice::Restored:
        return {QStringLiteral("ＯＫ　無事ファイルが復元できました"), QStringLiteral("復元情報")};
    case RestoreNotice::NotRestored:
        return {QStringLiteral("Ｎｏ～！！　ファイルの復元に失敗しました．"), QStringLiteral("復元エラー"),
                ui::vbCritical};
    }
    // A value outside the cases gives empty text and title; tell() would still show a box for it.
    return {};
}

const QString kWrongDisk = QStringLiteral("このディスクは違います．\n正しいディスクを入れて下さい");

}  // namespace

std::optional<QString> MessageBoxRestoreQuestions::askTarget(const QString& proposedName, const QString& folder)
{
    ui::FileDialogRequest request;
    request.title = QStringLiteral("復活フォルダを指定！！");
    request.fileName = proposedName;
    request.initialFolder = folder;
    // Asks the dialog to confirm an existing name, so that a returned path already carries the
    // user's consent to replace what stood there.
    request.overwritePrompt = true;
    return ui::dialogs().saveFile(request);
}

void MessageBoxRestoreQuestions::tell(RestoreNotice what)
{
    const Message m = messageOf(what);
    ui::MsgBox(m.text, ui::vbOKOnly | m.icon, m.title);
}

bool MessageBoxRestoreQuestions::askGoOnUnchecked(int sysErrno)
{
    return ui::MsgBox(QStringLiteral("送り先のディスク空き容量が検査できません．\nこのまま処理を続行しますか？"),
                      ui::vbOKCancel, QStringLiteral("エラー番号は：%1").arg(sysErrno))
           == ui::vbOK;
}

void MessageBoxRestoreQuestions::tellFirstPiece(const QString& pieceName)
{
    // The name serves as both text and title, and the result is dropped: the box only holds the
    // run until the user has seen which piece comes first.
    ui::MsgBox(pieceName, ui::vbOKOnly, pieceName);
}

bool MessageBoxRestoreQuestions::askNextDisk(const QString& pieceName)
{
    // OK is only the user's word that the disk is in. RestoreRun then opens the piece and turns to
    // askRightDisk when it does not fit.
    return ui::MsgBox(pieceName, ui::vbOKCancel, QStringLiteral("ディスク挿入")) == ui::vbOK;
}

bool MessageBoxRestoreQuestions::askRightDisk(DiskCheck where)
{
    const QString title =
        where == DiskCheck::FirstPiece ? QStringLiteral("オープンエラー") : QStringLiteral("ディスク挿入エラー");
    return ui::MsgBox(kWrongDisk, ui::vbOKCancel, title) == ui::vbOK;
}

bool MessageBoxRestoreQuestions::askReplace(const QString& target)
{
    // No does not stop the run: RestoreRun::placeBeside then keeps the joined file under a
    // numbered name.
    return ui::MsgBox(target + QStringLiteral("　は既に存在します．置き換えますか？"), ui::vbYesNo | ui::vbExclamation,
                      QStringLiteral("＊＊＊自動復元処理＊＊＊"))
           == ui::vbYes;
}

void MessageBoxRestoreQuestions::tellKeptAs(const QString& path)
{
    ui::MsgBox(QStringLiteral("復元したファイルは　") + path + QStringLiteral("　に保存しました．"), ui::vbOKOnly,
               QStringLiteral("復元情報"));
}

}  // namespace joinback
