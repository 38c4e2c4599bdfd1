/*
 * Checks the decisions and texts behind scrambling a dragged file, without opening a window or
 * touching a disk. A drag record is first reduced to a single file row, and then the file's first
 * bytes and its name together decide between protecting, restoring and refusing. The remaining
 * tables pin the names, questions, result messages and password limits that go with that decision.
 * The helpers build records and header bytes in memory, so the cases share no state and can run in
 * any order.
 */
#include "app/tools/scramble/ScrambleRules.h"

#include "platform/ui/DialogService.h"
#include "support/ProtectedFileFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace scramble;

// Builds the start of a file as the decision would read it: a real header made by the format's own
// code, or filler without the magic, brought to the wanted length.
std::string headerBytes(bool magic, size_t length)
{
    std::string bytes;
    if (magic) {
        const auto header = fshelp::protectedfile::buildHeader("txt", " 32", " 3", "pw");
        bytes.assign(header.data(), header.size());
    } else {
        bytes.assign(fshelp::protectedfile::kHeaderBytes, 'x');
    }
    // The resize works both ways: it pads a short header with zero bytes and cuts a long one.
    // Length 49 therefore gives a genuine header that is too short to count, and length 0 an empty
    // file.
    bytes.resize(length, '\0');
    return bytes;
}

DragRecord recordOf(DragSource source, const QString& name, bool folderRow)
{
    DragRecord record;
    record.source = source;
    record.folderPath = QStringLiteral("C:\\docs\\");
    // Only the list sources get a row. The tree sources and None keep a folder path but no rows,
    // so a decision that looked at the path alone would fail the table.
    if (source == DragSource::FileList || source == DragSource::Search || source == DragSource::Trash)
        record.rows.append(DraggedRow{name, folderRow, {}, {}});
    return record;
}

// Joins the two steps into one value, so that a table row can expect either a record without a
// usable file or one of the three directions.
enum class Outcome { NotAFile, Protect, Restore, Mismatch };

Outcome decide(const DragRecord& record, const std::string& head)
{
    const auto row = fileRowOf(record);
    // The row has to be checked before its name is used below. The header bytes play no part when
    // the record names no file.
    if (!row)
        return Outcome::NotAFile;
    switch (decideDirection(head, row->name)) {
    case Direction::Protect: return Outcome::Protect;
    case Direction::Restore: return Outcome::Restore;
    case Direction::Mismatch: return Outcome::Mismatch;
    }
    // Reached only if the direction is none of the three named above, since each case returns.
    return Outcome::NotAFile;
}

// Magic and extension must agree: both present means restore, both absent means protect, and one
// without the other is a mismatch.
TEST(ScrambleDecision, SourceMagicAndNameTable)
{
    const struct {
        DragSource source;
        bool folderRow;
        const char* name;
        bool magic;
        size_t length;
        Outcome outcome;
    } cases[] = {
        {DragSource::FileList, false, "report.txt", false, 50, Outcome::Protect},
        {DragSource::FileList, false, "report.TPF", true, 80, Outcome::Restore},
        {DragSource::FileList, false, "report.txt", true, 80, Outcome::Mismatch},    // protected, renamed
        {DragSource::FileList, false, "report.TPF", false, 80, Outcome::Mismatch},   // plain, renamed
        {DragSource::FileList, false, "report.tpf", true, 80, Outcome::Mismatch},    // byte for byte: "tpf" is not "TPF"
        {DragSource::FileList, false, "report.Tpf", true, 80, Outcome::Mismatch},
        {DragSource::FileList, false, "report.TPF", true, 49, Outcome::Mismatch},    // under 50 bytes: no magic
        {DragSource::FileList, false, "tiny.txt", false, 0, Outcome::Protect},
        {DragSource::FileList, true, "folder", false, 50, Outcome::NotAFile},
        {DragSource::TreeView1, false, "", false, 50, Outcome::NotAFile},
        {DragSource::TreeView2, false, "", false, 50, Outcome::NotAFile},
        {DragSource::None, false, "", false, 50, Outcome::NotAFile},
        {DragSource::Search, false, "found.txt", false, 50, Outcome::NotAFile},   // names another folder
        {DragSource::Trash, false, "gone.txt", false, 50, Outcome::NotAFile},
    };
    for (const auto& c : cases) {
        const DragRecord record = recordOf(c.source, QString::fromUtf8(c.name), c.folderRow);
        EXPECT_EQ(decide(record, headerBytes(c.magic, c.length)), c.outcome)
            << c.name << " source " << int(c.source) << " length " << c.length;
    }
    // The right source with no rows at all must also come out as no file, instead of a first row
    // being assumed.
    DragRecord empty;
    empty.source = DragSource::FileList;
    EXPECT_EQ(decide(empty, headerBytes(false, 50)), Outcome::NotAFile);
}

// The name is split at its first dot, not its last: "a.b.txt" becomes "a.TPF" and keeps "b.txt" as
// its extension. Without a dot the whole name counts as the extension and the target is empty,
// whereas "dot." has a dot and is accepted with an empty extension.
TEST(ScrambleNames, TargetAndExtensionTable)
{
    const struct {
        const char* name;
        const char* target;   // "" refused
        const char* extension;
    } cases[] = {
        {"report.txt", "report.TPF", "txt"},
        {"a.b.txt", "a.TPF", "b.txt"},
        {"page.html", "page.TPF", "html"},
        {"README", "", "README"},   // refused: it could never be restored
        {"dot.", "dot.TPF", ""},
        {"メモ.テキスト", "メモ.TPF", "テキスト"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protectedName(QString::fromUtf8(c.name)), QString::fromUtf8(c.target)) << c.name;
        EXPECT_EQ(extensionText(QString::fromUtf8(c.name)), QString::fromUtf8(c.extension)) << c.name;
    }
    EXPECT_EQ(attributeText(32), QStringLiteral(" 32"));
    EXPECT_EQ(sizeText(0), QStringLiteral(" 0"));
    // This size is 2 to the power of 32, one more than an unsigned 32-bit number can hold, so a
    // narrower type on the way would show up here. The leading blank is part of the text.
    EXPECT_EQ(sizeText(4294967296), QStringLiteral(" 4294967296"));
}

TEST(ScrambleNames, QuestionsAreTheirLinesJoinedByCarriageReturns)
{
    // The question is given no password, so its row of eight asterisks says nothing about the real
    // length. The blank before 32 and 5 comes from the arguments.
    EXPECT_EQ(protectQuestion("C:\\d\\a.txt", "C:\\d\\a.TPF", "txt", " 32", " 5"),
              QStringLiteral("C:\\d\\a.txt\r暗号化ファイル名:C:\\d\\a.TPF\rファイル拡張子  :txt\rファイル属性    : 32\r"
                             "ファイルサイズ  : 5\rパスワード      :********"));
    EXPECT_EQ(replaceQuestion("C:\\d\\a.TPF"),
              QStringLiteral("C:\\d\\a.TPF\r同名のファイルが存在します\r上書きしてもよろしいですか"));
}

// Codes 2 and 9 share one text, as do 4 and -1. Only success has a title and no critical icon.
TEST(ScrambleMessages, EveryProtectResultSaysSomething)
{
    const int failure = ui::vbOKOnly | ui::vbCritical;
    const struct {
        int32_t result;
        QString text;
        int style;
        QString title;
    } cases[] = {
        {0, QStringLiteral("正常に暗号化できました．\rC:\\a.txt  ->  C:\\a.TPF"), ui::vbOKOnly, QStringLiteral("暗号化")},
        {1, QStringLiteral("ファイルのオープンに失敗しました"), failure, {}},
        {2, QStringLiteral("暗号化ファイルを開けませんでした"), failure, {}},
        {3, QStringLiteral("ヘッダ情報が書き込めませんでした"), failure, {}},
        {4, QStringLiteral("暗号化処理中にエラーが発生しました"), failure, {}},
        {5, QStringLiteral("1,000,000,000バイト以上のファイルは暗号化できません．"), failure, {}},
        {6, QStringLiteral("最大８文字までです．日本語は使えません半角英数字で入力"), failure, {}},
        {9, QStringLiteral("暗号化ファイルを開けませんでした"), failure, {}},
        {-1, QStringLiteral("暗号化処理中にエラーが発生しました"), failure, {}},
    };
    for (const auto& c : cases) {
        // Both paths are passed for every code, but only the success text shows them.
        const Message m = protectResultMessage(c.result, "C:\\a.txt", "C:\\a.TPF");
        EXPECT_EQ(m.text, c.text) << c.result;
        EXPECT_EQ(m.style, c.style) << c.result;
        EXPECT_EQ(m.title, c.title) << c.result;
    }
}

// Success is a question here, with OK and Cancel, because it asks whether to delete the scrambled
// file. Codes 2 and 9 share a text, and so do 8 and -1.
TEST(ScrambleMessages, EveryRestoreResultSaysSomething)
{
    const int failure = ui::vbOKOnly | ui::vbCritical;
    const struct {
        int32_t result;
        QString text;
        int style;
    } cases[] = {
        {0, QStringLiteral("正常に復元できました．\r暗号ファイルを消去しますか？"), ui::vbOKCancel},
        {1, QStringLiteral("暗号ファイルが開けませんでした．(ERR１)"), failure},
        {2, QStringLiteral("復元ファイルが開けませんでした.(ERR2)"), failure},
        {5, QStringLiteral("復元化の途中でエラーが発生しました．(Err５)"), failure},
        {6, QStringLiteral("復元化の途中でエラーが発生しました．(Err６)"), failure},
        {7, QStringLiteral("パスワードが違います(Err７)"), failure},
        {8, QStringLiteral("暗号化の解読がうまくいっていない可能性があります"), failure},
        {9, QStringLiteral("復元ファイルが開けませんでした.(ERR2)"), failure},
        {-1, QStringLiteral("暗号化の解読がうまくいっていない可能性があります"), failure},
    };
    for (const auto& c : cases) {
        const Message m = restoreResultMessage(c.result);
        EXPECT_EQ(m.text, c.text) << c.result;
        EXPECT_EQ(m.style, c.style) << c.result;
    }
    EXPECT_EQ(restoreResultMessage(0).title, QStringLiteral("解読"));
}

// Two limits apply in turn: the text is cut to eight characters, and what is left must fit into
// nine UTF-8 bytes. Seven letters and an "é" make 7 + 2 = 9 and fit; six letters and two make 6 +
// 4 = 10 and do not. The key symbol takes two UTF-16 units but counts as one character.
TEST(ScramblePassword, EightCharactersKeptAndNineBytesAllowed)
{
    const struct {
        QString typed;
        QString kept;
        bool fits;
    } cases[] = {
        {"abc", "abc", true},
        {"abcdefghij", "abcdefgh", true},
        {"", "", true},
        {QStringLiteral("aaaaaaaé"), QStringLiteral("aaaaaaaé"), true},     // 9 bytes
        {QStringLiteral("aaaaaaéé"), QStringLiteral("aaaaaaéé"), false},    // 10 bytes
        {QStringLiteral("aaaaaaaaé"), QStringLiteral("aaaaaaaa"), true},    // the 9th character is dropped
        {QStringLiteral("パスワード"), QStringLiteral("パスワード"), false},
        {QStringLiteral("a\U0001F511bcdefgh"), QStringLiteral("a\U0001F511bcdefg"), false},   // a character, not half of one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keptPassword(c.typed), c.kept) << c.typed.toStdString();
        // The byte limit is asked of the kept text, not the typed one: eight letters and an "é"
        // are ten bytes as typed, but eight once the ninth character is gone.
        EXPECT_EQ(passwordFits(keptPassword(c.typed)), c.fits) << c.typed.toStdString();
    }
}

}  // namespace
