/*
 * Puts the file engines' questions and reports to the user as message boxes. Free functions build
 * the longer texts, and the methods pass them, or shorter texts built in place, to ui::MsgBox with
 * the buttons and icon that suit the case. Methods that ask return true for OK and false for any
 * other answer; methods that tell offer OK alone and return nothing. No answer is remembered
 * between calls, so acting on it is left to the caller.
 */
#include "app/fileops/engine/MessageBoxQuestions.h"

#include "platform/ui/DialogService.h"

namespace fileops {

namespace {

// Joins with a bare carriage return and no line feed. An empty part still counts, so {a,
// QString(), b} becomes a, a blank line, then b.
QString lines(std::initializer_list<QString> parts)
{
    QStringList list(parts);
    return list.join(u'\r');
}

}  // namespace

// The closing line asks whether to stop, so OK to this text means stop. The moving flag changes
// only the punctuation of the write-protection line.
QString stopAfterFailureText(const QString& source, const QString& target, bool moving)
{
    return lines({source + QStringLiteral(" -> ") + target, QStringLiteral("コピーに失敗しました．"),
                  moving ? QStringLiteral("(書き込み禁止になっているかもしれません．)")
                         : QStringLiteral("(書き込み禁止になっているかもしれません)"),
                  QStringLiteral("(ドライブの空き容量が足りないかもしれません)"),
                  QStringLiteral("処理を中止しますか？")});
}

QString treeCopyFailedText(const QString& source, const QString& target)
{
    return lines({source + QStringLiteral(" -> ") + target, QStringLiteral("コピーに失敗しました．"),
                  QStringLiteral("ドライブの容量が不足しているかもしれません"),
                  QStringLiteral("(ドライブが書き込み禁止になっていませんか)"),
                  QStringLiteral("   送り先で最新の情報を取ってみて下さい")});
}

// Forms other than MoveSource get the wording that warns of the subfolders going too.
QString deleteQuestionText(DeleteForm form, const QString& folderPath)
{
    if (form == DeleteForm::MoveSource)
        return lines({folderPath + QStringLiteral(" :　移動元を削除します。"),
                      QStringLiteral("この操作は取り消しが利きません．")});
    return lines({folderPath + QStringLiteral(" :　選択されたフォルダを削除してもよろしいですか？"),
                  QStringLiteral("この操作は取り消しが利きません．"),
                  QStringLiteral("削除されたフォルダ及び配下のフォルダ郡は全て削除されます．")});
}

// The text announces that the work ends and the information will be refreshed. Neither happens
// here, so it holds only if the caller does both.
QString deleteFailedText(const QString& folder)
{
    return lines({folder + QStringLiteral("　このフォルダが削除できません．作業を終了します．"),
                  QStringLiteral("ウインドウズ又は他のシステムが使用している可能性があります．"),
                  QStringLiteral("(ディスクが書き込み禁止になっていませんか？)"), QString(),
                  QStringLiteral("ディスクとの整合性が失われています．"), QStringLiteral("情報の更新を行います．")});
}

QString namesPassedOverText(const QString& folder)
{
    return lines({folder + QStringLiteral("　このフォルダには名前を扱えないファイルがあります．"),
                  QStringLiteral("それらはコピーしていません．")});
}

QString specialsPassedOverText(const QString& folder)
{
    return lines({folder + QStringLiteral("　このフォルダには特殊なファイルがあります．"),
                  QStringLiteral("それらはコピーしていません．")});
}

QString shortageText(const ShortageFigures& f)
{
    const auto n = [](int64_t v) { return QString::number(v); };
    // The last two figures are plain differences, not clamped at zero: 5000 bytes to copy with
    // 3000 free shows 2000, and 10 sectors needed with 6 free shows 4.
    return lines(
        {QStringLiteral("送り側の空き容量が足りません"), QString(),
         QStringLiteral("コピー元サイズ：") + n(f.totalBytes), QStringLiteral("送り先空き容量：") + n(f.freeBytes),
         QStringLiteral("空セクタ数　　：") + n(f.freeSectors), QStringLiteral("必要セクタ数　：") + n(f.neededSectors),
         QStringLiteral("不 足 容 量　 ：") + n(f.totalBytes - f.freeBytes),
         QStringLiteral("不足セクタ数　：") + n(f.neededSectors - f.freeSectors)});
}

// True means stop, the reverse of the merge and delete questions, where OK means go ahead.
bool MessageBoxQuestions::askStopAfterFailure(const QString& source, const QString& target, bool moving)
{
    return ui::MsgBox(stopAfterFailureText(source, target, moving), ui::vbOKCancel) == ui::vbOK;
}

void MessageBoxQuestions::tellTreeCopyFailed(const QString& source, const QString& target)
{
    ui::MsgBox(treeCopyFailedText(source, target), ui::vbOKOnly);
}

void MessageBoxQuestions::tellFolderNotMade(const QString& folder)
{
    ui::MsgBox(lines({folder, QStringLiteral("フォルダが作れませんでした．コピーを中止します．"),
                      QStringLiteral("(ドライブが書き込み禁止になっていませんか)")}),
               ui::vbOKOnly | ui::vbCritical);
}

void MessageBoxQuestions::tellRefused(Refusal why, const QString& source, const QString& target, bool moving)
{
    (void)target;
    // Returns after its own box; other refusals fall through to the same-file message, which names
    // the source.
    if (why == Refusal::FolderIntoItself) {
        ui::MsgBox(moving ? QStringLiteral("配下ホルダーへの移動は出来ません")
                          : QStringLiteral("配下ホルダーへのコピーは出来ません"),
                   ui::vbOKOnly | ui::vbCritical);
        return;
    }
    ui::MsgBox(lines({source, moving ? QStringLiteral("送りと受け側が同じファイルです．移動できません．")
                                     : QStringLiteral("送りと受け側が同じファイルです．コピーできません．")}),
               ui::vbOKOnly | ui::vbCritical);
}

void MessageBoxQuestions::tellSourceKept(SourceKept why, const QString& source, const QString& target,
                                         const QString& keptAs)
{
    // Built up step by step because the last line is optional: it appears only when keptAs holds a
    // name.
    QStringList text{source + QStringLiteral(" -> ") + target};
    if (why == SourceKept::NotDeleted)
        text << QStringLiteral("コピーは出来ましたが，移動元のファイルを削除できません．")
             << QStringLiteral("(書き込み禁止になっていませんか？)");
    else
        text << QStringLiteral("コピー先が移動元と一致しません．移動元はそのまま残します．");
    // Another file took its name meanwhile.
    if (!keptAs.isEmpty())
        text << QStringLiteral("(移動元は ") + keptAs + QStringLiteral(" の名前で残っています．)");
    ui::MsgBox(text.join(u'\r'), ui::vbOKOnly | ui::vbCritical);
}

void MessageBoxQuestions::tellNamesPassedOver(const QString& folder)
{
    ui::MsgBox(namesPassedOverText(folder), ui::vbOKOnly | ui::vbExclamation);
}

void MessageBoxQuestions::tellSpecialsPassedOver(const QString& folder)
{
    ui::MsgBox(specialsPassedOverText(folder), ui::vbOKOnly | ui::vbExclamation);
}

// Cancel, like any answer but OK, gives false, so nothing irreversible is agreed to by default.
bool MessageBoxQuestions::confirmDelete(DeleteForm form, const QString& folderPath)
{
    return ui::MsgBox(deleteQuestionText(form, folderPath), ui::vbOKCancel | ui::vbCritical) == ui::vbOK;
}

void MessageBoxQuestions::tellDeleteFailed(const QString& folder)
{
    ui::MsgBox(deleteFailedText(folder), ui::vbOKOnly);
}

bool MessageBoxQuestions::askMergeFolder(const QString& folderName)
{
    return ui::MsgBox(QStringLiteral("[ﾌｫﾙﾀﾞｰ名  ") + folderName
                          + QStringLiteral(" ]\r 同じ名前のﾌｫﾙﾀﾞｰがあります。上書きしますか？"),
                      ui::vbOKCancel)
           == ui::vbOK;
}

// Names no folder, since one answer covers them all; the caller has to keep it for the folders
// that follow.
bool MessageBoxQuestions::askMergeAllFolders()
{
    return ui::MsgBox(QStringLiteral("全て上書きしてもいいですか？"), ui::vbOKCancel | ui::vbQuestion) == ui::vbOK;
}

// Covers free space that could not be read at all, so there are no figures to show, unlike
// tellShortage.
void MessageBoxQuestions::tellDriveUnreadable(const QString& root)
{
    ui::MsgBox(lines({root, QStringLiteral("ドライブの空き容量が読めません．"),
                      QStringLiteral("ドライブの準備が出来ていないかもしれません．")}),
               ui::vbOKOnly | ui::vbCritical);
}

void MessageBoxQuestions::tellShortage(const ShortageFigures& figures)
{
    ui::MsgBox(shortageText(figures), ui::vbOKOnly | ui::vbCritical);
}

}  // namespace fileops
