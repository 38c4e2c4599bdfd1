/*
 * Reports the primary screen's size and the area of each screen, converted from Qt's pixels to
 * twips at each call.
 */
#include "Screen.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {

QSize screenPixels()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen, 1024 by 768 pixels stands in, and Areas() falls back on the same
    // size for its single entry.
    return s ? s->geometry().size() : QSize(1024, 768);
}

}  // namespace

int Screen::Width() { return toTwips(screenPixels().width()); }
int Screen::Height() { return toTwips(screenPixels().height()); }
std::vector<QRect> Screen::Areas()
{
    std::vector<QRect> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&areas](const QScreen* s) {
        const QRect r = s->geometry();
        areas.emplace_back(toTwips(r.left()), toTwips(r.top()), toTwips(r.width()), toTwips(r.height()));
    };
    if (primary)
        add(primary);
    // The primary is already in front; skipping it here keeps it from being listed twice.
    for (const QScreen* s : QGuiApplication::screens())
        if (s != primary)
            add(s);
    if (areas.empty())
        areas.emplace_back(0, 0, Width(), Height());
    return areas;
}

int Screen::TwipsPerPixelX() { return TwipsPerPixel; }
int Screen::TwipsPerPixelY() { return TwipsPerPixel; }

}  // namespace ui
