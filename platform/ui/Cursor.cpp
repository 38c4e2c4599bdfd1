/*
 * Reads and moves the pointer through QCursor, converting between its pixels and twips at this
 * boundary.
 */
#include "Cursor.h"

#include "DragManager.h"
#include "Twips.h"

#include <QCursor>

namespace ui {

QPoint Cursor::position() { return toTwips(QCursor::pos()); }

void Cursor::setPosition(QPoint twips) { QCursor::setPos(toPixels(twips)); }

void Cursor::NudgeCursor()
{
    // Kept in pixels, so the way back involves no rounding through twips.
    const QPoint p = QCursor::pos();
    QCursor::setPos(p + QPoint(1, 0));
    QCursor::setPos(p);
    DragManager::instance().repeatOver();
}

}  // namespace ui
