#include "app/main/logic/FolderNodeReader.h"

#include "app/fileops/trash/TrashFolder.h"

#include "app/main/logic/SubFolderNames.h"
#include "app/shared/logic/NodeFolderPath.h"

QString FolderNodeReader::folderPrefixOf(int index) const
{
    return NodeFolderPath(trees_.active(index).FullPath());
}

bool FolderNodeReader::probe(int index)
{
    const QString prefix = folderPrefixOf(index);
    switch (ProbeSubFolder(prefix)) {
    case SubFolderProbe::CannotStart:
        failedFolder_ = prefix;
        return false;
    case SubFolderProbe::Found:
        trees_.addPlaceholder(index);
        break;
    case SubFolderProbe::None:
    case SubFolderProbe::Unreadable:
        break;
    }
    return true;
}

bool FolderNodeReader::probeAdded(int countBefore, int countAfter)
{
    for (int index = countBefore + 1; index <= countAfter; ++index)
        if (!probe(index))
            return false;
    return true;
}

FolderNodeReader::Outcome FolderNodeReader::replacePlaceholder(int folderIndex)
{
    const ui::Node node = trees_.active(folderIndex);
    const int placeholderIndex = node.Child().Index();
    // New nodes are numbered after every existing one.
    const int countBefore = trees_.count1();
    const auto names = ReadSubFolderNames(folderPrefixOf(folderIndex));
    if (!names)
        return Outcome::CannotStart;

    bool placeholderTaken = false;
    for (const QString& name : *names) {
        const ui::Node first = node.Child();
        if (first.Text() == ExpandPlaceholderText) {
            trees_.setText(first.Index(), name);
            if (trash::showsTrashImage(name))
                trees_.setImage(first.Index(), FolderNodeImage(name));
            placeholderTaken = true;
        } else {
            trees_.addChild(folderIndex, name, FolderNodeImage(name));
        }
    }

    // The children found are the former placeholder and the nodes added
    // after countBefore; placeholders that the probes add come after
    // countAfter and are not probed themselves.
    const int countAfter = trees_.count1();
    if (placeholderTaken && !probe(placeholderIndex))
        return Outcome::ProbeFailed;
    return probeAdded(countBefore, countAfter) ? Outcome::Read : Outcome::ProbeFailed;
}

FolderNodeReader::Outcome FolderNodeReader::readChildren(int folderIndex)
{
    const int countBefore = trees_.count1();
    const auto names = ReadSubFolderNames(folderPrefixOf(folderIndex));
    if (!names)
        return Outcome::CannotStart;
    for (const QString& name : *names)
        trees_.addChild(folderIndex, name, FolderNodeImage(name));
    return probeAdded(countBefore, trees_.count1()) ? Outcome::Read : Outcome::ProbeFailed;
}
