#pragma once
// A tab strip: a row of tabs; the window shows the frame of the chosen tab
// itself. Click is raised when the chosen tab changes, by the user or by
// the program.
#include "Control.h"
#include "Tab.h"
#include "TabCollection.h"

#include <QStringList>

class QTabBar;

namespace ui {

class TabStrip : public Control {
public:
    TabStrip(Control* parent, QString name);

    TabCollection Tabs{*this};
    Tab SelectedItem() const;
    void setSelectedItem(int index);

protected:
    void saveDesign() override;
    void restoreDesign() override;

private:
    friend class Tab;
    friend class TabCollection;
    QTabBar* bar_;
    QStringList keys_;
    struct {
        QStringList captions, keys;
        int current = -1;
    } design_;
};

}  // namespace ui
