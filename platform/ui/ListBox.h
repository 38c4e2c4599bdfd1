#pragma once
#include "Control.h"

#include <QStringList>

class QListWidget;

namespace ui {

enum ListBoxMultiSelect : int { vbMultiSelectNone = 0, vbMultiSelectSimple = 1, vbMultiSelectExtended = 2 };

// A list box of texts, 0-based. Click is raised when the current item
// changes, by the user or by the program setting ListIndex.
class ListBox : public Control {
public:
    ListBox(Control* parent, QString name);

    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const;
    int ListIndex() const;
    void setListIndex(int index);
    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    int SelCount() const;
    QString Text() const;
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int mode);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    QListWidget* list_;
    int multiSelect_ = vbMultiSelectNone;
    struct {
        QStringList items;
        int multiSelect = 0;
    } design_;
};

}  // namespace ui
