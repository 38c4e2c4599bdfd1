/*
 * Turns a reading of sub-folder names into child nodes of both trees, either over a placeholder or
 * under an empty node. Both ways collect the children's numbers in name order and then apply the
 * probes, matching the two lists by position. Without a reading they return before touching a
 * node.
 */
#include "app/main/logic/FolderNodeReader.h"

#include "app/fileops/trash/TrashFolder.h"

#include "app/shared/logic/NodeFolderPath.h"

QString FolderNodeReader::folderPrefixOf(int index) const { return NodeFolderPath(trees_.active(index).FullPath()); }

// Stops at the first probe that could not start; placeholders given to earlier children stay. The
// loop ends with the shorter list, so a child without a probe gets no placeholder.
bool FolderNodeReader::applyProbes(const std::vector<int>& nodes, const SubFolderReading& reading)
{
    // A probe's placeholder is numbered after every node found, so the
    // numbers in nodes stay good while the probes are applied.
    for (size_t i = 0; i < reading.probes.size() && i < nodes.size(); ++i) {
        switch (reading.probes[i]) {
        case SubFolderProbe::CannotStart: failedFolder_ = folderPrefixOf(nodes[i]); return false;
        case SubFolderProbe::Found: trees_.addPlaceholder(nodes[i]); break;
        case SubFolderProbe::None:
        case SubFolderProbe::Unreadable: break;
        }
    }
    return true;
}

FolderNodeReader::Outcome FolderNodeReader::replacePlaceholder(int folderIndex)
{
    return replacePlaceholder(folderIndex, ReadSubFoldersProbed(folderPrefixOf(folderIndex)));
}

FolderNodeReader::Outcome FolderNodeReader::replacePlaceholder(int folderIndex,
                                                               const std::optional<SubFolderReading>& reading)
{
    if (!reading)
        return Outcome::CannotStart;
    const ui::Node node = trees_.active(folderIndex);
    std::vector<int> nodes;
    for (const QString& name : reading->names) {
        const ui::Node first = node.Child();
        // True for the first name only, as a rule: setText overwrites the placeholder's text, so
        // with "a" and "b" the placeholder becomes "a" and "b" is added as a new child.
        if (first.Text() == ExpandPlaceholderText) {
            trees_.setText(first.Index(), name);
            if (trash::showsTrashImage(name))
                trees_.setImage(first.Index(), FolderNodeImage(name));
            nodes.push_back(first.Index());
        } else {
            nodes.push_back(trees_.addChild(folderIndex, name, FolderNodeImage(name)).node1.Index());
        }
    }
    // The children are already in the trees here, so ProbeFailed does not take them back.
    return applyProbes(nodes, *reading) ? Outcome::Read : Outcome::ProbeFailed;
}

FolderNodeReader::Outcome FolderNodeReader::readChildren(int folderIndex)
{
    return readChildren(folderIndex, ReadSubFoldersProbed(folderPrefixOf(folderIndex)));
}

FolderNodeReader::Outcome FolderNodeReader::readChildren(int folderIndex,
                                                         const std::optional<SubFolderReading>& reading)
{
    if (!reading)
        return Outcome::CannotStart;
    std::vector<int> nodes;
    // Children are added in the reading's order; sorting is left to the caller.
    for (const QString& name : reading->names)
        nodes.push_back(trees_.addChild(folderIndex, name, FolderNodeImage(name)).node1.Index());
    return applyProbes(nodes, *reading) ? Outcome::Read : Outcome::ProbeFailed;
}
