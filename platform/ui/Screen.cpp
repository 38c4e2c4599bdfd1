#include "Screen.h"

#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {

QSize screenPixels()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1024, 768);
}

}  // namespace

int Screen::Width() { return toTwips(screenPixels().width()); }
int Screen::Height() { return toTwips(screenPixels().height()); }
int Screen::TwipsPerPixelX() { return TwipsPerPixel; }
int Screen::TwipsPerPixelY() { return TwipsPerPixel; }

}  // namespace ui
