#include "Label.h"

#include <QLabel>

namespace ui {

namespace {

Qt::Alignment qtAlignment(int a)
{
    const Qt::Alignment h = a == vbRightJustify ? Qt::AlignRight : a == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    return h | Qt::AlignVCenter;
}

}  // namespace

Label::Label(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    label_ = new QLabel(caption);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(qtAlignment(0));
    label_->setAutoFillBackground(true);
    attach(label_);
}

QString Label::Caption() const
{
    touch();
    return label_->text();
}

void Label::setCaption(const QString& caption)
{
    touch();
    label_->setText(caption);
}

void Label::setAlignment(int alignment)
{
    touch();
    alignment_ = alignment;
    label_->setAlignment(qtAlignment(alignment));
}

void Label::setBorderStyle(int style)
{
    touch();
    border_ = style;
    label_->setFrameShape(style ? QFrame::Box : QFrame::NoFrame);
}

bool Label::WordWrap() const
{
    touch();
    return label_->wordWrap();
}

void Label::setWordWrap(bool on)
{
    touch();
    label_->setWordWrap(on);
}

void Label::saveDesign()
{
    Control::saveDesign();
    design_.caption = label_->text();
    design_.alignment = alignment_;
    design_.border = border_;
    design_.wrap = label_->wordWrap();
}

void Label::restoreDesign()
{
    Control::restoreDesign();
    label_->setText(design_.caption);
    setAlignment(design_.alignment);
    setBorderStyle(design_.border);
    label_->setWordWrap(design_.wrap);
}

}  // namespace ui
