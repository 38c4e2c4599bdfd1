#include "MainWindowFixture.h"

#include "app/fileops/windows/Form4.h"
#include "app/fileops/windows/OperationAsker.h"

#include "tests/testkit/ScriptedQuestions.h"

namespace {

using Shared = MainWindowTest;

struct CaptionCase {
    const char* name;
    const char* before;   // nullptr: the window is not loaded
};

class SubDirPath : public MainWindowTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(SubDirPath, ListsBreadthFirstAndGivesTheProgressWindowItsCaptionBack)
{
    const CaptionCase& c = GetParam();
    drives.build({QStringLiteral("D:\\Work\\C\\A\\A1\\"), QStringLiteral("D:\\Work\\C\\B\\"),
                  QStringLiteral("D:\\Work\\C\\file.txt=x")});
    start();
    if (c.before)
        form.Form4.setCaption(QString::fromUtf8(c.before));
    QString captionWhileListing;
    const int yieldsBefore = dialogs.yieldCount();
    dialogs.atYield(yieldsBefore + 1, [&] { captionWhileListing = form.Form4.Caption(); });
    state.CurrentFolderPath = QStringLiteral("D:\\Work\\C");
    state.CurrentFolderName = QStringLiteral("C");
    testkit::ScriptedQuestions questions;
    Form4Progress progress(form.Form4);
    fileops::OperationContext ctx(questions, progress);

    const int count = form.GetSubDirPath(ctx);

    EXPECT_EQ(count, 4);
    EXPECT_EQ(ctx.SubDirFull, (QStringList{QStringLiteral("D:\\Work\\C"), QStringLiteral("D:\\Work\\C\\A"),
                                           QStringLiteral("D:\\Work\\C\\B"), QStringLiteral("D:\\Work\\C\\A\\A1")}));
    EXPECT_EQ(ctx.SubDirRel, (QStringList{QStringLiteral("C"), QStringLiteral("C\\A"), QStringLiteral("C\\B"),
                                          QStringLiteral("C\\A\\A1")}));
    EXPECT_EQ(captionWhileListing, QStringLiteral("配下ディレクトリ検索中!!"));
    EXPECT_EQ(form.Form4.Caption(), c.before ? QString::fromUtf8(c.before) : QStringLiteral("操作中"));
    EXPECT_TRUE(form.Form4.isShown());
    // The last folder in which a sub-folder was found.
    EXPECT_EQ(form.Form4.FileCpMvName.Caption(), QStringLiteral("D:\\Work\\C\\A"));
    // One yield to paint the window, one per folder found.
    EXPECT_EQ(dialogs.yieldCount() - yieldsBefore, 4);
}

INSTANTIATE_TEST_SUITE_P(Captions, SubDirPath,
                         ::testing::Values(CaptionCase{"design", nullptr}, CaptionCase{"callers", "削除中"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shared, AFolderWithoutSubFoldersLeavesTheLabelAsItWas)
{
    drives.build({QStringLiteral("D:\\leaf\\f.txt=x")});
    start();
    form.Form4.FileCpMvName.setCaption(QStringLiteral("before"));
    state.CurrentFolderPath = QStringLiteral("D:\\leaf");
    state.CurrentFolderName = QStringLiteral("leaf");
    testkit::ScriptedQuestions questions;
    Form4Progress progress(form.Form4);
    fileops::OperationContext ctx(questions, progress);

    EXPECT_EQ(form.GetSubDirPath(ctx), 1);
    EXPECT_EQ(ctx.SubDirFull, QStringList{QStringLiteral("D:\\leaf")});
    EXPECT_EQ(form.Form4.FileCpMvName.Caption(), QStringLiteral("before"));
}

TEST_F(Shared, SoundPlaysOnlyWithTheSoundOptionOn)
{
    start();
    const QString cue = QStringLiteral("C:\\tavo\\kinou.wav");
    state.SoundOn = false;
    form.SoundPlay(cue);
    EXPECT_TRUE(sounds.played().isEmpty());

    state.SoundOn = true;
    form.SoundPlay(cue);
    EXPECT_EQ(sounds.played(), QStringList{cue});
}

}  // namespace
