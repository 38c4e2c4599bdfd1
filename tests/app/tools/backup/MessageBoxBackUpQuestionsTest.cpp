// The backup runs' questions as the program shows them: each one's text
// word for word (lines joined by a carriage return), its buttons, icon and
// title, and how the button pressed becomes the answer.
#include "app/tools/backup/MessageBoxBackUpQuestions.h"

#include "tests/testkit/MessageBoxCase.h"

#include <gtest/gtest.h>

namespace {

using testkit::Asked;
using Case = testkit::MessageBoxCase<BackUpQuestions>;

// The fixture is empty because each Case carries everything its test needs: a name, the call to
// make, the expected text, style and title, the button to press and the answer that must come
// back.
class BackUpMessageBoxes : public ::testing::TestWithParam<Case> {};

TEST_P(BackUpMessageBoxes, ShowTheirTextButtonsAndIconUnderTheProgramTitle)
{
    testkit::checkMessageBox<MessageBoxBackUpQuestions>(GetParam());
}

const QString Source = QStringLiteral("C:\\src\\note.txt");
const QString Target = QStringLiteral("D:\\bak\\note.txt");
// The path line is written out here rather than joined from Source and Target, so a change to
// either constant has to be repeated in this text and the next.
const QString FileFailed = QStringLiteral("C:\\src\\note.txt -> D:\\bak\\note.txt\rバックアップに失敗しました作業を中断しますか？");
// The two failure questions are put the opposite way round: after a file OK means stop, after a
// folder OK means go on. Both give true for OK, so the callers must not treat the two answers
// alike.
const QString FolderFailed =
    QStringLiteral("C:\\src\\note.txt -> D:\\bak\\note.txt\rコピーに失敗しました．\rこのまま作業を続けますか？");
const QString Confirm = QStringLiteral("ﾌｧｲﾙ、ﾌｫﾙﾀﾞの上書き確認をしますか？");

// A tell function has no answer, so its lambda returns an empty Asked and the row expects one. A
// yes-or-no question takes two rows, one for each button. GoogleTest needs the name of each case
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Questions, BackUpMessageBoxes,
    ::testing::Values(
        Case{"NothingToRestore", [](BackUpQuestions& q) -> Asked { q.tellNothingToRestore(); return {}; },
             QStringLiteral("復元するファイルを選択してください！！"), ui::vbOKOnly | ui::vbCritical, QString(), ui::vbOK, {}},
        Case{"NotEnoughSelected", [](BackUpQuestions& q) -> Asked { q.tellNotEnoughSelected(); return {}; },
             QStringLiteral("選択が不十分です。"), ui::vbOKOnly, QString(), ui::vbOK, {}},
        Case{"RowsRefused",
             [](BackUpQuestions& q) -> Asked {
                 // This text comes from the caller and must arrive unchanged, its carriage return
                 // included; only the buttons and the icon belong to the function.
                 q.tellRowsRefused(QStringLiteral("C:\rドライブ全体は指定できません．"));
                 return {};
             },
             QStringLiteral("C:\rドライブ全体は指定できません．"), ui::vbOKOnly | ui::vbExclamation, QString(), ui::vbOK, {}},
        Case{"ConfirmOverwritesYes", [](BackUpQuestions& q) -> Asked { return q.askConfirmOverwrites(); }, Confirm,
             ui::vbYesNo | ui::vbQuestion, QString(), ui::vbYes, true},
        Case{"ConfirmOverwritesNo", [](BackUpQuestions& q) -> Asked { return q.askConfirmOverwrites(); }, Confirm,
             ui::vbYesNo | ui::vbQuestion, QString(), ui::vbNo, false},
        Case{"Interrupted", [](BackUpQuestions& q) -> Asked { q.tellInterrupted(); return {}; },
             QStringLiteral("コピーを中断します"), ui::vbOKOnly, QString(), ui::vbOK, {}},
        Case{"FileNotCopyable", [](BackUpQuestions& q) -> Asked { q.tellFileNotCopyable(Source); return {}; },
             QStringLiteral("C:\\src\\note.txt\r  このファイルはコピーできません。"), ui::vbOKOnly, QString(), ui::vbOK, {}},
        Case{"FileFailureOkStops", [](BackUpQuestions& q) -> Asked { return q.askStopAfterFileFailure(Source, Target); },
             FileFailed, ui::vbOKCancel | ui::vbQuestion, QString(), ui::vbOK, true},
        Case{"FileFailureCancelGoesOn",
             [](BackUpQuestions& q) -> Asked { return q.askStopAfterFileFailure(Source, Target); }, FileFailed,
             ui::vbOKCancel | ui::vbQuestion, QString(), ui::vbCancel, false},
        Case{"FolderFailureOkGoesOn",
             [](BackUpQuestions& q) -> Asked { return q.askGoOnAfterFolderFailure(Source, Target); }, FolderFailed,
             ui::vbOKCancel | ui::vbQuestion, QString(), ui::vbOK, true},
        Case{"FolderFailureCancelStops",
             [](BackUpQuestions& q) -> Asked { return q.askGoOnAfterFolderFailure(Source, Target); }, FolderFailed,
             ui::vbOKCancel | ui::vbQuestion, QString(), ui::vbCancel, false}),
    testkit::caseName<Case>);

}  // namespace
