// The progress window: its cancel question, which reaches the operation
// that runs, and its life as the operations lead it (loaded by touching a
// control, unloaded back to its design).
#include "app/fileops/windows/Form4.h"

#include "app/fileops/windows/OperationAsker.h"

#include "platform/ui/Screen.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/ScriptedDialogs.h"
#include "tests/testkit/ScriptedQuestions.h"
#include "tests/testkit/WindowFit.h"

#include <QLabel>

namespace {

const QString kCancelQuestion = QStringLiteral("処理を中断してもよろしいのですね！？");

class Form4Test : public UiTest {
protected:
    Form4 progress;
    testkit::ScriptedQuestions questions;
};

struct CancelCase {
    const char* name;
    int answer;
    bool cancelBefore, refreshBefore;
    bool cancelAfter, refreshAfter;
};
void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class Form4CancelTest : public Form4Test, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(Form4CancelTest, DedEndAsksAndOnlyYesSetsBothFlagsOfTheRunningOperation)
{
    const CancelCase& c = GetParam();
    Form4Progress sink(progress);
    fileops::OperationContext ctx(questions, sink);
    ctx.CancelRequested = c.cancelBefore;
    ctx.RefreshAfterCancel = c.refreshBefore;
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kCancelQuestion, c.answer)
        .withStyle(ui::vbYesNo | ui::vbQuestion)
        .withTitle(ui::programTitle());
    progress.Show();
    progress.DedEnd.setValue(true);
    EXPECT_EQ(bool(ctx.CancelRequested), c.cancelAfter);
    EXPECT_EQ(ctx.RefreshAfterCancel, c.refreshAfter);
    // The window stays up either way; the operation closes it.
    EXPECT_TRUE(progress.isShown());
    EXPECT_EQ(dialogs.log().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, Form4CancelTest,
                         ::testing::Values(CancelCase{"Yes", ui::vbYes, false, false, true, true},
                                           CancelCase{"No", ui::vbNo, false, false, false, false},
                                           // No leaves a cancel already pending as it is.
                                           CancelCase{"NoWithCancelPending", ui::vbNo, true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form4Test, YesReachesTheOperationThatRunsAndNoOther)
{
    testkit::ScriptedDialogs dialogs;
    dialogs.expectMsgBox(kCancelQuestion, ui::vbYes);
    dialogs.expectMsgBox(kCancelQuestion, ui::vbYes);
    Form4Progress sink(progress);
    {
        fileops::OperationContext first(questions, sink);
    }
    // With no operation running the question changes nothing.
    progress.DedEnd.setValue(true);
    {
        fileops::OperationContext outer(questions, sink);
        {
            fileops::OperationContext inner(questions, sink);
            progress.DedEnd.setValue(true);
            EXPECT_TRUE(inner.CancelRequested);
            EXPECT_TRUE(inner.RefreshAfterCancel);
        }
        // The inner operation ended: the window is the outer one's again.
        EXPECT_FALSE(outer.CancelRequested);
        EXPECT_FALSE(outer.RefreshAfterCancel);
    }
    fileops::OperationContext next(questions, sink);
    EXPECT_FALSE(next.CancelRequested);
    EXPECT_FALSE(next.RefreshAfterCancel);
}

TEST_F(Form4Test, AnOperationStopsAtItsNextCheckAfterYes)
{
    testkit::ScriptedDialogs dialogs;
    Form4Progress sink(progress);
    fileops::OperationContext ctx(questions, sink);
    dialogs.atYield(3, [&] { progress.DedEnd.setValue(true); });
    dialogs.expectMsgBox(kCancelQuestion, ui::vbYes);

    // An operation as the file loops run: name the item, yield, poll.
    const QStringList items{"C:\\a.txt", "C:\\b.txt", "C:\\c.txt", "C:\\d.txt"};
    QStringList done;
    progress.moveToCentre();
    progress.Show();
    ui::DoEvents();
    for (const QString& item : items) {
        progress.FileCpMvName.setCaption(item);
        ui::DoEvents();
        if (ctx.CancelRequested) {
            ctx.CancelRequested = false;
            break;
        }
        done << item;
    }
    progress.Unload();

    EXPECT_EQ(done, QStringList{"C:\\a.txt"});
    EXPECT_TRUE(ctx.RefreshAfterCancel);
    EXPECT_FALSE(progress.IsLoaded());
}

TEST_F(Form4Test, SettingAControlOfTheUnloadedWindowLoadsItWithoutShowingIt)
{
    ASSERT_FALSE(progress.IsLoaded());
    progress.FileCpMvName.setCaption("C:\\WINDOWS");
    EXPECT_TRUE(progress.IsLoaded());
    EXPECT_FALSE(progress.isShown());
    EXPECT_EQ(progress.FileCpMvName.Caption(), QStringLiteral("C:\\WINDOWS"));
    EXPECT_EQ(progress.Caption(), QStringLiteral("操作中"));
}

TEST_F(Form4Test, TheNextUseAfterAnUnloadStartsFromTheDesign)
{
    progress.Show();
    progress.setCaption("暗号化処理中　( C:\\a.txt");
    progress.FileCpMvName.setCaption("C:\\a.txt");
    progress.DedEnd.setVisible(false);
    progress.moveToCentre();
    ASSERT_TRUE(progress.Unload());

    progress.FileCpMvName.setCaption("C:\\b.txt");
    EXPECT_EQ(progress.Caption(), QStringLiteral("操作中"));
    EXPECT_TRUE(progress.DedEnd.Visible());
    EXPECT_EQ(progress.Left(), 600);
    EXPECT_EQ(progress.Top(), 3915);
    EXPECT_EQ(progress.Label1.Caption(), QStringLiteral("処理中のファイル：　"));
    EXPECT_EQ(progress.DedEnd.Caption(), QStringLiteral("取り消し"));
}

TEST_F(Form4Test, TheCloseBoxNeitherCancelsNorStopsTheNextUpdate)
{
    testkit::ScriptedDialogs dialogs;   // nothing may be asked
    Form4Progress sink(progress);
    fileops::OperationContext ctx(questions, sink);
    progress.Show();
    progress.window()->close();
    EXPECT_FALSE(progress.IsLoaded());
    EXPECT_FALSE(ctx.CancelRequested);
    EXPECT_FALSE(ctx.RefreshAfterCancel);
    // The operation goes on writing into the window, which comes back unseen.
    progress.FileCpMvName.setCaption("C:\\next.txt");
    EXPECT_TRUE(progress.IsLoaded());
    EXPECT_FALSE(progress.isShown());
}

// A long path keeps the label's size: its folders give way to "…", its
// drive and its whole file name stay; the whole path is its tip.
TEST_F(Form4Test, ALongPathKeepsTheDriveAndTheWholeFileName)
{
    progress.Show();
    const int width = progress.FileCpMvName.Width(), height = progress.FileCpMvName.Height();
    const QString name = QStringLiteral("報告書の下書き.txt");
    const QString path = QStringLiteral("C:\\") + QStringLiteral("深い階層のフォルダー\\").repeated(6) + name;
    progress.FileCpMvName.setCaption(path);
    const auto* label = qobject_cast<const QLabel*>(progress.FileCpMvName.widget());
    ASSERT_TRUE(label);
    EXPECT_EQ(progress.FileCpMvName.Caption(), path);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("C:\\"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(u'\\' + name)) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(testkit::clippedParts(progress).filter(QStringLiteral("FileCpMvName")).join(u'\n').toStdString(), "");
    EXPECT_EQ(progress.FileCpMvName.Width(), width);
    EXPECT_EQ(progress.FileCpMvName.Height(), height);
    // A short path shows whole.
    progress.FileCpMvName.setCaption(QStringLiteral("C:\\a\\b.txt"));
    EXPECT_EQ(label->text(), QStringLiteral("C:\\a\\b.txt"));
}

TEST_F(Form4Test, MoveToCentreUsesTheOperationsPlace)
{
    progress.moveToCentre();
    EXPECT_EQ(progress.Left(), ui::Screen::Width() / 2 - 3060);
    EXPECT_EQ(progress.Top(), ui::Screen::Height() / 2 - 1395);
    // The window is laid out to its client area: the cancel button stays
    // inside it, below the frame the desktop draws.
    EXPECT_EQ(progress.ScaleWidth(), 6570);
    EXPECT_EQ(progress.ScaleHeight(), 975);
    EXPECT_LE(progress.DedEnd.Top() + progress.DedEnd.Height(), progress.ScaleHeight());
}

}  // namespace
