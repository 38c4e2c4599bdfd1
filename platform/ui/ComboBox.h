#pragma once
#include "Control.h"

#include <QStringList>

class QComboBox;

namespace ui {

enum ComboStyle : int { vbComboDropdown = 0, vbComboDropdownList = 2 };

// A combo box: a drop-down list (style 2: the user only picks) or a
// drop-down combo (style 0: the user may type). Items are 0-based.
// Click is raised when the user picks an item and when the program sets
// ListIndex to another item; Change when the user types.
class ComboBox : public Control {
public:
    ComboBox(Control* parent, QString name, int style = vbComboDropdownList);

    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;   // "" out of range
    void setList(int index, const QString& text);
    int ListCount() const;
    int ListIndex() const;           // -1 when none is chosen
    void setListIndex(int index);
    QString Text() const;
    void setText(const QString& text);
    int Style() const { return style_; }

    Event<> Change;

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    QComboBox* combo_;
    int style_;
    struct {
        QStringList items;
        int index = -1;
        QString text;
    } design_;
};

}  // namespace ui
