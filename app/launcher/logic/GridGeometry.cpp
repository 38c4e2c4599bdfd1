#include "GridGeometry.h"

#include <algorithm>

namespace gridgeometry {

QSize frameSize(const QMargins& frame) { return {frame.left() + frame.right(), frame.top() + frame.bottom()}; }

QSize pictureSize(GridSize grid) { return {grid.columns * CellPixels + 4, grid.rows * CellPixels + 4}; }

QSize windowSize(GridSize grid, QSize frame) { return pictureSize(grid) + frame; }

GridSize gridForWindow(QSize outer, QSize frame)
{
    auto whole = [](int picture) { return std::max(0, picture - 4) / CellPixels; };
    return {whole(outer.width() - frame.width() + DesignFrame.width()),
            whole(outer.height() - frame.height() + DesignFrame.height())};
}

bool fits(GridSize grid)
{
    const QSize p = pictureSize(grid);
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

QPoint placeOnScreen(const QRect& window, const QRect& screen, QPoint design)
{
    return window.intersects(screen) ? window.topLeft() : design;
}

}  // namespace gridgeometry
