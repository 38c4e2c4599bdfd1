/*
 * Wraps a horizontal QSlider as a Control and passes its signals on as Change and Scroll unless
 * quiet() holds them back. The accessors call touch() before they reach the slider.
 */
#include "Slider.h"

#include <QSlider>

namespace ui {

Slider::Slider(Control* parent, QString name) : Control(parent, std::move(name))
{
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, 10);
    slider_->setTickPosition(QSlider::TicksBelow);
    QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int) {
        if (!quiet())
            Change();
    });
    QObject::connect(slider_, &QSlider::sliderMoved, slider_, [this](int) {
        if (!quiet())
            Scroll();
    });
    attach(slider_);
}

int Slider::Value() const
{
    touch();
    return slider_->value();
}

void Slider::setValue(int value)
{
    touch();
    slider_->setValue(value);
}

int Slider::Min() const
{
    touch();
    return slider_->minimum();
}

void Slider::setMin(int min)
{
    touch();
    // QSlider keeps its range valid: a minimum above the maximum lifts the maximum as well, and
    // the value is moved into the new range, which can raise Change.
    slider_->setMinimum(min);
}

int Slider::Max() const
{
    touch();
    return slider_->maximum();
}

void Slider::setMax(int max)
{
    touch();
    slider_->setMaximum(max);
}

void Slider::setSmallChange(int step)
{
    touch();
    slider_->setSingleStep(step);
}

void Slider::setLargeChange(int step)
{
    touch();
    slider_->setPageStep(step);
}

void Slider::setTickFrequency(int frequency)
{
    touch();
    slider_->setTickInterval(frequency);
}

void Slider::saveDesign()
{
    Control::saveDesign();
    design_.value = slider_->value();
    design_.min = slider_->minimum();
    design_.max = slider_->maximum();
}

void Slider::restoreDesign()
{
    Control::restoreDesign();
    const QSignalBlocker block(slider_);
    // The range goes first because QSlider clamps values to it: under a range of 0 to 10, a saved
    // 50 would come back as 10.
    slider_->setRange(design_.min, design_.max);
    slider_->setValue(design_.value);
}

}  // namespace ui
