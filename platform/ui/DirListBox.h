#pragma once
// A folder list (Dir1 of the tool windows): the folders from the drive root
// down to Path, then Path's sub-folders. A double click on an entry makes
// it the Path. Change is raised whenever Path changes, by the user or by
// the program. Links to folders are listed (they are folders to the user)
// but the list reads nothing behind them until one is opened.
#include "Control.h"

#include <QStringList>

class QListWidget;

namespace ui {

class DirListBox : public Control {
public:
    DirListBox(Control* parent, QString name);

    // A folder path ("C:\dir", "C:" for a drive root).
    QString Path() const { return path_; }
    // A drive that is not ready or a folder that cannot be listed raises
    // UiError 68 (device unavailable) or 76 (path not found) and keeps the
    // old Path. The folder is read on its drive's lane while the window's
    // events run (ui::waitForDrive): a drive that does not answer in time,
    // or the user's input that ends the wait, raises 68 as well.
    void setPath(const QString& path);

    // The entries as shown, and the path each names.
    int ListCount() const;
    QString List(int index) const;
    QString entryPath(int index) const;
    // What a double click on an entry does: it becomes the Path.
    void openEntry(int index);

    Event<> Change;

private:
    void fill(const QStringList& children);

    QListWidget* list_;
    QString path_;
    QStringList entryPaths_;
};

}  // namespace ui
