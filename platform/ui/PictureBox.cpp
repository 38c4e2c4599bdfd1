/*
 * Shows a picture with a separate transparent drawing layer over it, both placed at the top left
 * inside the frame. PaintPicture draws into the layer, and the canvas paints the two again
 * whenever Qt asks, so drawings persist and can be cleared without touching the picture.
 * Coordinates are twips or pixels according to the scale mode.
 */
#include "PictureBox.h"

#include "Twips.h"

#include <QFrame>
#include <QPainter>
#include <QPixmap>

namespace ui {

class PictureBox::Canvas : public QFrame {
public:
    ui::Picture picture;
    QPixmap drawing;   // transparent layer of what the program drew

    // Makes the layer match the area inside the frame, keeping what was drawn at the top left.
    // Growing adds transparent space; shrinking cuts off what lies outside for good. The size is
    // at least 1 by 1, so that a painter can always open on the layer.
    void ensureDrawing()
    {
        const QSize s = contentsRect().size().expandedTo(QSize(1, 1));
        if (drawing.size() == s)
            return;
        QPixmap grown(s);
        grown.fill(Qt::transparent);
        if (!drawing.isNull()) {
            QPainter p(&grown);
            p.drawPixmap(0, 0, drawing);
        }
        drawing = grown;
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QFrame::paintEvent(e);
        QPainter p(this);
        const QPoint origin = contentsRect().topLeft();
        if (!picture.isNull())
            p.drawPixmap(origin, picture.pixmap());
        if (!drawing.isNull())
            p.drawPixmap(origin, drawing);
    }
};

PictureBox::PictureBox(Control* parent, QString name) : Control(parent, std::move(name))
{
    canvas_ = new Canvas;
    canvas_->setFrameShape(QFrame::Box);
    canvas_->setAutoFillBackground(true);
    attach(canvas_);
}

int PictureBox::scaleUnit() const { return scaleMode_ == vbPixels ? TwipsPerPixel : 1; }

void PictureBox::setScaleMode(int mode)
{
    touch();
    // Any mode other than pixels is stored as twips, so the rest of the class has just two cases
    // to handle.
    scaleMode_ = mode == vbPixels ? vbPixels : vbTwips;
}

ui::Picture PictureBox::Picture() const
{
    touch();
    return canvas_->picture;
}

void PictureBox::setPicture(const ui::Picture& picture)
{
    touch();
    canvas_->picture = picture;
    canvas_->update();
}

void PictureBox::Cls()
{
    touch();
    canvas_->drawing = QPixmap();
    canvas_->update();
}

void PictureBox::PaintPicture(const ui::Picture& picture, int x, int y, int width, int height)
{
    touch();
    if (picture.isNull())
        return;
    // Cls and restoreDesign leave a null layer, which a painter cannot draw on, so it is created
    // here when needed.
    canvas_->ensureDrawing();
    auto px = [this](int units) { return scaleMode_ == vbPixels ? units : toPixels(units); };
    QPainter p(&canvas_->drawing);
    // A negative size is taken from the picture, which is already in pixels and must not be
    // converted.
    const QRect target(px(x), px(y), width < 0 ? picture.width() : px(width), height < 0 ? picture.height() : px(height));
    p.drawPixmap(target, picture.pixmap());
    canvas_->update();
}

int PictureBox::ScaleWidth() const
{
    touch();
    const int w = canvas_->contentsRect().width();
    return scaleMode_ == vbPixels ? w : toTwips(w);
}

int PictureBox::ScaleHeight() const
{
    touch();
    const int h = canvas_->contentsRect().height();
    return scaleMode_ == vbPixels ? h : toTwips(h);
}

void PictureBox::setBorderStyle(int style)
{
    touch();
    border_ = style;
    canvas_->setFrameShape(style ? QFrame::Box : QFrame::NoFrame);
}

void PictureBox::applyGeometry()
{
    Control::applyGeometry();
    canvas_->ensureDrawing();
}

QImage PictureBox::snapshot() const { return canvas_->grab().toImage(); }

void PictureBox::saveDesign()
{
    Control::saveDesign();
    design_.picture = canvas_->picture;
    design_.scaleMode = scaleMode_;
    design_.border = border_;
}

void PictureBox::restoreDesign()
{
    Control::restoreDesign();
    canvas_->picture = design_.picture;
    // The design state holds no drawing, so what the program drew is dropped.
    canvas_->drawing = QPixmap();
    scaleMode_ = design_.scaleMode;
    setBorderStyle(design_.border);
    canvas_->update();
}

}  // namespace ui
