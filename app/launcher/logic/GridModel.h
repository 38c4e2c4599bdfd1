#pragma once
// The grid's size as the launcher keeps it: the columns and rows, the
// cells they make, and the size kept aside by a resize (to go back to when
// the new one cannot be taken) and by a shrink (to come back to).
#include "GridGeometry.h"

struct GridModel {
    int GridColumns = 10;
    int GridRows = 2;
    int CellCount = 20;   // all cells, the scroll cell included
    int LastCell = 19;    // the cells that show entries
    int SavedColumns = 0;
    int SavedRows = 0;

    void setSize(int columns, int rows);
    gridgeometry::GridSize size() const { return {GridColumns, GridRows}; }
    // Keeps the size aside, and takes it back.
    void keep();
    void backToKept();

    // The entry cell c shows (0: none): cell 0 is the scroll cell, the
    // others show entries from firstShown on, while there are any.
    int entryInCell(int cell, int firstShown, int entryCount) const;
    // The last entry with a cell.
    int lastShownEntry(int firstShown, int entryCount) const;
};
