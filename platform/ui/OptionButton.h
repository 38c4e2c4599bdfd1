#pragma once
#include "Control.h"

class QRadioButton;

namespace ui {

// An option button; the buttons in one container exclude each other. Click
// is raised when it becomes the chosen one, by the user or by the program.
class OptionButton : public Control {
public:
    OptionButton(Control* parent, QString name, QString caption = QString());

    QString Caption() const;
    void setCaption(const QString& caption);
    bool Value() const;
    void setValue(bool value);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    QRadioButton* button_;
    struct {
        QString caption;
        bool value = false;
    } design_;
};

}  // namespace ui
