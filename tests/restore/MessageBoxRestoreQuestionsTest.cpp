// The restore run's questions as the restore program shows them: each
// message's text word for word (lines joined by a line feed), its buttons,
// icon and title, how the button pressed becomes the answer, and the save
// dialog that asks for the target.
#include "restore/MessageBoxRestoreQuestions.h"

#include "tests/testkit/MessageBoxCase.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using joinback::DiskCheck;
using joinback::RestoreNotice;
using joinback::RestoreQuestions;
using testkit::Asked;

// The run through the notices is table-driven: a row fixes the notice, its text, its title and its
// icon. A notice asks nothing, so vbOK is the only button a row needs to press.
TEST(RestoreMessageBoxes, EachNoticeIsItsTextAndTitleWithOneButton)
{
    // An icon of 0 adds no bits to the style, so those rows expect a plain box with OK. Two
    // failures, NotTheSplitFile and NotRestored, carry vbCritical.
    const struct {
        RestoreNotice what;
        QString text, title;
        int icon;
    } cases[] = {
        {RestoreNotice::InfoUnreadable, QStringLiteral("初期化情報ファイル開けません"), QStringLiteral("初期化情報エラー"), 0},
        {RestoreNotice::Stopped, QStringLiteral("作業を中断します．"), QStringLiteral("＊＊＊自動復元処理＊＊＊"), 0},
        {RestoreNotice::NoRoom, QStringLiteral("指定されたドライブにはファイルを復元するのに\n十分は空き容量がありません"),
         QStringLiteral("＊＊＊ドライブ容量エラー＊＊＊"), 0},
        {RestoreNotice::JoinStopped, QStringLiteral("復元作業が中断されました"), QStringLiteral("＊＊＊復元処理エラー＊＊＊"), 0},
        {RestoreNotice::TargetNotOpened, QStringLiteral("復元用ファイルが開けません．"), QStringLiteral("ファイルオープンエラー"), 0},
        {RestoreNotice::NoMemory, QStringLiteral("ファイル復活用作業メモリーが不足しています．"), QStringLiteral("メモリー不足"), 0},
        {RestoreNotice::WriteFailed, QStringLiteral("書き込みエラーが発生しました．"), QStringLiteral("書き込みエラー"), 0},
        {RestoreNotice::NotTheSplitFile, QStringLiteral("復元したファイルが分割元のファイルと一致しません．"),
         QStringLiteral("復元エラー"), ui::vbCritical},
        {RestoreNotice::SizeNotChecked, QStringLiteral("ファイル情報の確認が出来ませんでした．\n正常に終了しているか確認して下さい"),
         QStringLiteral("復元情報"), 0},
        {RestoreNotice::Restored, QStringLiteral("ＯＫ　無事ファイルが復元できました"), QStringLiteral("復元情報"), 0},
        {RestoreNotice::NotRestored, QStringLiteral("Ｎｏ～！！　ファイルの復元に失敗しました．"), QStringLiteral("復元エラー"),
         ui::vbCritical},
    };
    // Each row gets its own ScriptedDialogs, so a box left over from one notice cannot answer for
    // the next. The trace names the row by its text when an expectation fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        testkit::ScriptedDialogs dialogs;
        // The expectation has to stand before tell() runs, because the scripted dialog supplies
        // the button press. The button set and the icon are one style value, joined with a bitwise
        // or.
        dialogs.expectMsgBox(c.text, ui::vbOK).withStyle(ui::vbOKOnly | c.icon).withTitle(c.title);
        joinback::MessageBoxRestoreQuestions().tell(c.what);
        // Without this check a tell() that shows no box at all would pass, since its expectation
        // would just stay unused.
        EXPECT_EQ(dialogs.pending(), 0);
    }
}

using Case = testkit::MessageBoxCase<RestoreQuestions>;

// The fixture holds no state; it exists to give the parameterized suite its name and its parameter
// type.
class RestoreQuestionBoxes : public ::testing::TestWithParam<Case> {};

TEST_P(RestoreQuestionBoxes, ShowTheirTextButtonsAndTitle)
{
    // The case carries both the call and the expected box, so the check needs only the class that
    // is to show it.
    testkit::checkMessageBox<joinback::MessageBoxRestoreQuestions>(GetParam());
}

const QString Unchecked = QStringLiteral("送り先のディスク空き容量が検査できません．\nこのまま処理を続行しますか？");
const QString WrongDisk = QStringLiteral("このディスクは違います．\n正しいディスクを入れて下さい");

// A case lists its name, the call, the text, the buttons, the title, the button pressed and the
// expected answer. OK has to come back as true and Cancel as false. The error number is part of
// the title, so 5 and 28 show that it is taken from the argument.
INSTANTIATE_TEST_SUITE_P(
    Questions, RestoreQuestionBoxes,
    ::testing::Values(
        Case{"GoOnUncheckedOk", [](RestoreQuestions& q) -> Asked { return q.askGoOnUnchecked(5); }, Unchecked,
             ui::vbOKCancel, QStringLiteral("エラー番号は：5"), ui::vbOK, true},
        Case{"GoOnUncheckedCancel", [](RestoreQuestions& q) -> Asked { return q.askGoOnUnchecked(28); }, Unchecked,
             ui::vbOKCancel, QStringLiteral("エラー番号は：28"), ui::vbCancel, false},
        Case{"FirstPieceNamesItselfTwice",
             [](RestoreQuestions& q) -> Asked {
                 // This call returns nothing, so the lambda hands back an empty Asked, matching
                 // the empty answer at the end of the case.
                 q.tellFirstPiece(QStringLiteral("BIG.1"));
                 return {};
             },
             QStringLiteral("BIG.1"), ui::vbOKOnly, QStringLiteral("BIG.1"), ui::vbOK, {}},
        Case{"NextDiskOk", [](RestoreQuestions& q) -> Asked { return q.askNextDisk(QStringLiteral("BIG.2")); },
             QStringLiteral("BIG.2"), ui::vbOKCancel, QStringLiteral("ディスク挿入"), ui::vbOK, true},
        Case{"NextDiskCancel", [](RestoreQuestions& q) -> Asked { return q.askNextDisk(QStringLiteral("BIG.2")); },
             QStringLiteral("BIG.2"), ui::vbOKCancel, QStringLiteral("ディスク挿入"), ui::vbCancel, false},
        Case{"WrongDiskForPieceOne", [](RestoreQuestions& q) -> Asked { return q.askRightDisk(DiskCheck::FirstPiece); },
             WrongDisk, ui::vbOKCancel, QStringLiteral("オープンエラー"), ui::vbOK, true},
        Case{"WrongDiskForALaterPiece", [](RestoreQuestions& q) -> Asked { return q.askRightDisk(DiskCheck::NextPiece); },
             WrongDisk, ui::vbOKCancel, QStringLiteral("ディスク挿入エラー"), ui::vbCancel, false}),
    testkit::caseName<Case>);

// Two rounds cover both outcomes of the dialog: a chosen path comes back unchanged, and an empty
// optional, the cancelled dialog, comes back empty.
TEST(RestoreMessageBoxes, TheTargetIsAskedWithTheSaveDialog)
{
    for (const std::optional<QString>& chosen : {std::optional<QString>(QStringLiteral("C:\\out\\BIG.DAT")),
                                                 std::optional<QString>()}) {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectSaveFile(chosen);
        EXPECT_EQ(joinback::MessageBoxRestoreQuestions().askTarget(QStringLiteral("BIG.DAT"), QStringLiteral("A:\\")), chosen);
        // The assertion ends the test when the log is empty, because front() on an empty log would
        // be undefined.
        ASSERT_EQ(dialogs.log().size(), 1u);
        const testkit::Question& save = dialogs.log().front();
        EXPECT_EQ(save.kind, testkit::Question::SaveFile);
        EXPECT_EQ(save.title, QStringLiteral("復活フォルダを指定！！"));
        EXPECT_EQ(save.fileName, QStringLiteral("BIG.DAT"));
        EXPECT_EQ(save.initialFolder, QStringLiteral("A:\\"));
        EXPECT_TRUE(save.overwritePrompt);
        // No default extension is set, so the name offered to the user is just the one passed in,
        // here BIG.DAT.
        EXPECT_TRUE(save.defaultExtension.isEmpty());
    }
}

}  // namespace
