#pragma once
// The launcher grid's geometry, in pixels. Cells are 48 pixels square,
// row-major from the top-left; the picture keeps a 2-pixel margin around
// them; the window is the picture plus its frame.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace gridgeometry {

inline constexpr int CellPixels = 48;
inline constexpr int IconPixels = 32;
// The frame the window was designed around (its outer size less the
// picture); a real desktop reports its own.
inline constexpr QSize DesignFrame{8, 30};
// The window while the launcher is shrunk, outer size.
inline constexpr QSize ShrunkWindow{36, 60};

struct GridSize {
    int columns = 0;
    int rows = 0;
    int cells() const { return columns * rows; }
    bool operator==(const GridSize&) const = default;
};

QSize frameSize(const QMargins& frame);

// The picture for a grid, and the window around it.
QSize pictureSize(GridSize grid);
QSize windowSize(GridSize grid, QSize frame);
// Whole cells for a window of this outer size. The window may be up to the
// designed frame wider than the picture it gets, so a window fitted with
// any frame gives the same grid again (both frames are below a cell).
GridSize gridForWindow(QSize outer, QSize frame);
// Whether the picture's pixel sizes stay within 16 bits.
bool fits(GridSize grid);

// Top-left corners of cell k's picture, its icon, and its pressed look's icon.
QPoint cellOrigin(int cell, int columns);
QPoint iconOrigin(int cell, int columns);
QPoint pressedIconOrigin(int cell, int columns);

// The cell under a point of the picture, -1 for none. The 2-pixel margin
// left of the first column and above the first row belongs to them; a
// point right of the last column or below the last row is in no cell, and
// a grid without columns or rows has none.
int cellAt(QPoint p, GridSize grid);
// Strictly inside cell's frame (where a release hits it) and inside its
// icon square (where the title shows and documents drop): a point on an
// edge is in neither.
bool inFrame(QPoint p, int cell, int columns);
bool inIcon(QPoint p, int cell, int columns);

// The scroll cell's zones: its upper half scrolls back (left) or forward
// (right), its lower half opens the launcher's menu.
enum class ScrollZone { Back, Forward, Menu };
ScrollZone scrollZone(QPoint p);

// A window rectangle (twips) that lies wholly off the screen goes back to
// where it was designed; one that shows any part of itself stays.
QPoint placeOnScreen(const QRect& window, const QRect& screen, QPoint design);

}  // namespace gridgeometry
