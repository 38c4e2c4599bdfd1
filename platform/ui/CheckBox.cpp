/*
 * Wraps a QCheckBox and translates between its three check states and the numeric Value. Click
 * hangs on Qt's stateChanged signal, so a change by the user and one from code take the same path,
 * and setting the value it already has raises nothing.
 */
#include "CheckBox.h"

#include <QCheckBox>

namespace ui {

CheckBox::CheckBox(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    box_ = new QCheckBox(caption);
    QObject::connect(box_, &QCheckBox::stateChanged, box_, [this](int) {
        if (!quiet())
            Click();
    });
    attach(box_);
}

QString CheckBox::Caption() const
{
    touch();
    return box_->text();
}

void CheckBox::setCaption(const QString& caption)
{
    touch();
    box_->setText(caption);
}

int CheckBox::Value() const
{
    touch();
    switch (box_->checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value)
{
    touch();
    if (value == vbGrayed)
        box_->setTristate(true);
    // Values other than 1 and 2 uncheck the box.
    box_->setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::saveDesign()
{
    Control::saveDesign();
    design_.caption = box_->text();
    design_.value = Value();
}

void CheckBox::restoreDesign()
{
    Control::restoreDesign();
    box_->setText(design_.caption);
    // Goes through stateChanged as well: a restored value that differs raises Click unless quiet()
    // holds.
    setValue(design_.value);
}

}  // namespace ui
