/*
 * Turns a shortcut into its document's path and opens that document. The library's answer is made
 * into a short path, for which a program is looked up; the lookup's code then decides between
 * opening the document, reporting it missing and letting the user choose a program.
 */
#include "app/main/logic/RecentLinkOpener.h"

#include "app/main/logic/DocumentOpener.h"
#include "app/fshelpbind/FshelpLibrary.h"

#include "platform/core/FileService.h"
#include "platform/ui/DialogService.h"

#include <cstring>
#include <vector>

namespace {

// The library writes at most a kilobyte; twice that leaves room to spare.
constexpr size_t LinkBufferBytes = 2048;

}  // namespace

std::optional<QString> RecentLinkOpener::nameBeforeLnk(const QString& fileName)
{
    const qsizetype at = fileName.indexOf(u".lnk", 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    // The first match counts: "a.txt.lnk" gives "a.txt", and "a.lnk.lnk" gives "a".
    return fileName.left(at);
}

QString RecentLinkOpener::resolve(const RecentLink& link)
{
    // Filled with zeros, so that a call which writes nothing gives an empty path.
    std::vector<char> buffer(LinkBufferBytes, '\0');
    FshelpLibrary::instance().GetLinkFileFullPath(link.linkPath.toUtf8().constData(),
                                                  link.documentName.toUtf8().constData(), buffer.data());
    return QString::fromUtf8(buffer.data(), qsizetype(strnlen(buffer.data(), buffer.size())));
}

void RecentLinkOpener::open(const RecentLink& link, bool fromFileList)
{
    const QString target = resolve(link);
    // A path begins with a drive letter or a backslash; anything after "z"
    // in code order cannot be one.
    if (!target.isEmpty() && target.at(0) > u'z') {
        ui::MsgBox(QStringLiteral("リンクファイルの情報が正しくとれませんでした．"), ui::vbCritical,
                   QStringLiteral("リンク情報エラー"));
    }
    if (target == u"?") {
        ui::MsgBox(QStringLiteral("[最近使ったファイル]　の下の [更新] を行ってみて下さい。\r\r"
                                  "それでもこのメッセイジが出る場合には、原因不明のエラーです．"),
                   ui::vbCritical);
        return;
    }
    // Without a short path the lookup gets an empty string, and its code still picks the branch
    // below.
    const QString shortPath = core::shortPathName(target).value_or(QString());
    const core::FoundProgram found = DocumentOpener::find(shortPath);
    // As with the Windows calls that find or start programs, a code above 32 means success.
    if (found.code > 32) {
        DocumentOpener::open(found, shortPath);
    } else if (found.code == core::StartFileNotFound) {
        // The message names target, since the short path may be empty here.
        ui::MsgBox(fromFileList ? QStringLiteral("リンクファイル名が正しく読み込めませんでした．")
                                : QStringLiteral("リンク元のファイルが削除されています。"),
                   ui::vbCritical, QStringLiteral("[リンク先ファイル名: %1 ]").arg(target));
    } else {
        DocumentOpener::openWithChosenProgram(shortPath);
    }
}
