#pragma once
#include "Control.h"

class QGroupBox;

namespace ui {

// A frame: a container with an optional caption. Controls made with the
// frame as their parent sit inside it, positioned from its top-left corner.
class Frame : public Control {
public:
    Frame(Control* parent, QString name, QString caption = QString());

    QString Caption() const;
    void setCaption(const QString& caption);
    int BorderStyle() const { return border_; }
    void setBorderStyle(int style);
    // A frame on a tab strip is one of its pages: see TabStrip.
    void ZOrder(int position = 0) override;
    void setVisible(bool visible) override;

protected:
    void saveDesign() override;
    void restoreDesign() override;
    bool clickOnRelease() const override { return true; }
    bool opaqueByDefault() const override { return true; }

private:
    QGroupBox* box_;
    int border_ = 1;
    struct {
        QString caption;
        int border = 1;
    } design_;
};

}  // namespace ui
