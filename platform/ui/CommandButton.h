#pragma once
#include "Control.h"

class QLabel;
class QPushButton;

namespace ui {

// A command button. Default: Enter in its window clicks it (unless the
// focused control uses Enter itself); Cancel: Esc does. Setting Value to
// true clicks it from code.
class CommandButton : public Control {
public:
    CommandButton(Control* parent, QString name, QString caption = QString());

    QString Caption() const;
    void setCaption(const QString& caption);
    bool Default() const { return default_; }
    void setDefault(bool on);
    bool Cancel() const { return cancel_; }
    void setCancel(bool on);
    void setValue(bool value);
    void setPicture(const Picture& picture);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    QPushButton* button_;
    QLabel* label_;
    bool default_ = false;
    bool cancel_ = false;
    struct {
        QString caption;
        bool isDefault = false, isCancel = false;
    } design_;
};

}  // namespace ui
