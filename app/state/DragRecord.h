#pragma once
// What a drag carries, noted when it starts and kept while it is parked on
// the drag stock. Drop handlers work on this record instead of reading the
// file list's selection or the current folder at the moment of the drop:
// navigation while a drag is parked, or a refill during a yield, changes
// those, never the record.
#include "platform/ui/Node.h"

#include <QList>
#include <QString>

enum class DragSource {
    None,
    FileList,     // selected rows of the main window's file list
    TreeView1,    // the folder of a node of the lower tree
    TreeView2,    // the folder of a node of the upper tree
    Search,       // rows of the search window's result list
    Trash,        // rows of the trash window's list
};

// One dragged row. File-list rows: name as listed, folder rows with the node
// their key named. Search rows: the found file's folder (no trailing "\").
// Trash rows: the drive text whose first two characters are the letter and
// colon.
struct DraggedRow {
    QString name;
    bool isFolder = false;
    ui::Node node;            // folder rows of the file list
    QString folder;           // search and trash rows
};

struct DragRecord {
    DragSource source = DragSource::None;
    // File list: the listed node and folder ("C:\dir\", with the "\").
    // Trees: the dragged folder's node, its path without the trailing "\"
    // ("c:" for a drive root) and its name.
    ui::Node node;
    QString folderPath;
    QString folderName;
    QList<DraggedRow> rows;

    bool isEmpty() const { return source == DragSource::None; }
    bool fromTree() const { return source == DragSource::TreeView1 || source == DragSource::TreeView2; }
    void clear() { *this = DragRecord{}; }
};
