#pragma once
// Window geometry is kept in twips, as the windows were designed; the screen
// counts pixels. At the 96 dots per inch the designs assume, 15 twips make
// one pixel.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

inline constexpr int TwipsPerPixel = 15;

// Nearest pixel; a half pixel rounds away from zero.
int toPixels(int twips);
int toTwips(int pixels);
QPoint toPixels(QPoint twips);
QPoint toTwips(QPoint pixels);
QSize toPixels(QSize twips);
QSize toTwips(QSize pixels);
QRect toPixels(const QRect& twips);
QRect toTwips(const QRect& pixels);

}  // namespace ui
