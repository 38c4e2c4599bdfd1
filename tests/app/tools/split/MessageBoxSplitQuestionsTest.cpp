// The split's questions as the program shows them: each one's text word for
// word (lines joined by a carriage return), its buttons, icon and title, and
// how the button pressed becomes the answer; and what each result of the
// support library's split is told as.
#include "app/tools/split/MessageBoxSplitQuestions.h"
#include "app/tools/split/SplitToDisks.h"

#include "tests/testkit/MessageBoxCase.h"

#include <gtest/gtest.h>

namespace {

using split::SplitQuestions;
using testkit::Asked;
using Case = testkit::MessageBoxCase<SplitQuestions>;

// Holds no state of its own: each Case row brings the name, the call to make, the text, style and
// title to expect, the button to press and the answer that must come back. A new message needs
// only a new row.
class SplitMessageBoxes : public ::testing::TestWithParam<Case> {};

// Runs once for each row of the instantiation below, so a failure is reported under that row's own
// name and the other rows still run.
TEST_P(SplitMessageBoxes, ShowTheirTextButtonsIconAndTitle)
{
    // The checked class is named here, while the rows call through the SplitQuestions interface;
    // the rows therefore hold for what callers see, not for one class's own methods.
    testkit::checkMessageBox<split::MessageBoxSplitQuestions>(GetParam());
}

// The texts used by two rows stand here once, so that the OK and the Cancel row of a question
// cannot drift apart. Punctuation counts as text: this one ends in a full-width stop.
const QString NotReady = QStringLiteral("ドライブの準備ができていません．");
// The first sentence ends in a full-width stop and the last in an ASCII one. The text is expected
// word for word, so evening them out here would no longer match what is shown.
const QString Shortage = QStringLiteral("指定されたドライブの空き容量が足りません．\rフロッピーの場合はフォーマットした\r"
                                        "新しいフロッピーを入れて下さい.");
// Handed to askNextDisk by the row and expected back unchanged: the caller composes the disk
// number and the wording, and the question only shows them.
const QString NextDisk = QStringLiteral("No2:ディスクを入れて下さい！！");
// Goes in as the second argument of askNextDisk and is expected as the box's title. The gaps
// between the characters are full-width spaces.
const QString Splitting = QStringLiteral("分　割　中");
// The two rows with this text expect the critical icon as well as OK and Cancel; the style is one
// number, buttons and icon joined by an or.
const QString NotDiskOne = QStringLiteral("これはNo:1ディスクではありません\rNo:1のディスクを入れて下さい！！");
// A Yes/No question, unlike the OK/Cancel ones above: Yes gives true, which means ending without
// the information file, and No gives false.
const QString EndWithout = QStringLiteral("復元に必要な情報ファイルが作成できませんでした．\r"
                                          "このまま終わると自動復元できなくなります．\r本当に終了してもよろしいのですね？");

// A question has one row for each button, as its answer must follow the button: OK or Yes gives
// true, Cancel or No gives false. A "tell" call has no answer, so its lambda returns an empty
// Asked and the row ends in an empty one too. InfoFileNotMade passes a path without an extension,
// "A:\BIGFILE", and the message joins "復元.ini" straight onto it.
INSTANTIATE_TEST_SUITE_P(
    Questions, SplitMessageBoxes,
    ::testing::Values(
        Case{"DriveNotReadyOkTriesAgain", [](SplitQuestions& q) -> Asked { return q.askRetryDriveNotReady(); },
             NotReady, ui::vbOKCancel, QString(), ui::vbOK, true},
        Case{"DriveNotReadyCancelGivesUp", [](SplitQuestions& q) -> Asked { return q.askRetryDriveNotReady(); },
             NotReady, ui::vbOKCancel, QString(), ui::vbCancel, false},
        Case{"ShortageOkLooksAgain", [](SplitQuestions& q) -> Asked { return q.askRetryShortage(); }, Shortage,
             ui::vbOKCancel, QString(), ui::vbOK, true},
        Case{"ShortageCancelGivesUp", [](SplitQuestions& q) -> Asked { return q.askRetryShortage(); }, Shortage,
             ui::vbOKCancel, QString(), ui::vbCancel, false},
        Case{"ProgramNotMade", [](SplitQuestions& q) -> Asked { q.tellProgramNotMade(); return {}; },
             QStringLiteral("自動解凍プログラムを作成できませんでした．\r＊＊＊＊＊　作業を中断します．＊＊＊＊＊"),
             ui::vbOKOnly, QString(), ui::vbOK, {}},
        Case{"NextDiskOk", [](SplitQuestions& q) -> Asked { return q.askNextDisk(NextDisk, Splitting); },
             NextDisk, ui::vbOKCancel, Splitting, ui::vbOK, true},
        Case{"NextDiskCancel", [](SplitQuestions& q) -> Asked { return q.askNextDisk(NextDisk, Splitting); },
             NextDisk, ui::vbOKCancel, Splitting, ui::vbCancel, false},
        Case{"FirstDiskBack", [](SplitQuestions& q) -> Asked { q.tellFirstDiskBack(); return {}; },
             QStringLiteral("No:1（一番最初）のディスクを入れて下さい！"), ui::vbOKOnly, QString(), ui::vbOK, {}},
        Case{"NotDiskOneOkLooksAgain", [](SplitQuestions& q) -> Asked { return q.askForDiskOne(); }, NotDiskOne,
             ui::vbOKCancel | ui::vbCritical, QString(), ui::vbOK, true},
        Case{"NotDiskOneCancel", [](SplitQuestions& q) -> Asked { return q.askForDiskOne(); }, NotDiskOne,
             ui::vbOKCancel | ui::vbCritical, QString(), ui::vbCancel, false},
        Case{"EndWithoutInfoFileYes", [](SplitQuestions& q) -> Asked { return q.askEndWithoutInfoFile(); },
             EndWithout, ui::vbYesNo | ui::vbQuestion, QString(), ui::vbYes, true},
        Case{"EndWithoutInfoFileNo", [](SplitQuestions& q) -> Asked { return q.askEndWithoutInfoFile(); },
             EndWithout, ui::vbYesNo | ui::vbQuestion, QString(), ui::vbNo, false},
        Case{"InfoFileNotMade",
             [](SplitQuestions& q) -> Asked { q.tellInfoFileNotMade(QStringLiteral("A:\\BIGFILE")); return {}; },
             QStringLiteral("A:\\BIGFILE復元.iniファイルが作成できませんでした．"), ui::vbOKOnly | ui::vbCritical,
             QString(), ui::vbOK, {}}),
    testkit::caseName<Case>);

// Each result of the support library's split below 1, and what it is told as.
TEST(SplitFailures, EachResultOfTheLibraryIsToldInItsOwnWords)
{
    // Two results share Fault: -10 and also 0, which is not negative but still below 1. Only -1,
    // the lack of a buffer, is told without the critical icon; even a cancelled split, -6, is told
    // with it.
    const struct {
        int32_t result;
        split::SplitFailure failure;
        QString text;
        int style;
    } cases[] = {
        {-1, split::SplitFailure::NoBuffer,
         QStringLiteral("コピーするためのバッファー領域がメモリー上に確保できません\r幾つかのソフトを終了してメモリーを確保して下さい"),
         ui::vbOKOnly},
        {-2, split::SplitFailure::SourceNotOpened, QStringLiteral("読み込みファイルのオープンに失敗しました"), ui::vbCritical},
        {-3, split::SplitFailure::PieceNotCreated, QStringLiteral("書き込みファイルのオープンに失敗しました"), ui::vbCritical},
        {-4, split::SplitFailure::SourceNotRead, QStringLiteral("読み込みファイルの読み込みに失敗しました"), ui::vbCritical},
        {-5, split::SplitFailure::PieceNotWritten, QStringLiteral("分割ファイルの書き込みに失敗しました"), ui::vbCritical},
        {-6, split::SplitFailure::Cancelled, QStringLiteral("分割処理がキャンセルされました．"), ui::vbCritical},
        {-10, split::SplitFailure::Fault, QStringLiteral("プログラムのバグによる致命的なエラーが発生しました"), ui::vbCritical},
        {0, split::SplitFailure::Fault, QStringLiteral("プログラムのバグによる致命的なエラーが発生しました"), ui::vbCritical},
    };
    // The script of dialogs is made anew in each round, so a box left over from one result cannot
    // satisfy the next one. The trace names the result, since several rows differ in little else.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(split::splitFailureOf(c.result), c.failure);
        testkit::ScriptedDialogs dialogs;
        // The expected box has to be scripted before the call that opens it.
        dialogs.expectMsgBox(c.text, ui::vbOK).withStyle(c.style).withTitle(ui::programTitle());
        split::MessageBoxSplitQuestions().tellSplitFailed(split::splitFailureOf(c.result));
        // Without this check a tellSplitFailed that showed nothing at all would pass.
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

}  // namespace
