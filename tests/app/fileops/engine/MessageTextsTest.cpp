// The engines' messages, word for word, lines joined by a carriage return.
#include "app/fileops/engine/MessageBoxQuestions.h"

#include <gtest/gtest.h>

using namespace fileops;

namespace {

// The deletion and stop tests script their dialogs by calling these same text functions, so a
// changed wording shows up only against the literals spelled out here.
TEST(MessageTexts, FailedCopyOfOneFileAsksWhetherToStop)
{
    EXPECT_EQ(stopAfterFailureText("C:\\a.txt", "D:\\a.txt", false),
              QStringLiteral("C:\\a.txt -> D:\\a.txt\rコピーに失敗しました．\r(書き込み禁止になっているかもしれません)\r"
                             "(ドライブの空き容量が足りないかもしれません)\r処理を中止しますか？"));
    // With true the text differs by one character, the full stop before the first closing bracket,
    // so the two forms cannot share one literal.
    EXPECT_EQ(stopAfterFailureText("C:\\a.txt", "D:\\a.txt", true),
              QStringLiteral("C:\\a.txt -> D:\\a.txt\rコピーに失敗しました．\r(書き込み禁止になっているかもしれません．)\r"
                             "(ドライブの空き容量が足りないかもしれません)\r処理を中止しますか？"));
}

TEST(MessageTexts, FailedFileOfATreeCopy)
{
    // Ends in advice instead of a question; the three spaces that open the last line belong to the
    // text.
    EXPECT_EQ(treeCopyFailedText("C:\\t\\a", "D:\\t\\a"),
              QStringLiteral("C:\\t\\a -> D:\\t\\a\rコピーに失敗しました．\rドライブの容量が不足しているかもしれません\r"
                             "(ドライブが書き込み禁止になっていませんか)\r   送り先で最新の情報を取ってみて下さい"));
}

TEST(MessageTexts, NamesATreeCopyPassedOver)
{
    // A full-width space, not a carriage return, joins the folder to the sentence.
    EXPECT_EQ(namesPassedOverText("C:\\t\\s"),
              QStringLiteral("C:\\t\\s　このフォルダには名前を扱えないファイルがあります．\rそれらはコピーしていません．"));
    EXPECT_EQ(specialsPassedOverText("C:\\t\\s"),
              QStringLiteral("C:\\t\\s　このフォルダには特殊なファイルがあります．\rそれらはコピーしていません．"));
}

TEST(MessageTexts, DeleteQuestionsAndTheFailureReport)
{
    // The first sentence ends in 。 where the other lines use ．, and the comparison is exact.
    EXPECT_EQ(deleteQuestionText(DeleteForm::MoveSource, "C:\\t"),
              QStringLiteral("C:\\t :　移動元を削除します。\rこの操作は取り消しが利きません．"));
    EXPECT_EQ(deleteQuestionText(DeleteForm::Delete, "C:\\t"),
              QStringLiteral("C:\\t :　選択されたフォルダを削除してもよろしいですか？\rこの操作は取り消しが利きません．\r"
                             "削除されたフォルダ及び配下のフォルダ郡は全て削除されます．"));
    // The doubled carriage return leaves an empty line before the last two sentences.
    EXPECT_EQ(deleteFailedText("C:\\t\\s"),
              QStringLiteral("C:\\t\\s　このフォルダが削除できません．作業を終了します．\r"
                             "ウインドウズ又は他のシステムが使用している可能性があります．\r"
                             "(ディスクが書き込み禁止になっていませんか？)\r\rディスクとの整合性が失われています．\r"
                             "情報の更新を行います．"));
}

TEST(MessageTexts, DateTimeTextIsTheProgramsOne)
{
    // Only the shape is checked, not the digits: in a layout like 2000/01/01 00:00:00, 19
    // characters long, index 4 is the first slash and index 13 the first colon.
    const QString text = dateTimeText(0);
    EXPECT_EQ(text.size(), 19);
    EXPECT_EQ(text.mid(4, 1), "/");
    EXPECT_EQ(text.mid(13, 1), ":");
}

}  // namespace
