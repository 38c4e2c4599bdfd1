#pragma once
// The recent-files entries of both pop-up menus: one entry per file of the
// Recent folder of the Windows directory, captioned with its name up to
// the first ".lnk", the two arrays always alike. The entries follow the
// folder only when refresh() runs.
#include "app/main/logic/RecentLinkOpener.h"

#include <QString>
#include <QStringList>

namespace ui {
class MenuArray;
}

class RecentFilesMenu {
public:
    RecentFilesMenu(ui::MenuArray& list, ui::MenuArray& list2) : list_(list), list2_(list2) {}

    // An entry's caption: the name up to its first ".lnk" (letter case
    // ignored), the whole name when it holds none.
    static QString captionOf(const QString& fileName);
    // The names of the files (not folders) of a folder, in the order the
    // enumeration gives them; empty when it cannot be read.
    static QStringList filesOf(const QString& folder);
    // windowsDir's "Recent" folder.
    static QString recentFolder(const QString& windowsDir);

    // Rebuilds both arrays: every element but 0 goes, then the files of the
    // Recent folder give the captions of elements 0, 1, ... When the folder
    // holds no file, element 0 keeps its caption. Throws nothing.
    void refresh(const QString& windowsDir);

    // The shortcut and the document name behind entry index. The file an
    // entry was read from is kept, so a shortcut whose ".lnk" is spelled
    // in capitals is still found on a file system that tells case; an
    // entry that was read from no file (the empty entry) names the file of
    // its caption.
    RecentLink link(int index) const;

private:
    ui::MenuArray& list_;
    ui::MenuArray& list2_;
    QString folder_;
    QStringList fileNames_;   // element k was read from fileNames_[k]
};
