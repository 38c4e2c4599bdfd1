/*
 * Walks a folder tree without recursion: full doubles as the queue, each folder read appending its
 * sub-folders behind it, and rel grows in step, so equal indexes name the same folder.
 */
#include "app/main/logic/SubDirListing.h"

#include "platform/core/FileService.h"

int SubDirListing::list(const QString& topPath, const QString& topName, QStringList& full, QStringList& rel) const
{
    full = QStringList{topPath};
    rel = QStringList{topName};
    // A drive root ("X:") is the drive's own folder, whatever backs it.
    if (topPath.size() > 2) {
        const auto top = core::fileInfo(topPath);
        if (!top || top->isLink)
            return 1;
    }
    // size() is asked afresh on each pass because the list grows meanwhile.
    for (qsizetype j = 0; j < full.size(); ++j) {
        // A copy, because the append below may move the list's storage while this folder is still
        // being read.
        const QString folder = full[j];
        auto search = core::FindEnumeration::open(folder + QStringLiteral("\\*.*"), core::FindEnumeration::NameOnly);
        if (!search)
            continue;
        core::FindData entry;
        while (search->next(entry)) {
            if (!(entry.attributes & core::AttrDirectory) || entry.isLink || entry.name == "." || entry.name == "..")
                continue;
            if (found_)
                found_(folder);
            const QString name = QString::fromStdString(entry.name);
            full.append(folder + u'\\' + name);
            rel.append(rel[j] + u'\\' + name);
        }
    }
    return static_cast<int>(full.size());
}
