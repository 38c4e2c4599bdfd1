#include "Frame.h"

#include <QGroupBox>

namespace ui {

Frame::Frame(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    box_ = new QGroupBox(caption);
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

}  // namespace ui
