/*
 * Decides what the encryption handlers may do with a file and words what the user is told. A row
 * passes fileRowOf, the file's first bytes and name then give the direction, and the library's
 * result code ends as a Message. Nothing here opens a file or shows a box: the caller does both.
 */
#include "app/tools/scramble/ScrambleRules.h"

#include "app/tools/common/NameKind.h"

#include "platform/ui/DialogService.h"
#include "support/ProtectedFileFormat.h"

namespace scramble {

namespace {

const QChar CR = u'\r';

}  // namespace

// These strings are built at program start, so another source file's static initialiser must not
// read them: the order between files is not fixed.
const QString OnlyFilesMessage = QStringLiteral("ファイルの暗号化のみをサポートしています．");
const QString LoadFailedMessage = QStringLiteral("ファイルのロードに失敗しました．");
const QString MismatchMessage = QStringLiteral("このファイルは暗号化ファイルの可能性がありますが，") + CR
                                + QStringLiteral("名前が変えられている．又は，内容に手が加えられている可能性があります") + CR
                                + QStringLiteral("このままでは，処理できません");
const QString NoExtensionMessage = QStringLiteral("拡張子のないファイルは暗号化できません．");
const QString TooLargeMessage = QStringLiteral("1,000,000,000バイト以上のファイルは暗号化できません．");
const QString PasswordRuleMessage = QStringLiteral("最大８文字までです．日本語は使えません半角英数字で入力");
const QString DeleteFailedMessage = QStringLiteral("暗号ファイルを削除できませんでした．");

std::optional<DraggedRow> fileRowOf(const DragRecord& record)
{
    // The empty check has to come before first(), which needs at least one row. Later rows are
    // ignored: a folder followed by a file gives nothing.
    if (record.source != DragSource::FileList || record.rows.isEmpty())
        return std::nullopt;
    const DraggedRow& row = record.rows.first();
    if (row.isFolder || row.name.isEmpty())
        return std::nullopt;
    return row;
}

Direction decideDirection(std::string_view firstBytes, const QString& name)
{
    // The length is tested first because hasMagic gets a bare pointer and cannot know where the
    // bytes end; 49 bytes count as no magic.
    const bool magic = firstBytes.size() >= static_cast<size_t>(HeaderBytes)
                       && fshelp::protectedfile::hasMagic(firstBytes.data());
    // No dot is asked for, so "aTPF" matches too. A file with the magic named "a.tpf" fails this
    // test and ends as Mismatch.
    const bool namedProtected = name.endsWith(QStringLiteral("TPF"), Qt::CaseSensitive);
    if (magic && namedProtected)
        return Direction::Restore;
    if (!magic && !namedProtected)
        return Direction::Protect;
    return Direction::Mismatch;
}

QString protectedName(const QString& name)
{
    // The first dot counts, so a.txt and a.doc both become a.TPF; a name starting with a dot, such
    // as .cfg, becomes .TPF.
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0)
        return {};
    return name.left(dot + 1) + QStringLiteral("TPF");
}

QString extensionText(const QString& name) { return kindTextOf(name); }

QString attributeText(uint32_t attributes) { return u' ' + QString::number(attributes); }

QString sizeText(int64_t bytes) { return u' ' + QString::number(bytes); }

// The password line is a fixed row of asterisks and tells neither the password nor its length.
QString protectQuestion(const QString& sourcePath, const QString& targetPath, const QString& extension,
                        const QString& attributes, const QString& size)
{
    return sourcePath + CR + QStringLiteral("暗号化ファイル名:") + targetPath + CR + QStringLiteral("ファイル拡張子  :")
           + extension + CR + QStringLiteral("ファイル属性    :") + attributes + CR + QStringLiteral("ファイルサイズ  :")
           + size + CR + QStringLiteral("パスワード      :********");
}

QString replaceQuestion(const QString& path)
{
    return path + CR + QStringLiteral("同名のファイルが存在します") + CR + QStringLiteral("上書きしてもよろしいですか");
}

// The paths appear in the success text alone.
Message protectResultMessage(int32_t result, const QString& sourcePath, const QString& targetPath)
{
    const int failure = ui::vbOKOnly | ui::vbCritical;
    switch (result) {
    case 0:
        return {QStringLiteral("正常に暗号化できました．") + CR + sourcePath + QStringLiteral("  ->  ") + targetPath,
                ui::vbOKOnly, QStringLiteral("暗号化")};
    case 1: return {QStringLiteral("ファイルのオープンに失敗しました"), failure, {}};
    // The protected name taken by the source itself is a file that cannot be made.
    case 2:
    case 9: return {QStringLiteral("暗号化ファイルを開けませんでした"), failure, {}};
    case 3: return {QStringLiteral("ヘッダ情報が書き込めませんでした"), failure, {}};
    case 5: return {TooLargeMessage, failure, {}};
    case 6: return {PasswordRuleMessage, failure, {}};
    // 4, and whatever a library of another make may answer.
    default: return {QStringLiteral("暗号化処理中にエラーが発生しました"), failure, {}};
    }
}

// Result 0 carries a question, not just a notice: its style has OK and Cancel, and the caller must
// act on the answer, as nothing is deleted here.
Message restoreResultMessage(int32_t result)
{
    const int failure = ui::vbOKOnly | ui::vbCritical;
    switch (result) {
    case 0:
        return {QStringLiteral("正常に復元できました．") + CR + QStringLiteral("暗号ファイルを消去しますか？"), ui::vbOKCancel,
                QStringLiteral("解読")};
    case 1: return {QStringLiteral("暗号ファイルが開けませんでした．(ERR１)"), failure, {}};
    case 2:
    case 9: return {QStringLiteral("復元ファイルが開けませんでした.(ERR2)"), failure, {}};
    case 5: return {QStringLiteral("復元化の途中でエラーが発生しました．(Err５)"), failure, {}};
    case 6: return {QStringLiteral("復元化の途中でエラーが発生しました．(Err６)"), failure, {}};
    case 7: return {QStringLiteral("パスワードが違います(Err７)"), failure, {}};
    // 8, and whatever a library of another make may answer.
    default: return {QStringLiteral("暗号化の解読がうまくいっていない可能性があります"), failure, {}};
    }
}

QString keptPassword(const QString& typed)
{
    // Characters, not UTF-16 units: a character beyond the first plane is kept whole.
    const QList<uint> codePoints = typed.toUcs4();
    if (codePoints.size() <= 8)
        return typed;
    // The cast only changes the element type, both being 32 bits wide. The count of 8 is within
    // the list, since shorter texts have returned above.
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), 8);
}

// Expects text already cut by keptPassword. Bytes are counted, not characters: eight ASCII letters
// take 8 and fit in 9, four kana take 12 and do not.
bool passwordFits(const QString& kept)
{
    return kept.toUtf8().size() <= static_cast<qsizetype>(fshelp::protectedfile::kPasswordBytes);
}

}  // namespace scramble
