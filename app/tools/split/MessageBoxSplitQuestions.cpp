/*
 * Turns the split's typed questions into modal message boxes and the button pressed back into a
 * bool. The class keeps no state, so each call stands alone and returns once its box is answered.
 * The ask methods compare the result with the one button that means yes, so any other result
 * counts as no; the tell methods ignore the result.
 */
#include "app/tools/split/MessageBoxSplitQuestions.h"

#include "platform/ui/DialogService.h"

#include <QStringList>

namespace split {

namespace {

// Joins the parts with a carriage return alone, one part to a line of the box. Each part must be
// null-terminated, as fromUtf16 gets no length.
QString lines(std::initializer_list<const char16_t*> parts)
{
    QStringList list;
    for (const char16_t* p : parts)
        list << QString::fromUtf16(p);
    return list.join(u'\r');
}

}  // namespace

bool MessageBoxSplitQuestions::askRetryDriveNotReady()
{
    return ui::MsgBox(QStringLiteral("ドライブの準備ができていません．"), ui::vbOKCancel) == ui::vbOK;
}

bool MessageBoxSplitQuestions::askRetryShortage()
{
    return ui::MsgBox(lines({u"指定されたドライブの空き容量が足りません．", u"フロッピーの場合はフォーマットした",
                             u"新しいフロッピーを入れて下さい."}),
                      ui::vbOKCancel)
           == ui::vbOK;
}

void MessageBoxSplitQuestions::tellProgramNotMade()
{
    ui::MsgBox(lines({u"自動解凍プログラムを作成できませんでした．", u"＊＊＊＊＊　作業を中断します．＊＊＊＊＊"}));
}

bool MessageBoxSplitQuestions::askNextDisk(const QString& text, const QString& caption)
{
    return ui::MsgBox(text, ui::vbOKCancel, caption) == ui::vbOK;
}

void MessageBoxSplitQuestions::tellFirstDiskBack() { ui::MsgBox(QStringLiteral("No:1（一番最初）のディスクを入れて下さい！")); }

void MessageBoxSplitQuestions::tellSplitFailed(SplitFailure why)
{
    // There is no default case, so a compiler that checks enum switches can point out a new
    // SplitFailure without a message; at run time such a value would show nothing.
    switch (why) {
    case SplitFailure::NoBuffer:
        ui::MsgBox(lines({u"コピーするためのバッファー領域がメモリー上に確保できません",
                          u"幾つかのソフトを終了してメモリーを確保して下さい"}));
        break;
    case SplitFailure::SourceNotOpened:
        ui::MsgBox(QStringLiteral("読み込みファイルのオープンに失敗しました"), ui::vbCritical);
        break;
    case SplitFailure::PieceNotCreated:
        ui::MsgBox(QStringLiteral("書き込みファイルのオープンに失敗しました"), ui::vbCritical);
        break;
    case SplitFailure::SourceNotRead:
        ui::MsgBox(QStringLiteral("読み込みファイルの読み込みに失敗しました"), ui::vbCritical);
        break;
    case SplitFailure::PieceNotWritten: ui::MsgBox(QStringLiteral("分割ファイルの書き込みに失敗しました"), ui::vbCritical); break;
    case SplitFailure::Cancelled: ui::MsgBox(QStringLiteral("分割処理がキャンセルされました．"), ui::vbCritical); break;
    case SplitFailure::Fault:
        ui::MsgBox(QStringLiteral("プログラムのバグによる致命的なエラーが発生しました"), ui::vbCritical);
        break;
    }
}

bool MessageBoxSplitQuestions::askForDiskOne()
{
    return ui::MsgBox(lines({u"これはNo:1ディスクではありません", u"No:1のディスクを入れて下さい！！"}),
                      ui::vbOKCancel | ui::vbCritical)
           == ui::vbOK;
}

// Here true means giving up the information file, whereas in the other questions true means
// carrying on with the disks.
bool MessageBoxSplitQuestions::askEndWithoutInfoFile()
{
    return ui::MsgBox(lines({u"復元に必要な情報ファイルが作成できませんでした．",
                             u"このまま終わると自動復元できなくなります．", u"本当に終了してもよろしいのですね？"}),
                      ui::vbYesNo | ui::vbQuestion)
           == ui::vbYes;
}

void MessageBoxSplitQuestions::tellInfoFileNotMade(const QString& basePath)
{
    // The base path runs straight into the file name: "A:\BIGFILE" is shown as "A:\BIGFILE復元.ini".
    ui::MsgBox(basePath + QStringLiteral("復元.iniファイルが作成できませんでした．"), ui::vbCritical);
}

}  // namespace split
