#include "app/tools/search/SearchWalk.h"

#include "app/tools/common/NameKind.h"

#include "platform/core/DateTimeText.h"
#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/core/PseudoMounts.h"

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

// The sub-folders of folder, in listing order. Links to folders and pseudo
// file systems are left out; a folder that cannot be listed has none.
QStringList subFoldersOf(const QString& folder, const core::PseudoMounts& pseudo)
{
    QStringList found;
    auto listing = core::FindEnumeration::open(folder + QStringLiteral("\\*"), core::FindEnumeration::NameOnly);
    if (!listing)
        return found;
    core::FindData entry;
    while (listing->next(entry)) {
        if (!(entry.attributes & core::AttrDirectory) || entry.isLink || entry.name == "." || entry.name == "..")
            continue;
        const QString path = folder + u'\\' + QString::fromStdString(entry.name);
        const std::optional<std::string> native = core::toNative(path);
        if (native && pseudo.contains(*native))
            continue;
        found.append(path);
    }
    return found;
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
    const QString namePattern = u'*' + request.pattern + u'*';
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

        auto listing = core::FindEnumeration::open(folder + QStringLiteral("\\*"), core::FindEnumeration::NameOnly);
        core::FindData entry;
        while (listing && listing->next(entry)) {
            if (now() - lastYield >= YieldEveryMs) {
                observer.yield();
                if (observer.cancelRequested())
                    return {SearchOutcome::Cancelled};
                lastYield = now();
            }
            if (entry.attributes & core::AttrDirectory)
                continue;
            const QString name = QString::fromStdString(entry.name);
            if (!core::wildcardMatch(namePattern, name))
                continue;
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
        if (request.subFolders)
            folders.append(subFoldersOf(folder, pseudo));
    }
    return {SearchOutcome::Finished};
}
