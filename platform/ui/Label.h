#pragma once
#include "Control.h"

class QLabel;

namespace ui {

enum BorderStyleFlat : int { vbBorderNone = 0, vbFixedSingleBorder = 1 };

// A label: a caption, optionally bordered; Click on a release over it. A
// run of ideographic spaces in a caption is padding, laid out for the face
// the label has (see layOutPadding).
class Label : public Control {
public:
    Label(Control* parent, QString name, QString caption = QString());

    QString Caption() const;
    void setCaption(const QString& caption);
    int Alignment() const { return alignment_; }
    void setAlignment(int alignment);
    int BorderStyle() const { return border_; }
    void setBorderStyle(int style);
    bool WordWrap() const;
    void setWordWrap(bool on);

protected:
    bool clickOnRelease() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;

private:
    void layOutPadding();

    QLabel* label_;
    QString caption_;
    int alignment_ = 0;
    int border_ = 0;
    struct {
        QString caption;
        int alignment = 0, border = 0;
        bool wrap = false;
    } design_;
};

}  // namespace ui
