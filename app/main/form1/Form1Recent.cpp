// Recent files: the entries of both "最近使ったファイル" menus and the
// opening of a shortcut's document, from the menus or from the file list.
#include "app/main/form1/Form1.h"
#include "app/state/Logging.h"

#include "app/main/logic/RecentLinkOpener.h"

#include "platform/core/RecentFiles.h"

#include <exception>

void Form1::mnuUsedFiles_Click()
{
    // The platform brings the Recent folder in line with the desktop's
    // list of recently used documents first, so the menus show what the
    // user really opened last. A list that cannot be read changes nothing.
    core::syncRecentLinks();
    recentFiles.refresh(state.WindowsDir);
}

void Form1::mnuUsedFiles2_Click() { mnuUsedFiles_Click(); }

void Form1::mnuUsedFilesList_Click(int Index) { OpenRecentLink(Index); }
void Form1::mnuUsedFilesList2_Click(int Index) { OpenRecentLink(Index); }

void Form1::OpenRecentLink(int index)
{
    try {
        RecentLink link;
        if (index == -1) {
            const ui::ListItem row = ListView1.SelectedItem();
            if (!row)
                return;
            // A name ending in "lnk" without ".lnk" names no document.
            const auto name = RecentLinkOpener::nameBeforeLnk(row.Text());
            if (!name)
                return;
            link = {state.CurrentFolderPrefix + row.Text(), *name};
        } else {
            link = recentFiles.link(index);
        }
        RecentLinkOpener::open(link, index == -1);
    } catch (const std::exception&) {
        // The support library could not be bound: nothing to open with.
        core::logPassedOver(mainLog(), "OpenRecentLink");
    }
}
