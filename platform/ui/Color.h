#pragma once
// Colours are Windows colour values, 0x00BBGGRR, as the settings file keeps them.
#include <QColor>
#include <cstdint>

namespace ui {

using Color = uint32_t;

constexpr Color rgb(int red, int green, int blue)
{
    return (Color(blue & 0xFF) << 16) | (Color(green & 0xFF) << 8) | Color(red & 0xFF);
}

QColor toQColor(Color color);
Color fromQColor(const QColor& color);

}  // namespace ui
