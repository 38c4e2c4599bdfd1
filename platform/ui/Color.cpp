/*
 * Converts between QColor and colour values with red in the lowest byte: 0x0000FF is pure red.
 */
#include "Color.h"

namespace ui {

QColor toQColor(Color color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

Color fromQColor(const QColor& color) { return rgb(color.red(), color.green(), color.blue()); }

}  // namespace ui
