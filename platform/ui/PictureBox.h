#pragma once
// A picture box: a container that shows a background Picture and keeps what
// the program draws on it (persistent drawing): Cls clears the drawing and
// keeps the Picture. Drawing and its own mouse events use its ScaleMode.
#include "Control.h"

#include <QImage>

namespace ui {

class PictureBox : public Control {
public:
    PictureBox(Control* parent, QString name);

    ui::Picture Picture() const;
    void setPicture(const ui::Picture& picture);
    void Cls();
    // Draws a picture with its top-left corner at (x, y), in the box's scale;
    // width and height of -1 keep the picture's own size.
    void PaintPicture(const ui::Picture& picture, int x, int y, int width = -1, int height = -1);
    int ScaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    int ScaleWidth() const;
    int ScaleHeight() const;
    int BorderStyle() const { return border_; }
    void setBorderStyle(int style);

    int scaleUnit() const override;
    int eventUnit() const override { return scaleUnit(); }
    // What the box shows now (background, picture and drawing).
    QImage snapshot() const;

protected:
    bool clickOnRelease() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;
    void applyGeometry() override;

private:
    class Canvas;
    Canvas* canvas_;
    int scaleMode_ = vbTwips;
    int border_ = 1;
    struct {
        ui::Picture picture;
        int scaleMode = vbTwips, border = 1;
    } design_;
};

}  // namespace ui
