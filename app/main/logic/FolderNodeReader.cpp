#include "app/main/logic/FolderNodeReader.h"

#include "app/fileops/trash/TrashFolder.h"

#include "app/main/logic/NodeFolderPath.h"
#include "app/main/logic/SubFolderNames.h"

QString FolderNodeReader::folderPrefixOf(int index) const
{
    return NodeFolderPath(trees_.active(index).FullPath());
}

bool FolderNodeReader::probe(int index)
{
    switch (ProbeSubFolder(folderPrefixOf(index))) {
    case SubFolderProbe::CannotStart:
        return false;
    case SubFolderProbe::Found:
        trees_.addPlaceholder(index);
        break;
    case SubFolderProbe::None:
        break;
    }
    return true;
}

bool FolderNodeReader::probeRange(int c0, int c1)
{
    for (int i = c0 + 1; i <= c1; ++i)
        if (!probe(i))
            return false;
    return true;
}

FolderNodeReader::Outcome FolderNodeReader::replacePlaceholder(int p)
{
    const ui::Node node = trees_.active(p);
    const int q = node.Child().Index();
    const int c0 = trees_.count1();
    const auto names = ReadSubFolderNames(folderPrefixOf(p));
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
            trees_.addChild(p, name, FolderNodeImage(name));
        }
    }

    // The children found are q and c0 + 1 .. c1; placeholders that the
    // probes add come after c1 and are not probed.
    const int c1 = trees_.count1();
    if (placeholderTaken && !probe(q))
        return Outcome::ProbeFailed;
    return probeRange(c0, c1) ? Outcome::Read : Outcome::ProbeFailed;
}

FolderNodeReader::Outcome FolderNodeReader::readChildren(int n)
{
    const int c0 = trees_.count1();
    const auto names = ReadSubFolderNames(folderPrefixOf(n));
    if (!names)
        return Outcome::CannotStart;
    for (const QString& name : *names)
        trees_.addChild(n, name, FolderNodeImage(name));
    return probeRange(c0, trees_.count1()) ? Outcome::Read : Outcome::ProbeFailed;
}
