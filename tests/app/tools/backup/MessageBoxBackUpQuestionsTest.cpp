// The backup runs' questions as the program shows them: each one's text
// word for word (lines joined by a carriage return), its buttons, icon and
// title, and how the button pressed becomes the answer.
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "platform/ui/DialogService.h"
#include "tests/testkit/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// A question's answer; nullopt for a message that only tells.
using Asked = std::optional<bool>;

struct QuestionCase {
    const char* name;
    std::function<Asked(BackUpQuestions&)> ask;
    QString text;
    int style;
    int pressed;
    Asked answer;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class BackUpMessageBoxes : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(BackUpMessageBoxes, ShowTheirTextButtonsAndIconUnderTheProgramTitle)
{
    const QuestionCase& c = GetParam();
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(c.text, c.pressed).withStyle(c.style).withTitle(ui::programTitle());
    MessageBoxBackUpQuestions questions;
    EXPECT_EQ(c.ask(questions), c.answer);
    EXPECT_EQ(dialogs.pending(), 0);
}

const QString Source = QStringLiteral("C:\\src\\note.txt");
const QString Target = QStringLiteral("D:\\bak\\note.txt");
const QString FileFailed = QStringLiteral("C:\\src\\note.txt -> D:\\bak\\note.txt\rバックアップに失敗しました作業を中断しますか？");
const QString FolderFailed =
    QStringLiteral("C:\\src\\note.txt -> D:\\bak\\note.txt\rコピーに失敗しました．\rこのまま作業を続けますか？");
const QString Confirm = QStringLiteral("ﾌｧｲﾙ、ﾌｫﾙﾀﾞの上書き確認をしますか？");

INSTANTIATE_TEST_SUITE_P(
    Questions, BackUpMessageBoxes,
    ::testing::Values(
        QuestionCase{"NothingToRestore", [](BackUpQuestions& q) -> Asked { q.tellNothingToRestore(); return {}; },
                     QStringLiteral("復元するファイルを選択してください！！"), ui::vbOKOnly | ui::vbCritical, ui::vbOK, {}},
        QuestionCase{"NotEnoughSelected", [](BackUpQuestions& q) -> Asked { q.tellNotEnoughSelected(); return {}; },
                     QStringLiteral("選択が不十分です。"), ui::vbOKOnly, ui::vbOK, {}},
        QuestionCase{"RowsRefused",
                     [](BackUpQuestions& q) -> Asked {
                         q.tellRowsRefused(QStringLiteral("C:\rドライブ全体は指定できません．"));
                         return {};
                     },
                     QStringLiteral("C:\rドライブ全体は指定できません．"), ui::vbOKOnly | ui::vbExclamation, ui::vbOK, {}},
        QuestionCase{"ConfirmOverwritesYes", [](BackUpQuestions& q) -> Asked { return q.askConfirmOverwrites(); },
                     Confirm, ui::vbYesNo | ui::vbQuestion, ui::vbYes, true},
        QuestionCase{"ConfirmOverwritesNo", [](BackUpQuestions& q) -> Asked { return q.askConfirmOverwrites(); },
                     Confirm, ui::vbYesNo | ui::vbQuestion, ui::vbNo, false},
        QuestionCase{"Interrupted", [](BackUpQuestions& q) -> Asked { q.tellInterrupted(); return {}; },
                     QStringLiteral("コピーを中断します"), ui::vbOKOnly, ui::vbOK, {}},
        QuestionCase{"FileNotCopyable", [](BackUpQuestions& q) -> Asked { q.tellFileNotCopyable(Source); return {}; },
                     QStringLiteral("C:\\src\\note.txt\r  このファイルはコピーできません。"), ui::vbOKOnly, ui::vbOK, {}},
        QuestionCase{"FileFailureOkStops",
                     [](BackUpQuestions& q) -> Asked { return q.askStopAfterFileFailure(Source, Target); }, FileFailed,
                     ui::vbOKCancel | ui::vbQuestion, ui::vbOK, true},
        QuestionCase{"FileFailureCancelGoesOn",
                     [](BackUpQuestions& q) -> Asked { return q.askStopAfterFileFailure(Source, Target); }, FileFailed,
                     ui::vbOKCancel | ui::vbQuestion, ui::vbCancel, false},
        QuestionCase{"FolderFailureOkGoesOn",
                     [](BackUpQuestions& q) -> Asked { return q.askGoOnAfterFolderFailure(Source, Target); },
                     FolderFailed, ui::vbOKCancel | ui::vbQuestion, ui::vbOK, true},
        QuestionCase{"FolderFailureCancelStops",
                     [](BackUpQuestions& q) -> Asked { return q.askGoOnAfterFolderFailure(Source, Target); },
                     FolderFailed, ui::vbOKCancel | ui::vbQuestion, ui::vbCancel, false}),
    [](const ::testing::TestParamInfo<QuestionCase>& info) { return std::string(info.param.name); });

}  // namespace
