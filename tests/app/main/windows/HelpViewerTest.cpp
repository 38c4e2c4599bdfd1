/*
 * Runs the help window against files written to a drive fixture holding just C:. Two tests load
 * the real help page and compare its rendered text with the program's behaviour. The others check
 * that plain text comes through unaltered and that a refused file leaves the shown one in place.
 * The fixture and the viewer are rebuilt for each test, so nothing shown carries over.
 */
#include "app/main/windows/HelpViewer.h"

#include "platform/core/DataFileReader.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "tests/platform/ui/UiTest.h"
#include "tests/testkit/DriveFixture.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A failed open is recorded with EXPECT, so the caller still gets a string, an empty one, and the
// test goes on, already marked as failed.
std::string shippedHelp()
{
    QFile f(QStringLiteral(TAVO_SHIPPED_HELP));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << TAVO_SHIPPED_HELP;
    return f.readAll().toStdString();
}

class HelpViewerTest : public UiTest {
protected:
    HelpViewerTest() : drives(QStringLiteral("C")) {}
    testkit::DriveFixture drives;
    HelpViewer viewer;
};

TEST_F(HelpViewerTest, ShowsTheShippedHelpInJapanese)
{
    drives.write(QStringLiteral("C:\\tavo.html"), shippedHelp());
    ASSERT_TRUE(viewer.showFile(QStringLiteral("C:\\tavo.html")));
    EXPECT_TRUE(viewer.isShown());
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Tavoファイル管理 ヘルプ"));
    const QString text = viewer.plainText();
    // Rendered, not shown as markup; the subjects a user looks for are there.
    EXPECT_FALSE(text.contains(QStringLiteral("<h2>")));
    for (const char* subject : {"フォルダツリー", "ファイルリスト", "ドラッグ＆ドロップ", "ゴミ箱", "ツールバーとツール",
                                "分割バー", "カスタマイズ", "tavo.ini"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(subject))) << subject;
    viewer.close();
    EXPECT_FALSE(viewer.isShown());
}

// The help tells what the program does now: no tool is said to be
// missing, the list's headings sort as they do, and a broken settings file
// is said to go where it really goes.
TEST_F(HelpViewerTest, TheShippedHelpClaimsNothingTheProgramDoesOtherwise)
{
    drives.write(QStringLiteral("C:\\tavo.html"), shippedHelp());
    ASSERT_TRUE(viewer.showFile(QStringLiteral("C:\\tavo.html")));
    const QString text = viewer.plainText();
    EXPECT_FALSE(text.contains(QStringLiteral("まだ使えません")));
    EXPECT_FALSE(text.contains(QStringLiteral("削除して終了")));

    // A heading sorts its column ascending only, and the size heading not at all.
    QStringList sortSentences;
    // Splits at the full-width full stop U+FF0E, so each check below applies to one sentence
    // rather than the whole page.
    for (const QString& sentence : text.split(u'．'))
        if (sentence.contains(QStringLiteral("並べ替え")))
            sortSentences << sentence;
    // Without this guard the loop below would pass on a page that never mentions sorting.
    ASSERT_FALSE(sortSentences.isEmpty());
    for (const QString& sentence : sortSentences)
        EXPECT_FALSE(sentence.contains(QStringLiteral("降順"))) << sentence.toStdString();
    EXPECT_TRUE(sortSentences.join(u'．').contains(QStringLiteral("昇順")));
    // Both texts must stand in the same sentence; finding them in separate ones would not tie the
    // size heading to "does not sort".
    EXPECT_TRUE(std::any_of(sortSentences.begin(), sortSentences.end(), [](const QString& sentence) {
        return sentence.contains(QStringLiteral("ｻｲｽﾞ")) && sentence.contains(QStringLiteral("並べ替えません"));
    }));

    drives.write(QStringLiteral("C:\\tavo.ini"), "broken");
    // The name comes from actually moving a broken file aside, so the page is compared with the
    // real result, not with a copy of the name kept here.
    const auto aside = core::moveAsideBroken(QStringLiteral("C:\\tavo.ini"));
    ASSERT_TRUE(aside.has_value());
    EXPECT_TRUE(text.contains(core::fileNameOf(*aside))) << aside->toStdString();
    viewer.close();
}

TEST_F(HelpViewerTest, PlainTextIsShownAsItIs)
{
    drives.write(QStringLiteral("C:\\docs\\readme.hlp"), "使い方\n<b>そのまま</b>\n");
    ASSERT_TRUE(viewer.showFile(QStringLiteral("C:\\docs\\readme.hlp")));
    EXPECT_EQ(viewer.plainText(), QStringLiteral("使い方\n<b>そのまま</b>\n"));
    EXPECT_EQ(viewer.windowTitle(), QStringLiteral("readme.hlp"));
    EXPECT_EQ(viewer.shownFile(), QStringLiteral("C:\\docs\\readme.hlp"));
}

TEST_F(HelpViewerTest, RefusesWhatItCannotShowAndKeepsWhatItShows)
{
    drives.write(QStringLiteral("C:\\good.txt"), "good");
    // The explicit length keeps the NUL and the two bytes after it; built from the bare literal,
    // the string would end after three bytes.
    drives.write(QStringLiteral("C:\\binary.hlp"), std::string("?_\x03\0\x01\x02", 6));
    // In UTF-8, 0xE9 opens a three-byte sequence, so a file ending there is not valid UTF-8.
    drives.write(QStringLiteral("C:\\latin1.hlp"), "caf\xe9");
    ASSERT_TRUE(viewer.showFile(QStringLiteral("C:\\good.txt")));
    for (const char* path : {"C:\\binary.hlp", "C:\\latin1.hlp", "C:\\missing.hlp", "Q:\\nodrive.hlp"})
        EXPECT_FALSE(viewer.showFile(QString::fromUtf8(path))) << path;
    // Four refusals later, both the text and the path must still be those of the first file.
    EXPECT_EQ(viewer.plainText(), QStringLiteral("good"));
    EXPECT_EQ(viewer.shownFile(), QStringLiteral("C:\\good.txt"));
}

}  // namespace
