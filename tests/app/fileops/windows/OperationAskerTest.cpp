// The engines' overwrite question as the overwrite window asks it, and the
// progress window as the engines' progress sink.
#include "app/fileops/windows/OperationAsker.h"

#include "app/fileops/windows/CpMvMsgForm.h"
#include "app/fileops/windows/Form4.h"

#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/ScriptedDialogs.h"

namespace {

// Puts a scripted user in front of the overwrite window and checks what comes back through the
// asker, then drives the progress window through the sink the engines write to. The asker holds on
// to the window, so the window is declared first. The sample question has a source with size and
// date and a destination with neither.
class OperationAskerTest : public UiTest {
protected:
    CpMvMsgForm window;
    OperationAsker asker{window};
    fileops::OverwriteQuestion question{{"C:\\a.txt", 1024, 0}, {"D:\\a.txt", std::nullopt, std::nullopt}};
};

TEST_F(OperationAskerTest, FillsTheLabelsAndReturnsTheButtonsAnswer)
{
    testkit::ScriptedDialogs dialogs;
    // This body runs while askOverwrite waits on the modal window, so it sees the labels already
    // filled. Pressing the button at its end gives the answer.
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) {
        EXPECT_EQ(window.objBaseFileName.Caption(), "C:\\a.txt");
        EXPECT_EQ(window.objBaseFileSize.Caption(), "1024");
        // The expected text comes from the same formatter, so the check does not depend on how a
        // date is written.
        EXPECT_EQ(window.objBaseFileDate.Caption(), fileops::dateTimeText(0));
        EXPECT_EQ(window.objDestFileName.Caption(), "D:\\a.txt");
        EXPECT_EQ(window.objDestFileSize.Caption(), "");   // could not be read
        window.objAllNotOverWrite.setValue(true);
    });
    EXPECT_EQ(asker.askOverwrite(question), AnswerSkipAll);
    // The answer is the asker's to return; nothing is kept for another operation.
    EXPECT_EQ(window.OverwriteAnswer, AnswerSkipAll);
}

TEST_F(OperationAskerTest, TheCloseBoxIsCancelAllNeverAnOlderAnswer)
{
    window.OverwriteAnswer = AnswerOverwriteAll;   // left by an earlier question
    testkit::ScriptedDialogs dialogs;
    // No button is pressed here, so the older answer would come back if it were not replaced
    // before or during the closing.
    dialogs.expectModal("CpMvMsgForm", [&](ui::ModalWindow&) { window.Unload(ui::vbFormControlMenu); });
    EXPECT_EQ(asker.askOverwrite(question), AnswerCancelAll);
}

TEST_F(OperationAskerTest, ProgressWindowNamesItemsAndGivesItsCaptionBackAfterAListing)
{
    Form4 progressWindow;
    Form4Progress progress(progressWindow);
    progress.open(QStringLiteral("削除中"), true);
    EXPECT_TRUE(progressWindow.isShown());
    // The listing borrows the caption: the one given to open must be back after endListing, before
    // the next item is named.
    progress.beginListing();
    EXPECT_EQ(progressWindow.Caption(), QStringLiteral("配下ディレクトリ検索中!!"));
    progress.showListing(QStringLiteral("C:\\top"));
    progress.endListing();
    EXPECT_EQ(progressWindow.Caption(), QStringLiteral("削除中"));
    progress.showItem(QStringLiteral("C:\\top\\a.txt"));
    EXPECT_EQ(progressWindow.FileCpMvName.Caption(), QStringLiteral("C:\\top\\a.txt"));
    progress.close();
    EXPECT_FALSE(progressWindow.IsLoaded());
}

}  // namespace
