#include "LauncherArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace LauncherArt {

namespace {

const QColor Face(212, 208, 200);
const QColor Light(255, 255, 255);
const QColor Shadow(128, 128, 128);
const QColor Dark(64, 64, 64);

// A raised (or sunken) square button face.
QPixmap bevel(bool sunken)
{
    QPixmap p(48, 48);
    p.fill(sunken ? Face.darker(108) : Face);
    QPainter g(&p);
    const QColor topLeft = sunken ? Dark : Light;
    const QColor bottomRight = sunken ? Light : Dark;
    g.setPen(topLeft);
    g.drawLine(0, 0, 46, 0);
    g.drawLine(0, 0, 0, 46);
    g.setPen(bottomRight);
    g.drawLine(0, 47, 47, 47);
    g.drawLine(47, 0, 47, 47);
    g.setPen(sunken ? Face : Shadow);
    g.drawLine(1, 46, 46, 46);
    g.drawLine(46, 1, 46, 46);
    return p;
}

void arrow(QPainter& g, QPointF tip, double dx)
{
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(tip.x() - dx, tip.y() - 7);
    path.lineTo(tip.x() - dx, tip.y() + 7);
    path.closeSubpath();
    g.fillPath(path, QColor(0, 0, 128));
}

}  // namespace

ui::Picture cellPicture() { return ui::Picture(bevel(false)); }

ui::Picture pressedCellPicture() { return ui::Picture(bevel(true)); }

ui::Picture scrollCellPicture()
{
    QPixmap p = bevel(false);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing, true);
    // Upper half: back (left) and forward (right); lower half: the menu.
    g.setPen(Shadow);
    g.drawLine(3, 25, 44, 25);
    g.drawLine(23, 3, 23, 24);
    arrow(g, QPointF(6, 14), -9);
    arrow(g, QPointF(41, 14), 9);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 0, 128));
    for (int i = 0; i < 3; ++i)
        g.drawRect(QRectF(13, 30 + i * 5, 22, 2.5));
    return ui::Picture(p);
}

ui::Picture genericProgramPicture()
{
    QPixmap p(32, 32);
    p.fill(Face);
    QPainter g(&p);
    // A program window: title bar, its buttons, a white client area.
    g.fillRect(QRect(2, 4, 28, 24), Dark);
    g.fillRect(QRect(3, 5, 26, 22), Light);
    g.fillRect(QRect(3, 5, 26, 5), QColor(0, 0, 128));
    g.fillRect(QRect(24, 6, 4, 3), Face);
    g.fillRect(QRect(6, 13, 12, 2), Shadow);
    g.fillRect(QRect(6, 17, 18, 2), Shadow);
    g.fillRect(QRect(6, 21, 9, 2), Shadow);
    return ui::Picture(p);
}

ui::Picture shrunkPicture()
{
    QPixmap p(28, 28);
    p.fill(Face);
    QPainter g(&p);
    // Four little cells: the grid, folded up.
    const QColor colours[4] = {QColor(0, 0, 128), QColor(0, 128, 0), QColor(128, 0, 0), QColor(128, 128, 0)};
    for (int i = 0; i < 4; ++i) {
        const QRect r(2 + (i % 2) * 13, 2 + (i / 2) * 13, 11, 11);
        g.fillRect(r, Light);
        g.fillRect(r.adjusted(2, 2, -2, -2), colours[i]);
    }
    return ui::Picture(p);
}

// ---- grid drags and the pick-up pointer ----

ui::Picture gridDragPicture()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    // A cell lifted off the grid: a dashed frame around a small face.
    g.setPen(QPen(Dark, 1, Qt::DashLine));
    g.drawRect(QRect(1, 1, 29, 29));
    g.fillRect(QRect(8, 8, 16, 16), Face);
    g.fillRect(QRect(10, 10, 12, 4), QColor(0, 0, 128));
    return ui::Picture(p);
}

ui::Picture pickUpPointer()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    // A hand-held cell: an arrow with the carried cell beside it.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, 16);
    path.lineTo(4, 12);
    path.lineTo(8, 19);
    path.lineTo(10, 18);
    path.lineTo(6, 11);
    path.lineTo(11, 11);
    path.closeSubpath();
    g.fillPath(path, Qt::black);
    g.fillRect(QRect(12, 12, 18, 18), Face);
    g.setPen(Dark);
    g.drawRect(QRect(12, 12, 17, 17));
    g.fillRect(QRect(15, 15, 12, 4), QColor(0, 0, 128));
    return ui::Picture(p);
}

}  // namespace LauncherArt
