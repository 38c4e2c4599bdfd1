/*
 * Wraps a group box as a captioned container and draws its border itself unless the box is flat.
 * The caption lives in the box and the border style in border_; saveDesign() records both and
 * restoreDesign() puts them back. Changes of stacking or visibility are applied by Control first
 * and then reported to TabStrip.
 */
#include "Frame.h"

#include "TabStrip.h"

#include <QGroupBox>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {

// The etched frame of the designs: its top line runs through the middle of
// the caption, so controls placed just below the caption clear it. The
// desktop style puts the whole frame below the caption, over those controls.
class FrameBox : public QGroupBox {
public:
    explicit FrameBox(const QString& caption) : QGroupBox(caption) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (isFlat()) {
            QGroupBox::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QFontMetrics metrics(font());
        const int top = title().isEmpty() ? 0 : metrics.height() / 2;
        // The lighter outline is shifted one pixel right and down, and drawRect() reaches one
        // pixel past the given width, so 2 is taken off. In a box 100 wide the outlines end at
        // columns 98 and 99.
        const QRect frame(0, top, width() - 2, height() - top - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
        if (title().isEmpty())
            return;
        constexpr int TitleLeft = 6;
        constexpr int TitleGap = 2;
        const QRect text(TitleLeft, 0, std::min(metrics.horizontalAdvance(title()) + 2 * TitleGap, width() - TitleLeft),
                         metrics.height());
        // The filled patch interrupts the top line behind the caption.
        painter.fillRect(text, palette().brush(backgroundRole()));
        style()->drawItemText(&painter, text, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                              foregroundRole());
    }
};

}  // namespace

Frame::Frame(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    box_ = new FrameBox(caption);
    box_->setAutoFillBackground(true);
    attach(box_);
}

QString Frame::Caption() const
{
    touch();
    return box_->title();
}

void Frame::setCaption(const QString& caption)
{
    touch();
    box_->setTitle(caption);
}

void Frame::setBorderStyle(int style)
{
    touch();
    border_ = style;
    // Style 0 makes the box flat, which leaves the painting to QGroupBox.
    box_->setFlat(style == 0);
}

void Frame::saveDesign()
{
    Control::saveDesign();
    design_.caption = box_->title();
    design_.border = border_;
}

void Frame::restoreDesign()
{
    Control::restoreDesign();
    box_->setTitle(design_.caption);
    setBorderStyle(design_.border);
}

void Frame::ZOrder(int position)
{
    Control::ZOrder(position);
    TabStrip::showFrontPage(*this);
}

void Frame::setVisible(bool visible)
{
    Control::setVisible(visible);
    TabStrip::showFrontPage(*this);
}

}  // namespace ui
