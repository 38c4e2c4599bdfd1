#include "app/tools/search/SearchWalk.h"

#include "app/tools/common/NameKind.h"

#include "platform/core/DateTimeText.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/PseudoMounts.h"
#include "platform/core/WildcardPattern.h"

#include <QStringList>
#include <chrono>

namespace {

// Window events run at least this often while files are tested, so the
// window repaints and the progress window's cancel is seen.
constexpr int64_t YieldEveryMs = 250;

int64_t steadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QByteArray searchWordBytes(const QString& words, bool matchCase)
{
    QByteArray bytes = words.toUtf8();
    if (!matchCase)
        for (char& c : bytes)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return bytes;
}

QString searchFolderOf(const QString& place)
{
    QString folder = place;
    while (folder.size() > 2 && folder.endsWith(u'\\'))
        folder.chop(1);
    if (folder.size() == 3 && folder.endsWith(u'\\'))
        folder.chop(1);
    return folder;
}

SearchOutcome runSearch(const SearchRequest& request, SearchObserver& observer, const WordCheck& wordCheck,
                        const MillisecondClock& clock)
{
    const MillisecondClock now = clock ? clock : MillisecondClock(steadyMilliseconds);
    const core::PseudoMounts pseudo = core::PseudoMounts::current();
    const core::WildcardPattern names(u'*' + request.pattern + u'*');
    const QByteArray word = searchWordBytes(request.words, request.matchCase);
    const int32_t ignoreCase = request.matchCase ? 0 : 1;

    // Breadth-first: every folder is searched before the folders below it,
    // and the list grows as folders are searched.
    QStringList folders{searchFolderOf(request.place)};
    // A place inside proc, sysfs and the like has nothing to find, and
    // reading its files may never end.
    if (const std::optional<std::string> native = core::toNative(folders.front()); native && pseudo.covers(*native))
        return {SearchOutcome::Finished};
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString folder = folders[i];
        observer.searchingFolder(folder);
        if (observer.cancelRequested())
            return {SearchOutcome::Cancelled};
        int64_t lastYield = now();

        // One listing gives the files to test and the folders to search next.
        // Links to folders are never entered, so a link loop ends nothing.
        QStringList subFolders;
        auto listing = core::FindEnumeration::open(folder + QStringLiteral("\\*"), core::FindEnumeration::NameOnly);
        core::FindData entry;
        while (listing && listing->next(entry)) {
            if (now() - lastYield >= YieldEveryMs) {
                observer.yield();
                if (observer.cancelRequested())
                    return {SearchOutcome::Cancelled};
                lastYield = now();
            }
            if (entry.attributes & core::AttrDirectory) {
                if (request.subFolders && !entry.isLink && entry.name != "." && entry.name != "..")
                    subFolders.append(folder + u'\\' + QString::fromStdString(entry.name));
                continue;
            }
            if (!names.matches(entry.name))
                continue;
            const QString name = QString::fromStdString(entry.name);
            const QString path = folder + u'\\' + name;
            if (!request.words.isEmpty()) {
                const int32_t result = wordCheck(path, word, ignoreCase);
                if (result < 0)
                    return {SearchOutcome::ContentError, result};
                if (result == 0)
                    continue;
            }
            // Size and date are read for matches only.
            const std::optional<core::FindData> info = core::fileInfo(path);
            SearchResultRow row;
            row.name = name;
            row.folder = folder;
            row.size = QString::number(info ? info->size : 0);
            row.date = info ? core::dateTimeText(info->lastWriteTime) : QString();
            row.extension = kindTextOf(name);
            observer.found(row);
        }
        for (const QString& sub : subFolders) {
            const std::optional<std::string> native = core::toNative(sub);
            if (!native || !pseudo.contains(*native))
                folders.append(sub);
        }
    }
    return {SearchOutcome::Finished};
}
