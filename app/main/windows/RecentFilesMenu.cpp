/*
 * Fills two menu arrays from the files of the Recent folder and later turns an element's index
 * back into the shortcut behind it. refresh has to run before link, since it sets folder_ and
 * fileNames_; index k then stands for the same file in the name list and in both arrays.
 */
#include "app/main/windows/RecentFilesMenu.h"
#include "app/state/Logging.h"

#include "platform/core/FileService.h"
#include "platform/core/ProgramPath.h"
#include "platform/ui/MenuArray.h"
#include "platform/ui/UiError.h"

QString RecentFilesMenu::captionOf(const QString& fileName)
{
    return RecentLinkOpener::nameBeforeLnk(fileName).value_or(fileName);
}

QStringList RecentFilesMenu::filesOf(const QString& folder)
{
    QStringList names;
    for (const core::FindData& entry : core::listFolder(core::joinPath(folder, QStringLiteral("*.*")),
                                                        core::FindEnumeration::NameOnly)) {
        if (!(entry.attributes & core::AttrDirectory))
            names << QString::fromStdString(entry.name);
    }
    return names;
}

QString RecentFilesMenu::recentFolder(const QString& windowsDir)
{
    return core::joinPath(windowsDir, QStringLiteral("Recent"));
}

void RecentFilesMenu::refresh(const QString& windowsDir)
{
    // A step that fails is passed over and the next one runs.
    for (ui::MenuArray* array : {&list_, &list2_}) {
        // UBound() is read once, before unloading can lower it, and exists() passes over gaps in
        // the array.
        for (int k = array->UBound(); k >= 1; --k) {
            try {
                if (array->exists(k))
                    array->Unload(k);
            } catch (const ui::UiError&) {
                core::logPassedOver(mainLog(), "RecentFilesMenu::refresh (unloading an entry)");
            }
        }
    }
    folder_ = recentFolder(windowsDir);
    fileNames_ = filesOf(folder_);
    for (int k = 0; k < fileNames_.size(); ++k) {
        const QString caption = captionOf(fileNames_[k]);
        for (ui::MenuArray* array : {&list_, &list2_}) {
            // Each array has its own try, so a failure in one still lets the other take the entry.
            try {
                if (!array->exists(k))
                    array->Load(k);
                (*array)(k).setCaption(caption);
            } catch (const ui::UiError&) {
                core::logPassedOver(mainLog(), "RecentFilesMenu::refresh (loading an entry)");
            }
        }
    }
}

RecentLink RecentFilesMenu::link(int index) const
{
    const QString caption = list_.exists(index) ? list_(index).Caption() : QString();
    // With no file read, a caption "Empty" gives "Empty.lnk"; an index with no element either
    // gives an empty caption and ".lnk". For a file "A.LNK" the stored name is used, as the
    // caption "A" has lost the spelling.
    const QString fileName = index >= 0 && index < fileNames_.size() ? fileNames_[index] : caption + QStringLiteral(".lnk");
    return {core::joinPath(folder_, fileName), caption};
}
