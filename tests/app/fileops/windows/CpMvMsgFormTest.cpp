// The overwrite question: each button's answer, handed to the asker that
// opened the window and kept by the operation, the close box (which answers
// "cancel all"), and the labels as the copy engines fill them.
#include "app/fileops/windows/CpMvMsgForm.h"

#include "app/fileops/windows/OperationAsker.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/WindowFit.h"

#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

namespace {

class CpMvMsgFormTest : public UiTest {
protected:
    CpMvMsgForm question;
    OperationAsker asker{question};
    fileops::ProgressSink progress;
    fileops::OperationContext ctx{asker, progress};

    // Shows the window modal and lets the script act on it.
    void show(std::function<void()> action, bool realLoop = false)
    {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { action(); }, realLoop);
        question.Show(ui::vbModal);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    }
    // Asks through the asker, as an engine does, and keeps the answer on the
    // operation as the engine keeps it.
    void ask(std::function<void()> action, bool realLoop = false)
    {
        testkit::ScriptedDialogs dialogs;
        dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { action(); }, realLoop);
        ctx.takeOverwriteAnswer(asker.askOverwrite({{"C:\\a.txt", 1, 0}, {"D:\\a.txt", 2, 0}}));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    }
};

struct ButtonCase {
    const char* name;
    ui::CommandButton CpMvMsgForm::*button;
    const char* caption;
    OverwriteAnswerCode code;
    OverwriteAnswerCode kept;  // in the operation's OverwriteAnswer
    bool stops;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class CpMvMsgFormButtonTest : public CpMvMsgFormTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CpMvMsgFormButtonTest, HandsItsAnswerToTheAskerAndHidesTheWindow)
{
    const ButtonCase& c = GetParam();
    ui::CommandButton& button = question.*c.button;
    EXPECT_EQ(button.Caption(), QString::fromUtf8(c.caption));
    ask([&] {
        EXPECT_TRUE(question.isShown());
        button.setValue(true);
    });
    EXPECT_EQ(question.OverwriteAnswer, c.code);
    EXPECT_EQ(ctx.OverwriteAnswer, c.kept);
    EXPECT_EQ(bool(ctx.CancelRequested), c.stops);
    EXPECT_FALSE(ctx.RefreshAfterCancel);
    // Hidden, not unloaded: the next question of the operation reuses it.
    EXPECT_FALSE(question.isShown());
    EXPECT_TRUE(question.IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Buttons, CpMvMsgFormButtonTest,
                         ::testing::Values(ButtonCase{"objOverWrite", &CpMvMsgForm::objOverWrite, "上書きする",
                                                      AnswerOverwrite, AnswerOverwrite, false},
                                           ButtonCase{"objNotOverWirte", &CpMvMsgForm::objNotOverWirte, "上書きしない",
                                                      AnswerSkip, AnswerSkip, false},
                                           ButtonCase{"objAllOverWrite", &CpMvMsgForm::objAllOverWrite,
                                                      "全て上書きする", AnswerOverwriteAll, AnswerOverwriteAll, false},
                                           ButtonCase{"objAllNotOverWrite", &CpMvMsgForm::objAllNotOverWrite,
                                                      "全て上書きしない", AnswerSkipAll, AnswerSkipAll, false},
                                           ButtonCase{"objCancel", &CpMvMsgForm::objCancel, "コピー処理を 全て中止",
                                                      AnswerCancelAll, AnswerNone, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CpMvMsgFormTest, TheButtonsEndTheRealModalLoop)
{
    ask([&] { question.objAllNotOverWrite.setValue(true); }, true);
    EXPECT_EQ(ctx.OverwriteAnswer, AnswerSkipAll);
    EXPECT_FALSE(question.isShown());
}

struct CloseBoxCase {
    const char* name;
    OverwriteAnswerCode answerBefore;
};
void PrintTo(const CloseBoxCase& c, std::ostream* os) { *os << c.name; }

class CpMvMsgFormCloseBoxTest : public CpMvMsgFormTest, public ::testing::WithParamInterface<CloseBoxCase> {};

// Whatever an earlier question left in OverwriteAnswer, the close box must
// not let the engine act on it: it answers "cancel all", which stops the
// operation and leaves no answer in force.
TEST_P(CpMvMsgFormCloseBoxTest, AnswersCancelAll)
{
    const CloseBoxCase& c = GetParam();
    question.OverwriteAnswer = c.answerBefore;
    ctx.OverwriteAnswer = c.answerBefore;
    ask([&] { question.window()->close(); });
    EXPECT_EQ(question.OverwriteAnswer, AnswerCancelAll);
    EXPECT_EQ(ctx.OverwriteAnswer, AnswerNone);
    EXPECT_TRUE(ctx.CancelRequested);
    EXPECT_FALSE(ctx.RefreshAfterCancel);
    EXPECT_FALSE(question.isShown());
}

INSTANTIATE_TEST_SUITE_P(EarlierAnswers, CpMvMsgFormCloseBoxTest,
                         ::testing::Values(CloseBoxCase{"None", AnswerNone}, CloseBoxCase{"Overwrite", AnswerOverwrite},
                                           CloseBoxCase{"Skip", AnswerSkip},
                                           CloseBoxCase{"OverwriteAll", AnswerOverwriteAll},
                                           CloseBoxCase{"SkipAll", AnswerSkipAll}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CpMvMsgFormTest, TheCloseBoxEndsTheRealModalLoop)
{
    question.OverwriteAnswer = AnswerOverwriteAll;
    ctx.OverwriteAnswer = AnswerOverwriteAll;
    ask([&] { question.window()->close(); }, true);
    EXPECT_EQ(ctx.OverwriteAnswer, AnswerNone);
    EXPECT_TRUE(ctx.CancelRequested);
    EXPECT_FALSE(question.IsLoaded());
}

// The drops unload the window when they end, loaded or not: that is no answer.
TEST_F(CpMvMsgFormTest, AnUnloadByTheProgramAnswersNothing)
{
    question.OverwriteAnswer = AnswerOverwriteAll;
    question.Unload();
    question.objBaseFileName.setCaption("C:\\a.txt");
    ASSERT_TRUE(question.Unload());
    EXPECT_EQ(question.OverwriteAnswer, AnswerOverwriteAll);
    EXPECT_FALSE(ctx.CancelRequested);
}

TEST_F(CpMvMsgFormTest, ShowsTheSixLabelsTheCallerFilled)
{
    struct Fill {
        ui::Label CpMvMsgForm::*label;
        QString first, second;
    };
    const Fill fills[] = {
        {&CpMvMsgForm::objBaseFileName, "C:\\src\\a b.txt", "C:\\src\\c.txt"},
        {&CpMvMsgForm::objBaseFileDate, "1998/04/01 12:30:00", "1999/01/02 03:04:05"},
        {&CpMvMsgForm::objBaseFileSize, "1024", "0"},
        {&CpMvMsgForm::objDestFileName, "D:\\dst\\a b.txt", "D:\\dst\\c.txt"},
        {&CpMvMsgForm::objDestFileDate, "1997/12/31 23:59:59", "2000/02/29 00:00:00"},
        {&CpMvMsgForm::objDestFileSize, "2048", "4294967296"},
    };

    // The first question: filled while the window is not even loaded.
    for (const Fill& f : fills)
        (question.*f.label).setCaption(f.first);
    EXPECT_TRUE(question.IsLoaded());
    EXPECT_FALSE(question.isShown());
    show([&] {
        for (const Fill& f : fills)
            EXPECT_EQ((question.*f.label).Caption(), f.first);
        question.objNotOverWirte.setValue(true);
    });
    // Hidden, it keeps them until the next caller fills its own.
    for (const Fill& f : fills)
        EXPECT_EQ((question.*f.label).Caption(), f.first);

    for (const Fill& f : fills)
        (question.*f.label).setCaption(f.second);
    show([&] {
        for (const Fill& f : fills)
            EXPECT_EQ((question.*f.label).Caption(), f.second);
        question.objOverWrite.setValue(true);
    });
    EXPECT_EQ(question.OverwriteAnswer, AnswerOverwrite);

    // The drop's end unloads it; the next drop starts from empty labels.
    ASSERT_TRUE(question.Unload());
    for (const Fill& f : fills)
        EXPECT_EQ((question.*f.label).Caption(), QString());
}

// Names of 255 bytes (the longest a name may be) show whole in both rows,
// broken where they must be; the rows below move down, nothing overlaps,
// and the grown window stays on the screen. A short name brings back the
// designed window.
TEST_F(CpMvMsgFormTest, LongestNamesShowWholeAndTheWindowStaysOnTheScreen)
{
    const QString latin = QString(251, u'n') + QStringLiteral(".txt");
    const QString japanese = QString(83, QChar(0x540D)) + QStringLiteral(".txt").left(3);   // 83 x 3 + 3 bytes
    for (const QString& name : {latin, japanese}) {
        ASSERT_LE(name.toUtf8().size(), 255);
        const QString source = QStringLiteral("C:\\長い名前の置き場\\") + name;
        const QString target = QStringLiteral("D:\\受け側\\") + name;
        testkit::ScriptedDialogs dialogs;
        dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) {
            EXPECT_EQ(question.objBaseFileName.Caption(), source);
            EXPECT_EQ(question.objDestFileName.Caption(), target);
            // The name rows: each path drawn whole inside its label.
            const QStringList clipped = testkit::clippedParts(question).filter(QRegularExpression(
                QStringLiteral("^(objBaseFileName|objDestFileName|Label2|Label6)\\b")));
            EXPECT_EQ(clipped.join(u'\n').toStdString(), "");
            EXPECT_GT(question.objBaseFileName.Height(), 420);
            EXPECT_LE(question.objBaseFileName.Top() + question.objBaseFileName.Height(), question.Label3.Top());
            EXPECT_LE(question.objBaseFileSize.Top() + question.objBaseFileSize.Height(), question.Picture1.Top());
            EXPECT_LE(question.objDestFileName.Top() + question.objDestFileName.Height(), question.Label7.Top());
            EXPECT_LE(question.objDestFileSize.Top() + question.objDestFileSize.Height(), question.Label10.Top());
            EXPECT_LE(question.objCancel.Top() + question.objCancel.Height(), question.ScaleHeight());
            const QRect screen = question.window()->screen()->geometry();
            EXPECT_TRUE(screen.contains(question.window()->frameGeometry()))
                << question.window()->frameGeometry().height() << " high on a screen " << screen.height() << " high";
            question.objNotOverWirte.setValue(true);
        });
        asker.askOverwrite({{source, 1, 0}, {target, 2, 0}});
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    }
    testkit::ScriptedDialogs dialogs;
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) {
        EXPECT_EQ(question.ScaleHeight(), 4860);
        EXPECT_EQ(question.objBaseFileName.Height(), 420);
        EXPECT_EQ(question.objCancel.Top(), 3900);
        question.objNotOverWirte.setValue(true);
    });
    asker.askOverwrite({{QStringLiteral("C:\\a.txt"), 1, 0}, {QStringLiteral("D:\\a.txt"), 2, 0}});
}

TEST_F(CpMvMsgFormTest, TheDesignNamesBothFilesAndTheChoice)
{
    question.Load();
    EXPECT_EQ(question.Caption(), QStringLiteral("コピーメッセイジウインドウ"));
    EXPECT_EQ(question.BorderStyle(), ui::vbFixedDialog);
    EXPECT_FALSE(question.ShowInTaskbar());
    // Laid out to its client area, so the last row of buttons is not cut
    // off by the frame.
    EXPECT_EQ(question.ScaleWidth(), 6045);
    EXPECT_EQ(question.ScaleHeight(), 4860);
    EXPECT_LE(question.objCancel.Top() + question.objCancel.Height(), question.ScaleHeight());
    const std::pair<ui::Label*, const char*> captions[] = {
        {&question.Label1, "コピー元"},   {&question.Label2, "ファイル名"},
        {&question.Label3, "日　付"},     {&question.Label4, "サイズ"},
        {&question.Label5, "コピー先"},   {&question.Label6, "ファイル名"},
        {&question.Label7, "日　付"},     {&question.Label9, "サイズ"},
        {&question.Label8, "こちらにコピーします"}, {&question.Label10, "選択されたファイルの処理法："},
    };
    for (const auto& [label, caption] : captions)
        EXPECT_EQ(label->Caption(), QString::fromUtf8(caption)) << label->Name().toStdString();
    // The target rows sit below the arrow strip, the buttons below them.
    EXPECT_LT(question.objBaseFileSize.Top(), question.Picture1.Top());
    EXPECT_LT(question.Picture1.Top(), question.objDestFileName.Top());
    EXPECT_EQ(question.objCancel.Height(), 825);
}

}  // namespace
