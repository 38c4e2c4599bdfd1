#pragma once
#include "Control.h"

class QLabel;

namespace ui {

// An image control: shows its Picture; Click on a release over it. The
// tool bar's buttons are images.
class Image : public Control {
public:
    Image(Control* parent, QString name);

    ui::Picture Picture() const;
    void setPicture(const ui::Picture& picture);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);

protected:
    bool clickOnRelease() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;

private:
    QLabel* label_;
    ui::Picture picture_;
    bool stretch_ = false;
    struct {
        ui::Picture picture;
        bool stretch = false;
    } design_;
};

}  // namespace ui
