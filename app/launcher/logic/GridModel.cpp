/*
 * Keeps the cell counts in step with the columns and rows, and maps cells to entry numbers, which
 * start at 1.
 */
#include "GridModel.h"

#include <algorithm>

void GridModel::setSize(int columns, int rows)
{
    GridColumns = columns;
    GridRows = rows;
    CellCount = GridColumns * GridRows;
    LastCell = CellCount - 1;
}

void GridModel::keep()
{
    SavedColumns = GridColumns;
    SavedRows = GridRows;
}

void GridModel::backToKept() { setSize(SavedColumns, SavedRows); }

int GridModel::entryInCell(int cell, int firstShown, int entryCount) const
{
    if (cell < 1 || cell > LastCell) return 0;
    // Cell 1 shows firstShown itself: with firstShown 5, cell 3 shows entry 7.
    const int entry = cell + firstShown - 1;
    return entry <= entryCount ? entry : 0;
}

int GridModel::lastShownEntry(int firstShown, int entryCount) const
{
    return std::min(entryCount, firstShown + LastCell - 1);
}
