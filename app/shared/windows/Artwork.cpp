/*
 * Paints the program's small pictures in code: list images, tool-bar buttons, drag icons, a
 * program icon of any size and a splash picture. A picture starts as a pixmap, gets a painter
 * prepared by begin(), is composed from shared shape helpers and leaves wrapped in a ui::Picture.
 * The helpers set pen and brush for themselves and leave them changed, so code that draws after a
 * helper has to set its own. Later shapes cover earlier ones, which makes the order of the calls
 * part of each design.
 */
#include "app/shared/windows/Artwork.h"

#include "platform/ui/Fonts.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace Artwork {

namespace {

// A new QPixmap holds undefined pixels, so it has to be filled before anything is painted; the
// transparent fill also lets the background show around the shape.
QPixmap blank(int w, int h)
{
    QPixmap p(w, h);
    p.fill(Qt::transparent);
    return p;
}

// Render hints belong to the painter, not to the pixmap, so each new painter needs this call, even
// a second one on a page that dragPage() has already drawn.
void begin(QPainter& g)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setRenderHint(QPainter::TextAntialiasing, true);
}

// ---- 16 x 16 list images ----

void folder(QPainter& g, const QColor& body, bool open)
{
    const QColor edge = body.darker(160);
    g.setPen(QPen(edge, 1));
    g.setBrush(body.darker(115));
    // Coordinates ending in .5 centre a one-pixel pen on a pixel row or column; on whole numbers
    // antialiasing would smear a straight edge over two pixels.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.5, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(14.5, 5.0);
    back.lineTo(14.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    g.drawPath(back);
    // The front goes over the darker back. When open it is a parallelogram whose top edge lies 2
    // units right of its bottom edge, so the back shows at the left; its corner at 15.5 just fits
    // the 16-pixel width.
    g.setBrush(body);
    if (open) {
        QPolygonF front({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)});
        g.drawPolygon(front);
    } else {
        g.drawRect(QRectF(1.5, 6.5, 13, 7));
    }
}

void document(QPainter& g, const QColor& band)
{
    g.setPen(QPen(QColor(90, 90, 90), 1));
    g.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(10.0, 1.5);
    page.lineTo(13.5, 5.0);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    g.drawPath(page);
    // A default QColor() is invalid, which is how callers ask for a page without a band.
    if (band.isValid()) {
        g.setPen(Qt::NoPen);
        g.setBrush(band);
        // From 4 to 13 across and down to 14, the band fills exactly up to the inner side of the
        // outline, whose stroke covers 3 to 4, 13 to 14 and 14 to 15.
        g.drawRect(QRectF(4, 11, 9, 3));
    }
}

void textLines(QPainter& g)
{
    g.setPen(QPen(QColor(120, 120, 120), 1));
    // Gives four lines, at 5.5, 7.5, 9.5 and 11.5, with one empty pixel row between neighbours.
    for (int y = 5; y <= 11; y += 2)
        g.drawLine(QPointF(5, y + 0.5), QPointF(12, y + 0.5));
}

void driveBox(QPainter& g, const QColor& body)
{
    g.setPen(QPen(body.darker(170), 1));
    // Gradient points are painter coordinates, not relative to the shape: 5 to 13 spans the box
    // with its stroke. Moving the box means moving these too.
    QLinearGradient grad(0, 5, 0, 13);
    grad.setColorAt(0, body.lighter(130));
    grad.setColorAt(1, body.darker(110));
    g.setBrush(grad);
    g.drawRoundedRect(QRectF(1.5, 5.5, 13, 7), 1.5, 1.5);
}

// Sits at the right end of the box that driveBox() draws and has to come after it, or the box's
// fill would hide it.
void led(QPainter& g, const QColor& c)
{
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    g.drawEllipse(QRectF(11, 8, 2.5, 2.5));
}

void disc(QPainter& g, const QRectF& r)
{
    // The radius is half the width, so the last colour stop falls on the rim only when r is
    // square.
    QRadialGradient grad(r.center(), r.width() / 2);
    grad.setColorAt(0, QColor(250, 250, 255));
    grad.setColorAt(0.6, QColor(190, 205, 230));
    grad.setColorAt(1, QColor(150, 160, 200));
    g.setPen(QPen(QColor(100, 100, 130), 1));
    g.setBrush(grad);
    g.drawEllipse(r);
    g.setBrush(Qt::white);
    // A fifth of the width: 2.6 for the 13-pixel disc. The rim's pen is still set, so the hole
    // gets an outline as well.
    const double hole = r.width() / 5;
    g.drawEllipse(QRectF(r.center().x() - hole / 2, r.center().y() - hole / 2, hole, hole));
}

void note(QPainter& g, const QColor& c)
{
    g.setPen(QPen(c, 1.5));
    g.drawLine(QPointF(10, 3), QPointF(10, 11));
    g.drawLine(QPointF(10, 3), QPointF(13, 5));
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    // The head spans 5.5 to 10.5 across, so it meets the stem at x = 10 without a gap.
    g.drawEllipse(QRectF(5.5, 9.5, 5, 3.5));
}

// All positions are fractions of r, so the same code serves the 10 x 13 list image and the 18 x 23
// tool glyph.
void padlock(QPainter& g, const QRectF& r, const QColor& c)
{
    const double w = r.width(), h = r.height();
    // The shackle thickens with the size, 2 at a width of 18, but never gets thinner than one
    // unit.
    g.setPen(QPen(c.darker(150), std::max(1.0, w / 9)));
    g.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // this is the upper half of the ellipse. It ends at 0.35 of the height, where the two straight
    // legs take over.
    g.drawArc(QRectF(r.left() + w * 0.22, r.top(), w * 0.56, h * 0.7), 0, 180 * 16);
    g.drawLine(QPointF(r.left() + w * 0.22, r.top() + h * 0.35), QPointF(r.left() + w * 0.22, r.top() + h * 0.5));
    g.drawLine(QPointF(r.left() + w * 0.78, r.top() + h * 0.35), QPointF(r.left() + w * 0.78, r.top() + h * 0.5));
    g.setPen(QPen(c.darker(160), 1));
    g.setBrush(c);
    // Drawn last: the body starts at 0.45 of the height and covers the ends of the legs, which run
    // down to 0.5.
    g.drawRoundedRect(QRectF(r.left() + w * 0.1, r.top() + h * 0.45, w * 0.8, h * 0.55), w * 0.08, w * 0.08);
}

void gear(QPainter& g, const QPointF& c, double radius, const QColor& color)
{
    QPainterPath path;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        // Sixteen steps of 22.5 degrees go once round. Even steps lie on the full radius and odd
        // ones at 0.72 of it, for example 10.5 and 7.56, which makes eight pointed teeth.
        const double a = M_PI * i / teeth;
        const double r = (i % 2 == 0) ? radius : radius * 0.72;
        const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    // Without this the fill would still close, but the edge from the last point back to the first
    // would get no stroke.
    path.closeSubpath();
    path.addEllipse(c, radius * 0.3, radius * 0.3);
    // Under the odd-even rule the circle inside the outline counts as outside, which leaves the
    // hub open so that the background shows through.
    path.setFillRule(Qt::OddEvenFill);
    g.setPen(QPen(color.darker(150), 1));
    g.setBrush(color);
    g.drawPath(path);
}

void trashCan(QPainter& g, const QRectF& r, const QColor& c)
{
    const double w = r.width(), h = r.height();
    g.setPen(QPen(c.darker(170), std::max(1.0, w / 14)));
    g.setBrush(c);
    // By height the handle takes 0 to 0.14, the lid 0.14 to 0.26 and the body 0.28 to 1. The body
    // narrows from 64 % of the width at its top to 48 % at its bottom.
    QPolygonF body({QPointF(r.left() + w * 0.18, r.top() + h * 0.28), QPointF(r.right() - w * 0.18, r.top() + h * 0.28),
                    QPointF(r.right() - w * 0.26, r.bottom()), QPointF(r.left() + w * 0.26, r.bottom())});
    g.drawPolygon(body);
    g.drawRect(QRectF(r.left() + w * 0.1, r.top() + h * 0.14, w * 0.8, h * 0.12));
    g.drawRect(QRectF(r.left() + w * 0.4, r.top(), w * 0.2, h * 0.14));
    // The ribs go on after the body, whose fill would otherwise cover them.
    g.setPen(QPen(c.darker(170), std::max(1.0, w / 16)));
    for (double x : {0.38, 0.5, 0.62})
        g.drawLine(QPointF(r.left() + w * x, r.top() + h * 0.4), QPointF(r.left() + w * x, r.bottom() - h * 0.1));
}

// The case numbers are shared with other code: IconIndexForExtension() returns 4 to 16, and
// FolderImage, ListedFolderImage and TrashFolderImage are 1, 2 and 22. Renumbering a case here
// changes which picture those values show.
QPixmap drawListImage(int index)
{
    QPixmap p = blank(16, 16);
    QPainter g(&p);
    begin(g);
    switch (index) {
    case 1:
        folder(g, QColor(250, 205, 80), false);
        break;
    case 2:
        folder(g, QColor(250, 215, 110), true);
        break;
    case 3: {   // removable disk: a floppy
        g.setPen(QPen(QColor(30, 30, 60), 1));
        g.setBrush(QColor(60, 80, 150));
        g.drawRect(QRectF(2.5, 2.5, 11, 11));
        g.setBrush(QColor(210, 210, 220));
        g.drawRect(QRectF(5.5, 2.5, 5, 4));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4.5, 9.5, 7, 4));
        break;
    }
    case 4:   // EXE: a program window
    case 5: {  // COM
        document(g, QColor());
        const QColor frame = index == 4 ? QColor(40, 90, 200) : QColor(30, 140, 70);
        g.setPen(QPen(frame, 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4.5, 5.5, 8, 7));
        g.setPen(Qt::NoPen);
        g.setBrush(frame);
        // Without a pen the bar is 8.5 wide, not 8, so that it reaches 13, the outer edge of the
        // frame's stroke.
        g.drawRect(QRectF(4.5, 5.5, 8.5, 2));
        break;
    }
    case 6: {   // BAT: a command prompt
        document(g, QColor());
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(30, 30, 30));
        g.drawRect(QRectF(4.5, 5, 8.5, 8));
        g.setPen(QPen(QColor(220, 220, 220), 1));
        g.drawLine(QPointF(6, 7), QPointF(8, 9));
        g.drawLine(QPointF(8, 9), QPointF(6, 11));
        break;
    }
    case 7:   // DLL: a library of parts
        document(g, QColor());
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(140, 70, 170));
        g.drawRect(QRectF(5, 5, 3, 3));
        g.drawRect(QRectF(9, 8, 3, 3));
        g.setBrush(QColor(190, 130, 210));
        g.drawRect(QRectF(5, 10, 3, 3));
        break;
    case 8:
        document(g, QColor());
        textLines(g);
        break;
    case 9: {   // a picture
        document(g, QColor());
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(120, 190, 240));
        // Painted back to front: sky, hill, then sun.
        g.drawRect(QRectF(4.5, 5, 8.5, 8));
        g.setBrush(QColor(60, 150, 60));
        g.drawPolygon(QPolygonF({QPointF(4.5, 13), QPointF(8, 8), QPointF(13, 13)}));
        g.setBrush(QColor(250, 210, 40));
        g.drawEllipse(QRectF(9.5, 5.5, 2.5, 2.5));
        break;
    }
    case 10: {   // video: a film strip
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(40, 40, 40));
        g.drawRect(QRectF(2, 3, 12, 10));
        g.setBrush(Qt::white);
        // x takes 3, 6, 9 and 12, so four holes run along each edge, the last ending at 13.5
        // inside the strip's 14.
        for (int x = 3; x < 14; x += 3) {
            g.drawRect(QRectF(x, 4, 1.5, 1.5));
            g.drawRect(QRectF(x, 10.5, 1.5, 1.5));
        }
        g.setBrush(QColor(110, 170, 230));
        g.drawRect(QRectF(3, 6.5, 10, 3));
        break;
    }
    case 11:   // CD-ROM drive and MIDI music: a disc
        disc(g, QRectF(1.5, 1.5, 13, 13));
        break;
    case 12:
        document(g, QColor());
        note(g, QColor(200, 60, 60));
        break;
    case 13: {   // sound: a speaker
        document(g, QColor());
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(40, 120, 200));
        g.drawPolygon(QPolygonF({QPointF(5, 7), QPointF(7, 7), QPointF(10, 4.5), QPointF(10, 12.5), QPointF(7, 10),
                                 QPointF(5, 10)}));
        g.setPen(QPen(QColor(40, 120, 200), 1));
        g.setBrush(Qt::NoBrush);
        // From -60 degrees over a span of 120, the arc is centred on three o'clock and bulges away
        // from the speaker.
        g.drawArc(QRectF(9, 6, 3.5, 5), -60 * 16, 120 * 16);
        break;
    }
    case 14:
        padlock(g, QRectF(3, 1.5, 10, 13), QColor(230, 180, 40));
        break;
    case 15:
        document(g, QColor());
        gear(g, QPointF(8.5, 8.5), 4.5, QColor(200, 80, 60));
        break;
    case 16:
    case 20:
        // The two cases differ only in the band: grey for 16, none for 20.
        document(g, index == 16 ? QColor(180, 180, 180) : QColor());
        break;
    case 17:
        driveBox(g, QColor(170, 170, 175));
        led(g, QColor(60, 200, 60));
        break;
    case 18:
        driveBox(g, QColor(160, 175, 200));
        led(g, QColor(60, 200, 60));
        g.setPen(QPen(QColor(40, 60, 120), 1.5));
        // The stem starts on the lower edge of the box at 12.5. The bar at 15 with its 1.5 pen
        // ends at 15.75, still inside the image.
        g.drawLine(QPointF(8, 12.5), QPointF(8, 15));
        g.drawLine(QPointF(3, 15), QPointF(13, 15));
        break;
    case 19: {
        driveBox(g, QColor(170, 170, 175));
        QFont f = ui::Fonts::font(QStringLiteral("Arial"), 7, true);
        // The pixel size replaces the size passed to font(), so the mark keeps to its small box
        // whatever the screen's resolution.
        f.setPixelSize(8);
        g.setFont(f);
        g.setPen(QColor(150, 20, 20));
        g.drawText(QRectF(1, 5, 10, 8), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case 21: {   // the whole: a computer
        g.setPen(QPen(QColor(60, 60, 70), 1));
        g.setBrush(QColor(200, 200, 205));
        g.drawRoundedRect(QRectF(1.5, 1.5, 13, 10), 1, 1);
        g.setBrush(QColor(40, 90, 170));
        g.drawRect(QRectF(3, 3, 10, 7));
        g.setBrush(QColor(170, 170, 175));
        g.drawRect(QRectF(5.5, 11.5, 5, 2));
        g.drawRect(QRectF(3.5, 13.5, 9, 1.5));
        break;
    }
    case 22:
        trashCan(g, QRectF(2.5, 1.5, 11, 13), QColor(120, 170, 120));
        break;
    // listImage() lets 1 to ListImageCount through, so raising that constant without adding a case
    // here yields an empty picture.
    default:
        return QPixmap();
    }
    return p;
}

// ---- 32 x 32 tool-bar pictures ----

void buttonFace(QPainter& g, Look look)
{
    // The pressed face runs from dark to light, the reverse of the other two, which makes it look
    // sunken.
    QLinearGradient grad(0, 0, 0, 32);
    switch (look) {
    case Look::Up:
        grad.setColorAt(0, QColor(235, 235, 235));
        grad.setColorAt(1, QColor(175, 175, 180));
        break;
    case Look::Pressed:
        grad.setColorAt(0, QColor(140, 140, 145));
        grad.setColorAt(1, QColor(185, 185, 190));
        break;
    case Look::Running:
        grad.setColorAt(0, QColor(255, 225, 150));
        grad.setColorAt(1, QColor(235, 165, 60));
        break;
    }
    g.setPen(QPen(look == Look::Pressed ? QColor(40, 40, 40) : QColor(90, 90, 90), 1));
    g.setBrush(grad);
    g.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);
}

void arrow(QPainter& g, QPointF from, QPointF to, const QColor& c, double width)
{
    g.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    // Two equal points give no direction, and the division below would be by zero; such an arrow
    // gets no head.
    if (len <= 0)
        return;
    // u points along the arrow with length 1 and n is at right angles to it, so the head can be
    // built for any direction.
    const QPointF u = d / len, n(-u.y(), u.x());
    const double head = width * 2.4;
    g.setPen(Qt::NoPen);
    g.setBrush(c);
    // The tip goes beyond the end point, so callers have to leave room. With a width of 2, head is
    // 4.8: the tip lies 2.88 past the end, the base 4.8 before it, and the corners 3.84 to either
    // side.
    g.drawPolygon(QPolygonF({to + u * head * 0.6, to - u * head + n * head * 0.8, to - u * head - n * head * 0.8}));
}

void glyphText(QPainter& g, const QString& text, const QColor& c, int pixels, const QRectF& r)
{
    QFont f = ui::Fonts::font(QStringLiteral("Times New Roman"), 12, true);
    // Sized in pixels, so the text grows and shrinks with the painter's scale like the shapes
    // around it.
    f.setPixelSize(pixels);
    g.setFont(f);
    g.setPen(c);
    g.drawText(r, Qt::AlignCenter, text);
}

// Works in 32 x 32 coordinates on top of a finished button face. toolPicture() may have shifted or
// shrunk the painter beforehand, which the numbers here need not take into account.
void toolGlyph(QPainter& g, Tool tool)
{
    const QColor ink(40, 50, 70);
    switch (tool) {
    case Tool::Reform:   // back to the design size: arrows inward on a frame
        g.setPen(QPen(ink, 1.5));
        g.setBrush(QColor(255, 255, 255, 180));
        g.drawRect(QRectF(9.5, 9.5, 13, 13));
        arrow(g, QPointF(5, 5), QPointF(10, 10), QColor(30, 110, 200), 2);
        arrow(g, QPointF(27, 27), QPointF(22, 22), QColor(30, 110, 200), 2);
        break;
    case Tool::BackUp:
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(60, 80, 150));
        g.drawRect(QRectF(6.5, 10.5, 17, 16));
        g.setBrush(QColor(210, 210, 220));
        g.drawRect(QRectF(10.5, 10.5, 9, 6));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(9.5, 19.5, 11, 7));
        arrow(g, QPointF(24, 4), QPointF(24, 14), QColor(40, 160, 60), 2.5);
        break;
    case Tool::Launcher: {
        const QColor colors[] = {QColor(220, 70, 60), QColor(60, 150, 220), QColor(70, 180, 80), QColor(240, 190, 40)};
        g.setPen(QPen(ink, 1));
        for (int i = 0; i < 4; ++i) {
            g.setBrush(colors[i]);
            // i % 2 is the column and i / 2 the row: i = 3 lands at 16.5, 16.5.
            g.drawRoundedRect(QRectF(6.5 + (i % 2) * 10, 6.5 + (i / 2) * 10, 8, 8), 1.5, 1.5);
        }
        break;
    }
    case Tool::Search:
        g.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
        // The handle comes first, so that the lens covers the round end that reaches into it.
        g.drawLine(QPointF(19, 19), QPointF(26, 26));
        g.setPen(QPen(ink, 2));
        g.setBrush(QColor(200, 230, 255));
        g.drawEllipse(QRectF(6, 6, 15, 15));
        break;
    case Tool::Encrypt:
        padlock(g, QRectF(7, 4, 18, 23), QColor(230, 180, 40));
        break;
    case Tool::Split:
        g.setPen(QPen(ink, 1));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(5.5, 5.5, 9, 21));
        g.drawRect(QRectF(17.5, 5.5, 9, 21));
        g.setPen(QPen(QColor(200, 60, 60), 1.5, Qt::DashLine));
        // x = 16 is midway between the two halves, which end at 14.5 and begin at 17.5.
        g.drawLine(QPointF(16, 3), QPointF(16, 29));
        break;
    case Tool::Options:
        gear(g, QPointF(16, 16), 10.5, QColor(130, 140, 160));
        break;
    case Tool::TrashOn:
        trashCan(g, QRectF(7, 4, 18, 24), QColor(120, 170, 120));
        break;
    case Tool::TrashOff:
        // Uses the same rectangle as TrashOn, so the can does not move when one picture replaces
        // the other.
        trashCan(g, QRectF(7, 4, 18, 24), QColor(170, 170, 170));
        g.setPen(QPen(QColor(210, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(6, 6), QPointF(26, 26));
        break;
    case Tool::SysInfo:
        g.setPen(QPen(QColor(30, 80, 170), 1.5));
        g.setBrush(QColor(70, 130, 220));
        g.drawEllipse(QRectF(5, 5, 22, 22));
        // The text box lies one pixel higher than the circle, which raises the letter by as much.
        glyphText(g, QStringLiteral("i"), Qt::white, 18, QRectF(5, 4, 22, 22));
        break;
    case Tool::Help:
        g.setPen(QPen(QColor(30, 120, 60), 1.5));
        g.setBrush(QColor(80, 180, 100));
        g.drawEllipse(QRectF(5, 5, 22, 22));
        glyphText(g, QStringLiteral("?"), Qt::white, 18, QRectF(5, 4, 22, 22));
        break;
    case Tool::Exit:
        g.setPen(QPen(QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        g.setBrush(Qt::NoBrush);
        // Starting at 120 degrees and spanning 300, the arc ends at 60 and leaves a gap of 60
        // degrees at the top, through which the upright stroke passes.
        g.drawArc(QRectF(7, 8, 18, 18), 120 * 16, 300 * 16);
        g.drawLine(QPointF(16, 5), QPointF(16, 15));
        break;
    case Tool::DragStockEmpty:
    case Tool::DragStockFull:
        // The sheets go in before the tray. They reach down to 19.5 and 21.5 while the tray starts
        // at 17.5, so their lower ends disappear behind it.
        if (tool == Tool::DragStockFull) {
            g.setPen(QPen(ink, 1));
            g.setBrush(Qt::white);
            g.drawRect(QRectF(9.5, 5.5, 12, 14));
            g.drawRect(QRectF(12.5, 7.5, 12, 14));
        }
        g.setPen(QPen(ink, 1));
        g.setBrush(QColor(150, 110, 70));
        g.drawPolygon(QPolygonF({QPointF(4.5, 17.5), QPointF(27.5, 17.5), QPointF(25.5, 27.5), QPointF(6.5, 27.5)}));
        break;
    case Tool::FolderUp: {
        // The folder is designed for 16 x 16 and is enlarged here. The restore puts the button's
        // own coordinates back, without which the arrow would be moved and scaled too.
        g.save();
        g.translate(4, 6);
        g.scale(1.5, 1.5);
        folder(g, QColor(250, 205, 80), false);
        g.restore();
        arrow(g, QPointF(16, 27), QPointF(16, 13), QColor(30, 110, 200), 2.5);
        break;
    }
    }
}

}  // namespace

ui::Picture listImage(int index)
{
    // An index out of range gives an empty picture, not an error.
    if (index < 1 || index > ListImageCount)
        return ui::Picture();
    return ui::Picture(drawListImage(index));
}

ui::Picture toolPicture(Tool tool, Look look)
{
    QPixmap p = blank(32, 32);
    QPainter g(&p);
    begin(g);
    if (tool == Tool::FolderUp) {
        // The folder-up button sits between the tool bar and the file list,
        // overlapping both by a few pixels: it is drawn smaller, in the
        // middle, so that nothing of it is covered.
        g.translate(16, 16);
        // Qt applies the transformation set last to a point first, so the three calls move the
        // centre to the origin, shrink, and move back. The left edge of the face goes from 1.5 to
        // 16 - 0.7 * 14.5 = 5.85, and 16 stays where it is.
        g.scale(0.7, 0.7);
        g.translate(-16, -16);
    }
    buttonFace(g, look);
    // Comes after the face, so that only the glyph moves when the button is pressed; the frame
    // keeps its place.
    if (look == Look::Pressed)
        g.translate(1, 1);
    toolGlyph(g, tool);
    return ui::Picture(p);
}

namespace {

// The sheet that the copy and move icons share. It stops at 20.5 across and 22.5 down, which
// leaves room at the lower right for their signs, and its alpha of 220 lets a little of what lies
// beneath show through.
QPixmap dragPage()
{
    QPixmap p = blank(32, 32);
    QPainter g(&p);
    begin(g);
    g.setPen(QPen(QColor(60, 60, 60), 1));
    g.setBrush(QColor(255, 255, 255, 220));
    g.drawRect(QRectF(4.5, 2.5, 16, 20));
    return p;
}

}  // namespace

ui::Picture copyDragIcon()
{
    QPixmap p = dragPage();
    QPainter g(&p);
    begin(g);
    g.setPen(QPen(QColor(30, 140, 60), 3, Qt::SolidLine, Qt::RoundCap));
    // Two strokes of length 10 cross at 24, 23 and make the plus sign.
    g.drawLine(QPointF(24, 18), QPointF(24, 28));
    g.drawLine(QPointF(19, 23), QPointF(29, 23));
    return ui::Picture(p);
}

ui::Picture moveDragIcon()
{
    QPixmap p = dragPage();
    QPainter g(&p);
    begin(g);
    // With a width of 2.5 the tip ends 3.6 past 28, at 31.6, just inside the 32-pixel picture. A
    // longer or thicker arrow would be cut off.
    arrow(g, QPointF(16, 24), QPointF(28, 24), QColor(30, 90, 200), 2.5);
    return ui::Picture(p);
}

ui::Picture noDropIcon()
{
    QPixmap p = blank(32, 32);
    QPainter g(&p);
    begin(g);
    g.setPen(QPen(QColor(200, 30, 30), 3.5));
    g.setBrush(Qt::NoBrush);
    g.drawEllipse(QRectF(5, 5, 22, 22));
    // The ends lie 9.9 from the centre, within the ring's stroke of 9.25 to 12.75, so the bar
    // joins the ring without sticking out.
    g.drawLine(QPointF(9, 23), QPointF(23, 9));
    return ui::Picture(p);
}

ui::Picture programIcon(int size)
{
    QPixmap p = blank(size, size);
    QPainter g(&p);
    begin(g);
    // Everything below is in 16-unit coordinates, including the 7-pixel letter, which comes out 14
    // pixels high in font size at 32. The divisor has to stay 16.0: for 24 it gives 1.5, where
    // whole-number division would give 1.
    g.scale(size / 16.0, size / 16.0);
    folder(g, QColor(250, 205, 80), false);
    // The rectangle is the front of the closed folder as folder() draws it, so the letter is
    // centred there; change both together.
    glyphText(g, QStringLiteral("T"), QColor(120, 60, 20), 7, QRectF(1.5, 6.5, 13, 7));
    return ui::Picture(p);
}

ui::Picture splashLogo()
{
    // Needs no transparent fill, since the gradient below covers every pixel.
    QPixmap p(400, 160);
    QPainter g(&p);
    begin(g);
    QLinearGradient grad(0, 0, 400, 160);
    grad.setColorAt(0, QColor(205, 205, 205));
    grad.setColorAt(1, QColor(160, 160, 170));
    g.fillRect(p.rect(), grad);
    g.setPen(QPen(QColor(90, 90, 100), 2));
    // With a pen of 2 on a rectangle from 1 to 399 and 1 to 159, the stroke fills exactly the
    // outer two pixels on each side.
    g.drawRect(QRectF(1, 1, 398, 158));
    g.save();
    g.translate(24, 40);
    // Five times the size, the folder covers about 31 to 97 across and 57 to 108 down, left of the
    // texts that start at 120. Its outline also becomes five pixels wide.
    g.scale(5, 5);
    folder(g, QColor(250, 205, 80), false);
    g.restore();
    QFont title = ui::Fonts::font(QStringLiteral("ＭＳ Ｐゴシック"), 12, true);
    // Set in pixels, since the boxes for the two texts have fixed heights of 44 and 24.
    title.setPixelSize(30);
    g.setFont(title);
    g.setPen(QColor(30, 40, 80));
    g.drawText(QRectF(120, 38, 270, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tavoファイル管理"));
    QFont sub = ui::Fonts::font(QStringLiteral("ＭＳ Ｐゴシック"), 10);
    sub.setPixelSize(16);
    g.setFont(sub);
    g.setPen(QColor(60, 60, 80));
    g.drawText(QRectF(122, 84, 270, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ver1.7　起動中…"));
    return ui::Picture(p);
}

}  // namespace Artwork
