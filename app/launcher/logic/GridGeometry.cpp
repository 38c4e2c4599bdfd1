/*
 * Converts between window sizes, grid sizes, cell numbers and pixel positions, with no state of
 * its own. Both directions rest on the same two numbers, the cell size and the 2-pixel margin, so
 * pictureSize and gridForWindow, or cellOrigin and cellAt, have to change together. The hit tests
 * build on the same origins that place the pictures.
 */
#include "GridGeometry.h"

#include <algorithm>

namespace gridgeometry {

QSize frameSize(const QMargins& frame) { return {frame.left() + frame.right(), frame.top() + frame.bottom()}; }

QSize pictureSize(GridSize grid) { return {grid.columns * CellPixels + 4, grid.rows * CellPixels + 4}; }

QSize windowSize(GridSize grid, QSize frame) { return pictureSize(grid) + frame; }

GridSize gridForWindow(QSize outer, QSize frame)
{
    // Negative sizes count as 0. With an 8-pixel frame, an outer width of 492 gives (492 - 4) / 48
    // = 10 columns, and windowSize turns 10 columns back into 492.
    auto whole = [](int picture) { return std::max(0, picture - 4) / CellPixels; };
    return {whole(outer.width() - frame.width() + DesignFrame.width()),
            whole(outer.height() - frame.height() + DesignFrame.height())};
}

bool fits(GridSize grid)
{
    const QSize p = pictureSize(grid);
    // Dividing avoids overflowing the cell product: 200 × 200 has a small picture but is refused,
    // as 200 > 32767 / 200 = 163.
    return grid.columns >= 0 && grid.rows >= 0 && p.width() <= 32767 && p.height() <= 32767
        && (grid.columns == 0 || grid.rows <= 32767 / grid.columns);
}

QPoint cellOrigin(int cell, int columns)
{
    if (columns <= 0) return {2, 2};
    return {cell % columns * CellPixels + 2, cell / columns * CellPixels + 2};
}

QPoint iconOrigin(int cell, int columns) { return cellOrigin(cell, columns) + QPoint(4, 4); }

QPoint pressedIconOrigin(int cell, int columns) { return cellOrigin(cell, columns) + QPoint(8, 8); }

int cellAt(QPoint p, GridSize grid)
{
    if (grid.columns <= 0 || grid.rows <= 0 || p.x() < 0 || p.y() < 0)
        return -1;
    // Truncating division: the margin before the first cell falls in it.
    const int column = (p.x() - 2) / CellPixels;
    const int row = (p.y() - 2) / CellPixels;
    if (column >= grid.columns || row >= grid.rows)
        return -1;
    return column + row * grid.columns;
}

namespace {

bool strictlyInside(QPoint p, QPoint origin, int size)
{
    return origin.x() < p.x() && p.x() < origin.x() + size && origin.y() < p.y() && p.y() < origin.y() + size;
}

}  // namespace

bool inFrame(QPoint p, int cell, int columns)
{
    // Stricter than cellAt: x = 50 belongs to column 1 there, but lies on an edge and so in no
    // frame here.
    return columns > 0 && cell >= 0 && strictlyInside(p, cellOrigin(cell, columns), CellPixels);
}

bool inIcon(QPoint p, int cell, int columns)
{
    return columns > 0 && cell >= 0 && strictlyInside(p, iconOrigin(cell, columns), IconPixels);
}

ScrollZone scrollZone(QPoint p)
{
    if (p.y() > 26) return ScrollZone::Menu;
    return p.x() > 26 ? ScrollZone::Forward : ScrollZone::Back;
}

QPoint placeOnScreen(const QRect& window, const QRect& screen, QPoint design)
{
    return window.intersects(screen) ? window.topLeft() : design;
}

}  // namespace gridgeometry
