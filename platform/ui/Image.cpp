/*
 * Shows a picture in a label pinned to its top-left corner, keeping picture and stretch flag in
 * members that the getters and the design snapshot read.
 */
#include "Image.h"

#include <QLabel>

namespace ui {

Image::Image(Control* parent, QString name) : Control(parent, std::move(name))
{
    label_ = new QLabel;
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(label_);
}

ui::Picture Image::Picture() const
{
    touch();
    return picture_;
}

void Image::setPicture(const ui::Picture& picture)
{
    touch();
    picture_ = picture;
    label_->setPixmap(picture.pixmap());
}

void Image::setStretch(bool on)
{
    touch();
    stretch_ = on;
    label_->setScaledContents(on);
}

void Image::saveDesign()
{
    Control::saveDesign();
    design_.picture = picture_;
    design_.stretch = stretch_;
}

void Image::restoreDesign()
{
    Control::restoreDesign();
    // Going through the setters updates the label together with the members.
    setPicture(design_.picture);
    setStretch(design_.stretch);
}

}  // namespace ui
