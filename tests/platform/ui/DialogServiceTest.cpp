// The dialog service and its scripted answerer.
#include "UiTest.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/QtDialogService.h"
#include "tests/testkit/ScriptedDialogs.h"

using namespace ui;

namespace {

// A long loop as the engines write it: ask, work, yield, poll a cancel flag.
struct DeleteLoop {
    bool CancelRequested = false;
    int done = 0;
    int run(int files)
    {
        if (MsgBox(QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"), vbOKCancel | vbQuestion)
            == vbCancel)
            return 0;
        for (int i = 0; i < files; ++i) {
            DoEvents();
            if (CancelRequested) {
                CancelRequested = false;
                MsgBox(QStringLiteral("中断しました"), vbOKOnly);
                return done;
            }
            ++done;
        }
        return done;
    }
};

class DialogServiceTest : public UiTest {};

}  // namespace

TEST_F(DialogServiceTest, AScriptedSequenceIsAnsweredAndLoggedInOrder)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"), vbOK)
        .withButtons(vbOKCancel)
        .withIcon(vbQuestion)
        .withTitle(QStringLiteral("Tavoファイル管理"));
    dialogs.expectMsgBox(QStringLiteral("中断しました"), vbOK).withStyle(vbOKOnly);
    DeleteLoop loop;
    dialogs.atYield(3, [&] { loop.CancelRequested = true; });
    EXPECT_EQ(loop.run(10), 2);
    EXPECT_EQ(dialogs.yieldCount(), 3);
    ASSERT_EQ(dialogs.log().size(), 2u);
    const testkit::Question& q = dialogs.log()[0];
    EXPECT_EQ(q.text, QStringLiteral("選択されたファイルを削除します．\rよろしいですね？"));
    EXPECT_EQ(msgBoxButtons(q.style), vbOKCancel);
    EXPECT_EQ(msgBoxIcon(q.style), vbQuestion);
    EXPECT_EQ(q.title, QStringLiteral("Tavoファイル管理"));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(DialogServiceTest, AnUnexpectedQuestionFailsTheTestAndGetsTheSafestAnswer)
{
    testkit::ScriptedDialogs dialogs;
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("完全削除です．\rごみ箱には移動しません．"),
                                            vbOKCancel | vbQuestion),
                            "unexpected question");
    EXPECT_EQ(answer, vbCancel);
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("終了しますか？"), vbYesNo), "unexpected question");
    EXPECT_EQ(answer, vbNo);
    EXPECT_EQ(dialogs.failures().size(), 2);
    ASSERT_EQ(dialogs.log().size(), 2u);
    EXPECT_TRUE(dialogs.log()[0].answer.contains(QStringLiteral("unscripted")));
}

TEST_F(DialogServiceTest, AQuestionThatDiffersFromTheScriptFails)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(QStringLiteral("A\rB"), vbOK).withIcon(vbCritical);
    int answer = 0;
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("A\rB"), vbOKOnly | vbExclamation), "icon Critical");
    EXPECT_EQ(answer, vbOK);
    // The expectation was not used up: the right question still gets it.
    EXPECT_EQ(MsgBox(QStringLiteral("A\rB"), vbOKOnly | vbCritical), vbOK);
}

TEST_F(DialogServiceTest, ExpectationsNeverAskedFailWhenTheScriptEnds)
{
    auto scriptThatEndsEarly = [] {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectMsgBox(QStringLiteral("never"), vbOK);
    };
    EXPECT_NONFATAL_FAILURE(scriptThatEndsEarly(), "was never asked");
}

TEST_F(DialogServiceTest, TheTitleDefaultsToTheProgramTitleAndCanBeChanged)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox("a", vbOK).withTitle(QStringLiteral("Tavoファイル管理"));
    dialogs.expectMsgBox("b", vbOK).withTitle(QStringLiteral("名前の変更エラー"));
    dialogs.expectMsgBox("c", vbOK).withTitle(QStringLiteral("TavoRancher"));
    MsgBox("a");
    MsgBox("b", vbCritical, QStringLiteral("名前の変更エラー"));
    const QString saved = programTitle();
    setProgramTitle(QStringLiteral("TavoRancher"));
    MsgBox("c");
    setProgramTitle(saved);
}

TEST_F(DialogServiceTest, InputBoxCancelIsANullText)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectInputBox(QStringLiteral("パスワード"), QString());
    dialogs.expectInputBox(QStringLiteral("パスワード"), QStringLiteral(""));
    EXPECT_TRUE(InputBox(QStringLiteral("パスワード")).isNull());
    const QString empty = InputBox(QStringLiteral("パスワード"));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(DialogServiceTest, FileAndColourDialogsAnswerProgramPathsAndColours)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectOpenFile(QStringLiteral("C:\\apps\\edit.exe"));
    dialogs.expectSaveFile(std::nullopt);
    dialogs.expectColor(0x00C0C0C0u);
    FileDialogRequest open;
    open.title = QStringLiteral("アプリケーションの指定");
    open.filter = QStringLiteral("実行可能ファイル|*.exe;*.com");
    EXPECT_EQ(dialogs.openFile(open), std::optional<QString>(QStringLiteral("C:\\apps\\edit.exe")));
    EXPECT_EQ(dialogs.saveFile({}), std::nullopt);
    EXPECT_EQ(dialogs.chooseColor(0), std::optional<uint32_t>(0x00C0C0C0u));
    EXPECT_EQ(dialogs.log()[0].title, QStringLiteral("アプリケーションの指定"));
}

TEST(DialogServiceNoServiceTest, AskingWithoutAServiceThrowsInsteadOfHanging)
{
    DialogService* previous = setDialogService(nullptr);
    EXPECT_THROW(MsgBox("x"), std::logic_error);
    EXPECT_THROW(DoEvents(), std::logic_error);
    setDialogService(previous);
}

struct FilterCase {
    const char* windows;
    const char* qt;
};

class QtFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtFilterTest, WindowsFiltersBecomeQtFilters)
{
    EXPECT_EQ(QtDialogService::qtFilter(QString::fromUtf8(GetParam().windows)), QString::fromUtf8(GetParam().qt));
}

INSTANTIATE_TEST_SUITE_P(Filters, QtFilterTest,
                         ::testing::Values(FilterCase{"実行可能ファイル|*.exe;*.com", "実行可能ファイル (*.exe *.com)"},
                                           FilterCase{"検索結果|*.SRF|すべて|*.*", "検索結果 (*.SRF);;すべて (*.*)"},
                                           FilterCase{"", ""}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(QtDialogServiceTest, CarriageReturnsBreakLines)
{
    EXPECT_EQ(QtDialogService::displayText(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
}
