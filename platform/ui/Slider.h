#pragma once
#include "Control.h"

class QSlider;

namespace ui {

// A slider. Change is raised when Value changes, by the user or by the program.
class Slider : public Control {
public:
    Slider(Control* parent, QString name);

    int Value() const;
    void setValue(int value);
    int Min() const;
    void setMin(int min);
    int Max() const;
    void setMax(int max);
    void setSmallChange(int step);
    void setLargeChange(int step);
    void setTickFrequency(int frequency);

    Event<> Change;
    Event<> Scroll;   // while the user drags the thumb

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    QSlider* slider_;
    struct {
        int value = 0, min = 0, max = 10;
    } design_;
};

}  // namespace ui
