#pragma once
#include "Control.h"

class QCheckBox;

namespace ui {

enum CheckValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// A check box. Click is raised whenever Value changes, by the user or by
// the program (the windows rely on that when they set a box in code).
class CheckBox : public Control {
public:
    CheckBox(Control* parent, QString name, QString caption = QString());

    QString Caption() const;
    void setCaption(const QString& caption);
    int Value() const;
    void setValue(int value);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    QCheckBox* box_;
    struct {
        QString caption;
        int value = 0;
    } design_;
};

}  // namespace ui
