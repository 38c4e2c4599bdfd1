/*
 * Wraps a radio button as a control, turning its toggled signal into Click and saving its caption
 * and state as design values that can be restored later.
 */
#include "OptionButton.h"

#include <QRadioButton>

namespace ui {

OptionButton::OptionButton(Control* parent, QString name, QString caption) : Control(parent, std::move(name))
{
    button_ = new QRadioButton(caption);
    QObject::connect(button_, &QRadioButton::toggled, button_, [this](bool on) {
        // Being switched off raises nothing, so when the choice moves within a group only the
        // newly chosen button raises Click.
        if (on && !quiet())
            Click();
    });
    attach(button_);
}

QString OptionButton::Caption() const
{
    touch();
    return button_->text();
}

void OptionButton::setCaption(const QString& caption)
{
    touch();
    button_->setText(caption);
}

bool OptionButton::Value() const
{
    touch();
    return button_->isChecked();
}

void OptionButton::setValue(bool value)
{
    touch();
    if (!value && button_->isChecked()) {
        // Auto-exclusive buttons cannot be cleared one by one.
        button_->setAutoExclusive(false);
        button_->setChecked(false);
        button_->setAutoExclusive(true);
        return;
    }
    button_->setChecked(value);
}

void OptionButton::saveDesign()
{
    Control::saveDesign();
    design_.caption = button_->text();
    design_.value = button_->isChecked();
}

void OptionButton::restoreDesign()
{
    Control::restoreDesign();
    button_->setText(design_.caption);
    // Goes through setValue because a plain setChecked(false) could not clear a chosen button.
    setValue(design_.value);
}

}  // namespace ui
